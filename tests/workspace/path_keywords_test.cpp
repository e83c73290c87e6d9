/*
 * Checks how extractPath replaces {keyword} parts of a path with folders taken from environment
 * variables and then tidies "." and ".." parts. The tests set or unset the variables themselves,
 * so the expected texts do not depend on the machine.
 */
#include "qxapi/workspace/path_keywords.h"

#include <gtest/gtest.h>

#include "workspace_test_util.h"

using qxapi::io::extractPath;

TEST(PathKeywords, ExpandsTheTable) {
  ws_test::EnvGuard env;
  setenv("ProgramFiles", "C:\\PF", 1);
  setenv("CommonProgramFiles", "C:\\CF", 1);
  setenv("SystemDrive", "C:", 1);
  setenv("TEMP", "C:\\T", 1);
  setenv("ComSpec", "C:\\W\\cmd.exe", 1);
  setenv("windir", "C:\\W", 1);
  setenv("SystemRoot", "C:\\R", 1);
  // Keywords are case-sensitive and unknown ones vanish. A keyword runs from the first { to the
  // next }, so in "a{b{pf}c" it is "b{pf", which is unknown, and "ac" remains.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"{pf}\\games", "C:\\PF\\kelpo\\games"},
      {"{PF}\\games", "\\games"},
      {"{cf}", "C:\\CF\\kelpo"},
      {"{sd}", "C:\\kelpo"},
      {"{tmp}\\x", "C:\\T\\kelpo\\U0\\x"},
      {"{tmp", "C:\\T\\kelpo\\U0"},
      {"{cmd}", "C:\\W\\kelpo.exe"},
      {"{kelpo}", "C:\\W\\kelpo"},
      {"{drive:Path}", "C:\\R\\kelpo"},
      {"{fonts}", "C:\\PF\\kelpo\\font"},
      {"{commonstartup}", "C:\\PF\\kelpo\\startup"},
      {"{commoncommand}", "C:\\PF\\kelpo\\command"},
      {"{commondataplace}", "C:\\PF\\kelpo\\data place"},
      {"a{app}b{commondocs}c{dotnet4064}d", "abcd"},
      {"x{}y{nope}z", "xyz"},
      {"a{b{pf}c", "ac"},
      {"a}b", "a}b"},
      {"{pf}\\x\\..\\y", "C:\\PF\\kelpo\\y"},
      {"{pf}/./y", "C:\\PF\\kelpo/y"},
      {"..\\..\\etc\\x", "\\etc\\x"},
      {"..\\x", "..\\x"},  // a leading ".." stays
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(extractPath(c.in), c.out) << c.in;
  // The length 9 keeps the zero byte inside the string: 4 + 1 + 4 characters. Expansion ends at
  // that byte, so {cf} adds nothing.
  EXPECT_EQ(extractPath(std::string("{pf}\0{cf}", 9)), "C:\\PF\\kelpo");
}

TEST(PathKeywords, UnsetFoldersExpandToNothing) {
  ws_test::EnvGuard env;
  unsetenv("ProgramFiles");
  unsetenv("TEMP");
  EXPECT_EQ(extractPath("{pf}\\games"), "\\games");
  EXPECT_EQ(extractPath("{tmp}\\a"), "a");  // a two-character result loses its separator
  EXPECT_EQ(extractPath("{fonts}"), "\\font");
}
