// The control-flow entries of the built-in class table: "if" runs its body
// once in a nested block when its operands are true, "while" runs its body
// in a loop block that re-tests the condition, "else" and "for" do nothing.
// Single-threaded.
#pragma once

#include "qxapi/script/server_method.h"

QX_ServerResult QX_IfCallback(QX_ServerMethod* entry, QX_InstructionBlock* block,
                              QX_Instruction* self, QX_Instruction* call);
QX_ServerResult QX_ElseCallback(QX_ServerMethod* entry, QX_InstructionBlock* block,
                                QX_Instruction* self, QX_Instruction* call);
QX_ServerResult QX_ForCallback(QX_ServerMethod* entry, QX_InstructionBlock* block,
                               QX_Instruction* self, QX_Instruction* call);
QX_ServerResult QX_WhileCallback(QX_ServerMethod* entry, QX_InstructionBlock* block,
                                 QX_Instruction* self, QX_Instruction* call);

// At most one comparison of the first two items, between two variables of
// one declared type ("==", "<", "<=", ">", ">=", "!="), or the ToBoolean of
// a lone variable; anything else is false.
bool QX_GetOperationsConditionState(const QX_InstructionList& items, QX_InstructionBlock* block);
