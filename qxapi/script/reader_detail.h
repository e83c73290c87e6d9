// Rules the three statement readers share (internal to the readers).
#pragma once

#include <string>

#include "qxapi/foundation/markup_reader.h"
#include "qxapi/script/instruction.h"

namespace script_detail {

// '(' after a type word: a word names the node (kComplete); without one the
// type word becomes the name of a call, whose typeText becomes "call" in
// the loose forms and stays in the Java-like file form.
inline void openListAfterType(QX_Instruction* n, std::string& word, bool typeBecomesCall) {
  if (!word.empty()) {
    n->name = word;
    n->parseState = ParseState::kComplete;
  } else {
    n->name = n->typeText;
    if (typeBecomesCall) n->typeText = "call";
    n->parseState = ParseState::kCall;
    n->kind = InstructionKind::kCall;
  }
  word.clear();
}

// '{': after a type word a non-blank word names the body; with nothing read
// the body is anonymous (typeText `anonymousType` unless null). Other
// states keep their state and kind.
inline void openBody(QX_Instruction* n, const std::string& word, const char* anonymousType) {
  if (n->parseState == ParseState::kType && isCharInside(word)) {
    n->name = word;
  } else if (n->parseState == ParseState::kNothing) {
    if (anonymousType != nullptr) n->typeText = anonymousType;
  } else {
    return;
  }
  n->parseState = ParseState::kFinished;
  n->kind = InstructionKind::kBody;
}

}  // namespace script_detail
