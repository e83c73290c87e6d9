/*
 * Checks the rules for names and ids that may be joined to a folder. A refused name must leave the
 * caller's output as it was.
 */
#include "qxapi/guard/path_guard.h"

#include <gtest/gtest.h>

#include <string>

using namespace qxapi::guard;

TEST(PathGuard, RelativeNames) {
  struct Case {
    const char* name;
    bool safe;
  };
  // Any part that is exactly ".." is refused, even in "a/../b", which would stay inside. Dots
  // within a longer name, as in "..a", do no harm.
  const Case kCases[] = {
      {"Assets/a.png", true},   {"a.png", true},           {"a\\b\\c.xml", true},
      {"..a/b..", true},        {"./a", true},             {"", false},
      {"/etc/passwd", false},   {"\\x", false},            {"..", false},
      {"a/../b", false},        {"a\\..\\b", false},       {"a/..", false},
      {"C:\\x", false},         {"file:x", false},         {"../a", false},
  };
  for (const Case& c : kCases) EXPECT_EQ(isSafeRelativePath(c.name), c.safe) << c.name;
  EXPECT_FALSE(isSafeRelativePath(std::string("a\0b", 3)));
}

TEST(PathGuard, Ids) {
  EXPECT_TRUE(isSafeId("com.example.quiz_1-2"));
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a b", "a:b"}) {
    EXPECT_FALSE(isSafeId(bad)) << bad;
  }
}

TEST(PathGuard, ResolveUnderStaysInsideRoot) {
  std::string out = "untouched";
  // Backslashes become slashes in the joined path, and the slash ending the root is not doubled.
  EXPECT_TRUE(resolveUnder("res/Apps/X/", "Assets\\a.png", &out));
  EXPECT_EQ(out, "res/Apps/X/Assets/a.png");
  EXPECT_TRUE(resolveUnder("", "a/b", &out));
  EXPECT_EQ(out, "a/b");
  out = "untouched";
  EXPECT_FALSE(resolveUnder("res", "../secret", &out));
  EXPECT_FALSE(resolveUnder("res", "/abs", &out));
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(toSystemPath("a\\b/c"), "a/b/c");
}
