#include "platform/java/jni_helper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::jni::fromModifiedUtf8;
using platform::jni::toModifiedUtf8;

struct Case {
  std::string utf8;
  std::string modified;
};

// Round trips: the modified form of valid UTF-8, and back.
const Case kRoundTrips[] = {
    {"", ""},
    {"abc", "abc"},
    {std::string("a\0z", 3), "a\xC0\x80z"},
    {"\xC3\xA9", "\xC3\xA9"},                          // U+00E9
    {"\xE2\x82\xAC", "\xE2\x82\xAC"},                  // U+20AC
    {"\xEF\xBF\xBF", "\xEF\xBF\xBF"},                  // U+FFFF
    {"\xF0\x90\x80\x80", "\xED\xA0\x80\xED\xB0\x80"},  // U+10000
    {"\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},  // U+1F600
    {"\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},  // U+10FFFF
};

TEST(ModifiedUtf8, ConvertsBothWaysByteForByte) {
  for (const Case& c : kRoundTrips) {
    EXPECT_EQ(toModifiedUtf8(c.utf8), c.modified) << c.utf8;
    EXPECT_EQ(fromModifiedUtf8(c.modified), c.utf8) << c.utf8;
  }
}

TEST(ModifiedUtf8, InvalidUtf8BecomesReplacementCharacters) {
  const Case kInvalid[] = {
      {"a\xFFz", "a\xEF\xBF\xBDz"},          // stray byte
      {"\xC3", "\xEF\xBF\xBD"},              // truncated at the end
      {"\xC0\x80", "\xEF\xBF\xBD"},          // overlong NUL is not ours to pass on
      {"\xED\xA0\x80", "\xEF\xBF\xBD"},      // a surrogate written as UTF-8
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD"},  // above U+10FFFF
  };
  for (const Case& c : kInvalid) EXPECT_EQ(toModifiedUtf8(c.utf8), c.modified) << c.utf8;
}

TEST(ModifiedUtf8, MalformedInputFromJavaBecomesReplacementCharacters) {
  const Case kMalformed[] = {
      {"\xEF\xBF\xBD", "\xED\xA0\xBD"},                          // lone high surrogate
      {"\xEF\xBF\xBDz", "\xED\xA0\xBDz"},                        // high surrogate, then text
      {"\xEF\xBF\xBD", "\xED\xB8\x80"},                          // lone low surrogate
      {"\xEF\xBF\xBD\xEF\xBF\xBD", "\xED\xB8\x80\xED\xA0\xBD"},  // pair in the wrong order
      {"\xEF\xBF\xBD", "\xE2\x82"},                              // truncated sequence
      {"\xEF\xBF\xBDz", "\x80z"},                                // stray continuation byte
      {"\xEF\xBF\xBD", "\xF0"},                                  // four-byte lead alone
  };
  for (const Case& c : kMalformed) {
    EXPECT_EQ(fromModifiedUtf8(c.modified), c.utf8) << c.modified;
  }
}

}  // namespace
