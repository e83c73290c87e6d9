#include "app/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace app {
namespace {

// Each signal that ends a run only asks for the stop: the process lives on
// to save progress. SIGPIPE comes when a script's output pipe is closed.
TEST(StopSignals, EachSignalOnlyRequestsTheStop) {
  const int signals[] = {SIGHUP, SIGPIPE, SIGTERM, SIGINT};
  struct sigaction saved[4];
  for (int i = 0; i < 4; ++i) sigaction(signals[i], nullptr, &saved[i]);
  installStopSignals();
  for (int sig : signals) {
    setStopRequested(false);
    ASSERT_EQ(std::raise(sig), 0) << sig;
    EXPECT_TRUE(stopRequested()) << sig;
  }
  setStopRequested(false);
  for (int i = 0; i < 4; ++i) sigaction(signals[i], &saved[i], nullptr);
}

}  // namespace
}  // namespace app
