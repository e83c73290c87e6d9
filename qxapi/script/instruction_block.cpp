/*
 * Runs a script method as nested blocks that a host steps through node by node. loadFromClass
 * reads a source file into a tree, init finds the main method and makes the streams, and ++ hands
 * out the next node of the innermost block. When a nested block runs out, the step re-tests it if
 * it is a loop; once done, its result goes to the affectation waiting in the parent and the block
 * is popped. Nested blocks borrow manifest, streams and class table from their parent. Kept blocks
 * are parked on a pop, so the same expression can run again with little rebuilding.
 */
#include "qxapi/script/instruction_block.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "qxapi/foundation/path_helpers.h"
#include "qxapi/guard/path_guard.h"
#include "qxapi/script/control_flow.h"
#include "qxapi/script/java_reader.h"
#include "qxapi/script/kernel.h"
#include "qxapi/script/primitive_builders.h"
#include "qxapi/script/run_meter.h"
#include "qxapi/script/statement.h"

namespace {

// Indexed by QX_DATA_TYPE, so the order must match the enum: QX_STRING is 6 and kTypeWords[6] is
// "String".
const std::string kTypeWords[] = {"int",   "char",   "float", "double", "boolean",
                                   "short", "String", "long",  "void",   "byte"};

// What stepping an expression operand applies: the operator text of the
// item before it, or an assignment for the first.
enum : uint8_t { kAssign, kAdd, kSub, kMul, kDiv, kNoOperation };

// The operator sits on the item before the operand it applies to. In "a + 2" the "+" is the
// operatorText of a, so the code for 2 is kAdd and the code for a, which has no previous item, is
// kAssign.
uint8_t operatorCode(const QX_Instruction* node) {
  if (node->previous == nullptr) return kAssign;
  const std::string& op = node->previous->operatorText;
  if (isText(op, "+")) return kAdd;
  if (isText(op, "-")) return kSub;
  if (isText(op, "*")) return kMul;
  if (isText(op, "/")) return kDiv;
  return kNoOperation;
}

// Bytes of a value made by a fixed-size type's builder; 0 for the others.
size_t fixedSize(QX_InstructionDestroyCallback maker) {
  // buildResultValue copies this many bytes out of the value, so each size must be that of what
  // the type's builder allocates. Texts give 0 and are therefore not kept as raw bytes.
  if (maker == QX_IntDestroyCallback || maker == QX_FloatDestroyCallback) return 4;
  if (maker == QX_LongDestroyCallback || maker == QX_DoubleDestroyCallback) return 8;
  if (maker == QX_ShortDestroyCallback) return 2;
  if (maker == QX_CharDestroyCallback || maker == QX_ByteDestroyCallback ||
      maker == QX_BooleanDestroyCallback) {
    return 1;
  }
  return 0;
}

QX_ServerMethodList* tableOf(QX_KernelCPU* kernel) {
  return kernel != nullptr ? &kernel->getServerFunction() : nullptr;
}

}  // namespace

QX_InstructionBlock::QX_InstructionBlock(QX_KernelCPU* owner)
    : kernel(owner), manifest(new QX_XMLDocument), serverFunctions(tableOf(owner)) {}

QX_InstructionBlock::QX_InstructionBlock(const std::string& package, QX_KernelCPU* owner)
    : packageName(package), kernel(owner), serverFunctions(tableOf(owner)) {}

QX_InstructionBlock::QX_InstructionBlock(const std::string& package, QX_KernelCPU* owner,
                                         QX_Instruction* method)
    : packageName(package),
      count(method != nullptr ? static_cast<int64_t>(method->privateMembers.size()) : 0),
      kernel(owner),
      currentMethod(method),
      manifest(new QX_XMLDocument),
      serverFunctions(tableOf(owner)) {}

// Nested blocks go first, while this block's manifest and streams are still there. They borrow
// these and tell borrowed from owned by comparing with their parent's pointers.
QX_InstructionBlock::~QX_InstructionBlock() {
  while (!blocks.empty()) popInstructionBlock();
  dropResultValue();
  discard(spareResult_);
  delete rootClass;
  if (parent == nullptr || manifest != parent->manifest) delete manifest;
  releaseStreams();
}

void QX_InstructionBlock::releaseStreams() {
  if (inputStream == nullptr && outputStream == nullptr) return;
  // A stream equal to the parent's is borrowed and left to the parent. The test needs the parent
  // link, so callers must release before they change or clear `parent`.
  if (parent == nullptr || inputStream != parent->inputStream) delete inputStream;
  if (parent == nullptr || outputStream != parent->outputStream) delete outputStream;
  inputStream = nullptr;
  outputStream = nullptr;
}

// With a kernel the node goes back for reuse instead of being freed, so the caller must drop its
// own pointer either way.
void QX_InstructionBlock::discard(QX_Instruction* value) {
  if (kernel != nullptr) {
    kernel->recycleValueNode(value);
  } else {
    delete value;
  }
}

void QX_InstructionBlock::dropResultValue() {
  if (resultValue == nullptr) return;
  discard(resultValue);
  resultValue = nullptr;
}

// Look-ups are remembered together with the serial, so a new one makes the old ones stale. Without
// a kernel it is 0, which the push code treats as no match.
void QX_InstructionBlock::renewSerial() { serial = kernel != nullptr ? kernel->newSerial() : 0; }

// Nested blocks are popped before the streams and manifest go, and `parent` is cleared only after
// both ownership tests have used it. The manifest is left null, so loadManifest refuses until the
// block gets a document again.
void QX_InstructionBlock::reset() {
  while (!blocks.empty()) popInstructionBlock();
  dropResultValue();
  delete rootClass;
  rootClass = nullptr;
  if (manifest != nullptr && (parent == nullptr || manifest != parent->manifest)) delete manifest;
  manifest = nullptr;
  releaseStreams();
  parent = nullptr;
  top_ = nullptr;
  innermost_ = nullptr;
  stepped_ = nullptr;
  heldStatement_ = nullptr;
  workingDirectory.clear();
  classFile.clear();
  libraryPath.clear();
  binaryPath.clear();
  includeCodePath.clear();
  packageName.clear();
  loadError.clear();
  counter = 0;
  count = 0;
  mainClass = nullptr;
  currentMethod = nullptr;
  expressions = nullptr;
  conditions = nullptr;
  serverFunctions = tableOf(kernel);
  affectationArea = nullptr;
  returnDataType = QX_VOID;
  blockType = QX_DEFAULT_BLOCK;
  serial = 0;
  conditionMemo = QX_ConditionMemo();
}

// Puts a kept block aside after its pop. The borrowed pointers are just cleared, since deleting
// them would take them from the parent. The spare result, the operator codes and the note of where
// the block was pushed stay, as the next run is checked against them.
void QX_InstructionBlock::park() {
  while (!blocks.empty()) popInstructionBlock();
  dropResultValue();
  // Streams and manifest were the parent's. Counters, types and the list
  // are set again by the affectation that takes it out.
  inputStream = nullptr;
  outputStream = nullptr;
  manifest = nullptr;
  parent = nullptr;
  top_ = nullptr;
  innermost_ = nullptr;
  affectationArea = nullptr;
  parked_ = true;
}

// When the file cannot be opened, the old tree stays in place and only loadError changes. When
// reading stops early, the nodes read so far are kept in the new tree, but the result is false and
// loadError names the line.
bool QX_InstructionBlock::loadFromClass(const std::string& path) {
  FILE* file = std::fopen(qxapi::guard::toSystemPath(path).c_str(), "rb");
  if (file == nullptr) {
    loadError = path + ": cannot open";
    return false;
  }
  loadError.clear();
  // A new tree: nothing may keep pointing into the old one.
  while (!blocks.empty()) popInstructionBlock();
  delete rootClass;
  mainClass = nullptr;
  currentMethod = nullptr;
  expressions = nullptr;
  conditions = nullptr;
  affectationArea = nullptr;
  counter = 0;
  count = 0;
  renewSerial();
  classFile = path;
  rootClass = new QX_Instruction;
  std::string name = qxapi::io::getFileFileName(path);
  const std::string extension = qxapi::io::getFileExtension(name);
  if (!extension.empty() && extension.size() < name.size()) {
    // The extra 1 is the dot: "Main.java" with the extension "java" is cut to 9 - 4 - 1 = 4
    // characters, "Main".
    name.resize(name.size() - extension.size() - 1);
  }
  rootClass->name = name;
  PARSING_SETTING setting;
  JavaReadStop stop = JavaReadStop::kEnd;
  while (QX_Instruction* node = takeJavaInstruction(file, setting, &stop)) {
    if (node->access == AccessLevel::kPublic) {
      rootClass->publicMembers.push_back(node);
    } else if (node->access == AccessLevel::kProtected) {
      rootClass->protectedMembers.push_back(node);
    } else {
      // Nodes without a public or protected mark end up here, which is why init looks for package
      // and import in the private list.
      rootClass->privateMembers.push_back(node);
    }
  }
  // The position is taken before the blank test below reads on, since that test moves the file
  // position.
  const long at = std::ftell(file);
  if (stop == JavaReadStop::kStrayParen || stop == JavaReadStop::kStrayBrace) {
    // A stray closer with nothing after it loses nothing.
    bool blank = true;
    for (int c = std::getc(file); c != EOF && blank; c = std::getc(file)) {
      blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
    }
    if (blank) stop = JavaReadStop::kEnd;
  }
  if (stop != JavaReadStop::kEnd) {
    // Where the read stopped, as a line number.
    int line = 1;
    std::rewind(file);
    for (long i = 0; i < at; ++i) {
      if (std::getc(file) == '\n') ++line;
    }
    const std::string why = stop == JavaReadStop::kStrayParen ? "stray ')'"
                            : stop == JavaReadStop::kStrayBrace
                                ? "stray '}'"
                                : "nested deeper than " + std::to_string(kMaxScriptDepth);
    loadError = path + ":" + std::to_string(line) + ": " + why;
  }
  std::fclose(file);
  return loadError.empty();
}

// Needs the tree from loadFromClass. False means that there is no tree or no public static int
// main in a public class; in the second case the streams have already been renewed and the imports
// loaded.
bool QX_InstructionBlock::init() {
  if (rootClass == nullptr) return false;
  while (!blocks.empty()) popInstructionBlock();
  releaseStreams();
  // The streams are new on each call, so the host has to set its read and write callbacks after
  // init, not before.
  inputStream = new QX_InputStream;
  outputStream = new QX_OutputStream;
  for (size_t i = 0; i < rootClass->privateMembers.size(); ++i) {
    QX_Instruction* node = rootClass->privateMembers[i];
    if (isText(node->typeText, "package")) {
      packageName = node->name;
    } else if (isText(node->typeText, "import")) {
      loadFromPackage(node->name);
    }
  }
  mainClass = nullptr;
  currentMethod = nullptr;
  for (QX_Instruction* cls : rootClass->publicMembers) {
    if (!isText(cls->typeText, "class")) continue;
    mainClass = cls;
    for (QX_Instruction* method : cls->publicMembers) {
      if (method->access == AccessLevel::kPublic && method->isStatic &&
          isText(method->typeText, "int") && isText(method->name, "main")) {
        currentMethod = method;
        break;
      }
    }
    if (currentMethod != nullptr) break;
  }
  if (currentMethod == nullptr) return false;
  expressions = nullptr;
  counter = 0;
  // The body statements of a method are its private members, so their number is the number of
  // steps.
  count = static_cast<int64_t>(currentMethod->privateMembers.size());
  renewSerial();
  return true;
}

// Reads nothing: it prints a text and tells whether a manifest document exists.
bool QX_InstructionBlock::load() {
  std::fputs("READY TO LOAD", stdout);
  return manifest != nullptr;
}

bool QX_InstructionBlock::loadManifest(const std::string& path) {
  if (manifest == nullptr) return false;
  // This open only tests that the file can be read; the document then loads it by path.
  FILE* file = std::fopen(qxapi::guard::toSystemPath(path).c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  manifest->load(path);  // a file without a root keeps the document as it was
  return true;
}

QX_Node* QX_InstructionBlock::getManifest() {
  return manifest != nullptr ? manifest->getRootNode() : nullptr;
}

void QX_InstructionBlock::loadFromPackage(const std::string& dottedName) {
  if (kernel != nullptr) kernel->loadFromPackage(dottedName);
}

bool QX_InstructionBlock::initFromInstruction(QX_Instruction*, bool) const { return true; }

QX_Instruction* QX_InstructionBlock::getClassFromPackage(const std::string&) const {
  return nullptr;
}

// Inlined into the step, which calls it for every node.
__attribute__((always_inline)) inline QX_Instruction* QX_InstructionBlock::handOut() {
  QX_InstructionBlock* b = this;
  // `count` is set once when the block starts, so the list sizes are tested as well before
  // anything is indexed.
  if (b->counter >= b->count) return nullptr;
  if (b->blockType == QX_EXPRESSION_BLOCK) {
    if (b->expressions == nullptr || b->counter >= static_cast<int64_t>(b->expressions->size())) {
      return nullptr;
    }
    QX_Instruction* node = (*b->expressions)[static_cast<size_t>(b->counter)];
    if (QX_Instruction* result = b->resultValue) {
      QX_InstructionOperator& o = result->operators;
      const auto index = static_cast<size_t>(b->counter);
      // The stored codes count only for the list they were made from; for another list the
      // operator is worked out from the node.
      const uint8_t op = b->opCodesFor_ == b->expressions && index < b->opCodes_.size()
                             ? b->opCodes_[index]
                             : operatorCode(node);
      switch (op) {
        case kAssign:
          // The result collects the running value in place. For the int expression "2 + 3" it
          // starts as 2, and stepping the 3 calls Add, which leaves 5.
          o.AssignEqual.invoke(result, node);
          break;
        case kAdd:
          o.Add.invoke(result, node);
          break;
        case kSub:
          o.Sub.invoke(result, node);
          break;
        case kMul:
          o.Mul.invoke(result, node);
          break;
        case kDiv:
          o.Div.invoke(result, node);
          break;
        default:
          break;
      }
      // Refused (only texts are): the operand is handed out again when
      // stepping resumes.
      if (result->destroyCallback == QX_StringDestroyCallback && b->kernel != nullptr &&
          b->kernel->getRunMeter().refused) {
        return node;
      }
    }
    ++b->counter;
    return node;
  }
  const QX_InstructionList* list = b->expressions;
  if (list == nullptr && b->currentMethod != nullptr) list = &b->currentMethod->privateMembers;
  if (list == nullptr || b->counter >= static_cast<int64_t>(list->size())) return nullptr;
  // The counter moves on as the node is handed out, so counter - 1 is the current statement.
  // getObjectByName starts its search there.
  return (*list)[static_cast<size_t>(b->counter++)];
}

// One call gives one node, or null when this block and everything nested in it are done. Blocks
// that end on the way are popped, but not the block that ++ was called on.
QX_Instruction* QX_InstructionBlock::operator++() {
  // After a refused operation nothing is handed out until a run restarts.
  if (kernel != nullptr && kernel->getRunMeter().refused) return nullptr;
  heldStatement_ = nullptr;  // the host steps on past it
  // From the innermost block outwards, without recursion: a nested block's
  // parent is the block holding it (pushes are the only way in).
  QX_InstructionBlock* b = this;
  // Just the outermost block keeps the innermost one in memory; from any other block, or after a
  // pop, the chain is walked again.
  if (top_ == nullptr && innermost_ != nullptr) {
    b = innermost_;
  } else {
    while (!b->blocks.empty()) b = b->blocks.back();
  }
  for (;;) {
    if (QX_Instruction* node = b->handOut()) {
      stepped_ = b;
      if (top_ == nullptr) innermost_ = b;
      return node;
    }
    if (b == this) return nullptr;
    // `n` is the finished block and `b` its parent, which takes over unless `n` is a loop that
    // goes round again.
    QX_InstructionBlock* n = b;
    b = n->parent;
    // The condition is tested before the counter goes back to 0, so the block still stands at its
    // end during the test. A loop with an empty body is not tested again and ends here.
    if (n->blockType == QX_LOOP_BLOCK && n->count >= 1 && n->conditions != nullptr &&
        QX_GetOperationsConditionState(*n->conditions, n)) {
      n->counter = 0;
      if (QX_Instruction* node = n->handOut()) {
        stepped_ = n;
        if (top_ == nullptr) innermost_ = n;
        return node;
      }
    }
    if (n->resultValue != nullptr && b->affectationArea != nullptr) {
      QX_Instruction* value = n->resultValue;
      // The result is taken off the block first, because the pop below would discard it along with
      // the block.
      n->resultValue = nullptr;
      if (n->warmFor_ != nullptr) {
        b->attachWarmResult(n, value);
      } else {
        b->attachResultValue(value);
      }
    }
    // The pending affectation ends with the block pushed for it.
    b->affectationArea = nullptr;
    b->popInstructionBlock();
    while (!b->blocks.empty()) b = b->blocks.back();
  }
}

// Goes down one level only, to the block pushed last on this one, even if that block has nested
// blocks of its own.
QX_InstructionBlock* QX_InstructionBlock::focusBlock() {
  return blocks.empty() ? this : blocks.back();
}

void QX_InstructionBlock::adopt(QX_InstructionBlock* child) {
  child->unparked_ = false;
  // The child's own document and streams give way to this block's.
  if (child->manifest != manifest &&
      (child->parent == nullptr || child->manifest != child->parent->manifest)) {
    delete child->manifest;
  }
  // Must come before the new parent is set: the child's streams are compared with those of its old
  // parent to decide whether it owns them.
  child->releaseStreams();
  child->parent = this;
  QX_InstructionBlock* top = top_ != nullptr ? top_ : this;
  child->top_ = top;
  child->innermost_ = nullptr;
  if (!child->blocks.empty()) {
    // A chain moved under this one: its blocks now report to this top.
    std::vector<QX_InstructionBlock*> pending(child->blocks);
    // A work list instead of recursion, so a long chain uses no call stack.
    while (!pending.empty()) {
      QX_InstructionBlock* b = pending.back();
      pending.pop_back();
      b->top_ = top;
      b->innermost_ = nullptr;
      pending.insert(pending.end(), b->blocks.begin(), b->blocks.end());
    }
  }
  // The child keeps its serial only when it is a kept block pushed at the same spot, meaning the
  // same parent, parent serial and parent counter. Anywhere else other names may be in reach, so
  // its remembered look-ups must lapse.
  if (child->warmFor_ == nullptr || child->warmParent_ != this ||
      child->warmParentSerial_ != serial || child->warmParentCounter_ != counter || serial == 0) {
    child->renewSerial();
    child->warmParent_ = this;
    child->warmParentSerial_ = serial;
    child->warmParentCounter_ = counter;
  }
  child->inputStream = inputStream;
  child->outputStream = outputStream;
  child->manifest = manifest;
  child->serverFunctions = serverFunctions;
}

void QX_InstructionBlock::pushInstructionAsBlock(QX_Instruction* method) {
  // The new block belongs to this one from the push on; the pop frees or recycles it.
  pushInstructionBlock(new QX_InstructionBlock(packageName, kernel, method));
}

// The pushed block is what the next step runs, before the rest of this one. Null and the block
// itself are ignored, as a block holding itself would make the walk to the innermost block
// endless.
void QX_InstructionBlock::pushInstructionBlock(QX_InstructionBlock* block) {
  if (block == nullptr || block == this) return;
  if (block->unparked_ && block->warmParent_ == this && block->warmParentSerial_ == serial &&
      block->warmParentCounter_ == counter && serial != 0) {
    block->unparked_ = false;
    // A parked kept block back where it was: nothing of its own to let go,
    // and its serial still holds.
    block->parent = this;
    block->top_ = top_ != nullptr ? top_ : this;
    block->inputStream = inputStream;
    block->outputStream = outputStream;
    block->manifest = manifest;
    block->serverFunctions = serverFunctions;
    blocks.push_back(block);
    QX_InstructionBlock* top = block->top_;
    // If this block was the known innermost one, the pushed block takes its place. Otherwise the
    // answer is unknown, and null makes the next step walk the chain.
    top->innermost_ = top->innermost_ == this ? block : nullptr;
    return;
  }
  adopt(block);
  blocks.push_back(block);
  QX_InstructionBlock* top = top_ != nullptr ? top_ : this;
  // A block that brings nested blocks along is not the innermost itself, so the memory is cleared
  // in that case too.
  top->innermost_ = top->innermost_ == this && block->blocks.empty() ? block : nullptr;
}

void QX_InstructionBlock::popInstructionBlock() {
  if (blocks.empty()) return;
  QX_InstructionBlock* last = blocks.back();
  blocks.pop_back();
  QX_InstructionBlock* top = top_ != nullptr ? top_ : this;
  // Both pointers may refer to the block being removed, so they are cleared before it is parked,
  // recycled or deleted.
  top->innermost_ = nullptr;
  top->heldStatement_ = nullptr;
  if (last->warmFor_ != nullptr) {
    last->park();
  } else if (last->kernel != nullptr) {
    last->kernel->recycleBlock(last);
  } else {
    delete last;
  }
}

// Starts the block over a list. For an expression it also makes the result node from the first
// operand and builds the values of the others in the result's type. The list stays the caller's
// and must outlive the run; null leaves the counters as they were.
bool QX_InstructionBlock::initFromInstructionVector(QX_InstructionList* list, bool) {
  if (list != nullptr && list == expressions && rerun()) return true;
  // A kept block over the same list keeps the serial its push left it.
  const bool warm = warmFor_ != nullptr && list == expressions && list != nullptr;
  expressions = list;
  if (!warm) renewSerial();
  // A kept block decides its operators once for its list (lists do not
  // change while they run).
  if (warmFor_ != nullptr && list != nullptr && opCodesFor_ != list) {
    opCodes_.clear();
    for (const QX_Instruction* node : *list) opCodes_.push_back(operatorCode(node));
    opCodesFor_ = list;
  }
  if (list == nullptr) return true;
  counter = 0;
  count = static_cast<int64_t>(list->size());
  if (blockType != QX_EXPRESSION_BLOCK || list->empty()) return true;
  QX_Instruction* first = list->front();
  const int32_t code = returnDataType;
  QX_ServerMethod* maker = nullptr;
  // These codes are the types that have a value. Void, 8, lies between them and gets no result
  // node, like the codes from 10 on.
  if ((code >= 0 && code <= 7) || code == 9) {
    dropResultValue();
    const bool reused = warm && spareResult_ != nullptr && spareCode_ == code;
    takeResultValue(first, code, reused);
    // A recycled node's table is kept only for an attach of its own type.
    if (warm && warmCode_ == code && parent != nullptr &&
        serverFunctions == parent->getServerFunction()) {
      maker = warmMaker_;
    } else {
      maker = parent != nullptr ? getServerClass(parent->getServerFunction(), resultValue->typeText)
                                : nullptr;
      warmMaker_ = maker;
      warmCode_ = code;
    }
    if (maker == nullptr || maker->attachCallbacks == nullptr) {
      // The node may be a recycled one, and the operators of its former type must not act on the
      // new value.
      clearOperators(resultValue->operators);
    }
    buildResultValue(maker, code, reused);
    // A first operand with a type of its own is already in the result, so stepping starts at the
    // second. One typed "*" has not been built, so the counter stays 0 and its step assigns it: "a
    // + 3" then runs as an assignment of a and an addition of 3.
    if (!isText(first->typeText, "*")) counter = 1;
  } else if (code >= 8 && code <= 12) {
    dropResultValue();
  }
  // The operands take the result's type, found again unless it is the same.
  QX_ServerMethod* cls = nullptr;
  if (resultValue != nullptr) {
    // `maker` can be non-null only when there is a parent, so `parent` needs no test of its own
    // here.
    cls = maker != nullptr && serverFunctions == parent->getServerFunction() &&
                  sameText(maker->name, resultValue->typeText)
              ? maker
              : getServerClass(serverFunctions, resultValue->typeText);
  }
  if (cls == nullptr) return true;
  for (size_t i = static_cast<size_t>(counter); i < list->size(); ++i) {
    QX_Instruction* node = (*list)[i];
    if (isText(node->typeText, "*")) continue;
    // A kept block's literal already holds what the builder would make of
    // it: operands are only read, and anything that replaces an operand's
    // value changes its maker. Texts are built again (a refused build
    // leaves an old one).
    if (warm && node->value != nullptr && node->destroyCallback == cls->destroyCallback &&
        node->destroyData == this && cls->destroyCallback != QX_StringDestroyCallback) {
      continue;  // and its table is the one this block attached
    }
    setValueMaker(node, cls->destroyCallback, this);
    // The operand is passed as both object and call, so the builder reads its text from the same
    // node that receives the value.
    if (cls->serverCallback != nullptr) cls->serverCallback(cls, this, node, node);
    if (cls->attachCallbacks != nullptr) cls->attachCallbacks(node, this);
  }
  // What a run again may take as it is: the operands built here with the
  // result's type (texts are built again every time).
  if (warmFor_ != nullptr && cls == maker && cls->destroyCallback != QX_StringDestroyCallback) {
    keptOperands_.clear();
    for (size_t i = static_cast<size_t>(counter); i < list->size(); ++i) {
      if (!isText((*list)[i]->typeText, "*")) keptOperands_.push_back((*list)[i]);
    }
    keptCounter_ = counter;
    keptCode_ = code;
  }
  return true;
}

// Puts the result back to the first operand's value. In a repeated "2 + 3" the node still holds 5
// from an earlier run, and the kept bytes make it 2 again without calling the builder.
void QX_InstructionBlock::copyBuiltValue(QX_ServerMethod* maker) {
  QX_Instruction* result = resultValue;
  result->destroyData = parent;
  // builtSize_ is 1, 2, 4 or 8. The bytes were stored from the start of builtValue_ and are read
  // from there again, so byte order plays no part.
  switch (builtSize_) {
    case 1:
      std::memcpy(result->value, &builtValue_, 1);
      break;
    case 2:
      std::memcpy(result->value, &builtValue_, 2);
      break;
    case 4:
      std::memcpy(result->value, &builtValue_, 4);
      break;
    default:
      std::memcpy(result->value, &builtValue_, 8);
      break;
  }
  // Its table is still the one attached for this type and parent.
  const QX_InstructionEvent& add = result->operators.Add;
  if (maker->attachCallbacks != nullptr && (add.callback == nullptr || add.eventData != parent)) {
    maker->attachCallbacks(result, parent);
  }
}

// Nothing is changed until the last test has passed, so after false the caller can go through the
// full set-up as if this had not been called.
bool QX_InstructionBlock::rerun() {
  // A kept block run again over its list with the same result type: its
  // spare result, its builder's bytes and its built operands all hold.
  const int32_t code = returnDataType;
  if (warmFor_ == nullptr || blockType != QX_EXPRESSION_BLOCK || spareResult_ == nullptr ||
      spareCode_ != code || builtCode_ != code || warmCode_ != code || warmMaker_ == nullptr ||
      keptCode_ != code || parent == nullptr || resultValue != nullptr ||
      serverFunctions != parent->getServerFunction()) {
    return false;
  }
  QX_ServerMethod* maker = warmMaker_;
  QX_Instruction* result = spareResult_;
  if (result->value == nullptr || result->destroyCallback != maker->destroyCallback) return false;
  // An operand whose value has since been replaced or built for another block fails here, and the
  // full path builds it again.
  for (QX_Instruction* node : keptOperands_) {
    if (node->value == nullptr || node->destroyCallback != maker->destroyCallback ||
        node->destroyData != this) {
      return false;
    }
  }
  spareResult_ = nullptr;
  resultValue = result;
  counter = keptCounter_;
  count = static_cast<int64_t>(expressions->size());
  copyBuiltValue(maker);
  return true;
}

// A reused spare keeps its texts and value, as it was cloned from the same first operand for the
// same type. Otherwise a node is cloned and given the result's type word, whatever the operand's
// own word was.
void QX_InstructionBlock::takeResultValue(QX_Instruction* first, int32_t code, bool reused) {
  if (reused) {
    resultValue = spareResult_;
    spareResult_ = nullptr;
    return;
  }
  resultValue = kernel != nullptr ? kernel->takeValueNode() : new QX_Instruction;
  script_detail::cloneInto(resultValue, first, false);
  if (!sameText(resultValue->typeText, kTypeWords[code])) resultValue->typeText = kTypeWords[code];
  if (warmFor_ != nullptr && resultValue->valueInstruction == nullptr &&
      resultValue->arguments.empty() && resultValue->rightHandSide.empty() &&
      resultValue->publicMembers.empty() && resultValue->protectedMembers.empty() &&
      resultValue->privateMembers.empty()) {
    // The mark lets attachWarmResult recognise the node later. It is set only on a node without
    // children, so that taking it back brings no leftovers into the next run.
    resultValue->resultOf = this;
  }
}

void QX_InstructionBlock::buildResultValue(QX_ServerMethod* maker, int32_t code, bool reused) {
  // Builders are functions of the operand's name: the same name and type
  // give the same bytes.
  if (reused && builtCode_ == code && maker != nullptr && resultValue->value != nullptr &&
      parent != nullptr && resultValue->destroyCallback == maker->destroyCallback) {
    copyBuiltValue(maker);
    return;
  }
  buildPrimitive(maker, parent, resultValue);
  // No type has the code -1, so from here the kept bytes count as missing until the copy below
  // succeeds.
  builtCode_ = -1;
  if (warmFor_ == nullptr || maker == nullptr || parent == nullptr ||
      resultValue->value == nullptr || resultValue->destroyCallback != maker->destroyCallback) {
    return;
  }
  builtSize_ = fixedSize(maker->destroyCallback);
  if (builtSize_ == 0) return;
  std::memcpy(&builtValue_, resultValue->value, builtSize_);
  builtCode_ = code;
}

// Swaps two nodes instead of freeing one: the new value goes to the affectation, and the value it
// replaces returns to its block as the spare for the next run. A loop that repeats one affectation
// can so alternate between the same two nodes.
void QX_InstructionBlock::attachWarmResult(QX_InstructionBlock* from, QX_Instruction* value) {
  QX_Instruction* old = affectationArea != nullptr ? affectationArea->valueInstruction : nullptr;
  // Only its own results come back (marked only when plain, and a value
  // gains no lists or value instruction later); anything else goes as
  // attachResultValue lets it.
  const bool giveBack =
      old != nullptr && old->resultOf == from && from->spareResult_ == nullptr && old != value &&
      value != affectationArea &&
      ((from->matchedArea_ == affectationArea && from->matchedCode_ == from->returnDataType) ||
       sameText(affectationArea->typeText, value->typeText)) &&
      (old->destroyCallback != QX_StringDestroyCallback ||
       scriptTextBytes(static_cast<const std::string*>(old->value)) <=
           QX_KernelCPU::kMaxSpareTextBytes);
  if (!giveBack) {
    attachResultValue(value);
    return;
  }
  affectationArea->valueInstruction = value;
  from->spareResult_ = old;
  from->spareCode_ = from->returnDataType;
  // The type words were equal this time, so next time the same affectation and code can skip
  // comparing them.
  from->matchedArea_ = affectationArea;  // its type word is the code's
  from->matchedCode_ = from->returnDataType;
}

// One affectation can wait at a time. It stays pending until the step pops a nested block, so a
// second one before that is refused.
bool QX_InstructionBlock::initAffectation(QX_Instruction* node) {
  if (affectationArea != nullptr) return false;
  affectationArea = node;
  return true;
}

// A block takes one condition list, and a later call is refused. The memo starts afresh because it
// must not answer for another list.
bool QX_InstructionBlock::initCondition(QX_InstructionList* list) {
  if (conditions != nullptr) return false;
  conditions = list;
  conditionMemo = QX_ConditionMemo();
  return true;
}

// Takes over `value` in either case: it becomes the affectation's value when the type words are
// equal, and is discarded otherwise. The affectation node itself is the exception and is left
// alone, as it is still in use.
bool QX_InstructionBlock::attachResultValue(QX_Instruction* value) {
  if (value == nullptr) return false;
  if (affectationArea == nullptr || !sameText(affectationArea->typeText, value->typeText) ||
      value == affectationArea) {
    if (value != affectationArea) discard(value);
    return false;
  }
  discard(affectationArea->valueInstruction);
  affectationArea->valueInstruction = value;
  return true;
}

void QX_InstructionBlock::setResultValue(QX_Instruction* node) {
  // Setting the same node again must do nothing, because dropping the old result would discard the
  // very node being set.
  if (node == resultValue) return;
  dropResultValue();
  resultValue = node;
}

// Searches backwards from the current position and then outwards through the parents, so the
// latest declaration wins and an inner one hides an outer one. Statements not reached yet are not
// found. In a block without a method, only items followed by "=" count as declarations.
QX_Instruction* QX_InstructionBlock::getObjectByName(const std::string& name) {
  for (QX_InstructionBlock* block = this; block != nullptr; block = block->parent) {
    const QX_InstructionList* list = nullptr;
    bool needsAssign = false;
    if (block->currentMethod != nullptr) {
      list = &block->currentMethod->privateMembers;
    } else if (block->expressions != nullptr) {
      list = block->expressions;
      needsAssign = true;
    }
    if (list == nullptr) continue;
    // The counter may run past a list it was not counted over.
    int64_t i = block->counter - 1;
    // handOut prefers `expressions` while this search prefers the method, so the counter can
    // belong to a longer list. A counter of 5 over two members starts the search at index 1.
    if (i >= static_cast<int64_t>(list->size())) i = static_cast<int64_t>(list->size()) - 1;
    for (; i >= 0; --i) {
      QX_Instruction* node = (*list)[static_cast<size_t>(i)];
      if (sameText(node->name, name) && !isText(node->typeText, "*") &&
          (!needsAssign || isText(node->operatorText, "="))) {
        return node;
      }
    }
  }
  return nullptr;
}

// A miss is remembered as well, as a null result. Serial and counter are stored with it because
// either one changing can bring other declarations into reach.
QX_Instruction* QX_InstructionBlock::lookUpAndRemember(QX_Instruction* reference) {
  if (reference == nullptr) return nullptr;
  QX_Instruction* found = getObjectByName(reference->name);
  reference->lookupBlock = this;
  reference->lookupSerial = serial;
  reference->lookupCounter = counter;
  reference->lookupResult = found;
  return found;
}

// Without a stream, as before init, nothing is written and the result is 0; reading behaves the
// same way.
size_t QX_InstructionBlock::write(const void* buffer, size_t size) {
  return outputStream != nullptr ? outputStream->write(buffer, size) : 0;
}

size_t QX_InstructionBlock::writeString(const std::string& text) {
  return outputStream != nullptr ? outputStream->writeString(text) : 0;
}

size_t QX_InstructionBlock::read(void* buffer, size_t size) {
  return inputStream != nullptr ? inputStream->read(buffer, size) : 0;
}

void QX_InstructionBlock::setOnWriteRequest(QX_OutputStream::WriteCallback callback,
                                            void* userData) {
  // A callback set while there is no stream is dropped, not kept for later.
  if (outputStream != nullptr) outputStream->setOnWriteRequest(callback, userData);
}

void QX_InstructionBlock::setOnWriteTextRequest(QX_OutputStream::WriteTextCallback callback,
                                                void* userData) {
  if (outputStream != nullptr) outputStream->setOnWriteTextRequest(callback, userData);
}

void QX_InstructionBlock::setOnReadRequest(QX_InputStream::ReadCallback callback, void* userData) {
  if (inputStream != nullptr) inputStream->setOnReadRequest(callback, userData);
}
