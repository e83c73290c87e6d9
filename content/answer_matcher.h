// Regular-expression texts built from an expected answer that tolerate extra
// blanks (around a word, between the words of a sentence, and any order of a
// group of two or three words), and the typed-answer check that uses them.
// The words themselves are quoted, so they only ever match literally.
// Plain values; no shared state.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace LorvaneArtificialIntelligence {

class AnswerRegexBuilder {
 public:
  AnswerRegexBuilder() = default;

  // "[\s]*" + word + "[\s]*", the word quoted (its blanks included).
  void BuildFromWord(std::string word);
  // Every space becomes "[\s]+", the rest is quoted; wrapped in "[\s]*".
  // A sentence that is already a pattern of this builder's (it opens with
  // "[\s]*" or "([\s]*") is wrapped unquoted, so it keeps matching.
  void BuildFromSentence(std::string sentence);
  // Any order of one to three words, each followed by an optional comma
  // (two words also accept one after the last). Other counts leave the
  // stored text as it was.
  void BuildFromWordGroup(std::vector<std::string> words);
  std::string GetRegularExpression();

  // `words` with every space turned into "[\s]+" and every regular-expression
  // operator character escaped, ready to be placed inside a pattern.
  static std::string QuoteWords(const std::string& words);

 private:
  std::string regularExpression;
};

// Typed answers longer than this are wrong without being matched: the
// standard matcher recurses per character.
constexpr size_t kMaxTypedAnswerBytes = 256;

// The text-zone check. With `caseRespect` the typed text must equal
// `expected` byte for byte; otherwise `expected` is an ECMAScript pattern
// matched case-insensitively against the whole typed text, and a pattern the
// library cannot compile or run is compared as plain text, case-insensitively,
// and so is one too large for it to compile safely (over 4096 bytes, or groups
// nested more than 32 deep).
// The bound on matching time holds with libstdc++ only, the library every
// build here uses: there the matcher that follows all paths at once is asked
// for, so the time grows with the compiled pattern (at most libstdc++'s
// 100000 states) times the typed text's length, and a pattern with a
// back-reference, which that matcher refuses, is compared as plain text.
// With another standard library the default matcher backtracks and a hostile
// pattern such as "(a*)*b" takes time exponential in the typed text's length.
// An empty or over-long typed text is never correct.
bool MatchTypedAnswer(const std::string& expected, const std::string& typed, bool caseRespect);

}  // namespace LorvaneArtificialIntelligence
