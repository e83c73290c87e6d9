/*
 * Builds, copies, prints and frees the nodes of the script tree. Ownership runs downwards:
 * deleting a node first lets its destroy callback free the typed value, then deletes the nodes in
 * its lists, each of which does the same. Cloning follows the same lists recursively but leaves
 * typed values behind, so no two nodes end up freeing one value. The argument helpers append
 * ready-made nodes that the receiving node then owns.
 */
#include "qxapi/script/instruction.h"

#include <fstream>
#include <ostream>

namespace {

void deleteAll(QX_InstructionList& list) {
  for (QX_Instruction* node : list) delete node;
  list.clear();
}

// Indexes, not iterators: target and source may be the same list.
void cloneList(QX_InstructionList& target, const QX_InstructionList& source) {
  // The size is taken before the first push. When both are the same list, two items become four
  // and the loop ends, instead of chasing its own additions.
  const size_t n = source.size();
  if (n == 0) return;
  target.reserve(target.size() + n);
  for (size_t i = 0; i < n; ++i) target.push_back(cloneInstruction(source[i]));
}

void writeSkeleton(const QX_Instruction& node, std::ostream& out) {
  // A call has no type word, so just its name is written. A typed "int x" comes out as "int x;",
  // and a body as its head, its members and a closing brace; arguments are not written.
  if (node.kind != InstructionKind::kCall) out << node.typeText << ' ';
  out << node.name;
  if (node.kind == InstructionKind::kBody) {
    out << "(){\n" << std::endl;
  } else {
    out << ';' << std::endl;
  }
  for (const QX_InstructionList* list :
       {&node.publicMembers, &node.protectedMembers, &node.privateMembers}) {
    for (const QX_Instruction* member : *list) writeSkeleton(*member, out);
  }
  if (node.kind == InstructionKind::kBody) out << "}\n" << std::endl;
}

QX_Instruction* newArgument() {
  auto* arg = new QX_Instruction;
  arg->typeText = "argument";
  arg->access = AccessLevel::kNone;
  arg->parseState = ParseState::kFinished;
  arg->kind = InstructionKind::kTypedValue;
  return arg;
}

}  // namespace

QX_Instruction::~QX_Instruction() {
  // The callback gets the node while its lists and texts are still whole, so this has to stay
  // ahead of the deletions.
  if (destroyCallback != nullptr) destroyCallback(destroyData, this);
  deleteAll(arguments);
  deleteAll(rightHandSide);
  deleteAll(publicMembers);
  deleteAll(protectedMembers);
  deleteAll(privateMembers);
  delete valueInstruction;
}

// Typed values, flags and the value instruction are not looked at, so a node can count as empty
// and still hold a value.
bool QX_Instruction::empty() const {
  return name.empty() && operatorText.empty() && typeText.empty() && arguments.empty() &&
         rightHandSide.empty() && publicMembers.empty() && protectedMembers.empty() &&
         privateMembers.empty();
}

void QX_Instruction::operator>>(std::ostream& out) const {
  if (!out) return;
  writeSkeleton(*this, out);
}

void QX_Instruction::operator>>(const std::string& path) const {
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out.is_open()) return;
  *this >> out;
}

void QX_Instruction::operator<<(std::istream&) {}

void QX_Instruction::operator<<(const std::string& path) {
  std::ifstream in(path);  // opened and closed again; nothing is read
}

void addArgumentByName(QX_Instruction* node, const std::string& text) {
  if (node == nullptr) return;
  QX_Instruction* arg = newArgument();
  arg->name = text;
  node->arguments.push_back(arg);
}

void addArgumentByValue(QX_Instruction* node, const std::string& text) {
  if (node == nullptr) return;
  QX_Instruction* arg = newArgument();
  arg->operatorText = text;
  node->arguments.push_back(arg);
}

// Case matters: "String" gives QX_STRING, while "string" or "Integer" gives QX_OTHER.
QX_DATA_TYPE getInstructionDataType(const std::string& text) {
  if (text.empty()) return QX_NONE;
  if (isText(text, "int")) return QX_INT;
  if (isText(text, "char")) return QX_CHAR;
  if (isText(text, "float")) return QX_FLOAT;
  if (isText(text, "double")) return QX_DOUBLE;
  if (isText(text, "boolean")) return QX_BOOLEAN;
  if (isText(text, "short")) return QX_SHORT;
  if (isText(text, "String")) return QX_STRING;
  if (isText(text, "long")) return QX_LONG;
  if (isText(text, "void")) return QX_VOID;
  if (isText(text, "byte")) return QX_BYTE;
  return QX_OTHER;
}

QX_Instruction* cloneInstruction(const QX_Instruction* node) {
  if (node == nullptr) return nullptr;
  auto* copy = new QX_Instruction;
  script_detail::cloneInto(copy, node);
  return copy;
}

// Lists are appended to rather than replaced, so a recycled node must come with empty lists or it
// would keep its old children too. The typed value, data type and destroy callback stay as the
// copy has them.
void script_detail::cloneInto(QX_Instruction* copy, const QX_Instruction* node, bool withType) {
  // Recycled nodes mostly hold the same texts already.
  const auto copyText = [](std::string& to, const std::string& from) {
    // Equal texts are left alone, which saves the assignment.
    if (!sameText(to, from)) to = from;
  };
  copyText(copy->name, node->name);
  copyText(copy->operatorText, node->operatorText);
  if (withType) copyText(copy->typeText, node->typeText);
  copyText(copy->spareText1, node->spareText1);
  copyText(copy->spareText2, node->spareText2);
  copy->parseState = node->parseState;
  copy->kind = node->kind;
  copy->access = node->access;
  copy->isEnd = node->isEnd;
  copy->isStatic = node->isStatic;
  copy->isConst = node->isConst;
  copy->isFinal = node->isFinal;
  copy->spareFlag = node->spareFlag;
  copy->spareInt = node->spareInt;
  if (!node->arguments.empty()) cloneList(copy->arguments, node->arguments);
  if (!node->publicMembers.empty()) cloneList(copy->publicMembers, node->publicMembers);
  if (!node->protectedMembers.empty()) cloneList(copy->protectedMembers, node->protectedMembers);
  if (!node->privateMembers.empty()) cloneList(copy->privateMembers, node->privateMembers);
}

// What the target already holds stays in front of the clones. Passing one node as both target and
// source doubles each of the four lists.
void populateInstruction(QX_Instruction* target, const QX_Instruction* source) {
  if (target == nullptr || source == nullptr) return;
  cloneList(target->arguments, source->arguments);
  cloneList(target->publicMembers, source->publicMembers);
  cloneList(target->protectedMembers, source->protectedMembers);
  cloneList(target->privateMembers, source->privateMembers);
}
