// The built-in file class "File": a constructor that opens a stdio file into
// the object's value, writeString, and a destroy callback that closes the
// file; every other method does nothing. Methods act only on objects this
// constructor made. Opening is guarded: modes r, w, a with optional '+' and
// 'b', backslashes mapped, regular files only (never blocking on a FIFO or
// device), and under the kernel's file root when one is set (no link below
// the root is followed, so none can lead a file out of it).
// Single-threaded.
#pragma once

#include <cstdio>
#include <string>

#include "qxapi/script/server_method.h"

// The guarded open used by the constructor; null when refused or failed.
// `root` empty means no containment; otherwise `path` is relative to it and
// a link anywhere below the root is refused.
FILE* openScriptFile(const std::string& path, const std::string& mode, const std::string& root);

void QX_FileDestroyCallback(void* data, QX_Instruction* node);

#define QX_DECLARE_FILE_METHOD(Name)                                                             \
  QX_ServerResult Name(QX_ServerMethod* entry, QX_InstructionBlock* block, QX_Instruction* self, \
                       QX_Instruction* call);

QX_DECLARE_FILE_METHOD(QX_FileCallback)
QX_DECLARE_FILE_METHOD(QX_ReadIntCallback)
QX_DECLARE_FILE_METHOD(QX_ReadLongCallback)
QX_DECLARE_FILE_METHOD(QX_ReadCharCallback)
QX_DECLARE_FILE_METHOD(QX_ReadCallback)
QX_DECLARE_FILE_METHOD(QX_FileWriteCallback)
QX_DECLARE_FILE_METHOD(QX_ReadShortCallback)
QX_DECLARE_FILE_METHOD(QX_ReadStringCallback)
QX_DECLARE_FILE_METHOD(QX_TellCallback)
QX_DECLARE_FILE_METHOD(QX_LengthCallback)
QX_DECLARE_FILE_METHOD(QX_IsEOFCallback)
QX_DECLARE_FILE_METHOD(QX_EmptyCallback)
QX_DECLARE_FILE_METHOD(QX_GetFDCallback)
QX_DECLARE_FILE_METHOD(QX_WriteIntCallback)
QX_DECLARE_FILE_METHOD(QX_WriteLongCallback)
QX_DECLARE_FILE_METHOD(QX_WriteShortCallback)
QX_DECLARE_FILE_METHOD(QX_WriteStringCallback)
QX_DECLARE_FILE_METHOD(QX_FileCloseCallback)
QX_DECLARE_FILE_METHOD(QX_SeekCallback)

#undef QX_DECLARE_FILE_METHOD
