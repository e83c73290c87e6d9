// The 47 event holders every script node carries. A primitive type's attach
// function fills them; the executing side calls them without knowing the
// value's type. A holder without a callback answers a neutral result. Nodes,
// targets and sources travel as untyped pointers to QX_Instruction nodes;
// the event data is not owned. Single-threaded.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// One holder: a callback of signature `Fn` plus the data handed back to it.
// `Neutral` is what invoke answers without a callback. Trivially
// constructible so a node's 47 holders cost a zeroing.
template <typename R, typename... Args>
struct QX_EventHolder {
  using Callback = R (*)(Args..., void* data);
  Callback callback = nullptr;
  void* eventData = nullptr;

  void setEventCallback(Callback fn, void* data) {
    callback = fn;
    eventData = data;
  }
  void setEventData(void* data) { eventData = data; }
};

class QX_InstructionEvent : public QX_EventHolder<void, void*, void*> {
 public:
  void invoke(void* target, void* source) const {
    if (callback != nullptr) callback(target, source, eventData);
  }
};

class QX_InstructionConditionEvent : public QX_EventHolder<bool, void*, void*> {
 public:
  bool invoke(void* left, void* right) const {
    return callback != nullptr ? callback(left, right, eventData) : true;
  }
};

class QX_InstructionBuilderEvent : public QX_EventHolder<void, void*> {
 public:
  void invoke(void* node) const {
    if (callback != nullptr) callback(node, eventData);
  }
};

// To holders: node -> value, zero (or empty) without a callback.
template <typename R>
class QX_InstructionToEvent : public QX_EventHolder<R, void*> {
 public:
  R invoke(void* node) const {
    return this->callback != nullptr ? this->callback(node, this->eventData) : R();
  }
};

class QX_InstructionToStringEvent : public QX_InstructionToEvent<std::string> {};
class QX_InstructionToBooleanEvent : public QX_InstructionToEvent<bool> {};
class QX_InstructionToFloatEvent : public QX_InstructionToEvent<float> {};
class QX_InstructionToIntEvent : public QX_InstructionToEvent<int32_t> {};
class QX_InstructionToLongEvent : public QX_InstructionToEvent<int64_t> {};
class QX_InstructionToShortEvent : public QX_InstructionToEvent<int16_t> {};
class QX_InstructionToByteEvent : public QX_InstructionToEvent<char> {};
class QX_InstructionToCharEvent : public QX_InstructionToEvent<char> {};
class QX_InstructionToVoidEvent : public QX_InstructionToEvent<void*> {};
class QX_InstructionToDoubleEvent : public QX_InstructionToEvent<double> {};

// From holders: (node, value), nothing without a callback.
template <typename T>
class QX_InstructionFromEvent : public QX_EventHolder<void, void*, T> {
 public:
  void invoke(void* node, T value) const {
    if (this->callback != nullptr) this->callback(node, value, this->eventData);
  }
};

// The text is taken by value and passed on by reference.
class QX_InstructionFromStringEvent : public QX_EventHolder<void, void*, std::string&> {
 public:
  void invoke(void* node, std::string text) const {
    if (callback != nullptr) callback(node, text, eventData);
  }
};
class QX_InstructionFromBooleanEvent : public QX_InstructionFromEvent<bool> {};
class QX_InstructionFromFloatEvent : public QX_InstructionFromEvent<float> {};
class QX_InstructionFromIntEvent : public QX_InstructionFromEvent<int32_t> {};
class QX_InstructionFromLongEvent : public QX_InstructionFromEvent<int64_t> {};
class QX_InstructionFromShortEvent : public QX_InstructionFromEvent<int16_t> {};
class QX_InstructionFromByteEvent : public QX_InstructionFromEvent<char> {};
class QX_InstructionFromCharEvent : public QX_InstructionFromEvent<char> {};
class QX_InstructionFromVoidEvent : public QX_InstructionFromEvent<void*> {};
class QX_InstructionFromDoubleEvent : public QX_InstructionFromEvent<double> {};

// The operator table, slots 0 to 46 in field order.
struct QX_InstructionOperator {
  // 0-10
  QX_InstructionEvent Add, Sub, Mul, Div, AssignEqual, AssignAdd, AssignSub, AssignMul, AssignDiv,
      Increment, Decrement;
  // 11-16
  QX_InstructionConditionEvent EqualTest, LessTest, LessOrEqualTest, More, MoreOrEqual,
      DifferenceTest;
  // 17-25
  QX_InstructionEvent AndLogicBit, OrLogicBit, ExclusifLogicBit, AndLogic, OrLogic, NotLogic,
      LeftRotation, RightRotation, ZeroRightRotation;
  // 26
  QX_InstructionBuilderEvent Builder;
  // 27-36
  QX_InstructionToStringEvent ToString;
  QX_InstructionToBooleanEvent ToBoolean;
  QX_InstructionToFloatEvent ToFloat;
  QX_InstructionToIntEvent ToInt;
  QX_InstructionToLongEvent ToLong;
  QX_InstructionToShortEvent ToShort;
  QX_InstructionToByteEvent ToByte;
  QX_InstructionToCharEvent ToChar;
  QX_InstructionToVoidEvent ToVoid;
  QX_InstructionToDoubleEvent ToDouble;
  // 37-46
  QX_InstructionFromStringEvent FromString;
  QX_InstructionFromBooleanEvent FromBoolean;
  QX_InstructionFromFloatEvent FromFloat;
  QX_InstructionFromIntEvent FromInt;
  QX_InstructionFromLongEvent FromLong;
  QX_InstructionFromShortEvent FromShort;
  QX_InstructionFromByteEvent FromByte;
  QX_InstructionFromCharEvent FromChar;
  QX_InstructionFromVoidEvent FromVoid;
  QX_InstructionFromDoubleEvent FromDouble;
};

// Back to an empty table (every holder is a plain pointer pair).
inline void clearOperators(QX_InstructionOperator& o) {
  static const QX_InstructionOperator kEmpty{};
  std::memcpy(static_cast<void*>(&o), &kEmpty, sizeof kEmpty);
}
