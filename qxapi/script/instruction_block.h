// The execution frame of the interpreter. A root block holds one loaded
// class; nested blocks (expressions, conditions, loop bodies) live on their
// parent's stack. A block owns its root class node, its nested blocks and,
// unless shared with its parent, its manifest and streams; the kernel,
// `expressions`, `conditions` and the built-in class table are not owned.
// Single-threaded.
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

class QX_InstructionBlock {
 public:
  QX_InstructionBlock(const std::string& packageName, QX_KernelCPU* kernel);
  QX_InstructionBlock(const QX_InstructionBlock&) = delete;
  QX_InstructionBlock& operator=(const QX_InstructionBlock&) = delete;
  ~QX_InstructionBlock();

  // The latest statement already handed out that declares `name` (not a
  // reference), in this block and then in its enclosing blocks; or null.
  QX_Instruction* getObjectByName(const std::string& name);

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
};
