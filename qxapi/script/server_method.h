// Records of the built-in class table: one entry per class, member object
// or method that scripts reach by name, and the result every server
// callback answers. An entry owns its children; `parent` is a back link.
// Single-threaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qxapi/script/instruction.h"

class QX_InstructionBlock;
struct QX_ServerMethod;

struct QX_ServerResult {
  void* value = nullptr;  // null when nothing is produced
  QX_DATA_TYPE dataType = QX_NONE;
  int64_t reserved = 0;  // every built-in callback leaves it 0
};

using QX_ServerCallback = QX_ServerResult (*)(QX_ServerMethod* entry, QX_InstructionBlock* block,
                                              QX_Instruction* self, QX_Instruction* call);
using QX_AttachCallback = void (*)(QX_Instruction* node, QX_InstructionBlock* block);

struct QX_ServerMethod {
  QX_ServerMethod() = default;
  QX_ServerMethod(const QX_ServerMethod&) = delete;
  QX_ServerMethod& operator=(const QX_ServerMethod&) = delete;
  ~QX_ServerMethod() {
    for (QX_ServerMethod* child : children) delete child;
  }

  std::string name;
  QX_ServerMethod* parent = nullptr;
  QX_ServerCallback serverCallback = nullptr;
  QX_InstructionDestroyCallback destroyCallback = nullptr;
  QX_AttachCallback attachCallbacks = nullptr;
  std::vector<QX_ServerMethod*> children;
};

using QX_ServerMethodList = std::vector<QX_ServerMethod*>;
