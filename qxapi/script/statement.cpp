/*
 * Gives statements their effect and drives the run that draws them one by one. runInstructionBlock
 * takes the next statement with its block and passes the kinds that act to treatCommand: an
 * assignment pushes a nested expression block for its right-hand side, while calls and creations
 * look names up in the block's server table and run the callback found. Constructors, single-name
 * calls and primitive builders go through setValueMaker first, which ties a node's value to the
 * callback that destroys it.
 */
#include "qxapi/script/statement.h"

#include <cstdio>

#include "qxapi/script/kernel.h"

namespace {

QX_ServerMethod* childNamed(QX_ServerMethod* entry, const std::string& name) {
  for (QX_ServerMethod* child : entry->children) {
    if (sameText(child->name, name)) return child;
  }
  return nullptr;
}

// Follows `names` below `entry` and runs the entry reached; nothing when a
// name matches no child or no name was given.
void runBelow(QX_ServerMethod* entry, QX_InstructionBlock* block, QX_Instruction* self,
              QX_Instruction* call, QX_CommandStack& names) {
  if (names.empty()) return;
  while (!names.empty()) {
    const std::string name = std::move(names.front());
    names.pop_front();
    entry = childNamed(entry, name);
    if (entry == nullptr) return;
  }
  if (entry->serverCallback != nullptr) entry->serverCallback(entry, block, self, call);
}

__attribute__((noinline)) void treatAffectation(QX_InstructionBlock* block,
                                                QX_Instruction* statement) {
  QX_Instruction* variable = nullptr;
  // A typeText of "*" assigns to an existing variable; otherwise the statement itself is the
  // variable being set up.
  if (isText(statement->typeText, "*")) {
    variable = block->getObjectByReference(statement);
    block->initAffectation(variable);
  } else {
    block->initAffectation(statement);
  }
  QX_KernelCPU* kernel = block->getKernelCPU();
  QX_InstructionBlock* expression = kernel != nullptr ? kernel->takeWarmBlock(statement) : nullptr;
  if (expression == nullptr) expression = makeNestedBlock(kernel);
  block->pushInstructionBlock(expression);
  expression->setReturnDataType(expression->typeOf(variable != nullptr ? variable : statement));
  expression->setInstructionBlockType(QX_EXPRESSION_BLOCK);
  expression->initFromInstructionVector(&statement->rightHandSide, false);
}

// The number of dotted names picks the route: `print` runs a table entry, `list.add` a method of
// the object the variable list holds, and `system.out.print` a path through the table with no
// object.
__attribute__((noinline)) void treatCall(QX_InstructionBlock* block, QX_Instruction* statement) {
  QX_CommandStack names = getCommandStack(statement);
  if (names.size() == 1) {
    treatClassMethod(block, statement, names.front());
  } else if (names.size() == 2) {
    const std::string variable = std::move(names.front());
    names.pop_front();
    QX_Instruction* object = block->getObjectByName(variable);
    if (object == nullptr) return;
    if (object->valueInstruction == nullptr) {
      std::fputs("REFERENCE CAN NOT BE EMPTY\n", stdout);
      return;
    }
    treatObjectMethod(block, object->valueInstruction, statement, names);
  } else {
    treatMethod(block, nullptr, statement, names);
  }
}

// A creation: the object is a node named after the class; it takes the
// members of a loaded class of that name and the value (with its destroy
// callback) the constructor entry built, and becomes the block's result.
__attribute__((noinline)) void treatCreation(QX_InstructionBlock* block,
                                             QX_Instruction* statement) {
  // A quoted literal operand is a value, not a creation.
  if (isText(statement->typeText, "String") || isText(statement->typeText, "char")) return;
  // The block's package comes before the kernel's classes; a class found in neither still gives an
  // object, without members.
  QX_Instruction* cls = block->getClassFromPackage(statement->name);
  if (cls == nullptr && block->getKernelCPU() != nullptr) {
    cls = block->getKernelCPU()->getClass(statement->name);
  }
  auto* object = new QX_Instruction;
  object->name = statement->name;
  object->typeText = statement->name;
  if (cls != nullptr) populateInstruction(object, cls);
  block->setResultValue(object);
  block->end();
  callObjectBuilder(block, statement);
  if (statement->destroyCallback != nullptr) {
    object->value = statement->value;
    object->destroyCallback = statement->destroyCallback;
    object->destroyData = statement->destroyData;
    // The constructor worked on the statement, so the value has just moved to the object. Only one
    // node may keep the destroy callback: two holding it could destroy the value twice.
    statement->value = nullptr;
    statement->destroyCallback = nullptr;
    statement->destroyData = nullptr;
  }
}

}  // namespace

// Operands are handed to treatCommand on every step and do nothing: the
// kinds that act are kept out of line so the others cost a test.

void setValueMaker(QX_Instruction* node, QX_InstructionDestroyCallback destroy, void* data) {
  if (node == nullptr) return;
  // The same maker keeps its value, so a statement run again can reuse it. Another maker's value
  // is destroyed by the callback and data it was stored with, which is why both are replaced only
  // afterwards.
  if (node->destroyCallback != destroy) {
    if (node->value != nullptr && node->destroyCallback != nullptr) {
      node->destroyCallback(node->destroyData, node);
    }
    node->value = nullptr;  // a value without a maker is not ours to free
    node->destroyCallback = destroy;
  }
  // Renewed even when the callback stays, as the block passed as data may differ from the last
  // one.
  node->destroyData = data;
}

void treatCommand(QX_InstructionBlock* block, QX_Instruction* statement) {
  if (block == nullptr || statement == nullptr) return;
  switch (statement->kind) {
    case InstructionKind::kAffectation:
      treatAffectation(block, statement);
      break;
    case InstructionKind::kCall:
      treatCall(block, statement);
      break;
    case InstructionKind::kTypedValue:
      treatCreation(block, statement);
      break;
    default:
      break;
  }
}

// Gives at least one name, so callers may take the front unchecked: "a.b" gives "a" and "b", "a."
// gives "a" and an empty name, and an empty name or a null statement gives one empty name.
QX_CommandStack getCommandStack(QX_Instruction* statement) {
  QX_CommandStack names;
  const std::string& name = statement != nullptr ? statement->name : std::string();
  size_t cut = 0;
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', cut)) {
    names.push_back(name.substr(cut, dot - cut));
    cut = dot + 1;
  }
  names.push_back(name.substr(cut));
  return names;
}

// A constructor is the child entry that bears its class's own name; without one the statement is
// left untouched.
void callObjectBuilder(QX_InstructionBlock* block, QX_Instruction* statement) {
  if (block == nullptr || statement == nullptr) return;
  QX_ServerMethod* entry = getServerClass(block->getServerFunction(), statement->name);
  if (entry == nullptr) return;
  QX_ServerMethod* constructor = childNamed(entry, statement->name);
  if (constructor == nullptr) return;
  // Comes before the callback, so a value left by another maker is gone when the new one is
  // stored.
  setValueMaker(statement, constructor->destroyCallback, block);
  if (constructor->serverCallback != nullptr) {
    constructor->serverCallback(constructor, block, statement, statement);
  }
}

// An undotted name runs the top-level entry's own callback, with the call node as both self and
// call.
void treatClassMethod(QX_InstructionBlock* block, QX_Instruction* call, std::string name) {
  if (block == nullptr || call == nullptr) return;
  QX_ServerMethod* entry = getServerClass(block->getServerFunction(), name);
  if (entry == nullptr) return;
  setValueMaker(call, entry->destroyCallback, block);
  if (entry->serverCallback != nullptr) entry->serverCallback(entry, block, call, call);
}

void treatObjectMethod(QX_InstructionBlock* block, QX_Instruction* self, QX_Instruction* call,
                       QX_CommandStack& names) {
  if (block == nullptr || self == nullptr) return;
  // treatCreation names an object after its class, so the object's name finds the class entry
  // whose children are searched for the method.
  QX_ServerMethod* entry = getServerClass(block->getServerFunction(), self->name);
  if (entry != nullptr) runBelow(entry, block, self, call, names);
}

// The first name picks the table entry and the rest walk down its children; a single name
// therefore runs nothing here.
void treatMethod(QX_InstructionBlock* block, QX_Instruction* self, QX_Instruction* call,
                 QX_CommandStack& names) {
  if (block == nullptr || names.empty()) return;
  const std::string name = std::move(names.front());
  names.pop_front();
  QX_ServerMethod* entry = getServerClass(block->getServerFunction(), name);
  if (entry != nullptr) runBelow(entry, block, self, call, names);
}

QX_ServerMethod* getServerClass(const QX_ServerMethodList* table, const std::string& name) {
  if (table == nullptr) return nullptr;
  for (QX_ServerMethod* entry : *table) {
    if (sameText(entry->name, name)) return entry;
  }
  return nullptr;
}

void callPrimitiveBuilder(QX_InstructionBlock* block, QX_Instruction* value) {
  if (block == nullptr || value == nullptr) return;
  buildPrimitive(getServerClass(block->getServerFunction(), value->typeText), block, value);
}

// The order matters: the maker clears another maker's value, the callback builds the new one, and
// the operators are attached last. A null entry, as from a failed lookup, does nothing.
void buildPrimitive(QX_ServerMethod* entry, QX_InstructionBlock* block, QX_Instruction* value) {
  if (entry == nullptr || block == nullptr || value == nullptr) return;
  setValueMaker(value, entry->destroyCallback, block);
  if (entry->serverCallback != nullptr) entry->serverCallback(entry, block, value, value);
  if (entry->attachCallbacks != nullptr) entry->attachCallbacks(value, block);
}

QX_InstructionBlock* makeNestedBlock(QX_KernelCPU* kernel) {
  return kernel != nullptr ? kernel->takeBlock() : new QX_InstructionBlock(nullptr);
}

int instanciateObject(QX_InstructionBlock* block, QX_Instruction* object) {
  return block != nullptr && block->initAffectation(object) ? 1 : 0;
}

// Answers 1 when the statements run out and 0 when the step limit or a refusal stops the run. With
// maxSteps 2 and three statements that copy no text, two run, the third is held for the next call
// and the answer is 0; with just two, the end is found before the limit is tested and the answer
// is 1.
int runInstructionBlock(QX_InstructionBlock* root, int64_t maxSteps) {
  if (root == nullptr) return 1;
  QX_RunMeter local;
  QX_KernelCPU* kernel = root->getKernelCPU();
  QX_RunMeter& meter = kernel != nullptr ? kernel->getRunMeter() : local;
  meter.startRun(maxSteps);
  int result = 1;
  for (;;) {
    // A statement the last run stopped before runs first.
    QX_InstructionBlock* block = nullptr;
    QX_Instruction* statement = root->takeHeldStatement(&block);
    if (statement == nullptr) {
      statement = ++*root;
      if (statement == nullptr) break;
      block = root->steppedBlock();
    }
    // An operation refused while stepping has left its operand to be
    // handed out again by the next run.
    if (meter.refused) {
      result = 0;
      break;
    }
    // Text copies add steps too, so the count can jump past the limit rather than meet it.
    if (meter.steps >= maxSteps) {
      root->holdStatement(statement, block);
      result = 0;
      break;
    }
    ++meter.steps;
    // Operands and bodies do nothing in treatCommand: spare them the call.
    const InstructionKind kind = statement->kind;
    if (kind == InstructionKind::kAffectation || kind == InstructionKind::kCall ||
        kind == InstructionKind::kTypedValue) {
      treatCommand(block, statement);
    }
    if (meter.refused) {
      result = 0;
      break;
    }
  }
  // Lifts the limit on copies; otherwise text writes between runs would still be measured against
  // the finished run.
  meter.endRun();
  return result;
}
