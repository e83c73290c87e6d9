#include "qxapi/script/primitive_operators.h"

#include <cstdint>
#include <sstream>

#include "qxapi/script/instruction_block.h"
#include "qxapi/script/primitive_builders.h"
#include "qxapi/script/run_meter.h"

namespace {

QX_Instruction* asNode(void* p) { return static_cast<QX_Instruction*>(p); }

bool madeBy(const QX_Instruction* node, QX_InstructionDestroyCallback maker) {
  return node != nullptr && node->value != nullptr && node->destroyCallback == maker;
}

// The value instruction of the variable a reference names, or null.
QX_Instruction* referenced(QX_Instruction* source, void* block) {
  if (!isText(source->typeText, "*") || block == nullptr) return nullptr;
  QX_Instruction* object = static_cast<QX_InstructionBlock*>(block)->getObjectByReference(source);
  return object != nullptr ? object->valueInstruction : nullptr;
}

// The node whose value a binary operation reads: the source itself or the
// variable it names, and only when the value was made by the target's type.
QX_Instruction* resolve(QX_Instruction* target, QX_Instruction* source, void* block,
                        QX_InstructionDestroyCallback maker) {
  if (!madeBy(target, maker) || source == nullptr) return nullptr;
  if (source->value != nullptr) return madeBy(source, maker) ? source : nullptr;
  QX_Instruction* value = referenced(source, block);
  return madeBy(value, maker) ? value : nullptr;
}

template <typename T>
T& valueOf(QX_Instruction* node) {
  return *static_cast<T*>(node->value);
}

// Integer arithmetic in unsigned 64-bit, kept at the type's width.
template <typename T>
struct Integer {
  static T add(T a, T b) {
    return static_cast<T>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
  }
  static T sub(T a, T b) {
    return static_cast<T>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
  }
  static T mul(T a, T b) {
    return static_cast<T>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
  }
  static T div(T a, T b) {
    if (b == 0) return 0;
    if (b == -1) return static_cast<T>(uint64_t{0} - static_cast<uint64_t>(a));
    return static_cast<T>(a / b);
  }
  static T assign(T, T b) { return b; }
  static std::string text(T v) { return std::to_string(v); }
};

template <typename T>
struct Character : Integer<T> {
  static std::string text(T v) { return std::string(1, static_cast<char>(v)); }
};

template <typename T>
struct Real {
  static T add(T a, T b) { return a + b; }
  static T sub(T a, T b) { return a - b; }
  static T mul(T a, T b) { return a * b; }
  static T div(T a, T b) { return a / b; }
  static T assign(T, T b) { return b; }
  static std::string text(T v) {
    std::ostringstream out;
    out << v;
    std::string s = out.str();
    return s.substr(0, s.find(' '));
  }
};

template <typename T, QX_InstructionDestroyCallback Maker, typename Ops>
struct Numeric {
  template <T (*Op)(T, T)>
  static void binary(void* t, void* s, void* block) {
    QX_Instruction* target = asNode(t);
    QX_Instruction* source = resolve(target, asNode(s), block, Maker);
    if (source != nullptr) valueOf<T>(target) = Op(valueOf<T>(target), valueOf<T>(source));
  }
  static void add(void* t, void* s, void* b) { binary<Ops::add>(t, s, b); }
  static void sub(void* t, void* s, void* b) { binary<Ops::sub>(t, s, b); }
  static void mul(void* t, void* s, void* b) { binary<Ops::mul>(t, s, b); }
  static void div(void* t, void* s, void* b) { binary<Ops::div>(t, s, b); }
  static void assign(void* t, void* s, void* b) { binary<Ops::assign>(t, s, b); }
  static std::string toString(void* n) {
    QX_Instruction* node = asNode(n);
    return madeBy(node, Maker) ? Ops::text(valueOf<T>(node)) : std::string();
  }
};

using IntF = Numeric<int32_t, QX_IntDestroyCallback, Integer<int32_t>>;
using LongF = Numeric<int64_t, QX_LongDestroyCallback, Integer<int64_t>>;
using ShortF = Numeric<int16_t, QX_ShortDestroyCallback, Integer<int16_t>>;
using CharF = Numeric<int8_t, QX_CharDestroyCallback, Character<int8_t>>;
using ByteF = Numeric<int8_t, QX_ByteDestroyCallback, Character<int8_t>>;
using FloatF = Numeric<float, QX_FloatDestroyCallback, Real<float>>;
using DoubleF = Numeric<double, QX_DoubleDestroyCallback, Real<double>>;

// The int family compares by value, the others always answer true.
template <bool (*Cmp)(int32_t, int32_t)>
bool intCompare(void* l, void* r) {
  QX_Instruction* left = asNode(l);
  QX_Instruction* right = asNode(r);
  if (!madeBy(left, QX_IntDestroyCallback) || !madeBy(right, QX_IntDestroyCallback)) return false;
  return Cmp(valueOf<int32_t>(left), valueOf<int32_t>(right));
}
bool eq(int32_t a, int32_t b) { return a == b; }
bool lt(int32_t a, int32_t b) { return a < b; }
bool le(int32_t a, int32_t b) { return a <= b; }
bool gt(int32_t a, int32_t b) { return a > b; }
bool ge(int32_t a, int32_t b) { return a >= b; }
bool ne(int32_t a, int32_t b) { return a != b; }

void stringAdd(void* t, void* s, void* block) {
  QX_Instruction* target = asNode(t);
  QX_Instruction* source = resolve(target, asNode(s), block, QX_StringDestroyCallback);
  if (source == nullptr) return;
  std::string& text = valueOf<std::string>(target);
  const std::string& tail = valueOf<std::string>(source);
  if (text.size() >= kMaxScriptStringLength) return;
  const size_t room = kMaxScriptStringLength - text.size();
  writeScriptText(&text, tail.data(), tail.size() < room ? tail.size() : room, true);
}

void stringAssign(void* t, void* s, void* block) {
  QX_Instruction* target = asNode(t);
  QX_Instruction* source = resolve(target, asNode(s), block, QX_StringDestroyCallback);
  if (source != nullptr && source->value != target->value) {
    const std::string& text = valueOf<std::string>(source);
    writeScriptText(&valueOf<std::string>(target), text.data(), text.size(), false);
  }
}

std::string stringText(void* n) {
  QX_Instruction* node = asNode(n);
  if (!madeBy(node, QX_StringDestroyCallback)) return std::string();
  chargeScriptTextCopy(&valueOf<std::string>(node));
  return valueOf<std::string>(node);
}

void booleanAssign(void* t, void* s, void* block) {
  QX_Instruction* target = asNode(t);
  QX_Instruction* source = asNode(s);
  if (!madeBy(target, QX_BooleanDestroyCallback) || source == nullptr) return;
  if (source->value != nullptr) {
    if (madeBy(source, QX_BooleanDestroyCallback)) {
      valueOf<uint8_t>(target) = valueOf<uint8_t>(source);
    }
    return;
  }
  if (!isText(source->typeText, "*")) return;
  QX_Instruction* variable = referenced(source, block);
  if (variable != nullptr && variable->value != nullptr) {
    if (madeBy(variable, QX_BooleanDestroyCallback)) {
      valueOf<uint8_t>(target) = valueOf<uint8_t>(variable);
    }
  } else if (isText(source->name, "true")) {
    valueOf<uint8_t>(target) = 1;
  } else if (isText(source->name, "false")) {
    valueOf<uint8_t>(target) = 0;
  }
}

std::string booleanText(void* n) {
  QX_Instruction* node = asNode(n);
  if (!madeBy(node, QX_BooleanDestroyCallback)) return std::string();
  return valueOf<uint8_t>(node) != 0 ? "1" : "0";
}

void voidAssign(void* t, void* s, void*) {
  QX_Instruction* target = asNode(t);
  QX_Instruction* source = asNode(s);
  // Void values free nothing, so sharing the pointer is safe.
  if (madeBy(target, QX_VoidDestroyCallback) && madeBy(source, QX_VoidDestroyCallback)) {
    target->value = source->value;
  }
}

std::string voidText(void* n) {
  QX_Instruction* node = asNode(n);
  return node != nullptr && node->value != nullptr ? "Generic pointer" : "null";
}

void nothing(void*, void*, void*) {}

}  // namespace

// Callback names follow "QX_" + type + slot + "Callback"; the slots a family
// leaves empty are named too and do nothing.
#define QX_EMPTY_SLOTS(Type)                                                                \
  void QX_##Type##AssignAddCallback(void* t, void* s, void* b) { nothing(t, s, b); }        \
  void QX_##Type##AssignSubCallback(void* t, void* s, void* b) { nothing(t, s, b); }        \
  void QX_##Type##AssignMulCallback(void* t, void* s, void* b) { nothing(t, s, b); }        \
  void QX_##Type##AssignDivCallback(void* t, void* s, void* b) { nothing(t, s, b); }        \
  void QX_##Type##IncrementCallback(void* t, void* s, void* b) { nothing(t, s, b); }        \
  void QX_##Type##DecrementCallback(void* t, void* s, void* b) { nothing(t, s, b); }        \
  void QX_##Type##AndLogicBitCallback(void* t, void* s, void* b) { nothing(t, s, b); }      \
  void QX_##Type##OrLogicBitCallback(void* t, void* s, void* b) { nothing(t, s, b); }       \
  void QX_##Type##ExclusifLogicBitCallback(void* t, void* s, void* b) { nothing(t, s, b); } \
  void QX_##Type##AndLogicCallback(void* t, void* s, void* b) { nothing(t, s, b); }         \
  void QX_##Type##OrLogicCallback(void* t, void* s, void* b) { nothing(t, s, b); }          \
  void QX_##Type##NotLogicCallback(void* t, void* s, void* b) { nothing(t, s, b); }         \
  void QX_##Type##LeftRotationCallback(void* t, void* s, void* b) { nothing(t, s, b); }     \
  void QX_##Type##RightRotationCallback(void* t, void* s, void* b) { nothing(t, s, b); }    \
  void QX_##Type##ZeroRightRotationCallback(void* t, void* s, void* b) { nothing(t, s, b); }

#define QX_ALWAYS_TRUE_COMPARISONS(Type)                                        \
  bool QX_##Type##EqualTestCallback(void*, void*, void*) { return true; }       \
  bool QX_##Type##LessTestCallback(void*, void*, void*) { return true; }        \
  bool QX_##Type##LessOrEqualTestCallback(void*, void*, void*) { return true; } \
  bool QX_##Type##MoreCallback(void*, void*, void*) { return true; }            \
  bool QX_##Type##MoreOrEqualCallback(void*, void*, void*) { return true; }     \
  bool QX_##Type##DifferenceTestCallback(void*, void*, void*) { return true; }

#define QX_ARITHMETIC(Type, Add, Sub, Mul, Div, Assign)                    \
  void QX_##Type##AddCallback(void* t, void* s, void* b) { Add(t, s, b); } \
  void QX_##Type##SubCallback(void* t, void* s, void* b) { Sub(t, s, b); } \
  void QX_##Type##MulCallback(void* t, void* s, void* b) { Mul(t, s, b); } \
  void QX_##Type##DivCallback(void* t, void* s, void* b) { Div(t, s, b); } \
  void QX_##Type##AssignEqualCallback(void* t, void* s, void* b) { Assign(t, s, b); }

#define QX_NUMERIC_ARITHMETIC(Type, F) \
  QX_ARITHMETIC(Type, F::add, F::sub, F::mul, F::div, F::assign)

#define QX_ATTACH(Type)                                                                \
  void QX_##Type##AttachCallbacks(QX_Instruction* node, QX_InstructionBlock* block) {  \
    if (node == nullptr) return;                                                       \
    QX_InstructionOperator& o = node->operators;                                       \
    if (o.Add.callback == QX_##Type##AddCallback && o.Add.eventData == block &&        \
        o.ToString.callback == QX_##Type##ToStringCallback &&                          \
        o.ToString.eventData == block) {                                               \
      return; /* a recycled value keeps its table */                                   \
    }                                                                                  \
    if (o.Add.callback != nullptr && o.Add.callback != QX_##Type##AddCallback) {       \
      clearOperators(o); /* another type's slots go with it */                             \
    }                                                                                  \
    o.Add.setEventCallback(QX_##Type##AddCallback, block);                             \
    o.Sub.setEventCallback(QX_##Type##SubCallback, block);                             \
    o.Mul.setEventCallback(QX_##Type##MulCallback, block);                             \
    o.Div.setEventCallback(QX_##Type##DivCallback, block);                             \
    o.AssignEqual.setEventCallback(QX_##Type##AssignEqualCallback, block);             \
    o.AssignAdd.setEventCallback(QX_##Type##AssignAddCallback, block);                 \
    o.AssignSub.setEventCallback(QX_##Type##AssignSubCallback, block);                 \
    o.AssignMul.setEventCallback(QX_##Type##AssignMulCallback, block);                 \
    o.AssignDiv.setEventCallback(QX_##Type##AssignDivCallback, block);                 \
    o.Increment.setEventCallback(QX_##Type##IncrementCallback, block);                 \
    o.Decrement.setEventCallback(QX_##Type##DecrementCallback, block);                 \
    o.EqualTest.setEventCallback(QX_##Type##EqualTestCallback, block);                 \
    o.LessTest.setEventCallback(QX_##Type##LessTestCallback, block);                   \
    o.LessOrEqualTest.setEventCallback(QX_##Type##LessOrEqualTestCallback, block);     \
    o.More.setEventCallback(QX_##Type##MoreCallback, block);                           \
    o.MoreOrEqual.setEventCallback(QX_##Type##MoreOrEqualCallback, block);             \
    o.DifferenceTest.setEventCallback(QX_##Type##DifferenceTestCallback, block);       \
    o.AndLogicBit.setEventCallback(QX_##Type##AndLogicBitCallback, block);             \
    o.OrLogicBit.setEventCallback(QX_##Type##OrLogicBitCallback, block);               \
    o.ExclusifLogicBit.setEventCallback(QX_##Type##ExclusifLogicBitCallback, block);   \
    o.AndLogic.setEventCallback(QX_##Type##AndLogicCallback, block);                   \
    o.OrLogic.setEventCallback(QX_##Type##OrLogicCallback, block);                     \
    o.NotLogic.setEventCallback(QX_##Type##NotLogicCallback, block);                   \
    o.LeftRotation.setEventCallback(QX_##Type##LeftRotationCallback, block);           \
    o.RightRotation.setEventCallback(QX_##Type##RightRotationCallback, block);         \
    o.ZeroRightRotation.setEventCallback(QX_##Type##ZeroRightRotationCallback, block); \
    o.ToString.setEventCallback(QX_##Type##ToStringCallback, block);                   \
    QX_ATTACH_EXTRA_##Type                                                             \
  }

#define QX_ATTACH_EXTRA_Int
#define QX_ATTACH_EXTRA_Long
#define QX_ATTACH_EXTRA_Short
#define QX_ATTACH_EXTRA_Char
#define QX_ATTACH_EXTRA_Byte
#define QX_ATTACH_EXTRA_Float
#define QX_ATTACH_EXTRA_Double
#define QX_ATTACH_EXTRA_String
#define QX_ATTACH_EXTRA_Void
#define QX_ATTACH_EXTRA_Boolean o.ToBoolean.setEventCallback(QX_BooleanToBooleanCallback, block);

#define QX_NUMERIC_FAMILY(Type, F)                                                   \
  QX_NUMERIC_ARITHMETIC(Type, F)                                                     \
  QX_EMPTY_SLOTS(Type)                                                               \
  std::string QX_##Type##ToStringCallback(void* n, void*) { return F::toString(n); } \
  QX_ATTACH(Type)

// int
QX_NUMERIC_FAMILY(Int, IntF)
bool QX_IntEqualTestCallback(void* l, void* r, void*) { return intCompare<eq>(l, r); }
bool QX_IntLessTestCallback(void* l, void* r, void*) { return intCompare<lt>(l, r); }
bool QX_IntLessOrEqualTestCallback(void* l, void* r, void*) { return intCompare<le>(l, r); }
bool QX_IntMoreCallback(void* l, void* r, void*) { return intCompare<gt>(l, r); }
bool QX_IntMoreOrEqualCallback(void* l, void* r, void*) { return intCompare<ge>(l, r); }
bool QX_IntDifferenceTestCallback(void* l, void* r, void*) { return intCompare<ne>(l, r); }

QX_NUMERIC_FAMILY(Long, LongF)
QX_ALWAYS_TRUE_COMPARISONS(Long)
QX_NUMERIC_FAMILY(Short, ShortF)
QX_ALWAYS_TRUE_COMPARISONS(Short)
QX_NUMERIC_FAMILY(Char, CharF)
QX_ALWAYS_TRUE_COMPARISONS(Char)
QX_NUMERIC_FAMILY(Byte, ByteF)
QX_ALWAYS_TRUE_COMPARISONS(Byte)
QX_NUMERIC_FAMILY(Float, FloatF)
QX_ALWAYS_TRUE_COMPARISONS(Float)
QX_NUMERIC_FAMILY(Double, DoubleF)
QX_ALWAYS_TRUE_COMPARISONS(Double)

// boolean
QX_ARITHMETIC(Boolean, nothing, nothing, nothing, nothing, booleanAssign)
QX_EMPTY_SLOTS(Boolean)
QX_ALWAYS_TRUE_COMPARISONS(Boolean)
std::string QX_BooleanToStringCallback(void* n, void*) { return booleanText(n); }
QX_ATTACH(Boolean)

bool QX_BooleanToBooleanCallback(void* n, void* block) {
  QX_Instruction* node = asNode(n);
  if (node == nullptr) return false;
  if (node->value != nullptr) {
    return madeBy(node, QX_BooleanDestroyCallback) && valueOf<uint8_t>(node) != 0;
  }
  QX_Instruction* variable = referenced(node, block);
  return madeBy(variable, QX_BooleanDestroyCallback) && valueOf<uint8_t>(variable) != 0;
}

// String
QX_ARITHMETIC(String, stringAdd, nothing, nothing, nothing, stringAssign)
QX_EMPTY_SLOTS(String)
QX_ALWAYS_TRUE_COMPARISONS(String)
std::string QX_StringToStringCallback(void* n, void*) { return stringText(n); }
QX_ATTACH(String)

// void
QX_ARITHMETIC(Void, nothing, nothing, nothing, nothing, voidAssign)
QX_EMPTY_SLOTS(Void)
QX_ALWAYS_TRUE_COMPARISONS(Void)
std::string QX_VoidToStringCallback(void* n, void*) { return voidText(n); }
QX_ATTACH(Void)
