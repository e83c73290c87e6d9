// The operator tables of the ten primitive types. Each attach function
// fills slots 0-25 and 27 (boolean also 28) of a freshly built value's
// table with its family's callbacks and the block as event data; a table
// already holding them for that block is left as it is (recycled values
// keep theirs), one holding another family's is emptied first. Binary
// operations act only on values made by the target's own type, either the
// source's value or that of the variable a reference ("*") names; anything
// else changes nothing. Integer families wrap at their width (signed 8-bit
// for char and byte); division by zero gives 0. Texts stop growing at
// kMaxScriptStringLength. Single-threaded.
#pragma once

#include <cstddef>
#include <string>

#include "qxapi/script/instruction.h"

class QX_InstructionBlock;

// A script that doubles a text would exhaust memory within a few dozen
// statements; no text grows past this.
constexpr size_t kMaxScriptStringLength = size_t{64} << 20;

#define QX_DECLARE_FAMILY(Type)                                                       \
  void QX_##Type##AddCallback(void* target, void* source, void* block);               \
  void QX_##Type##SubCallback(void* target, void* source, void* block);               \
  void QX_##Type##MulCallback(void* target, void* source, void* block);               \
  void QX_##Type##DivCallback(void* target, void* source, void* block);               \
  void QX_##Type##AssignEqualCallback(void* target, void* source, void* block);       \
  void QX_##Type##AssignAddCallback(void* target, void* source, void* block);         \
  void QX_##Type##AssignSubCallback(void* target, void* source, void* block);         \
  void QX_##Type##AssignMulCallback(void* target, void* source, void* block);         \
  void QX_##Type##AssignDivCallback(void* target, void* source, void* block);         \
  void QX_##Type##IncrementCallback(void* target, void* source, void* block);         \
  void QX_##Type##DecrementCallback(void* target, void* source, void* block);         \
  bool QX_##Type##EqualTestCallback(void* left, void* right, void* block);            \
  bool QX_##Type##LessTestCallback(void* left, void* right, void* block);             \
  bool QX_##Type##LessOrEqualTestCallback(void* left, void* right, void* block);      \
  bool QX_##Type##MoreCallback(void* left, void* right, void* block);                 \
  bool QX_##Type##MoreOrEqualCallback(void* left, void* right, void* block);          \
  bool QX_##Type##DifferenceTestCallback(void* left, void* right, void* block);       \
  void QX_##Type##AndLogicBitCallback(void* target, void* source, void* block);       \
  void QX_##Type##OrLogicBitCallback(void* target, void* source, void* block);        \
  void QX_##Type##ExclusifLogicBitCallback(void* target, void* source, void* block);  \
  void QX_##Type##AndLogicCallback(void* target, void* source, void* block);          \
  void QX_##Type##OrLogicCallback(void* target, void* source, void* block);           \
  void QX_##Type##NotLogicCallback(void* target, void* source, void* block);          \
  void QX_##Type##LeftRotationCallback(void* target, void* source, void* block);      \
  void QX_##Type##RightRotationCallback(void* target, void* source, void* block);     \
  void QX_##Type##ZeroRightRotationCallback(void* target, void* source, void* block); \
  std::string QX_##Type##ToStringCallback(void* node, void* block);                   \
  void QX_##Type##AttachCallbacks(QX_Instruction* node, QX_InstructionBlock* block);

QX_DECLARE_FAMILY(Int)
QX_DECLARE_FAMILY(Long)
QX_DECLARE_FAMILY(Short)
QX_DECLARE_FAMILY(Char)
QX_DECLARE_FAMILY(Byte)
QX_DECLARE_FAMILY(Float)
QX_DECLARE_FAMILY(Double)
QX_DECLARE_FAMILY(Boolean)
QX_DECLARE_FAMILY(String)
QX_DECLARE_FAMILY(Void)

#undef QX_DECLARE_FAMILY

bool QX_BooleanToBooleanCallback(void* node, void* block);
