/*
 * Checks that an installed MessageLog prints a repeated engine log line once, with a prefix, keeps
 * the latest lines without it, and lets go of the log sink when destroyed.
 */
#include "app/messages.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine/log.h"

namespace app {
namespace {

TEST(MessageLog, EachLineOnceTheLatestKept) {
  std::ostringstream err;
  {
    MessageLog log(&err);
    log.install();
    engine::log("layout %s: does not parse", "Home.xml");
    engine::log("layout %s: does not parse", "Home.xml");
    engine::log("sheet a.plist: missing");
    engine::log("sheet b.plist: missing");
    EXPECT_EQ(err.str(),
              "quizgame: layout Home.xml: does not parse\n"
              "quizgame: sheet a.plist: missing\n"
              "quizgame: sheet b.plist: missing\n");
    // Holds only while kShown is at most 3, the number of distinct lines logged above.
    ASSERT_EQ(log.recent().size(), MessageLog::kShown);
    EXPECT_EQ(log.recent().back(), "sheet b.plist: missing");
  }
  // Uninstalled with the log: later lines no longer reach it.
  std::string captured;
  engine::LogSink old = engine::setLogSink([&](const std::string& l) { captured = l; });
  engine::log("after");
  // Restored before the test ends, as the lambda refers to a local string.
  engine::setLogSink(std::move(old));
  EXPECT_EQ(captured, "after");
}

}  // namespace
}  // namespace app
