// Helpers for the interpreter tests: read every top-level node of a source
// through a reader's file form (memory stream) or text form, and a compact
// one-line description of a node tree for table-driven checks.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qxapi/script/instruction.h"
#include "qxapi/script/java_reader.h"
#include "qxapi/script/js_reader.h"

namespace script_test {

using NodePtr = std::unique_ptr<QX_Instruction>;

// "type:name", then " op<operatorText>", " k<kind> s<parseState>", flags,
// then "(arguments)", " =[right-hand side]" and " {members}" when present.
inline std::string describe(const QX_Instruction* n) {
  std::string s = n->typeText + ":" + n->name;
  if (!n->operatorText.empty()) s += " op" + n->operatorText;
  s += " k" + std::to_string(static_cast<int>(n->kind)) + " s" +
       std::to_string(static_cast<int>(n->parseState));
  if (n->access != AccessLevel::kPrivate) s += " a" + std::to_string(static_cast<int>(n->access));
  if (n->isStatic) s += " static";
  if (n->isEnd) s += " end";
  auto list = [&s](const QX_InstructionList& items, const char* open, const char* sep,
                   const char* close) {
    if (items.empty()) return;
    s += open;
    for (size_t i = 0; i < items.size(); ++i) {
      if (i > 0) s += sep;
      s += describe(items[i]);
    }
    s += close;
  };
  list(n->arguments, " (", ", ", ")");
  list(n->rightHandSide, " =[", ", ", "]");
  QX_InstructionList members = n->publicMembers;
  members.insert(members.end(), n->protectedMembers.begin(), n->protectedMembers.end());
  members.insert(members.end(), n->privateMembers.begin(), n->privateMembers.end());
  list(members, " {", "; ", "}");
  return s;
}

inline std::string describeAll(const std::vector<NodePtr>& nodes) {
  std::string s;
  for (const NodePtr& n : nodes) s += (s.empty() ? "" : " | ") + describe(n.get());
  return s;
}

// A read-only memory stream over `source` (the caller closes it).
inline FILE* memoryFile(const std::string& source) {
  static const char kEmpty[] = " ";
  if (source.empty()) return fmemopen(const_cast<char*>(kEmpty), 0, "r");
  return fmemopen(const_cast<char*>(source.data()), source.size(), "r");
}

// Every top-level node up to the first null; `rest` gets the bytes unread.
inline std::vector<NodePtr> readJava(const std::string& source, std::string* rest = nullptr) {
  std::vector<NodePtr> out;
  FILE* f = memoryFile(source);
  PARSING_SETTING setting;
  while (QX_Instruction* n = takeJavaInstruction(f, setting)) out.emplace_back(n);
  if (rest != nullptr) {
    long at = std::ftell(f);
    *rest = at >= 0 && static_cast<size_t>(at) <= source.size() ? source.substr(at) : "";
  }
  std::fclose(f);
  return out;
}

inline std::vector<NodePtr> readJS(const std::string& source) {
  std::vector<NodePtr> out;
  FILE* f = memoryFile(source);
  while (QX_Instruction* n = takeJSInstruction(f)) out.emplace_back(n);
  std::fclose(f);
  return out;
}

// Text forms: reads until null; `end` gets the final position.
template <typename Take>
std::vector<NodePtr> readText(const std::string& source, Take take, int* end = nullptr) {
  std::vector<NodePtr> out;
  int position = 0;
  while (QX_Instruction* n = take(source.c_str(), &position)) out.emplace_back(n);
  if (end != nullptr) *end = position;
  return out;
}

}  // namespace script_test
