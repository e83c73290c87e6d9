#include "content/reader_rules.h"

#include <gtest/gtest.h>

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

}  // namespace
