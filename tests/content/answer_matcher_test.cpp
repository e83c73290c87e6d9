/*
 * Pins down how a stored answer becomes a pattern and how typed text is held against it.
 * AnswerRegexBuilder is checked first, by the exact expression it builds from a word, a sentence
 * or a group of words. Those expressions, along with hand-written ones, then go to
 * MatchTypedAnswer, whose last argument chooses plain byte comparison over patterns. A pattern
 * that is broken, too long or too deeply nested is no error: it is compared as plain text.
 */
#include "content/answer_matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using LorvaneArtificialIntelligence::AnswerRegexBuilder;
using LorvaneArtificialIntelligence::kMaxTypedAnswerBytes;
using LorvaneArtificialIntelligence::MatchTypedAnswer;

namespace {

// The pieces the builder puts between words: S allows blanks, P demands at least one, and C takes
// an optional comma followed by optional blanks. As the comma comes first in C, "x, y" fits and "x
// , y" does not.
const std::string S = "[\\s]*";
const std::string P = "[\\s]+";
const std::string C = ",?[\\s]*";

struct TextCase {
  const char* input;
  std::string pattern;
};

// The optional blanks at both ends are added even around nothing, so an empty sentence gives S
// twice. Two blanks in the sentence give P twice, which demands at least two typed blanks.
TEST(AnswerRegexBuilder, SentenceReplacesEachBlankAndQuotesOperators) {
  const TextCase cases[] = {
      {"a b", S + "a" + P + "b" + S},
      {"", S + S},
      {"a  b", S + "a" + P + P + "b" + S},
      {"a\tb", S + "a\tb" + S},  // only the space character counts as a blank
      {"C++", S + "C\\+\\+" + S},
      {"3.14", S + "3\\.14" + S},
      {"(a", S + "\\(a" + S},
      {"x|y [z]", S + "x\\|y" + P + "\\[z\\]" + S},
  };
  for (const TextCase& c : cases) {
    AnswerRegexBuilder b;
    b.BuildFromSentence(c.input);
    EXPECT_EQ(b.GetRegularExpression(), c.pattern) << c.input;
  }
}

// Unlike in a sentence, the inner blank stays a literal space, so exactly one must be typed there;
// only the ends are loose.
TEST(AnswerRegexBuilder, WordKeepsBlanksAndQuotesOperators) {
  AnswerRegexBuilder b;
  b.BuildFromWord("a b?");
  EXPECT_EQ(b.GetRegularExpression(), S + "a b\\?" + S);
}

TEST(AnswerRegexBuilder, WordGroupShapes) {
  AnswerRegexBuilder b;
  // Each order of the words is one alternative. With two words the last is followed by C, so a
  // closing comma is accepted; with three it is followed by S, so it is not.
  b.BuildFromWordGroup({"x", "y"});
  EXPECT_EQ(b.GetRegularExpression(),
            "(" + S + "x" + C + "y" + C + ")|(" + S + "y" + C + "x" + C + ")");

  b.BuildFromWordGroup({"x", "y", "z"});
  const std::string three = b.GetRegularExpression();
  EXPECT_EQ(three.find("(" + S + "x" + C + "y" + C + "z" + S + ")|"), 0u);
  const std::string last = "|(" + S + "z" + C + "y" + C + "x" + S + ")";
  ASSERT_GE(three.size(), last.size());
  EXPECT_EQ(three.substr(three.size() - last.size()), last);
  // Three words have 3 * 2 * 1 = 6 orders, joined by five bars, hence the count that starts at 1.
  // None of the words holds a bar of its own.
  size_t alternatives = 1;
  for (char ch : three) alternatives += ch == '|';
  EXPECT_EQ(alternatives, 6u);

  AnswerRegexBuilder sentence;
  sentence.BuildFromSentence("new york");
  // A group of one is built as a sentence, with its inner blank loosened; the same builder shows
  // that each build replaces the text before it.
  b.BuildFromWordGroup({"new york"});
  EXPECT_EQ(b.GetRegularExpression(), sentence.GetRegularExpression());
}

// Groups of none or of four words leave the builder untouched: a fresh one stays empty and a used
// one keeps its former pattern, so reuse can return an older answer's text.
TEST(AnswerRegexBuilder, UnsupportedCountsKeepTheStoredText) {
  AnswerRegexBuilder fresh;
  fresh.BuildFromWordGroup({});
  EXPECT_EQ(fresh.GetRegularExpression(), "");
  fresh.BuildFromWordGroup({"a", "b", "c", "d"});
  EXPECT_EQ(fresh.GetRegularExpression(), "");

  AnswerRegexBuilder used;
  used.BuildFromWord("w");
  used.BuildFromWordGroup({"a", "b", "c", "d"});
  EXPECT_EQ(used.GetRegularExpression(), S + "w" + S);
}

std::string groupPattern(const std::vector<std::string>& words) {
  AnswerRegexBuilder b;
  b.BuildFromWordGroup(words);
  return b.GetRegularExpression();
}

std::string sentencePattern(const std::string& sentence) {
  AnswerRegexBuilder b;
  b.BuildFromSentence(sentence);
  return b.GetRegularExpression();
}

struct MatchCase {
  std::string pattern;
  const char* typed;
  bool correct;
};

TEST(MatchTypedAnswer, PatternsAcceptAndRejectTheRightInputs) {
  const std::string xy = groupPattern({"x", "y"});
  const std::string abc = groupPattern({"red", "green", "blue"});
  // The whole typed text has to match, so "x y z" and "Pari" fail. In "  x,  y,  " the leading S
  // takes two blanks and each C takes a comma with the blanks behind it.
  const MatchCase cases[] = {
      {xy, "x y", true},
      {xy, "y, x", true},
      {xy, "  x,  y,  ", true},
      {xy, "x , y", false},  // no blank before the comma
      {xy, "X Y", true},     // case-insensitive
      {xy, "x", false},
      {xy, "x y z", false},
      {abc, "blue, red green", true},
      {abc, "red green blue,", false},  // no comma after the last of three
      {sentencePattern("le chat"), "  le   chat ", true},
      {sentencePattern("le chat"), "lechat", false},
      {sentencePattern("C++"), "c++", true},
      {sentencePattern("C++"), "CCC", false},
      {sentencePattern("3.14"), "3.14", true},
      {sentencePattern("3.14"), "3x14", false},
      {sentencePattern("(a"), "(a", true},
      // Plain texts stand for themselves while they hold no operator.
      {"Paris", "paris", true},
      {"Paris", "Pari", false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(MatchTypedAnswer(c.pattern, c.typed, false), c.correct)
        << c.pattern << " vs '" << c.typed << "'";
  }
}

// The unclosed group or bracket makes these unusable as patterns. The fallback still ignores case,
// and the bracket then counts as an ordinary character that must be typed.
TEST(MatchTypedAnswer, BrokenPatternFallsBackToPlainComparison) {
  EXPECT_TRUE(MatchTypedAnswer("a(b", "A(B", false));
  EXPECT_TRUE(MatchTypedAnswer("(a", "(A", false));
  EXPECT_FALSE(MatchTypedAnswer("(a", "a", false));
  EXPECT_FALSE(MatchTypedAnswer("[x", "x", false));
}

// Content can hold any answer text; ones this large used to overflow the
// stack while the standard matcher compiled them.
TEST(MatchTypedAnswer, OversizedPatternIsComparedAsPlainText) {
  // Read as a pattern, the nested groups would accept "a", so the refusal shows that the text was
  // compared literally.
  EXPECT_FALSE(
      MatchTypedAnswer(std::string(20000, '(') + "a" + std::string(20000, ')'), "a", false));
  EXPECT_FALSE(MatchTypedAnswer(std::string(200000, 'a'), "a", false));

  // The limit on nesting lies here: 32 groups still work as a pattern, while 33 are plain text
  // that matches only itself.
  const std::string nested32 = std::string(32, '(') + "a" + std::string(32, ')');
  EXPECT_TRUE(MatchTypedAnswer(nested32, "A", false));
  const std::string nested33 = "(" + nested32 + ")";
  EXPECT_FALSE(MatchTypedAnswer(nested33, "a", false));
  EXPECT_TRUE(MatchTypedAnswer(nested33, nested33, false));
  // Escaped and bracketed parentheses open no group.
  std::string escaped;
  std::string bracketed;
  for (int i = 0; i < 40; ++i) {
    escaped += "\\(";
    bracketed += "[(]";
  }
  EXPECT_TRUE(MatchTypedAnswer(escaped + "a", std::string(40, '(') + "a", false));
  EXPECT_TRUE(MatchTypedAnswer(bracketed + "a", std::string(40, '(') + "a", false));

  std::string optionals;
  while (optionals.size() < 4094) optionals += "b?";
  // The loop adds two bytes at a time up to 4094, so the leading 'a' makes 4095. One more pair
  // makes 4097, and the text is no longer used as a pattern.
  EXPECT_TRUE(MatchTypedAnswer("a" + optionals, "a", false));  // 4095 bytes
  EXPECT_FALSE(MatchTypedAnswer("a" + optionals + "b?", "a", false));
}

// Numbers the standard compiler reads as values overflow it past a long's
// digits: such patterns are compared as plain text (and UBSan stays quiet).
TEST(MatchTypedAnswer, OverlongNumbersInPatternsAreComparedAsPlainText) {
  // The literal yields three backslashes: the first two are an escaped backslash, and the third
  // turns the 40 digits into a back reference. A check that looked just at pairs of characters
  // could miss it.
  const std::string backReference = "\\\\\\" + std::string(40, '2') + "\\+";
  EXPECT_FALSE(MatchTypedAnswer(backReference, "2", false));
  EXPECT_TRUE(MatchTypedAnswer(backReference, backReference, false));
  const std::string count = "a{" + std::string(30, '9') + "}";
  EXPECT_FALSE(MatchTypedAnswer(count, "aaa", false));
  // As a repeat count this would accept "aaa", so the refusal shows that the upper bound is
  // checked as well as the lower.
  EXPECT_FALSE(MatchTypedAnswer("a{1," + std::string(30, '9') + "}", "aaa", false));
  // Short counts and long literal numbers still work as patterns.
  EXPECT_TRUE(MatchTypedAnswer("a{2,3}", "AAA", false));
  EXPECT_TRUE(MatchTypedAnswer("3\\.14159265358979", "3.14159265358979", false));
  EXPECT_TRUE(MatchTypedAnswer("[0-9]{10}", "0123456789", false));
}

TEST(MatchTypedAnswer, NestedRepetitionsAreMatchedWithoutBacktracking) {
  // Each of these would backtrack for hours over a typed text of this size.
  const std::string as(64, 'a');
  EXPECT_FALSE(MatchTypedAnswer("(a*)*b", as, false));
  EXPECT_FALSE(MatchTypedAnswer("(a|a)*b", as, false));
  // The nested counts allow up to 100 * 100 = 10000 letters, so the 64 typed ones fit; only the
  // missing 'b' makes this fail, and the same pattern without it matches below.
  EXPECT_FALSE(MatchTypedAnswer("(?:(?:a?){100}){100}b", as, false));
  EXPECT_TRUE(MatchTypedAnswer("(a*)*", as, false));
  EXPECT_TRUE(MatchTypedAnswer("(?:(?:a?){100}){100}", as, false));
}

TEST(MatchTypedAnswer, CaseRespectComparesBytes) {
  EXPECT_TRUE(MatchTypedAnswer("Paris", "Paris", true));
  EXPECT_FALSE(MatchTypedAnswer("Paris", "paris", true));
  EXPECT_FALSE(MatchTypedAnswer("P.ris", "Paris", true));  // no pattern under caseRespect
}

TEST(MatchTypedAnswer, EmptyAndOverlongInputsAreWrong) {
  // A group of four words gives an empty pattern, which must not accept "".
  EXPECT_FALSE(MatchTypedAnswer(groupPattern({"a", "b", "c", "d"}), "", false));
  EXPECT_FALSE(MatchTypedAnswer("", "", true));
  // This pattern does match empty text, so an empty answer has to be refused on its own account,
  // whatever the pattern says.
  EXPECT_FALSE(MatchTypedAnswer(S + S, "", false));

  // The limit itself is still accepted and one byte more is not, though "a*" would match it. The
  // last check shows the same limit for byte comparison, even between equal texts.
  const std::string atLimit(kMaxTypedAnswerBytes, 'a');
  EXPECT_TRUE(MatchTypedAnswer("a*", atLimit, false));
  EXPECT_FALSE(MatchTypedAnswer("a*", atLimit + "a", false));
  EXPECT_FALSE(MatchTypedAnswer(atLimit + "a", atLimit + "a", true));
}

}  // namespace
