#include "qxapi/script/instruction_block.h"

QX_InstructionBlock::QX_InstructionBlock(const std::string& package, QX_KernelCPU* owner)
    : packageName(package), kernel(owner) {}

QX_InstructionBlock::~QX_InstructionBlock() {
  delete rootClass;
  while (!blocks.empty()) {
    delete blocks.back();
    blocks.pop_back();
  }
  const bool own = parent == nullptr;
  if (own || manifest != parent->manifest) delete manifest;
  if (own || inputStream != parent->inputStream) delete inputStream;
  if (own || outputStream != parent->outputStream) delete outputStream;
}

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
    if (i >= static_cast<int64_t>(list->size())) i = static_cast<int64_t>(list->size()) - 1;
    for (; i >= 0; --i) {
      QX_Instruction* node = (*list)[static_cast<size_t>(i)];
      if (node->name == name && node->typeText != "*" &&
          (!needsAssign || node->operatorText == "=")) {
        return node;
      }
    }
  }
  return nullptr;
}
