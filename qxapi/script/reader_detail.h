// The state ladders the three statement readers share (internal to the
// readers): what a word, a ';', an '=', a '(' or a '{' does to the node in
// each reader state. Where the readers' rules differ, the ladder asks its
// dialect; each reader keeps only its own character handling.
#pragma once

#include <strings.h>

#include <string>

#include "qxapi/foundation/markup_reader.h"
#include "qxapi/script/instruction.h"

namespace script_detail {
// Internal linkage: each reader gets its own copies, optimised with it.
namespace {

// Whose rules: the Java-like file form, the JavaScript-like file form, or
// the text form both readers share.
enum class Dialect { kJava, kJS, kText };

// A keyword of the JavaScript-like reader, in any case (no NUL inside).
inline bool sameWord(const std::string& word, const char* keyword) {
  return strcasecmp(word.c_str(), keyword) == 0 && word.find('\0') == std::string::npos;
}

inline bool isDigit(int c) { return c >= '0' && c <= '9'; }

// A number literal: a digit first, or a minus sign and a digit.
inline bool startsNumber(const std::string& text) {
  return !text.empty() &&
         (isDigit(text[0]) || (text[0] == '-' && text.size() > 1 && isDigit(text[1])));
}

// The end of a word. The Java-like form ends a non-blank word or a quoted
// literal however blank (`literal`), the JavaScript-like form a non-blank
// word, the text form any non-empty word. The word is emptied.
template <Dialect D>
void endWord(QX_Instruction* n, std::string& word, bool literal) {
  bool blank = false;
  if constexpr (D == Dialect::kText) {
    blank = word.empty();
  } else {
    blank = !(D == Dialect::kJava && literal) && !isCharInside(word);
  }
  if (blank) {
    word.clear();
    return;
  }
  auto is = [&word](const char* keyword) {
    return D == Dialect::kJS ? sameWord(word, keyword) : word == keyword;
  };
  switch (n->parseState) {
    case ParseState::kAwaitingValue:
    case ParseState::kComplete:
    case ParseState::kFinished:
      // A type word after the name, or "new" marking a creation; the text
      // form has neither, and only the JavaScript-like form takes them
      // while awaiting a value.
      if (D == Dialect::kText ||
          (D == Dialect::kJava && n->parseState == ParseState::kAwaitingValue)) {
        break;
      }
      if (is(D == Dialect::kJS ? "NEW" : "new")) {
        n->kind = InstructionKind::kAffectation;
      } else {
        n->typeText = word;
        n->parseState = ParseState::kComplete;
      }
      break;
    case ParseState::kType:
      n->name = word;
      n->parseState = ParseState::kName;
      break;
    case ParseState::kNothing:
      if (D == Dialect::kJava && word == "final") {
        n->isFinal = true;
      } else if (D == Dialect::kJava && word == "const") {
        n->isConst = true;
      } else if (D == Dialect::kJava && word == "static") {
        n->isStatic = true;
      } else if (D != Dialect::kText && is(D == Dialect::kJS ? "PUBLIC" : "public")) {
        n->access = AccessLevel::kPublic;
      } else if (D != Dialect::kText && is(D == Dialect::kJS ? "PROTECTED" : "protected")) {
        n->access = AccessLevel::kProtected;
      } else if (D != Dialect::kText && is(D == Dialect::kJS ? "PRIVATE" : "private")) {
        n->access = AccessLevel::kPrivate;
      } else if (D == Dialect::kJava && (n->typeText == "String" || n->typeText == "char")) {
        // A quoted literal was just read: the word is its text.
        n->name = word;
        n->parseState = ParseState::kComplete;
      } else {
        n->typeText = word;
        n->parseState = ParseState::kType;
        if (D != Dialect::kJava && word == "function") n->kind = InstructionKind::kBody;
      }
      break;
    default:
      break;
  }
  word.clear();
}

// Finishing the node at a ';' (in the Java-like form also at an operator,
// ',', ')' or '='): true when it gives the node. Never empties the word.
// `literal`: the Java-like word holds a quoted literal, so even an empty
// word is an operand.
template <Dialect D>
bool finishNode(QX_Instruction* n, const std::string& word, bool literal) {
  switch (n->parseState) {
    case ParseState::kNothing:
      // The text form ignores a ';' with nothing before it, word or not.
      if (D == Dialect::kText || (word.empty() && !(D == Dialect::kJava && literal))) return false;
      // The Java-like form marks a name as a reference.
      if (D == Dialect::kJava && n->typeText.empty() && !startsNumber(word)) n->typeText = "*";
      n->name = word;
      break;
    case ParseState::kType:
      if (D == Dialect::kJava && word.empty()) {
        // A lone word read as a type word is the operand itself.
        n->name = n->typeText;
        n->typeText = !n->name.empty() && !startsNumber(n->name) ? "*" : "";
      } else {
        n->name = word;
      }
      break;
    case ParseState::kName:
      break;
    case ParseState::kAwaitingValue:
      // Only the JavaScript-like form finishes a value without a literal:
      // the word is the created class or the value text.
      if (D != Dialect::kJS) return false;
      if (n->kind == InstructionKind::kAffectation) {
        n->typeText = word;
      } else {
        n->operatorText = word;
        n->kind = InstructionKind::kTypedValue;
      }
      n->parseState = ParseState::kFinished;
      return true;
    case ParseState::kComplete:
      n->parseState = ParseState::kFinished;
      if (n->kind != InstructionKind::kAffectation) n->kind = InstructionKind::kTypedValue;
      return true;
    case ParseState::kCall:
      return true;
    default:
      return false;
  }
  n->parseState = ParseState::kFinished;
  n->kind = InstructionKind::kPlain;
  return true;
}

// '=' in the loose forms: true when a value is awaited next (the word
// names the node where none was named yet); false when no affectation can
// start here. The word is kept.
template <Dialect D>
bool awaitValue(QX_Instruction* n, const std::string& word) {
  static_assert(D != Dialect::kJava, "the Java-like form reads a right-hand side");
  switch (n->parseState) {
    case ParseState::kNothing:
      if (D == Dialect::kText || word.empty()) return false;
      n->name = word;
      break;
    case ParseState::kType:
      if (D == Dialect::kJS && word.empty()) {
        // The type word was the name.
        n->name = n->typeText;
        n->typeText.clear();
      } else {
        n->name = word;
      }
      break;
    case ParseState::kName:
      break;
    default:
      return false;
  }
  n->parseState = ParseState::kAwaitingValue;
  return true;
}

// A quoted literal in the loose forms: awaited as the value, it becomes
// the value text (true); otherwise the caller takes it into the word.
inline bool takeAwaitedValue(QX_Instruction* n, const std::string& literal) {
  if (n->parseState != ParseState::kAwaitingValue) return false;
  n->operatorText = literal;
  n->parseState = ParseState::kComplete;
  return true;
}

inline bool isStatementWord(const std::string& word) {
  return sameWord(word, "IF") || sameWord(word, "SWITCH") || sameWord(word, "WHILE") ||
         sameWord(word, "FOR");
}

// '(': true when an argument list follows. With nothing read a non-blank
// word names a call (a statement for the JavaScript-like IF, SWITCH, WHILE
// and FOR); after a type word a word names the node, and without one the
// type word names a call, whose typeText becomes "call" in the loose forms
// and stays in the Java-like form. A complete or finished node (or, in the
// JavaScript-like form, one awaiting its value) reads a list and keeps the
// word; the text form reads none there.
template <Dialect D>
bool openList(QX_Instruction* n, std::string& word) {
  switch (n->parseState) {
    case ParseState::kNothing:
      if (!isCharInside(word)) return false;
      n->name = word;
      word.clear();
      if (D == Dialect::kJS && isStatementWord(n->name)) {
        n->typeText = "statement";
        n->parseState = ParseState::kStatement;
        n->kind = InstructionKind::kStatement;
        return true;
      }
      if (D != Dialect::kJava) n->typeText = "call";
      break;
    case ParseState::kType:
      if (!word.empty()) {
        n->name = word;
        n->parseState = ParseState::kComplete;
        word.clear();
        return true;
      }
      n->name = n->typeText;
      if (D != Dialect::kJava) n->typeText = "call";
      word.clear();
      break;
    case ParseState::kAwaitingValue:
      return D == Dialect::kJS;
    case ParseState::kComplete:
    case ParseState::kFinished:
      return D != Dialect::kText;
    default:
      return false;
  }
  n->parseState = ParseState::kCall;
  n->kind = InstructionKind::kCall;
  return true;
}

// '{': after a type word a non-blank word names the body; with nothing read
// the body is anonymous (typeText "function" in the loose forms). Other
// states keep their state and kind.
template <Dialect D>
void openBody(QX_Instruction* n, const std::string& word) {
  if (n->parseState == ParseState::kType && isCharInside(word)) {
    n->name = word;
  } else if (n->parseState == ParseState::kNothing) {
    if (D != Dialect::kJava) n->typeText = "function";
  } else {
    return;
  }
  n->parseState = ParseState::kFinished;
  n->kind = InstructionKind::kBody;
}

}  // namespace
}  // namespace script_detail
