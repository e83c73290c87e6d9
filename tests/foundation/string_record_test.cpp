/*
 * Checks the string records of qxapi::io: a 32-bit little-endian count followed by that many
 * bytes, with no terminator. Writing and reading both return 1 for the count plus the number of
 * bytes, so 0 from a read means that even the count was missing. readString takes what it can from
 * a short record, while readStringChecked refuses it.
 */
#include "qxapi/foundation/string_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "file_test_util.h"

using namespace qxapi::io;

namespace {

using file_test::contents;
using file_test::fileWith;

// Shifts give the same bytes on a host of either byte order. The step to unsigned turns -1 into
// four bytes of 0xFF.
std::string le32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                     static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
  return std::string(b, 4);
}

}  // namespace

TEST(StringRecord, WriteStopsAtFirstNul) {
  FILE* f = tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(writeString(f, std::string("ab\0cd", 5)), 3u);
  EXPECT_EQ(writeString(f, ""), 1u);
  // The literal is split because a hex escape takes in all hex digits after it, and 'a' and 'b'
  // are such digits. The length is given because the bytes contain NULs.
  EXPECT_EQ(contents(f), std::string("\x02\x00\x00\x00"
                                     "ab"
                                     "\x00\x00\x00\x00",
                                     10));
  fclose(f);
}

TEST(StringRecord, WriteFixedSize) {
  FILE* f = tmpfile();
  ASSERT_NE(f, nullptr);
  // Not cut at a NUL; a text shorter than n is padded with NULs.
  EXPECT_EQ(writeString(f, std::string("a\0b", 3), 3), 4u);
  // The padding counts in both the record and the result: "xy" at size 5 stores a count of 5 and
  // returns 6.
  EXPECT_EQ(writeString(f, "xy", 5), 6u);
  EXPECT_EQ(writeString(f, "long text", 4), 5u);
  EXPECT_EQ(writeString(f, "ignored", 0), 1u);
  EXPECT_EQ(contents(f), le32(3) + std::string("a\0b", 3) + le32(5) + std::string("xy\0\0\0", 5) +
                             le32(4) + "long" + le32(0));
  fclose(f);
}

TEST(StringRecord, ReadsBackWhatWasWritten) {
  FILE* f = tmpfile();
  ASSERT_NE(f, nullptr);
  // 70000 does not fit in 16 bits, so the third byte of the count is needed as well.
  const std::string texts[] = {"", "x", "caf\xC3\xA9", std::string(70000, 'q')};
  for (const std::string& t : texts) writeString(f, t);
  rewind(f);
  for (const std::string& t : texts) {
    std::string s = "junk";
    EXPECT_EQ(readString(f, s), 1 + t.size());
    EXPECT_EQ(s, t);
  }
  fclose(f);
}

TEST(StringRecord, CountsOfZeroAndBelowAreEmpty) {
  for (int32_t count : {0, -1, INT32_MIN}) {
    FILE* f = fileWith(le32(count) + "rest");
    ASSERT_NE(f, nullptr);
    std::string s = "junk";
    EXPECT_EQ(readString(f, s), 1u) << count;
    EXPECT_EQ(s, "");
    // Only the count is consumed, so "rest" is where the next read begins.
    EXPECT_EQ(ftell(f), 4) << count;
    fclose(f);
  }
}

TEST(StringRecord, NulInsideKeepsTheFrontAndConsumesAll) {
  FILE* f = fileWith(le32(5) + std::string("ab\0cd", 5) + "Z");
  ASSERT_NE(f, nullptr);
  std::string s;
  EXPECT_EQ(readString(f, s), 6u);
  EXPECT_EQ(s, "ab");
  // The text ends at the NUL, but all 4 + 5 bytes are consumed; otherwise the next record would be
  // read from the middle of this one.
  EXPECT_EQ(ftell(f), 9);
  EXPECT_EQ(fgetc(f), 'Z');
  fclose(f);
}

TEST(StringRecord, CountLargerThanTheFile) {
  for (int32_t count : {10, 1 << 20, INT32_MAX}) {
    FILE* f = fileWith(le32(count) + "abc");
    ASSERT_NE(f, nullptr);
    std::string s;
    EXPECT_EQ(readString(f, s), 4u) << count;  // cut to what is there
    EXPECT_EQ(s, "abc");
    rewind(f);
    EXPECT_FALSE(readStringChecked(f, s)) << count;
    fclose(f);
  }
}

TEST(StringRecord, CountLargerThanAStreamOfUnknownSize) {
  // A memory stream has no size to check against; reading stops at its end.
  char buf[8];
  const std::string bytes = le32(INT32_MAX) + "abc";
  bytes.copy(buf, bytes.size());
  // The size passed covers the four count bytes and "abc" only, so the stream ends right after the
  // 'c'.
  FILE* f = fmemopen(buf, bytes.size(), "rb");
  ASSERT_NE(f, nullptr);
  std::string s;
  EXPECT_EQ(readString(f, s), 4u);
  EXPECT_EQ(s, "abc");
  fclose(f);
}

TEST(StringRecord, MissingOrShortCount) {
  for (const std::string& bytes : {std::string(), std::string("\x01\x00", 2)}) {
    FILE* f = fileWith(bytes);
    ASSERT_NE(f, nullptr);
    std::string s = "junk";
    EXPECT_EQ(readString(f, s), 0u);
    EXPECT_EQ(s, "");
    rewind(f);
    EXPECT_FALSE(readStringChecked(f, s));
    fclose(f);
  }
  // A count of zero is a complete record, so the checked read tells an empty text from a missing
  // one.
  FILE* f = fileWith(le32(0));
  std::string s;
  EXPECT_TRUE(readStringChecked(f, s));
  fclose(f);
}
