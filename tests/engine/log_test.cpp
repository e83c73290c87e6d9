#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EngineLog, SinkGetsOneEscapedLinePerCall) {
  std::vector<std::string> lines;
  engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  engine::log("layout %s: %s\n", "Home\x1b[2J.xml", "does not parse");
  engine::log("%d", 7);
  engine::setLogSink(std::move(old));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "layout Home\\x1b[2J.xml: does not parse");
  EXPECT_EQ(lines[1], "7");
}

TEST(EngineLog, LongLinesAreKeptWhole) {
  std::string got;
  engine::LogSink old = engine::setLogSink([&](const std::string& l) { got = l; });
  const std::string big(2000, 'x');
  engine::log("[%s]", big.c_str());
  engine::setLogSink(std::move(old));
  EXPECT_EQ(got, "[" + big + "]");
}

}  // namespace
