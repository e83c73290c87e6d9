// Statement execution: runs one statement inside a block by its kind
// (affectation, call, creation) through the kernel's built-in class table,
// plus the table look-ups the blocks use to build typed values, and the
// host's run loop. Single-threaded.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "qxapi/script/instruction_block.h"

using QX_CommandStack = std::deque<std::string>;

void treatCommand(QX_InstructionBlock* block, QX_Instruction* statement);
// The dotted components of the statement's name; always at least one.
QX_CommandStack getCommandStack(QX_Instruction* statement);
void callObjectBuilder(QX_InstructionBlock* block, QX_Instruction* statement);
void treatClassMethod(QX_InstructionBlock* block, QX_Instruction* call, std::string name);
void treatObjectMethod(QX_InstructionBlock* block, QX_Instruction* self, QX_Instruction* call,
                       QX_CommandStack& names);
void treatMethod(QX_InstructionBlock* block, QX_Instruction* self, QX_Instruction* call,
                 QX_CommandStack& names);
QX_ServerMethod* getServerClass(const QX_ServerMethodList* table, const std::string& name);
void callPrimitiveBuilder(QX_InstructionBlock* block, QX_Instruction* value);
// callPrimitiveBuilder with the type's entry already found (null: nothing).
void buildPrimitive(QX_ServerMethod* entry, QX_InstructionBlock* block, QX_Instruction* value);
int instanciateObject(QX_InstructionBlock* block, QX_Instruction* object);

// Gives `node` a new maker: a value of another maker is released with that
// maker's callback first, so nothing leaks or is freed by the wrong one.
void setValueMaker(QX_Instruction* node, QX_InstructionDestroyCallback destroy, void* data);

// A nested block on `kernel` (recycled when the kernel has one spare); its
// push gives it the parent's manifest and streams.
QX_InstructionBlock* makeNestedBlock(QX_KernelCPU* kernel);

// Steps `root` and hands each statement to treatCommand with the block that
// handed it out (the innermost one). 1 when the class ran to its end, 0 when
// `maxSteps` steps of work were done first (a statement is one step, and
// every kBytesPerStep bytes a String operation copies one more), or when an
// operation was refused for passing that limit or the kernel's text budget.
// A refused operation changes nothing; a later run tries it again, as it
// runs the statement a stop at the limit left handed out but not run.
int runInstructionBlock(QX_InstructionBlock* root, int64_t maxSteps);
