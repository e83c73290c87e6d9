// The one node type of the script interpreter: statements, declarations,
// operands, arguments, classes and method bodies. A node owns the nodes of
// its five lists and its `valueInstruction`; `parent` and `previous` are
// plain back links. Its typed `value` is freed by `destroyCallback`, which
// the destructor calls first. Single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <vector>

#include "qxapi/script/instruction_operator.h"

// Type code of a script value.
enum QX_DATA_TYPE : int32_t {
  QX_INT = 0,
  QX_CHAR = 1,
  QX_FLOAT = 2,
  QX_DOUBLE = 3,
  QX_BOOLEAN = 4,
  QX_SHORT = 5,
  QX_STRING = 6,
  QX_LONG = 7,
  QX_VOID = 8,
  QX_BYTE = 9,
  QX_OTHER = 10,  // any other non-empty word
  QX_NONE = 11,   // empty word
};

// Exact comparison of a script text with a literal, without the strlen a
// comparison with a C string costs on every call (texts are compared on
// every step).
template <size_t N>
inline bool isText(const std::string& text, const char (&literal)[N]) {
  return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
}

// Exact comparison of two texts, settling most mismatches on the length and
// first byte before any call.
inline bool sameText(const std::string& a, const std::string& b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n > 16) return a[0] == b[0] && std::memcmp(a.data(), b.data(), n) == 0;
  // Script words are short: a loop beats the call.
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// How far a reader got with a node (its parseState).
enum class ParseState : int32_t {
  kNothing = 0,        // nothing read
  kType = 1,           // a type word read
  kName = 2,           // a name read after the type word
  kAwaitingValue = 3,  // after '=', the value not read yet
  kComplete = 4,       // name or value complete
  kFinished = 5,
  kCall = 6,       // a call with its argument list
  kStatement = 7,  // a statement (if, switch, while, for) with its argument list
};

// What a node is (its kind).
enum class InstructionKind : int32_t {
  kPlain = 0,  // operand, reference, or a declaration without '='
  // A type word and a name with an argument list (Java-like), an
  // affectation's value (JavaScript-like), an argument node.
  kTypedValue = 1,
  kClassDefinition = 2,  // made by no reader
  kBody = 3,             // a block opened by '{'
  kCall = 4,             // a name followed by an argument list
  // '=' with a right-hand side (Java-like), a creation with "new"
  // (JavaScript-like).
  kAffectation = 5,
  kStatement = 6,  // IF, SWITCH, WHILE or FOR directly followed by '('
};

// The member list a node is filed in (its access).
enum class AccessLevel : int32_t {
  kNone = 0,  // argument nodes
  kPublic = 1,
  kProtected = 2,
  kPrivate = 3,
};

class QX_Instruction;
using QX_InstructionList = std::vector<QX_Instruction*>;
using QX_InstructionDestroyCallback = void (*)(void* data, QX_Instruction* node);

class QX_Instruction {
 public:
  QX_Instruction() = default;
  QX_Instruction(const QX_Instruction&) = delete;
  QX_Instruction& operator=(const QX_Instruction&) = delete;
  ~QX_Instruction();

  // True when the three texts and the five lists are all empty.
  bool empty() const;

  // Writes the skeleton of the node and its members; nothing on a failed
  // stream. The path form truncates the file; nothing when it cannot open.
  void operator>>(std::ostream& out) const;
  void operator>>(const std::string& path) const;
  // There is no reader of the skeleton: both leave the node unchanged.
  void operator<<(std::istream& in);
  void operator<<(const std::string& path);

  std::string name;
  std::string operatorText;
  std::string typeText;
  std::string spareText1;
  std::string spareText2;
  ParseState parseState = ParseState::kNothing;
  InstructionKind kind = InstructionKind::kPlain;
  AccessLevel access = AccessLevel::kPrivate;
  bool isEnd = false;
  bool isStatic = false;
  bool isConst = false;
  bool isFinal = false;
  bool isArgument = false;
  QX_Instruction* valueInstruction = nullptr;
  void* value = nullptr;
  QX_DATA_TYPE dataType = QX_NONE;
  bool spareFlag = false;
  int32_t spareInt = 0;
  QX_Instruction* parent = nullptr;
  QX_Instruction* previous = nullptr;
  QX_InstructionList arguments;
  QX_InstructionList rightHandSide;
  QX_InstructionList publicMembers;
  QX_InstructionList protectedMembers;
  QX_InstructionList privateMembers;
  QX_InstructionOperator operators;
  QX_InstructionDestroyCallback destroyCallback = nullptr;
  void* destroyData = nullptr;
  // The last look-up of this reference's name (QX_InstructionBlock's
  // getObjectByReference): from which block, at which of its states.
  const void* lookupBlock = nullptr;
  uint64_t lookupSerial = 0;
  int64_t lookupCounter = 0;
  QX_Instruction* lookupResult = nullptr;
  // The expression block kept warm for this affectation by the kernel whose
  // id is `warmKernel` (QX_KernelCPU::takeWarmBlock); not owned.
  void* warmBlock = nullptr;
  uint64_t warmKernel = 0;
  // The kept block whose result value this node is, cloned from that
  // block's first operand; null once the node is recycled.
  const void* resultOf = nullptr;
};

// Appends an argument node (typeText "argument", access kNone, parseState
// kFinished, kind kTypedValue) with `text` as its name, or as its
// operatorText.
void addArgumentByName(QX_Instruction* node, const std::string& text);
void addArgumentByValue(QX_Instruction* node, const std::string& text);

// Exact type words; "" gives QX_NONE, any other word QX_OTHER.
QX_DATA_TYPE getInstructionDataType(const std::string& text);

// A new node with the texts, state, flags and deep clones of the arguments
// and the three member lists; no value, right-hand side, links or events.
QX_Instruction* cloneInstruction(const QX_Instruction* node);

namespace script_detail {
// cloneInstruction's copy into an existing node with empty lists (its
// texts are overwritten), so value nodes can be recycled. Without
// `withType` the copy's typeText is left to the caller.
void cloneInto(QX_Instruction* copy, const QX_Instruction* node, bool withType = true);
}  // namespace script_detail

// Appends clones of the source's arguments and members to the target's.
void populateInstruction(QX_Instruction* target, const QX_Instruction* source);
