#include "qxapi/script/output_class.h"

#include "qxapi/script/instruction_block.h"

namespace {

QX_ServerResult none() { return QX_ServerResult{}; }

QX_ServerResult wrote() {
  QX_ServerResult result;
  result.dataType = QX_VOID;
  return result;
}

}  // namespace

#define QX_SILENT_OUT_METHOD(Name, Short)                                                          \
  QX_ServerResult Name(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*, QX_Instruction*) { \
    return none();                                                                                 \
  }                                                                                                \
  QX_ServerResult Short(QX_InstructionBlock*, QX_Instruction*) { return none(); }

QX_SILENT_OUT_METHOD(QX_EnsureOpenCallback, QX_EnsureOpenCallback)
QX_SILENT_OUT_METHOD(QX_FlushCallback, QX_flushCallback)
QX_SILENT_OUT_METHOD(QX_CloseCallback, QX_closeCallback)
QX_SILENT_OUT_METHOD(QX_CheckErrorCallback, QX_checkErrorCallback)
QX_SILENT_OUT_METHOD(QX_SetErrorCallback, QX_setErrorCallback)
QX_SILENT_OUT_METHOD(QX_ClearErrorCallback, QX_clearErrorCallback)
QX_SILENT_OUT_METHOD(QX_WriteCallback, QX_writeCallback)
QX_SILENT_OUT_METHOD(QX_PrintFCallback, QX_printfCallback)
QX_SILENT_OUT_METHOD(QX_FormatCallback, QX_formatCallback)
QX_SILENT_OUT_METHOD(QX_AppendCallback, QX_appendCallback)

#undef QX_SILENT_OUT_METHOD

QX_ServerResult QX_newLineCallback(QX_InstructionBlock*, QX_Instruction*) { return none(); }
QX_ServerResult QX_printCallback(QX_InstructionBlock*, QX_Instruction*) { return none(); }
QX_ServerResult QX_printlnCallback(QX_InstructionBlock*, QX_Instruction*) { return none(); }

QX_ServerResult QX_NewLineCallback(QX_ServerMethod*, QX_InstructionBlock* block, QX_Instruction*,
                                   QX_Instruction*) {
  if (block != nullptr) block->writeString("\n");
  return wrote();
}

QX_ServerResult QX_PrintCallback(QX_ServerMethod*, QX_InstructionBlock* block, QX_Instruction*,
                                 QX_Instruction* call) {
  if (block == nullptr || call == nullptr) return wrote();
  for (const QX_Instruction* argument : call->arguments) block->writeString(argument->name);
  return wrote();
}

QX_ServerResult QX_PrintLnCallback(QX_ServerMethod*, QX_InstructionBlock* block, QX_Instruction*,
                                   QX_Instruction* call) {
  if (block == nullptr) return wrote();
  if (call != nullptr) {
    for (QX_Instruction* argument : call->arguments) {
      if (isText(argument->typeText, "String")) {
        block->writeString(argument->name);
      } else if (QX_Instruction* object = block->getObjectByReference(argument)) {
        if (QX_Instruction* value = object->valueInstruction) {
          block->writeString(value->operators.ToString.invoke(value));
        }
      }
      if (!isText(argument->operatorText, "+")) break;
    }
  }
  block->writeString("\n");
  return wrote();
}
