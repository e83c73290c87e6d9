// The built-in output class: "System" with its member "out" and thirteen
// methods. newLine, print and println write through the running block's
// output stream; the others accept anything and do nothing. A second set of
// thirteen two-argument functions is filed in no table and does nothing.
// Single-threaded.
#pragma once

#include "qxapi/script/server_method.h"

#define QX_DECLARE_OUT_METHOD(Name)                                                              \
  QX_ServerResult Name(QX_ServerMethod* entry, QX_InstructionBlock* block, QX_Instruction* self, \
                       QX_Instruction* call);

QX_DECLARE_OUT_METHOD(QX_EnsureOpenCallback)
QX_DECLARE_OUT_METHOD(QX_FlushCallback)
QX_DECLARE_OUT_METHOD(QX_CloseCallback)
QX_DECLARE_OUT_METHOD(QX_CheckErrorCallback)
QX_DECLARE_OUT_METHOD(QX_SetErrorCallback)
QX_DECLARE_OUT_METHOD(QX_ClearErrorCallback)
QX_DECLARE_OUT_METHOD(QX_WriteCallback)
QX_DECLARE_OUT_METHOD(QX_NewLineCallback)
QX_DECLARE_OUT_METHOD(QX_PrintCallback)
QX_DECLARE_OUT_METHOD(QX_PrintLnCallback)
QX_DECLARE_OUT_METHOD(QX_PrintFCallback)
QX_DECLARE_OUT_METHOD(QX_FormatCallback)
QX_DECLARE_OUT_METHOD(QX_AppendCallback)

#undef QX_DECLARE_OUT_METHOD

QX_ServerResult QX_EnsureOpenCallback(QX_InstructionBlock* block, QX_Instruction* node);
QX_ServerResult QX_flushCallback(QX_InstructionBlock* block, QX_Instruction* node);
QX_ServerResult QX_closeCallback(QX_InstructionBlock* block, QX_Instruction* node);
QX_ServerResult QX_checkErrorCallback(QX_InstructionBlock* block, QX_Instruction* node);
QX_ServerResult QX_setErrorCallback(QX_InstructionBlock* block, QX_Instruction* node);
QX_ServerResult QX_clearErrorCallback(QX_InstructionBlock* block, QX_Instruction* node);
QX_ServerResult QX_writeCallback(QX_InstructionBlock* block, QX_Instruction* node);
QX_ServerResult QX_newLineCallback(QX_InstructionBlock* block, QX_Instruction* node);
QX_ServerResult QX_printCallback(QX_InstructionBlock* block, QX_Instruction* node);
QX_ServerResult QX_printlnCallback(QX_InstructionBlock* block, QX_Instruction* node);
QX_ServerResult QX_printfCallback(QX_InstructionBlock* block, QX_Instruction* node);
QX_ServerResult QX_formatCallback(QX_InstructionBlock* block, QX_Instruction* node);
QX_ServerResult QX_appendCallback(QX_InstructionBlock* block, QX_Instruction* node);
