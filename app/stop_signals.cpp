/*
 * Turns four termination signals into one process-wide flag that ordinary code polls.
 */
#include "app/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace app {

namespace {

volatile std::sig_atomic_t gStop = 0;

extern "C" void onStopSignal(int) { gStop = 1; }

}  // namespace

void installStopSignals() {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // Without SA_RESTART, a blocking system call interrupted by one of these signals can return
  // early with EINTR.
  action.sa_flags = 0;
  for (int sig : {SIGHUP, SIGPIPE, SIGTERM, SIGINT}) sigaction(sig, &action, nullptr);
}

bool stopRequested() { return gStop != 0; }

void setStopRequested(bool requested) { gStop = requested ? 1 : 0; }

}  // namespace app
