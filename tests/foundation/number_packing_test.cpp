#include "qxapi/foundation/number_packing.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qxapi::io;

TEST(NumberPacking, Compress) {
  const int digits[] = {1, 2, 3};
  EXPECT_EQ(compress_numbers(digits, 3, 10), 123);
  const long long wide[] = {255, 255, 255, 255, 255, 255};
  EXPECT_EQ(compress_8bits_numbers(wide, 6, 256), 0xFFFFFFFFFFFFLL - 0);
  EXPECT_EQ(compress_8bits_4numbers(1, 2, 3, 4, 1000), 1002003004LL);
  // The int form wraps in 32 bits.
  const int big[] = {1, 0, 0};
  EXPECT_EQ(compress_numbers(big, 3, 65536), 0);
}

TEST(NumberPacking, Compress4PrintsRunningValues) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(compress_4numbers(1, 2, 3, 4, 10), 1234);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "12 123 1234 \n");
}

TEST(NumberPacking, Uncompress) {
  int d[3] = {0, 0, 0};
  EXPECT_EQ(uncompress_numbers(d, 123, 3, 10), 1);
  EXPECT_EQ(std::vector<int>(d, d + 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(uncompress_numbers(d, 120, 3, 10), 1);
  EXPECT_EQ(std::vector<int>(d, d + 3), (std::vector<int>{1, 1, 10}));
  EXPECT_EQ(uncompress_numbers(d, 100, 3, 10), 1);
  EXPECT_EQ(std::vector<int>(d, d + 3), (std::vector<int>{0, 9, 10}));
}

TEST(NumberPacking, RoundTripsDigitsInOneToBase) {
  for (int base : {2, 7, 10, 16}) {
    std::vector<int> digits = {3, 1, base, 2, base - 1 > 0 ? base - 1 : 1};
    for (int& x : digits) {
      if (x > base) x = base;
    }
    const int packed = compress_numbers(digits.data(), 5, base);
    std::vector<int> back(5, -1);
    ASSERT_EQ(uncompress_numbers(back.data(), packed, 5, base), 1);
    EXPECT_EQ(back, digits) << "base " << base;

    std::vector<long long> wide(digits.begin(), digits.end());
    const long long packedWide = compress_8bits_numbers(wide.data(), 5, base);
    std::vector<long long> wideBack(5, -1);
    ASSERT_EQ(uncompress_8bits_numbers(wideBack.data(), packedWide, 5, base), 1);
    EXPECT_EQ(wideBack, wide) << "base " << base;
  }
  // Seven digits of 1-256 fit the 64-bit form.
  std::vector<long long> bytes = {200, 256, 1, 17, 255, 128, 256};
  const long long packed = compress_8bits_numbers(bytes.data(), 7, 256);
  std::vector<long long> back(7, 0);
  ASSERT_EQ(uncompress_8bits_numbers(back.data(), packed, 7, 256), 1);
  EXPECT_EQ(back, bytes);
}

TEST(NumberPacking, RefusesShortListsAndBaseZero) {
  int d[2] = {7, 7};
  EXPECT_EQ(uncompress_numbers(d, 12, 1, 10), 0);
  EXPECT_EQ(uncompress_numbers(d, 12, 0, 10), 0);
  EXPECT_EQ(uncompress_numbers(d, 12, -5, 10), 0);
  EXPECT_EQ(uncompress_numbers(d, 12, 2, 0), 0);
  EXPECT_EQ(uncompress_numbers(nullptr, 12, 2, 10), 0);
  EXPECT_EQ(d[0], 7);
  EXPECT_EQ(d[1], 7);
  long long w[2] = {7, 7};
  EXPECT_EQ(uncompress_8bits_numbers(w, 12, 1, 10), 0);
  EXPECT_EQ(uncompress_8bits_numbers(w, 12, 2, 0), 0);
  EXPECT_EQ(w[0], 7);
  EXPECT_EQ(compress_numbers(d, 0, 10), 0);
  EXPECT_EQ(compress_numbers(nullptr, 3, 10), 0);
}

TEST(NumberPacking, ExtremeValuesDoNotTrap) {
  int d[3];
  EXPECT_EQ(uncompress_numbers(d, INT32_MIN, 3, -1), 1);
  EXPECT_EQ(uncompress_numbers(d, INT32_MIN, 3, 7), 1);
  long long w[3];
  EXPECT_EQ(uncompress_8bits_numbers(w, INT64_MIN, 3, -1), 1);
  const int big[] = {INT32_MAX, INT32_MAX, INT32_MAX};
  compress_numbers(big, 3, INT32_MAX);  // wraps without signed overflow
}
