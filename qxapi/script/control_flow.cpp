/*
 * Runs the script's conditional statements by pushing nested instruction blocks. The if callback
 * judges its arguments with truthOf, while the while callback asks QX_GetOperationsConditionState,
 * which goes through the operators of the values compared. When the condition holds, pushBody adds
 * a void block under the current one and the call's privateMembers are loaded into it as the body.
 * Names are resolved through the block, so the same condition can give another result as
 * declarations change.
 */
#include "qxapi/script/control_flow.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "qxapi/script/file_class.h"
#include "qxapi/script/instruction_block.h"
#include "qxapi/script/primitive_builders.h"
#include "qxapi/script/statement.h"

namespace {

QX_ServerResult none() { return QX_ServerResult{}; }

uint8_t firstByte(const void* value) {
  uint8_t byte = 0;
  std::memcpy(&byte, value, 1);
  return byte;
}

// The truth of a stored value, read by its maker: numbers by their first
// byte (the lowest-order one for the integers), a String by its first
// character, a file by being open. A value of unknown make is false.
bool truthOf(const QX_Instruction* node) {
  // The destroy callback serves as the type tag that says how value may be cast. The value itself
  // must not be null; the callers test that first.
  const void* v = node->value;
  const QX_InstructionDestroyCallback maker = node->destroyCallback;
  // Masking the loaded integer gives the low byte whatever the machine's byte order. So 256 counts
  // as false and 257 as true.
  if (maker == QX_IntDestroyCallback) return (*static_cast<const int32_t*>(v) & 0xff) != 0;
  if (maker == QX_LongDestroyCallback) return (*static_cast<const int64_t*>(v) & 0xff) != 0;
  if (maker == QX_ShortDestroyCallback) return (*static_cast<const int16_t*>(v) & 0xff) != 0;
  if (maker == QX_CharDestroyCallback || maker == QX_ByteDestroyCallback ||
      maker == QX_BooleanDestroyCallback || maker == QX_FloatDestroyCallback ||
      maker == QX_DoubleDestroyCallback) {
    return firstByte(v) != 0;
  }
  if (maker == QX_StringDestroyCallback) {
    const auto* text = static_cast<const std::string*>(v);
    return !text->empty() && (*text)[0] != '\0';
  }
  // Reached when no case above matched: a file value is true by its maker alone, and any other
  // maker gives false.
  return maker == QX_FileDestroyCallback;
}

// The new block shares the parent's kernel CPU and is pushed while still empty; the caller loads
// its instructions afterwards.
QX_InstructionBlock* pushBody(QX_InstructionBlock* block) {
  auto* body = makeNestedBlock(block->getKernelCPU());
  block->pushInstructionBlock(body);
  body->setReturnDataType(QX_VOID);
  return body;
}

}  // namespace

QX_ServerResult QX_IfCallback(QX_ServerMethod*, QX_InstructionBlock* block, QX_Instruction*,
                              QX_Instruction* call) {
  if (block == nullptr || call == nullptr) return none();
  bool truth = false;
  // Later arguments override earlier ones: a true value followed by a false one gives false. An
  // argument that holds no value and cannot be resolved leaves the result so far untouched, and no
  // arguments at all mean false.
  for (QX_Instruction* argument : call->arguments) {
    if (argument->value != nullptr) {
      truth = truthOf(argument);
    } else if (isText(argument->typeText, "*")) {
      QX_Instruction* object = block->getObjectByReference(argument);
      if (object != nullptr && object->valueInstruction != nullptr &&
          object->valueInstruction->value != nullptr) {
        truth = truthOf(object->valueInstruction);
      }
    }
  }
  if (truth) pushBody(block)->initFromInstructionVector(&call->privateMembers, false);
  return none();
}

QX_ServerResult QX_ElseCallback(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*,
                                QX_Instruction*) {
  return none();
}

QX_ServerResult QX_ForCallback(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*,
                               QX_Instruction*) {
  return none();
}

QX_ServerResult QX_WhileCallback(QX_ServerMethod*, QX_InstructionBlock* block, QX_Instruction*,
                                 QX_Instruction* call) {
  if (block == nullptr || call == nullptr) return none();
  // Tested before anything is pushed, so a condition that is false at the start creates no loop
  // block.
  if (!QX_GetOperationsConditionState(call->arguments, block)) return none();
  QX_InstructionBlock* loop = pushBody(block);
  // The address of the call's own list is passed, since the condition code recognises a block's
  // own condition by address and not by content.
  loop->initCondition(&call->arguments);
  loop->setInstructionBlockType(QX_LOOP_BLOCK);
  loop->initFromInstructionVector(&call->privateMembers, false);
  return none();
}

// Returns at the first item that decides, so one comparison or one lone value is judged, not a
// chain. For "i < n", i has no previous item but carries "<" and is skipped; n finds i as its
// previous, and LessTest is invoked with i's value, then n's. Anything unresolved gives false.
bool QX_GetOperationsConditionState(const QX_InstructionList& items, QX_InstructionBlock* block) {
  if (block == nullptr) return false;
  // Only a loop block's own condition is remembered: its items and the
  // declarations they name live as long as the block runs it.
  QX_ConditionMemo& memo = block->conditionMemo;
  const bool own = &items == block->conditions;
  if (own && memo.items == &items) {
    // Both names are looked up again each time, because a name may now lead to another
    // declaration. If the same two objects come back, the type check and operator search are
    // skipped; otherwise the full path below runs and refills the memo.
    QX_Instruction* a = block->getObjectByReference(memo.left);
    QX_Instruction* b = block->getObjectByReference(memo.right);
    if (a == memo.a && b == memo.b) {
      // Checked even on a memo hit, as the objects can be the same while their values have been
      // removed.
      if (a->valueInstruction == nullptr || b->valueInstruction == nullptr) return false;
      return (a->valueInstruction->operators.*memo.slot)
          .invoke(a->valueInstruction, b->valueInstruction);
    }
  }
  for (QX_Instruction* item : items) {
    if (item->previous == nullptr) {
      if (!item->operatorText.empty()) continue;  // the left side of a comparison
      if (!isText(item->typeText, "*")) return false;
      QX_Instruction* object = block->getObjectByReference(item);
      if (object == nullptr || object->valueInstruction == nullptr) return false;
      QX_Instruction* value = object->valueInstruction;
      return value->operators.ToBoolean.invoke(value);
    }
    QX_Instruction* left = item->previous;
    if (!isText(left->typeText, "*") || !isText(item->typeText, "*")) return false;
    QX_Instruction* a = block->getObjectByReference(left);
    QX_Instruction* b = block->getObjectByReference(item);
    // Equal types are required because the test is taken from the left value's operators and
    // handed the right value as it is.
    if (a == nullptr || b == nullptr || a->valueInstruction == nullptr ||
        b->valueInstruction == nullptr || !sameText(a->typeText, b->typeText)) {
      return false;
    }
    const std::string& op = left->operatorText;
    // A pointer to member names the operator slot without binding it to a value, so the memo can
    // apply it later to whatever value the left object then holds.
    QX_InstructionConditionEvent QX_InstructionOperator::*slot = nullptr;
    if (isText(op, "==")) {
      slot = &QX_InstructionOperator::EqualTest;
    } else if (isText(op, "<")) {
      slot = &QX_InstructionOperator::LessTest;
    } else if (isText(op, "<=")) {
      slot = &QX_InstructionOperator::LessOrEqualTest;
    } else if (isText(op, ">")) {
      slot = &QX_InstructionOperator::More;
    } else if (isText(op, ">=")) {
      slot = &QX_InstructionOperator::MoreOrEqual;
    } else if (isText(op, "!=")) {
      slot = &QX_InstructionOperator::DifferenceTest;
    } else {
      return false;
    }
    // Stored only after every check has passed, so a and b in a filled memo are never null and a
    // match with them proves the lookups succeeded.
    if (own) memo = QX_ConditionMemo{&items, left, item, a, b, slot};
    return (a->valueInstruction->operators.*slot).invoke(a->valueInstruction, b->valueInstruction);
  }
  // Reached for an empty list, or when every item was skipped as a left side with nothing
  // following it.
  return false;
}
