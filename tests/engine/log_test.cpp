/*
 * Captures what the engine's log function writes by swapping in a sink that stores each line. Each
 * test installs its sink, logs, puts the previous sink back and only then checks. That order
 * matters: a failed ASSERT returns from the test at once and would otherwise leave a sink
 * installed that refers to dead locals.
 */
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
  // The newline ending the format is dropped, and the byte 0x1b turns into four printable
  // characters.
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

// Names in lines come from files: what is not well-formed UTF-8 is written
// byte by byte, so a terminal never gets a broken sequence.
TEST(EngineLog, BytesThatAreNotUtf8AreEscaped) {
  struct Case {
    const char* text;
    const char* line;
  };
  // The first row holds valid two, three and four byte sequences and stays as it is. The last is
  // valid UTF-8 too, but encodes the control character U+009B, so it is escaped.
  const Case kCases[] = {
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"bad\xff\xfe", "bad\\xff\\xfe"},
      {"cut\xc3", "cut\\xc3"},
      {"stray\x80x", "stray\\x80x"},
      {"overlong\xc0\xaf", "overlong\\xc0\\xaf"},
      {"overlong\xe0\x80\xaf", "overlong\\xe0\\x80\\xaf"},
      {"surrogate\xed\xa0\x80", "surrogate\\xed\\xa0\\x80"},
      {"beyond\xf4\x90\x80\x80", "beyond\\xf4\\x90\\x80\\x80"},
      {"csi\xc2\x9b", "csi\\xc2\\x9b"},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> lines;
    engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    engine::log("%s", c.text);
    engine::setLogSink(std::move(old));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.line) << c.line;
  }
}
