// The Java-like source reader: one statement or body member at a time from
// a stdio file (or, in a simpler form, from a NUL-terminated text), as a
// tree of QX_Instruction nodes. Nodes handed out are new and owned by the
// caller. Lists, right-hand sides and bodies nested deeper than
// kMaxScriptDepth stop the read with null (nothing leaks; the position is
// left inside the nesting). Single-threaded; no state between calls.
#pragma once

#include <cstdint>
#include <cstdio>

#include "qxapi/script/instruction.h"

// Nesting of lists and bodies a reader follows; deeper input is refused so
// hostile sources cannot exhaust the stack.
constexpr int kMaxScriptDepth = 200;

// What a read is for.
enum class ReadMode : int32_t {
  kStatement = 0,  // a statement or body member
  kArgument = 1,   // an item of an argument list
  kRightHandSide = 2,
};

struct PARSING_SETTING {
  ReadMode mode = ReadMode::kStatement;
  bool commaSeen = false;  // a ',' ended the node returned; cleared by list readers
};

// One node, or null at the end of the input with nothing read and at a
// ')' or '}' that closes the enclosing list or body (then consumed).
// "==", "!=", "<=" and ">=" are one operator text each; a '/' that starts
// no comment is an operator character; a '-' before a digit with nothing
// read yet signs the number. A quoted literal is an operand even when it
// is empty or blank.
QX_Instruction* takeJavaInstruction(FILE* file, PARSING_SETTING& setting);

// Why a read gave null: the end of the input, a ')' or '}' that closes no
// list or body of this read (at the top of a file, a stray one), or
// nesting deeper than kMaxScriptDepth.
enum class JavaReadStop : int32_t { kEnd, kStrayParen, kStrayBrace, kTooDeep };
// The same read; `stop` (when given) says why it gave null.
QX_Instruction* takeJavaInstruction(FILE* file, PARSING_SETTING& setting, JavaReadStop* stop);
// Reads an argument list (after its '(') into the node's arguments.
void getJavaArgument(FILE* file, QX_Instruction* node);

// Text form from the offset held by `position` (0 when null), which then
// holds the offset where the read stopped: the ';' or ')' that ended it, a
// stray '}', or the terminator, never past it. A body's '}' is consumed by
// the read that opened the body.
QX_Instruction* takeJavaInstruction(const char* text, int* position);
// Argument items of a call; `position` holds the offset of the '(' on
// entry and of the closing ')' (or the terminator) on return.
void getJavaArgument(const char* text, QX_Instruction* node, int& position);
