/*
 * Builds the table of built-in names and callbacks, loads class files by dotted name and recycles
 * the blocks and value nodes that running scripts use up. Loading is re-entrant: a class being
 * loaded can ask for its imports through the same call, and importDepth_ tells the outermost call
 * from the nested ones. Recycled objects take one of two ways: blocks bound to a statement are
 * parked and stay bound, while others are cleaned and kept on bounded spare lists. The kernel owns
 * everything in these lists until its destructor runs.
 */
#include "qxapi/script/kernel.h"

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <string>
#include <type_traits>

#include "qxapi/foundation/path_helpers.h"
#include "qxapi/guard/path_guard.h"
#include "qxapi/script/control_flow.h"
#include "qxapi/script/file_class.h"
#include "qxapi/script/output_class.h"
#include "qxapi/script/primitive_builders.h"
#include "qxapi/script/primitive_operators.h"

static_assert(std::is_trivially_copyable_v<QX_InstructionOperator>,
              "the operator table is copied as bytes");

namespace {

// Creates an entry and hands its ownership to `list`; the returned pointer is for adding children.
// A callback left out stays null, as it does for "if" or "while", which have no value to destroy
// or type to attach.
QX_ServerMethod* addEntry(QX_ServerMethodList& list, QX_ServerMethod* parent, const char* name,
                          QX_ServerCallback server = nullptr,
                          QX_InstructionDestroyCallback destroy = nullptr,
                          QX_AttachCallback attach = nullptr) {
  auto* entry = new QX_ServerMethod;
  entry->name = name;
  entry->parent = parent;
  entry->serverCallback = server;
  entry->destroyCallback = destroy;
  entry->attachCallbacks = attach;
  list.push_back(entry);
  return entry;
}

// Letters, digits, '_' and '$', not starting with a digit.
bool isIdentifier(const std::string& word) {
  if (word.empty() || (word[0] >= '0' && word[0] <= '9')) return false;
  for (char c : word) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '$';
    if (!ok) return false;
  }
  return true;
}

bool isRegularFile(const std::string& path) {
  // stat follows symbolic links, so a link to a file counts, while a directory that happens to be
  // called C.java does not.
  struct stat info {};
  return ::stat(qxapi::guard::toSystemPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

QX_KernelCPU::QX_KernelCPU() {
  static std::atomic<uint64_t> lastId{0};
  // Ids start at 1 and are not reused within the process. Statements remember this id rather than
  // the kernel's address, which a later kernel could be given again.
  id_ = ++lastId;
  QX_ServerMethodList& table = serverFunctions;
  QX_ServerMethod* system = addEntry(table, nullptr, "System");
  QX_ServerMethod* out = addEntry(system->children, system, "out");
  const struct {
    const char* name;
    QX_ServerCallback callback;
  } kOut[] = {{"ensureOpen", QX_EnsureOpenCallback}, {"flush", QX_FlushCallback},
              {"close", QX_CloseCallback},           {"checkError", QX_CheckErrorCallback},
              {"setError", QX_SetErrorCallback},     {"clearError", QX_ClearErrorCallback},
              {"write", QX_WriteCallback},           {"newLine", QX_NewLineCallback},
              {"print", QX_PrintCallback},           {"println", QX_PrintLnCallback},
              {"printf", QX_PrintFCallback},         {"format", QX_FormatCallback},
              {"append", QX_AppendCallback}};
  for (const auto& m : kOut) addEntry(out->children, out, m.name, m.callback);

  QX_ServerMethod* file = addEntry(table, nullptr, "File");
  // The child with the same name as its class is the one File entry with a destroy callback; the
  // methods below are added without one.
  addEntry(file->children, file, "File", QX_FileCallback, QX_FileDestroyCallback);
  const struct {
    const char* name;
    QX_ServerCallback callback;
  } kFile[] = {{"readInt", QX_ReadIntCallback},       {"readLong", QX_ReadLongCallback},
               {"readChar", QX_ReadCharCallback},     {"read", QX_ReadCallback},
               {"write", QX_FileWriteCallback},       {"readShort", QX_ReadShortCallback},
               {"readString", QX_ReadStringCallback}, {"tell", QX_TellCallback},
               {"length", QX_LengthCallback},         {"isEOF", QX_IsEOFCallback},
               {"empty", QX_EmptyCallback},           {"getFD", QX_GetFDCallback},
               {"writeInt", QX_WriteIntCallback},     {"writeLong", QX_WriteLongCallback},
               {"writeShort", QX_WriteShortCallback}, {"writeString", QX_WriteStringCallback},
               {"close", QX_FileCloseCallback},       {"seek", QX_SeekCallback}};
  for (const auto& m : kFile) addEntry(file->children, file, m.name, m.callback);

  const struct {
    const char* name;
    QX_ServerCallback server;
    QX_InstructionDestroyCallback destroy;
    QX_AttachCallback attach;
  } kTop[] = {
      {"int", QX_PrimitiveIntCallback, QX_IntDestroyCallback, QX_IntAttachCallbacks},
      {"char", QX_PrimitiveCharCallback, QX_CharDestroyCallback, QX_CharAttachCallbacks},
      {"float", QX_PrimitiveFloatCallback, QX_FloatDestroyCallback, QX_FloatAttachCallbacks},
      {"double", QX_PrimitiveDoubleCallback, QX_DoubleDestroyCallback, QX_DoubleAttachCallbacks},
      {"String", QX_PrimitiveStringCallback, QX_StringDestroyCallback, QX_StringAttachCallbacks},
      {"boolean", QX_PrimitiveBooleanCallback, QX_BooleanDestroyCallback,
       QX_BooleanAttachCallbacks},
      {"byte", QX_PrimitiveByteCallback, QX_ByteDestroyCallback, QX_ByteAttachCallbacks},
      {"short", QX_PrimitiveShortCallback, QX_ShortDestroyCallback, QX_ShortAttachCallbacks},
      {"long", QX_PrimitiveLongCallback, QX_LongDestroyCallback, QX_LongAttachCallbacks},
      {"void", QX_PrimitiveVoidCallback, QX_VoidDestroyCallback, QX_VoidAttachCallbacks},
      {"if", QX_IfCallback, nullptr, nullptr},
      {"else", QX_ElseCallback, nullptr, nullptr},
      {"for", QX_ForCallback, nullptr, nullptr},
      {"while", QX_WhileCallback, nullptr, nullptr},
  };
  for (const auto& e : kTop) addEntry(table, nullptr, e.name, e.server, e.destroy, e.attach);
}

QX_KernelCPU::~QX_KernelCPU() {
  // The spare lists are emptied after the classes, so a block or value node recycled while a class
  // is being deleted is still freed here. Kept blocks never enter spareBlocks_, because
  // recycleBlock parks them instead, so no block is deleted twice.
  for (QX_InstructionBlock* block : classes) delete block;
  classes.clear();
  for (QX_InstructionBlock* block : warmBlocks_) delete block;
  warmBlocks_.clear();
  for (QX_InstructionBlock* block : spareBlocks_) delete block;
  spareBlocks_.clear();
  for (QX_Instruction* node : spareValues_) delete node;
  spareValues_.clear();
  for (QX_ServerMethod* entry : serverFunctions) delete entry;
  serverFunctions.clear();
  meter_->release();
}

QX_InstructionBlock* QX_KernelCPU::takeBlock() {
  if (spareBlocks_.empty()) return new QX_InstructionBlock("", this);
  // The block was reset before it was put on the list, so it can be handed out as it is.
  QX_InstructionBlock* block = spareBlocks_.back();
  spareBlocks_.pop_back();
  return block;
}

QX_InstructionBlock* QX_KernelCPU::takeWarmBlock(QX_Instruction* statement) {
  // The id has to match before warmBlock is used: if another kernel bound the statement last, the
  // pointer belongs to that kernel. The statement is then bound anew here, and the block this
  // kernel made earlier stays in warmBlocks_ until destruction.
  if (statement->warmKernel == id_) {
    auto* block = static_cast<QX_InstructionBlock*>(statement->warmBlock);
    // The block is still in use, as when a script function calls itself from within this same
    // statement; the caller has to do without it.
    if (!block->parked_) return nullptr;
    block->parked_ = false;
    block->unparked_ = true;
    return block;
  }
  // Blocks leave warmBlocks_ only in the destructor, so the limit counts all that were ever bound,
  // not just those in use. Once it is reached, statements that already have a block keep it and
  // new ones get null.
  if (warmBlocks_.size() >= kMaxWarmBlocks) return nullptr;
  QX_InstructionBlock* block = takeBlock();
  block->warmFor_ = statement;
  warmBlocks_.push_back(block);
  statement->warmBlock = block;
  statement->warmKernel = id_;
  return block;
}

void QX_KernelCPU::recycleBlock(QX_InstructionBlock* block) {
  if (block == nullptr) return;
  if (block->warmFor_ != nullptr) {
    // Parking leaves the binding to the statement in place, so the next takeWarmBlock for it finds
    // this block again. It must not go on the spare list, where takeBlock could give it to someone
    // else.
    block->park();
    return;
  }
  if (spareBlocks_.size() >= kMaxSpares) {
    delete block;
    return;
  }
  block->reset();
  spareBlocks_.push_back(block);
}

QX_Instruction* QX_KernelCPU::takeValueNode() {
  if (spareValues_.empty()) return new QX_Instruction;
  QX_Instruction* node = spareValues_.back();
  spareValues_.pop_back();
  return node;
}

// Takes ownership of the node and either deletes it or puts it back into a reusable state; the
// caller must not touch it afterwards.
void QX_KernelCPU::recycleValueNode(QX_Instruction* node) {
  if (node == nullptr) return;
  // A node that carries a value instruction, arguments, a right-hand side or members is deleted
  // rather than taken apart, so spares never drag a tree along.
  if (spareValues_.size() >= kMaxSpares || node->valueInstruction != nullptr ||
      !node->arguments.empty() || !node->rightHandSide.empty() || !node->publicMembers.empty() ||
      !node->protectedMembers.empty() || !node->privateMembers.empty()) {
    delete node;
    return;
  }
  // Only plain primitive storage is kept for reuse; anything else (a file
  // handle) is released now.
  const QX_InstructionDestroyCallback maker = node->destroyCallback;
  // The destroy callback serves as the type tag of `value`: the cast to std::string is reached
  // only after the String callback has matched. A text of exactly 4096 bytes is still kept, one of
  // 4097 is not.
  const bool bigText =
      maker == QX_StringDestroyCallback &&
      scriptTextBytes(static_cast<const std::string*>(node->value)) > kMaxSpareTextBytes;
  const bool keep =
      !bigText && (maker == QX_IntDestroyCallback || maker == QX_LongDestroyCallback ||
                   maker == QX_ShortDestroyCallback || maker == QX_CharDestroyCallback ||
                   maker == QX_ByteDestroyCallback || maker == QX_FloatDestroyCallback ||
                   maker == QX_DoubleDestroyCallback || maker == QX_BooleanDestroyCallback ||
                   maker == QX_StringDestroyCallback);
  if (!keep) {
    // The value is released through the callback that belongs to it, and then both are cleared so
    // that neither the next user nor the node's deletion releases it a second time. With no
    // callback the value is only forgotten.
    if (node->value != nullptr && maker != nullptr) maker(node->destroyData, node);
    node->value = nullptr;
    node->destroyCallback = nullptr;
    clearOperators(node->operators);
  }
  // Texts and a primitive's table stay: the next use copies its texts over
  // them and attaches its type, which keeps a table of the same type.
  node->destroyData = nullptr;
  node->resultOf = nullptr;
  node->parseState = ParseState::kNothing;
  node->kind = InstructionKind::kPlain;
  node->access = AccessLevel::kPrivate;
  node->isEnd = node->isStatic = node->isConst = node->isFinal = node->isArgument = false;
  node->dataType = QX_NONE;
  node->spareFlag = false;
  node->spareInt = 0;
  // The links are dropped because the nodes they point to may be gone before this spare is used
  // again.
  node->parent = nullptr;
  node->previous = nullptr;
  spareValues_.push_back(node);
}

void QX_KernelCPU::loadFromPackage(const std::string& dottedName) {
  // Only the outermost call clears the error; a nested one would wipe what an earlier import had
  // reported.
  if (importDepth_ == 0) lastError_.clear();
  // A chain of imports stops here, whatever package statements claim.
  if (importDepth_ >= kMaxImportDepth) {
    noteError(dottedName + ": import chain deeper than " + std::to_string(kMaxImportDepth));
    return;
  }
  std::string relative = dottedName;
  size_t cut = 0;
  // Runs one step past the last character so that the final component is checked too. For `a.b.C`
  // it tests a, b and C at offsets 1, 3 and 5 and leaves a/b/C. An empty name or `a..C` has an
  // empty component and ends the call without an error, and since no '/' or '.' passes as part of
  // a component, the name cannot climb out of the search folder.
  for (size_t dot = 0; dot <= relative.size(); ++dot) {
    if (dot < relative.size() && relative[dot] != '.') continue;
    if (!isIdentifier(relative.substr(cut, dot - cut))) return;
    if (dot < relative.size()) relative[dot] = '/';
    cut = dot + 1;
  }
  std::string package = qxapi::io::getFileFolderName(relative);
  // Brings the folder back to dotted form; whether it comes as a/b or a/b/, the result is a.b.
  for (char& c : package) {
    if (c == '/' || c == '\\') c = '.';
  }
  if (!package.empty() && package.back() == '.') package.pop_back();
  const std::string className = qxapi::io::getFileFileName(relative);
  if (isPackageClassLoaded(package, className)) return;
  for (const std::string& folder : includeCodePaths) {
    std::string candidate = folder;
    // `src` and `src/` both lead to src/a/b/C.java, which matters below, where candidates are
    // compared as text.
    if (!candidate.empty() && candidate.back() != '/' && candidate.back() != '\\') {
      candidate += '/';
    }
    candidate += relative + ".java";
    // A folder without the file is passed over, and if none has it the call ends with no error
    // noted. The first folder that has it decides: the loop is left even when that file fails to
    // load.
    if (!isRegularFile(candidate)) continue;
    // Already loaded or still loading under another package name.
    for (const QX_InstructionBlock* block : classes) {
      if (block->classFile == candidate) return;
    }
    auto* block = new QX_InstructionBlock(package, this);
    block->setWorkingDirectory(workingDirectory_);
    // Listed before it is loaded, so an import that leads back to this class finds it instead of
    // loading it again without end. A block that fails to load stays in the list and is freed with
    // the kernel.
    classes.push_back(block);
    // Imports requested during loadFromClass or init count as one level deeper. The first file
    // loads at depth 0, so 32 files can be nested and a request made from the 32nd is refused.
    ++importDepth_;
    if (block->loadFromClass(candidate)) {
      block->init();
    } else {
      noteError(block->getLoadError());
    }
    --importDepth_;
    return;
  }
}

void QX_KernelCPU::noteError(const std::string& line) {
  // The first failure is the cause; later ones follow from it.
  if (lastError_.empty()) lastError_ = line;
}

bool QX_KernelCPU::isPackageClassLoaded(const std::string& packageName,
                                        const std::string& className) {
  for (const QX_InstructionBlock* block : classes) {
    if (block->getPackageName() == packageName && block->getClassName() == className) return true;
  }
  return false;
}

QX_Instruction* QX_KernelCPU::getClass(const std::string& className) {
  // Looks at the class name alone: when two packages hold a class of the same name, the one loaded
  // first is returned. getClassFromPackage tells them apart.
  for (const QX_InstructionBlock* block : classes) {
    if (block->getClassName() == className) return block->getMainClass();
  }
  return nullptr;
}

QX_Instruction* QX_KernelCPU::getClassFromPackage(const std::string& packageName,
                                                  const std::string& className) {
  for (const QX_InstructionBlock* block : classes) {
    if (block->getPackageName() == packageName && block->getClassName() == className) {
      return block->getMainClass();
    }
  }
  return nullptr;
}
