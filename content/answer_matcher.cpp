#include "content/answer_matcher.h"

#include <cctype>
#include <cstring>
#include <regex>

namespace LorvaneArtificialIntelligence {
namespace {

const char kAnyBlanks[] = "[\\s]*";
const char kSomeBlanks[] = "[\\s]+";
const char kOpen[] = "([\\s]*";
const char kCommaBlanks[] = ",?[\\s]*";

// Longest pattern and deepest group nesting handed to the standard matcher.
// It compiles by recursing per term and per group, and a 1 MB thread stack
// runs out near 16000 terms or 4000 groups; patterns built from the longest
// typed answer stay far below both.
constexpr size_t kMaxPatternBytes = 4096;
constexpr int kMaxGroupDepth = 32;

// True when `pattern` nests its groups (outside character classes) no deeper
// than kMaxGroupDepth.
bool groupsFit(const std::string& pattern) {
  int depth = 0;
  bool inClass = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      ++i;
    } else if (inClass) {
      inClass = c != ']';
    } else if (c == '[') {
      inClass = true;
    } else if (c == '(') {
      if (++depth > kMaxGroupDepth) return false;
    } else if (c == ')' && depth > 0) {
      --depth;
    }
  }
  return true;
}

// Back-reference numbers and repeat counts are read by the standard
// compiler into a long without an overflow check; no meaningful pattern
// needs more digits than this (counts past the matcher's state limit fail
// anyway).
constexpr size_t kMaxPatternNumberDigits = 6;

size_t digitRun(const std::string& s, size_t from) {
  size_t n = 0;
  while (from + n < s.size() && s[from + n] >= '0' && s[from + n] <= '9') ++n;
  return n;
}

// True when every number the compiler reads as a value (after a backslash,
// inside a repeat count) has at most kMaxPatternNumberDigits digits.
bool numbersFit(const std::string& pattern) {
  bool inClass = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      if (digitRun(pattern, i + 1) > kMaxPatternNumberDigits) return false;
      ++i;
    } else if (inClass) {
      inClass = c != ']';
    } else if (c == '[') {
      inClass = true;
    } else if (c == '{') {
      size_t j = i + 1;
      while (j < pattern.size() && (pattern[j] == ',' || (pattern[j] >= '0' && pattern[j] <= '9'))) {
        if (digitRun(pattern, j) > kMaxPatternNumberDigits) return false;
        ++j;
      }
    }
  }
  return true;
}

// Content patterns are outside input, and the default matcher backtracks:
// "(a*)*b" against some dozens of letters would run for hours. Where the
// library offers it, the matcher that walks all paths at once is used, whose
// time grows only with the pattern's size times the typed text's length.
constexpr std::regex::flag_type kPatternFlags = std::regex::ECMAScript | std::regex::icase
#if defined(__GLIBCXX__)
                                                | std::regex_constants::__polynomial
#endif
    ;

bool isOperator(char c) { return c != '\0' && std::strchr("^$\\.*+?()[]{}|", c) != nullptr; }

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Every space becomes "[\s]+"; with `quote` every operator is escaped too.
std::string replaceBlanks(const std::string& words, bool quote) {
  std::string out;
  out.reserve(words.size() + 8);
  for (char c : words) {
    if (c == ' ') {
      out += kSomeBlanks;
    } else {
      if (quote && isOperator(c)) out += '\\';
      out += c;
    }
  }
  return out;
}

// Answers read from word groups or from required and optional words are
// already patterns, and every one of them opens with one of these.
bool isBuiltPattern(const std::string& text) {
  return text.compare(0, sizeof(kAnyBlanks) - 1, kAnyBlanks) == 0 ||
         text.compare(0, sizeof(kOpen) - 1, kOpen) == 0;
}

}  // namespace

std::string AnswerRegexBuilder::QuoteWords(const std::string& words) {
  return replaceBlanks(words, true);
}

void AnswerRegexBuilder::BuildFromWord(std::string word) {
  std::string quoted;
  for (char c : word) {
    if (isOperator(c)) quoted += '\\';
    quoted += c;
  }
  regularExpression = kAnyBlanks + quoted + kAnyBlanks;
}

void AnswerRegexBuilder::BuildFromSentence(std::string sentence) {
  // A first answer checked as a sentence may be such a pattern already; it
  // must stay one, or its own right answers would no longer match.
  regularExpression = kAnyBlanks + replaceBlanks(sentence, !isBuiltPattern(sentence)) + kAnyBlanks;
}

void AnswerRegexBuilder::BuildFromWordGroup(std::vector<std::string> words) {
  for (std::string& w : words) w = QuoteWords(w);
  if (words.size() == 1) {
    regularExpression = kAnyBlanks + words[0] + kAnyBlanks;
  } else if (words.size() == 2) {
    const std::string& a = words[0];
    const std::string& b = words[1];
    regularExpression = std::string(kOpen) + a + kCommaBlanks + b + kCommaBlanks + ")|" + kOpen +
                        b + kCommaBlanks + a + kCommaBlanks + ")";
  } else if (words.size() == 3) {
    static const int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                      {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    std::string out;
    for (int i = 0; i < 6; ++i) {
      if (i > 0) out += '|';
      out += kOpen;
      out += words[kOrders[i][0]];
      out += kCommaBlanks;
      out += words[kOrders[i][1]];
      out += kCommaBlanks;
      out += words[kOrders[i][2]];
      out += kAnyBlanks;
      out += ')';
    }
    regularExpression = out;
  }
}

std::string AnswerRegexBuilder::GetRegularExpression() { return regularExpression; }

bool MatchTypedAnswer(const std::string& expected, const std::string& typed, bool caseRespect) {
  if (typed.empty() || typed.size() > kMaxTypedAnswerBytes) return false;
  if (caseRespect) return typed == expected;
  if (expected.size() > kMaxPatternBytes || !groupsFit(expected) || !numbersFit(expected)) {
    return equalsIgnoringCase(typed, expected);
  }
  try {
    const std::regex pattern(expected, kPatternFlags);
    return std::regex_match(typed, pattern);
  } catch (const std::regex_error&) {
    return equalsIgnoringCase(typed, expected);
  }
}

}  // namespace LorvaneArtificialIntelligence
