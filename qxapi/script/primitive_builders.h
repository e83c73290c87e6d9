// The ten primitive types' builders (server callbacks of their table
// entries) and destroy callbacks. A builder makes the typed value of the
// value instruction from its `name` and stores it in that node's `value`;
// the node owns it through its destroy callback, which a builder sets when
// none is set. A value already made by the same type is overwritten in
// place. Single-threaded.
#pragma once

#include <cstdint>
#include <string>

#include "qxapi/script/server_method.h"

// Integer texts: leading blanks, an optional sign, decimal digits; no
// number gives 0 and texts out of range keep the low 64 bits.
int64_t parseWrappedInteger(const std::string& text);

#define QX_DECLARE_PRIMITIVE(Type)                                                                 \
  QX_ServerResult QX_Primitive##Type##Callback(QX_ServerMethod* entry, QX_InstructionBlock* block, \
                                               QX_Instruction* self, QX_Instruction* value);       \
  void QX_##Type##DestroyCallback(void* data, QX_Instruction* node);

QX_DECLARE_PRIMITIVE(Int)
QX_DECLARE_PRIMITIVE(Char)
QX_DECLARE_PRIMITIVE(Float)
QX_DECLARE_PRIMITIVE(Double)
QX_DECLARE_PRIMITIVE(String)
QX_DECLARE_PRIMITIVE(Boolean)
QX_DECLARE_PRIMITIVE(Byte)
QX_DECLARE_PRIMITIVE(Short)
QX_DECLARE_PRIMITIVE(Long)
QX_DECLARE_PRIMITIVE(Void)

#undef QX_DECLARE_PRIMITIVE
