/*
 * Checks how a language index is derived from three locale variables and how an override takes
 * their place. Each case writes or unsets all three variables and asks again within the same
 * process, so the answer has to follow the environment as it is at the call. The fixture puts the
 * variables back and clears the override after each test.
 */
#include "platform/engine/device_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The order is the order of priority, and the tests name a variable by its index here: 2 is LANG.
const char* const kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Saves the locale variables and restores them afterwards.
class DeviceLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* v = std::getenv(kVars[i]);
      // An unset variable leaves its entry empty, which lets TearDown unset it again instead of
      // setting it to an empty text.
      if (v) saved[i] = v;
    }
  }
  void TearDown() override {
    // -1 stands for no override; one left behind would hide the environment from later tests.
    engine::setDeviceLanguageOverride(-1);
    for (int i = 0; i < 3; ++i) set(i, saved[i] ? saved[i]->c_str() : nullptr);
  }
  static void set(int i, const char* value) {
    if (value) {
      setenv(kVars[i], value, 1);
    } else {
      unsetenv(kVars[i]);
    }
  }
  std::optional<std::string> saved[3];
};

TEST_F(DeviceLanguage, FromTheEnvironment) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    int index;
  };
  const Case kCases[] = {
      {nullptr, nullptr, "fr_FR.UTF-8", 2},
      {nullptr, nullptr, "de", 4},
      {nullptr, nullptr, "zh_CN.GB18030", 1},
      {nullptr, nullptr, "pt_BR", 11},
      {nullptr, nullptr, "nb_NO.UTF-8", 13},
      {nullptr, nullptr, "no_NO", 13},
      {nullptr, nullptr, "bg_BG.UTF-8", 18},
      {nullptr, nullptr, "sr_RS@latin", 0},  // not in the table
      {nullptr, nullptr, "C", 0},
      {nullptr, nullptr, "POSIX", 0},
      {nullptr, nullptr, nullptr, 0},
      {"ja_JP.UTF-8", "ko_KR", "fr_FR", 9},  // LC_ALL first
      {nullptr, "ru_RU.UTF-8", "fr_FR", 7},  // then LC_MESSAGES
      {"", "", "uk_UA", 16},                 // empty values are skipped
      {"sv_SE.UTF-8", nullptr, "fr_FR", 0},  // a set but unknown language wins
  };
  for (const Case& c : kCases) {
    set(0, c.lcAll);
    set(1, c.lcMessages);
    set(2, c.lang);
    // The message prints "-" for an unset variable, so it can be told from an empty one.
    EXPECT_EQ(engine::deviceLanguageIndex(), c.index)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST_F(DeviceLanguage, OverrideWinsUntilCleared) {
  set(0, nullptr);
  set(1, nullptr);
  set(2, "fr_FR.UTF-8");
  engine::setDeviceLanguageOverride(5);
  EXPECT_EQ(engine::deviceLanguageIndex(), 5);
  // 0 is also the answer for an unknown language, so this shows that an override of 0 counts as
  // set and hides fr_FR, which would give 2.
  engine::setDeviceLanguageOverride(0);
  EXPECT_EQ(engine::deviceLanguageIndex(), 0);
  engine::setDeviceLanguageOverride(42);  // reported as given
  EXPECT_EQ(engine::deviceLanguageIndex(), 42);
  engine::setDeviceLanguageOverride(-1);
  EXPECT_EQ(engine::deviceLanguageIndex(), 2);
}

}  // namespace
