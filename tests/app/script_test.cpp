/*
 * Checks the reader of play scripts on two levels: parseScriptLine on single lines, and
 * parseScript on whole streams, where line numbers, the length limit and the all-or-nothing result
 * come in. Good lines are compared field by field, and bad ones by their exact message, so
 * rewording an error means changing the tables here too.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

TEST(Script, GoodLines) {
  struct Case {
    const char* line;
    Kind kind;
    int code;
    int64_t frames;
    const char* text;
  };
  // Waits are stored as frames at 60 a second: 1.5 s gives 90, .25 gives 15, and the longest wait
  // of 3600 s gives 216000. Spaces, tabs and a trailing carriage return around the words are
  // ignored, but typed text keeps its trailing space. Fields a command does not use stay 0 or
  // empty.
  const Case cases[] = {
      {"key enter", Kind::kKey, 164, 0, ""},
      {"key right", Kind::kKey, 27, 0, ""},
      {"  key\t7", Kind::kKey, 83, 0, ""},
      {"key comma\r", Kind::kKey, 72, 0, ""},
      {"wait 1.5", Kind::kWait, 0, 90, ""},
      {"wait 0", Kind::kWait, 0, 0, ""},
      {"wait .25", Kind::kWait, 0, 15, ""},
      {"wait 3600", Kind::kWait, 0, 216000, ""},
      {"type 42", Kind::kType, 0, 0, "42"},
      {"type Paris, France ", Kind::kType, 0, 0, "Paris, France "},
      {"show", Kind::kShow, 0, 0, ""},
      {"show  ", Kind::kShow, 0, 0, ""},
  };
  for (const Case& c : cases) {
    const ScriptLineResult r = parseScriptLine(c.line);
    ASSERT_TRUE(r.ok) << c.line << ": " << r.error;
    EXPECT_FALSE(r.empty) << c.line;
    EXPECT_EQ(r.command.kind, c.kind) << c.line;
    EXPECT_EQ(r.command.code, c.code) << c.line;
    EXPECT_EQ(r.command.frames, c.frames) << c.line;
    EXPECT_EQ(r.command.text, c.text) << c.line;
  }
}

// Such lines are good but marked empty, which tells them apart from both commands and errors. A
// comment may be indented, and its content is not parsed.
TEST(Script, BlankAndCommentLinesRunNothing) {
  for (const char* line : {"", "   ", "\r", "# start", "  # key bogus"}) {
    const ScriptLineResult r = parseScriptLine(line);
    EXPECT_TRUE(r.ok) << line;
    EXPECT_TRUE(r.empty) << line;
  }
}

TEST(Script, BadLinesSayWhatIsWrong) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Names are case-sensitive, and seconds must be plain decimals: signs, exponents, hex and "inf"
  // are refused. 3600 itself is allowed, so 3600.5 gets the message about length instead.
  const Case cases[] = {
      {"press enter", "unknown command 'press'"},
      {"Key enter", "unknown command 'Key'"},
      {"key", "key needs one key name"},
      {"key left right", "key needs one key name"},
      {"key escape", "unknown key 'escape'"},
      {"key 12", "unknown key '12'"},
      {"wait", "wait needs a number of seconds"},
      {"wait -1", "wait needs a number of seconds"},
      {"wait 1e3", "wait needs a number of seconds"},
      {"wait inf", "wait needs a number of seconds"},
      {"wait 0x10", "wait needs a number of seconds"},
      {"wait 1.2.3", "wait needs a number of seconds"},
      {"wait .", "wait needs a number of seconds"},
      {"wait 1 2", "wait needs a number of seconds"},
      {"wait 3600.5", "wait is longer than 3600 seconds"},
      {"type", "type needs some text"},
      {"type ", "type needs some text"},
      {"show now", "show takes nothing"},
      // Bytes from the script reach the terminal escaped.
      {"\x1b[2Jboom", "unknown command '\\x1b[2Jboom'"},
      {"key \x1b]0;t\x07", "unknown key '\\x1b]0;t\\x07'"},
  };
  for (const Case& c : cases) {
    const ScriptLineResult r = parseScriptLine(c.line);
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_EQ(r.error, c.error) << c.line;
  }
}

TEST(Script, WholeScriptKeepsLineNumbers) {
  std::istringstream in("# title\nkey enter\n\nwait 1\r\nshow\n");
  const ScriptResult r = parseScript(in);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.commands.size(), 3u);
  EXPECT_EQ(r.commands[0].line, 2u);
  EXPECT_EQ(r.commands[1].line, 4u);
  EXPECT_EQ(r.commands[1].frames, 60);
  EXPECT_EQ(r.commands[2].line, 5u);
}

TEST(Script, FirstBadLineFailsTheWholeScript) {
  std::istringstream in("key enter\nshow\njump\nkey bogus\n");
  const ScriptResult r = parseScript(in);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "line 3: unknown command 'jump'");
  EXPECT_TRUE(r.commands.empty());
}

TEST(Script, OverlongLineIsRefused) {
  // The word "type" and its space put this line five bytes over the limit.
  std::istringstream in("show\ntype " + std::string(kMaxLineBytes, '1') + "\n");
  const ScriptResult r = parseScript(in);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "line 2: line too long");
}

TEST(Script, EmptyScriptIsFine) {
  std::istringstream in("");
  const ScriptResult r = parseScript(in);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.commands.empty());
}

}  // namespace
}  // namespace app
