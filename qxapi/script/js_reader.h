// The JavaScript-like statement reader: one loose statement at a time from
// a stdio file (or a NUL-terminated text) into a QX_Instruction; a call's
// arguments are plain texts added by name or by value. Keywords compare
// without regard to case. Nodes handed out are new and owned by the
// caller. Bodies nested deeper than kMaxScriptDepth stop the read with
// null. Single-threaded; no state between calls.
#pragma once

#include <cstdio>

#include "qxapi/script/instruction.h"
#include "qxapi/script/java_reader.h"

// One statement, or null at the end of the input with nothing read, at a
// '}' and at an '=' that cannot start an affectation.
QX_Instruction* takeJSInstruction(FILE* file);
// Reads an argument list (after its '(') into the node's arguments.
void getJSArgument(FILE* file, QX_Instruction* node);

// Text form from the offset held by `position` (0 when null), which then
// holds the offset after the last character consumed, never past the
// terminator.
QX_Instruction* takeJSInstruction(const char* text, int* position);
// `position` holds the offset just after the '(' on entry and just after
// the closing ')' (or on the terminator) on return.
void getJSArgument(const char* text, QX_Instruction* node, int& position);
