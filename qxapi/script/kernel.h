// The interpreter's kernel: owns the built-in class table (System with out,
// File, the ten primitive types, if, else, for, while), keeps the search
// paths and loads Java-like class files by dotted package name, owning one
// root block per loaded class, the expression blocks it keeps for
// affectations, and the meter of its scripts' text bytes and work.
// Single-threaded.
#pragma once

#include <string>
#include <vector>

#include "qxapi/script/instruction_block.h"
#include "qxapi/script/run_meter.h"
#include "qxapi/script/server_method.h"

// Imports followed from one class load; deeper chains are dropped (and
// lastError names the first class dropped).
constexpr int kMaxImportDepth = 32;

class QX_KernelCPU {
 public:
  QX_KernelCPU();
  QX_KernelCPU(const QX_KernelCPU&) = delete;
  QX_KernelCPU& operator=(const QX_KernelCPU&) = delete;
  virtual ~QX_KernelCPU();

  void addLibraryPath(const std::string& path) { libraryPaths.push_back(path); }
  void addBinaryPath(const std::string& path) { binaryPaths.push_back(path); }
  void addIncludeCodePath(const std::string& path) { includeCodePaths.push_back(path); }
  std::vector<std::string>& getLibraryPath() { return libraryPaths; }
  std::vector<std::string>& getBinaryPath() { return binaryPaths; }
  std::vector<std::string>& getIncludeCodePath() { return includeCodePaths; }
  QX_ServerMethodList& getServerFunction() { return serverFunctions; }
  // The loaded root blocks, in load order (owned by the kernel).
  std::vector<QX_InstructionBlock*>& getClasses() { return classes; }

  // Loads a.b.C from the first include-code path holding a/b/C.java (path
  // and relative path joined by one separator). Every dotted component must
  // be an identifier; a class already loaded or loading is skipped.
  void loadFromPackage(const std::string& dottedName);
  // One line saying why the last loadFromPackage left a class it found
  // unloaded (the first such class, the entry class or one of its imports):
  // a stray ')' or '}', nesting too deep, an unreadable file, or an import
  // chain past kMaxImportDepth. Empty when every class found was read whole.
  const std::string& lastError() const { return lastError_; }
  bool isPackageClassLoaded(const std::string& packageName, const std::string& className);
  QX_Instruction* getClass(const std::string& className);
  QX_Instruction* getClassFromPackage(const std::string& packageName, const std::string& className);
  static bool isWindowRunning() { return false; }

  // The working directory given to every class block loaded (default "").
  void setWorkingDirectory(const std::string& folder) { workingDirectory_ = folder; }
  const std::string& getWorkingDirectory() const { return workingDirectory_; }
  // When set, files that scripts open must resolve under this folder (their
  // paths are then relative to it). Off (empty) by default.
  void setFileRoot(const std::string& folder) { fileRoot_ = folder; }
  const std::string& getFileRoot() const { return fileRoot_; }

  // Heap bytes the String values of this kernel's scripts may hold at once
  // (default kDefaultTextBudget). An operation that would pass it leaves its
  // text unchanged and stops the run (runInstructionBlock answers 0).
  void setTextBudget(size_t bytes) { meter_->textBudget = bytes; }
  size_t getTextBudget() const { return meter_->textBudget; }
  size_t getTextBytes() const { return meter_->textBytes; }
  QX_RunMeter& getRunMeter() { return *meter_; }

  // Recycling of the nested blocks and value nodes that statements make and
  // drop on every step, so loops run without allocating. A block taken here
  // starts as QX_InstructionBlock("", this) does; a value node has the
  // flags, lists and links of a constructed one but may still hold the
  // texts, primitive value and operator table of its last use: the taker
  // copies texts over it, builds in place and attaches its type. Blocks
  // must not outlive their kernel.
  QX_InstructionBlock* takeBlock();
  void recycleBlock(QX_InstructionBlock* block);
  QX_Instruction* takeValueNode();
  void recycleValueNode(QX_Instruction* node);
  // The expression block this kernel keeps for the affectation `statement`,
  // taken out of its parking place; null when the statement's block is in
  // use or no more blocks are kept. Popping the block parks it again (it
  // keeps its operands built and its look-ups remembered) instead of
  // recycling it.
  QX_InstructionBlock* takeWarmBlock(QX_Instruction* statement);
  // A spare value (the kernel's, or one a kept block holds back) keeps a
  // String's storage up to this size; larger ones are freed so spares do
  // not hold on to the text budget.
  static constexpr size_t kMaxSpareTextBytes = 4096;
  // A block serial never handed out before (never 0).
  uint64_t newSerial() { return ++lastSerial_; }

  std::vector<std::string> spareList1;
  std::vector<std::string> spareList2;
  std::vector<std::string> libraryPaths;
  std::vector<std::string> binaryPaths;
  std::vector<std::string> includeCodePaths;
  QX_ServerMethodList serverFunctions;
  std::vector<QX_InstructionBlock*> classes;

 private:
  void noteError(const std::string& line);

  std::string workingDirectory_;
  std::string fileRoot_;
  std::string lastError_;
  int importDepth_ = 0;
  uint64_t lastSerial_ = 0;
  // Spares kept at most; more are freed.
  static constexpr size_t kMaxSpares = 64;
  // Affectations that get a block kept for them, at most.
  static constexpr size_t kMaxWarmBlocks = 4096;
  std::vector<QX_InstructionBlock*> warmBlocks_;
  uint64_t id_;                           // unique among the kernels of the process
  QX_RunMeter* meter_ = new QX_RunMeter;  // released (not deleted) on destruction
  std::vector<QX_InstructionBlock*> spareBlocks_;
  std::vector<QX_Instruction*> spareValues_;
};
