#include "content/reader_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Decimals read as atof does, narrowed to float, whichever way they are read.
TEST(ReaderRules, DecimalsReadAsAtofDoes) {
  const char* const texts[] = {"30",  "007",   "0",   "123456789", "1234567890", "16777217",
                               "1.5", " 5",    "-3",  "+4",        "",           "abc",
                               "12x", "1e3",   "2.5e-1", "99999999999999999999"};
  for (const char* text : texts) {
    EXPECT_EQ(LorvaneRuntime::rules::readFloat(text), static_cast<float>(std::atof(text))) << text;
  }
  EXPECT_EQ(LorvaneRuntime::rules::readFloat(nullptr), 0.0f);
}

// Integers read as atoi does; out-of-range values wrap as its strtol does.
TEST(ReaderRules, IntegersReadAsAtoiDoes) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"30", 30},         {"007", 7},          {"0", 0},      {"999999999", 999999999},
               {"2147483647", INT32_MAX}, {"2147483648", INT32_MIN}, {"-12", -12}, {" 5", 5},
               {"+4", 4},          {"12x", 12},         {"", 0},       {"abc", 0}};
  for (const auto& c : cases) EXPECT_EQ(LorvaneRuntime::rules::readInt(c.text), c.value) << c.text;
  EXPECT_EQ(LorvaneRuntime::rules::readInt(nullptr), 0);
}

}  // namespace
