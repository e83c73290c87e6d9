// The execution frame of the interpreter. A root block holds one loaded
// class; nested blocks (expressions, conditions, loop bodies) live on their
// parent's stack. A block owns its root class node, its nested blocks and,
// unless shared with its parent, its manifest and streams; the kernel,
// `expressions`, `conditions` and the built-in class table are not owned.
// An expression block the kernel keeps for an affectation goes back to the
// kernel when popped, with what its next run can reuse. Single-threaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qxapi/foundation/markup_document.h"
#include "qxapi/script/instruction.h"
#include "qxapi/script/script_stream.h"
#include "qxapi/script/server_method.h"

class QX_KernelCPU;

enum QX_INSTRUCTION_BLOCK_TYPE : int32_t {
  QX_LOOP_BLOCK = 1,
  QX_EXPRESSION_BLOCK = 2,
  QX_DEFAULT_BLOCK = 4,
};

// The last comparison a loop block's condition made: for its condition
// `items`, whose left and right items named `a` and `b`, the slot their
// operator selects. Declarations and operator texts do not change while a
// class runs, so the same variables give the same slot. Cleared whenever
// the block takes a condition.
struct QX_ConditionMemo {
  const QX_InstructionList* items = nullptr;
  QX_Instruction* left = nullptr;
  QX_Instruction* right = nullptr;
  QX_Instruction* a = nullptr;
  QX_Instruction* b = nullptr;
  QX_InstructionConditionEvent QX_InstructionOperator::*slot = nullptr;
};

class QX_InstructionBlock {
 public:
  // With a new empty manifest document.
  explicit QX_InstructionBlock(QX_KernelCPU* kernel);
  // With the package name and no manifest document (the class loader's).
  QX_InstructionBlock(const std::string& packageName, QX_KernelCPU* kernel);
  // With a manifest, `currentMethod` = method and its statements to hand out.
  QX_InstructionBlock(const std::string& packageName, QX_KernelCPU* kernel, QX_Instruction* method);
  QX_InstructionBlock(const QX_InstructionBlock&) = delete;
  QX_InstructionBlock& operator=(const QX_InstructionBlock&) = delete;
  ~QX_InstructionBlock();

  // Reads the class file at `path` into a new root class (the old one and
  // its streams go). False when it cannot be opened, or when the read
  // stopped short of non-blank text (at a stray ')' or '}', or nesting too
  // deep); getLoadError() then says why in one line ("path:4: stray '}'").
  bool loadFromClass(const std::string& path);
  const std::string& getLoadError() const { return loadError; }
  // Makes the streams, takes the package, loads the imports and finds the
  // entry method (public static int main); false without one.
  bool init();
  bool load();  // writes "READY TO LOAD"; whether there is a manifest
  // True when the file opened (it may hold no root); false without a
  // manifest document.
  bool loadManifest(const std::string& path);
  QX_Node* getManifest();  // null without a document
  void loadFromPackage(const std::string& dottedName);
  bool initFromInstruction(QX_Instruction* node, bool flag) const;     // true; does nothing
  QX_Instruction* getClassFromPackage(const std::string& name) const;  // null

  // The next statement to execute, or null when this block and its nested
  // blocks are exhausted.
  QX_Instruction* operator++();
  void end() { count = counter; }
  QX_InstructionBlock* focusBlock();
  void pushInstructionAsBlock(QX_Instruction* method);
  // The stack takes ownership of `block`.
  void pushInstructionBlock(QX_InstructionBlock* block);
  void popInstructionBlock();
  bool initFromInstructionVector(QX_InstructionList* list, bool flag);
  bool initAffectation(QX_Instruction* node);
  bool initCondition(QX_InstructionList* list);
  // Takes ownership of `value`: it becomes the pending affectation's value
  // when their type words match (true); otherwise it is freed (false).
  bool attachResultValue(QX_Instruction* value);
  void resetResultValue() { affectationArea = nullptr; }
  // The latest statement already handed out that declares `name` (not a
  // reference), in this block and then in its enclosing blocks; or null.
  QX_Instruction* getObjectByName(const std::string& name);
  // getObjectByName(reference->name), remembered on the reference node. The
  // answer holds while this block keeps its serial and counter: statement
  // lists do not change while running, and a block's enclosing blocks
  // stand still while it is nested (their lists are set before it is
  // pushed).
  QX_Instruction* getObjectByReference(QX_Instruction* reference) {
    if (reference != nullptr && serial != 0 && reference->lookupBlock == this &&
        reference->lookupSerial == serial && reference->lookupCounter == counter) {
      return reference->lookupResult;
    }
    return lookUpAndRemember(reference);
  }
  // The block that handed out the node the last step gave (the innermost
  // one at that moment); null before the first step.
  QX_InstructionBlock* steppedBlock() const { return stepped_; }
  // A statement handed out but not run when a run stopped at its step
  // limit, kept with its block for the next run (runInstructionBlock's).
  // A step or a pop in between drops it.
  void holdStatement(QX_Instruction* statement, QX_InstructionBlock* block) {
    heldStatement_ = statement;
    heldBlock_ = block;
  }
  QX_Instruction* takeHeldStatement(QX_InstructionBlock** block) {
    QX_Instruction* statement = heldStatement_;
    if (statement == nullptr) return nullptr;
    *block = heldBlock_;
    heldStatement_ = nullptr;
    heldBlock_ = nullptr;
    return statement;
  }
  // getInstructionDataType(node->typeText); a kept block remembers it for
  // the node its affectation names (declarations do not change).
  QX_DATA_TYPE typeOf(const QX_Instruction* node) {
    if (warmFor_ != nullptr && typedFor_ == node) return typedCode_;
    const QX_DATA_TYPE code = getInstructionDataType(node->typeText);
    if (warmFor_ != nullptr) {
      typedFor_ = node;
      typedCode_ = code;
    }
    return code;
  }
  // Records `node` as the running value. A block owns its result value
  // until the step that pops it hands it to the parent's affectation.
  void setResultValue(QX_Instruction* node);

  QX_Instruction* getResultValue() const { return resultValue; }
  QX_Instruction** getAffectationArea() { return &affectationArea; }
  QX_KernelCPU* getKernelCPU() const { return kernel; }
  QX_InstructionBlock* getParent() const { return parent; }
  QX_Instruction* getMainClass() const { return mainClass; }
  QX_ServerMethodList* getServerFunction() const { return serverFunctions; }
  void setServerFunction(QX_ServerMethodList* table) { serverFunctions = table; }
  QX_DATA_TYPE getReturnDataType() const { return returnDataType; }
  void setReturnDataType(QX_DATA_TYPE type) { returnDataType = type; }
  QX_INSTRUCTION_BLOCK_TYPE getInstructionBlockType() const { return blockType; }
  void setInstructionBlockType(QX_INSTRUCTION_BLOCK_TYPE type) { blockType = type; }
  void setWorkingDirectory(const std::string& text) { workingDirectory = text; }
  void setLibraryPath(const std::string& text) { libraryPath = text; }
  void setBinaryPath(const std::string& text) { binaryPath = text; }
  void setIncludeCodePath(const std::string& text) { includeCodePath = text; }
  std::string getWorkingDirectory() const { return workingDirectory; }
  std::string getLibraryPath() const { return libraryPath; }
  std::string getBinaryPath() const { return binaryPath; }
  std::string getIncludeCodePath() const { return includeCodePath; }
  std::string getPackageName() const { return packageName; }
  std::string getClassName() const { return rootClass != nullptr ? rootClass->name : ""; }

  // Streams (after init on a root block, after a push on a nested one;
  // without them nothing is written and reads give 0).
  size_t write(const void* buffer, size_t size);
  size_t writeString(const std::string& text);
  size_t read(void* buffer, size_t size);
  void setOnWriteRequest(QX_OutputStream::WriteCallback callback, void* userData);
  void setOnWriteTextRequest(QX_OutputStream::WriteTextCallback callback, void* userData);
  void setOnReadRequest(QX_InputStream::ReadCallback callback, void* userData);

  std::string workingDirectory;
  std::string classFile;
  std::string libraryPath;
  std::string binaryPath;
  std::string includeCodePath;
  std::string packageName;
  int64_t counter = 0;  // index of the next statement to hand out
  int64_t count = 0;    // statements this block hands out
  QX_InputStream* inputStream = nullptr;
  QX_OutputStream* outputStream = nullptr;
  QX_InstructionBlock* parent = nullptr;
  QX_KernelCPU* kernel = nullptr;
  QX_Instruction* rootClass = nullptr;
  QX_Instruction* mainClass = nullptr;
  QX_Instruction* currentMethod = nullptr;
  QX_Instruction* resultValue = nullptr;
  QX_XMLDocument* manifest = nullptr;
  QX_InstructionList* expressions = nullptr;
  QX_InstructionList* conditions = nullptr;
  QX_ServerMethodList* serverFunctions = nullptr;
  std::vector<QX_InstructionBlock*> blocks;
  QX_Instruction* affectationArea = nullptr;
  QX_DATA_TYPE returnDataType = QX_VOID;
  QX_INSTRUCTION_BLOCK_TYPE blockType = QX_DEFAULT_BLOCK;
  // Names this block's state for look-up caching: a new one from the kernel
  // whenever the block is pushed or its list changes; 0 caches nothing.
  uint64_t serial = 0;
  QX_ConditionMemo conditionMemo;  // kept by QX_GetOperationsConditionState

 private:
  std::string loadError;  // why the last loadFromClass failed; empty after a whole read
  friend class QX_KernelCPU;
  // Back to the state of QX_InstructionBlock("", kernel), for recycling.
  void reset();
  void discard(QX_Instruction* value);
  void adopt(QX_InstructionBlock* child);
  void releaseStreams();
  void dropResultValue();
  void renewSerial();
  QX_Instruction* lookUpAndRemember(QX_Instruction* reference);
  // Out of its parent, keeping what a next run of its statement reuses.
  void park();
  // The affectation this block is kept for (null: an ordinary block), and
  // whether it waits, parked, for the next run of it.
  QX_Instruction* warmFor_ = nullptr;
  bool parked_ = false;
  bool unparked_ = false;  // just taken out, not yet pushed
  // Where it was last pushed: the parent, its serial and counter. Pushed
  // back there, the block keeps its serial, and so the look-ups it made.
  const QX_InstructionBlock* warmParent_ = nullptr;
  uint64_t warmParentSerial_ = 0;
  int64_t warmParentCounter_ = 0;
  // The type entry its result value was last built with, for that code.
  QX_ServerMethod* warmMaker_ = nullptr;
  int32_t warmCode_ = -1;
  // Its previous result, given back when the variable took the next one:
  // already a clone of the first operand, typed for `spareCode_` (owned).
  QX_Instruction* spareResult_ = nullptr;
  int32_t spareCode_ = -1;
  const QX_Instruction* typedFor_ = nullptr;
  QX_DATA_TYPE typedCode_ = QX_NONE;
  // The affectation area whose type word matched the result's for a code.
  const QX_Instruction* matchedArea_ = nullptr;
  int32_t matchedCode_ = -1;
  // The bytes the builder made of the first operand for `builtCode_`
  // (fixed-size types only), copied in place of building again.
  uint64_t builtValue_ = 0;
  size_t builtSize_ = 0;
  int32_t builtCode_ = -1;
  // A kept block's literal operands, built with the type of `keptCode_`,
  // and the counter its runs start at.
  std::vector<QX_Instruction*> keptOperands_;
  int64_t keptCounter_ = 0;
  int32_t keptCode_ = -1;
  // initFromInstructionVector of a kept block over its own list again,
  // when all it built the last time still holds; false: the full way.
  bool rerun();
  // The result value takes the builder's bytes kept for it.
  void copyBuiltValue(QX_ServerMethod* maker);
  // The step operation of each operand of `opCodesFor_` (a kept block's).
  std::vector<uint8_t> opCodes_;
  const QX_InstructionList* opCodesFor_ = nullptr;
  // The block that handed out the last node (operator++ on a root).
  QX_InstructionBlock* stepped_ = nullptr;
  QX_Instruction* heldStatement_ = nullptr;
  QX_InstructionBlock* heldBlock_ = nullptr;
  // The block at the top of this one's chain of parents (null: this one),
  // and on a top block its innermost block while known (pushes and pops in
  // the chain keep or drop it), so a step need not walk down to it.
  QX_InstructionBlock* top_ = nullptr;
  QX_InstructionBlock* innermost_ = nullptr;
  // attachResultValue of a value from `from`, whose previous one, when the
  // area holds it, goes back to `from` for its next run.
  void attachWarmResult(QX_InstructionBlock* from, QX_Instruction* value);
  // The result value for `code`: the spare one when it fits, else a clone.
  void takeResultValue(QX_Instruction* first, int32_t code, bool warm);
  // Builds the result value with `maker`, or copies the bytes it made the
  // last time for the same operand and type.
  void buildResultValue(QX_ServerMethod* maker, int32_t code, bool reused);
  // The next statement of this block's own list (it has no nested blocks).
  QX_Instruction* handOut();
};
