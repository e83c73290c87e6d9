#include "qxapi/foundation/encodings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

class Utf8Files : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = std::string(QX_BINARY_DIR) + "/utfXXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
  }
  void TearDown() override {
    remove((root + "/t").c_str());
    rmdir(root.c_str());
  }
  // Writes `bytes` to a scratch file and checks it.
  int check(const std::string& bytes) {
    const std::string path = root + "/t";
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr) return -1;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return local::isValidUtf8File(path.c_str());
  }
  std::string root;
};

}  // namespace

TEST_F(Utf8Files, ValidAndInvalidFiles) {
  struct Case {
    std::string bytes;
    int valid;
  };
  const Case kCases[] = {
      {"", 1},
      {"plain ascii\n", 1},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", 1},
      {std::string("a\0b", 3), 1},
      {"\xC3", 0},              // cut short
      {"\x80", 0},              // lone continuation
      {"\xC0\xAF", 0},          // overlong '/'
      {"\xED\xA0\x80", 0},      // surrogate
      {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
      {"\xFF", 0},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(check(c.bytes), c.valid) << testing::PrintToString(c.bytes);
  // Large enough to span several read chunks, with a bad byte at the end.
  std::string big(100000, 'x');
  EXPECT_EQ(check(big), 1);
  EXPECT_EQ(check(big + "\xC3"), 0);
}

TEST_F(Utf8Files, MissingFileOrNullPath) {
  EXPECT_EQ(local::isValidUtf8File((root + "/missing").c_str()), 0);
  EXPECT_EQ(local::isValidUtf8File(nullptr), 0);
  EXPECT_EQ(local::isValidUtf8File(root.c_str()), 0);  // a folder reads as nothing
}

TEST(Encodings, Utf8ToLatin1) {
  struct Case {
    const char* in;
    std::string out;
  };
  const Case kCases[] = {
      {"\xC3\xA9", "\xE9"},
      {"\xE2\x82\xAC", ""},  // above U+00FF: dropped
      {"plain", "plain"},
      {"a\xC3\xA9\xE2\x82\xAC"
       "b",
       "a\xE9"
       "b"},
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},
      {"\xC3", ""},  // cut short at the end: dropped
      {"a\xE2\x82", "a"},
      {"\xC3"
       "A",
       "\x03"
       "A"},  // cut short inside: folded
      {"\xF0\x9F\x98\x80!", "!"},
      {"", ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(local::UTF8toISO8859_1(c.in), c.out) << c.in;
  EXPECT_EQ(local::UTF8toISO8859_1(nullptr), "");
  // Long runs of stray continuation bytes are folded, never fatal.
  const std::string junk = "a" + std::string(1000, '\x80');
  EXPECT_LE(local::UTF8toISO8859_1(junk.c_str()).size(), 2u);
}

TEST(Encodings, Latin1ToUtf8) {
  EXPECT_EQ(local::ISO8859_1ToUTF8("\xE9"), "\xC3\xA9");
  EXPECT_EQ(local::ISO8859_1ToUTF8("plain"), "plain");
  EXPECT_EQ(local::ISO8859_1ToUTF8(""), "");
  EXPECT_EQ(local::ISO8859_1ToUTF8(std::string("\x80\0\xFF", 3)),
            std::string("\xC2\x80\0\xC3\xBF", 5));
}

TEST(Encodings, EveryLatin1ByteRoundTrips) {
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::string utf8 = local::ISO8859_1ToUTF8(all);
  EXPECT_EQ(local::UTF8toISO8859_1(utf8.c_str()), all);
}
