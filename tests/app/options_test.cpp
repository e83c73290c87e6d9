/*
 * Checks how command-line arguments become an OptionsResult: either ok with the options filled in,
 * or not ok with an error that names the offending argument. A value may be the next argument or
 * follow an equals sign, and both forms must behave alike. The table-driven tests stream the row's
 * input or expected error, so a failure shows which case broke.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(Options, ReadsEveryOptionInBothForms) {
  const OptionsResult r =
      parseOptions({"--content", "/c", "--writable=/w", "--lang", "FR", "--script=play.txt"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.content, "/c");
  EXPECT_EQ(r.options.writable, "/w");
  EXPECT_EQ(r.options.language, "FR");
  // Language codes match in either case, while the language text above is kept as typed.
  EXPECT_EQ(r.options.languageIndex, 2);
  EXPECT_EQ(r.options.script, "play.txt");
  EXPECT_FALSE(r.options.help);
}

TEST(Options, NothingGivenMeansDefaults) {
  const OptionsResult r = parseOptions({});
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.options.content.empty());
  EXPECT_TRUE(r.options.writable.empty());
  EXPECT_TRUE(r.options.script.empty());
  // -1 means no language was chosen; 0 would not do, as it is the index of "en".
  EXPECT_EQ(r.options.languageIndex, -1);
}

TEST(Options, AdsNameHowEveryAdIsAnswered) {
  using A = platform::DesktopActivity::AdAnswer;
  EXPECT_EQ(parseOptions({}).options.ads, A::Reward);
  const std::pair<const char*, A> kWords[] = {{"reward", A::Reward},
                                              {"dismiss", A::Dismissed},
                                              {"fail", A::FailedToLoad},
                                              {"noshow", A::FailedToShow},
                                              {"none", A::NoAnswer}};
  for (const auto& [word, answer] : kWords) {
    const OptionsResult r = parseOptions({"--ads", word});
    ASSERT_TRUE(r.ok) << word;
    EXPECT_EQ(r.options.ads, answer) << word;
    // The std::string is needed because two C strings cannot be joined with +.
    EXPECT_EQ(parseOptions({std::string("--ads=") + word}).options.ads, answer) << word;
  }
}

TEST(Options, LastOfARepeatedOptionWins) {
  const OptionsResult r = parseOptions({"--lang", "de", "--lang", "bg"});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.options.languageIndex, 18);
}

TEST(Options, HelpIsRecognised) {
  EXPECT_TRUE(parseOptions({"--help"}).options.help);
  EXPECT_TRUE(parseOptions({"-h"}).options.help);
}

TEST(Options, BadArgumentsAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"game.livx"}, "unknown option 'game.livx'"},
      {{"--content"}, "option --content needs a value"},
      {{"--writable="}, "option --writable needs a value"},
      {{"--script", ""}, "option --script needs a value"},
      {{"--lang", "xx"}, "unknown language 'xx'"},
      {{"--lang=e"}, "unknown language 'e'"},
      {{"--ads", "Reward"}, "unknown ad answer 'Reward'"},
      {{"--ads"}, "option --ads needs a value"},
  };
  // Messages are compared in full, so rewording one breaks this test. An empty value counts as
  // missing in both forms. Ad words, unlike language codes, are case-sensitive, so "Reward" is
  // refused.
  for (const Case& c : cases) {
    const OptionsResult r = parseOptions(c.args);
    EXPECT_FALSE(r.ok) << c.error;
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(Options, SeedTakesADecimalNumberOnly) {
  struct Case {
    const char* value;
    bool ok;
    unsigned seed;
  };
  // 4294967295 is the largest 32-bit unsigned value, and one more must be refused, not wrapped to
  // 0. Signs and leading spaces are refused too, though strtoul would accept them.
  const Case cases[] = {
      {"0", true, 0},           {"42", true, 42},  {"4294967295", true, 4294967295u},
      {"4294967296", false, 0}, {"-1", false, 0},  {"+3", false, 0},
      {"0x10", false, 0},       {"12a", false, 0}, {" 7", false, 0},
      {"99999999999", false, 0}};
  for (const Case& c : cases) {
    const OptionsResult r = parseOptions({"--seed", c.value});
    EXPECT_EQ(r.ok, c.ok) << c.value;
    // A refused seed must also leave seeded false.
    EXPECT_EQ(r.options.seeded, c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(r.options.seed, c.seed) << c.value;
    } else {
      EXPECT_EQ(r.error,
                std::string("option --seed needs a decimal number, not '") + c.value + "'");
    }
  }
  EXPECT_FALSE(parseOptions({}).options.seeded);
  EXPECT_EQ(parseOptions({"--seed="}).error, "option --seed needs a value");
  EXPECT_EQ(parseOptions({"--seed=5", "--seed", "9"}).options.seed, 9u);
}

TEST(Options, LanguageCodesFollowTheDeviceTable) {
  struct Case {
    const char* code;
    int index;
  };
  const Case cases[] = {{"en", 0},  {"zh", 1}, {"ja", 9}, {"nb", 13},  {"no", 13},
                        {"bg", 18}, {"Ru", 7}, {"", -1},  {"eng", -1}, {"fr_FR", -1}};
  // "nb" and "no" share index 13. Longer forms such as "eng" and "fr_FR" are not cut down to two
  // letters but give -1.
  for (const Case& c : cases) EXPECT_EQ(languageIndexForCode(c.code), c.index) << c.code;
}

}  // namespace
}  // namespace app
