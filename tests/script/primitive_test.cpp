#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "qxapi/script/instruction_block.h"
#include "qxapi/script/primitive_builders.h"
#include "qxapi/script/primitive_operators.h"

namespace {

struct Family {
  const char* type;
  QX_ServerCallback builder;
  QX_InstructionDestroyCallback destroy;
  QX_AttachCallback attach;
};

const Family kFamilies[] = {
    {"int", QX_PrimitiveIntCallback, QX_IntDestroyCallback, QX_IntAttachCallbacks},
    {"char", QX_PrimitiveCharCallback, QX_CharDestroyCallback, QX_CharAttachCallbacks},
    {"float", QX_PrimitiveFloatCallback, QX_FloatDestroyCallback, QX_FloatAttachCallbacks},
    {"double", QX_PrimitiveDoubleCallback, QX_DoubleDestroyCallback, QX_DoubleAttachCallbacks},
    {"String", QX_PrimitiveStringCallback, QX_StringDestroyCallback, QX_StringAttachCallbacks},
    {"boolean", QX_PrimitiveBooleanCallback, QX_BooleanDestroyCallback, QX_BooleanAttachCallbacks},
    {"byte", QX_PrimitiveByteCallback, QX_ByteDestroyCallback, QX_ByteAttachCallbacks},
    {"short", QX_PrimitiveShortCallback, QX_ShortDestroyCallback, QX_ShortAttachCallbacks},
    {"long", QX_PrimitiveLongCallback, QX_LongDestroyCallback, QX_LongAttachCallbacks},
    {"void", QX_PrimitiveVoidCallback, QX_VoidDestroyCallback, QX_VoidAttachCallbacks},
};

const Family& family(const std::string& type) {
  for (const Family& f : kFamilies) {
    if (type == f.type) return f;
  }
  ADD_FAILURE() << "no family " << type;
  return kFamilies[0];
}

// A value node built the way the interpreter builds one: destroy callback,
// builder, attach.
std::unique_ptr<QX_Instruction> make(const std::string& type, const std::string& text,
                                     QX_InstructionBlock* block = nullptr) {
  const Family& f = family(type);
  auto node = std::make_unique<QX_Instruction>();
  node->typeText = type;
  node->name = text;
  node->destroyCallback = f.destroy;
  node->destroyData = block;
  f.builder(nullptr, block, node.get(), node.get());
  f.attach(node.get(), block);
  return node;
}

std::string text(QX_Instruction* n) { return n->operators.ToString.invoke(n); }

void apply(QX_Instruction* target, char op, QX_Instruction* source) {
  QX_InstructionOperator& o = target->operators;
  switch (op) {
    case '+':
      o.Add.invoke(target, source);
      break;
    case '-':
      o.Sub.invoke(target, source);
      break;
    case '*':
      o.Mul.invoke(target, source);
      break;
    case '/':
      o.Div.invoke(target, source);
      break;
    default:
      o.AssignEqual.invoke(target, source);
      break;
  }
}

TEST(PrimitiveBuilders, ParseRules) {
  const struct {
    const char* type;
    const char* name;
    std::string shown;
  } kCases[] = {
      {"int", "12abc", "12"},
      {"int", "4.9", "4"},
      {"int", "abc", "0"},
      {"int", " \t-7", "-7"},
      {"int", "+8", "8"},
      {"int", "2147483648", "-2147483648"},
      {"long", "9223372036854775807", "9223372036854775807"},
      {"long", "-9223372036854775808", "-9223372036854775808"},
      {"long", "18446744073709551617", "1"},
      {"long", "4294967296", "4294967296"},
      {"float", "4.9", "4.9"},
      {"float", "1e60", "inf"},
      {"double", "0.1", "0.1"},
      {"double", "1234567", "1.23457e+06"},
      {"double", "  2.5x", "2.5"},
      {"double", "abc", "0"},
      {"byte", "300", std::string(1, static_cast<char>(44))},
      {"short", "70000", "4464"},
      {"short", "-32769", "32767"},
      {"char", "abc", "a"},
      {"char", "", std::string(1, '\0')},
      {"boolean", "true", "1"},
      {"boolean", "True", "0"},
      {"boolean", "TRUE", "0"},
      {"boolean", "1", "0"},
      {"boolean", " true", "0"},
      {"String", "", ""},
      {"String", "a b", "a b"},
  };
  for (const auto& c : kCases) {
    auto v = make(c.type, c.name);
    EXPECT_NE(v->value, nullptr) << c.type << " " << c.name;
    EXPECT_EQ(text(v.get()), c.shown) << c.type << " " << c.name;
    EXPECT_EQ(v->dataType, QX_NONE);
  }
}

TEST(PrimitiveBuilders, ByteAndCharAreSigned) {
  auto b = make("byte", "200");
  EXPECT_EQ(*static_cast<int8_t*>(b->value), -56);
  auto c = make("char", "\xff");
  EXPECT_EQ(*static_cast<int8_t*>(c->value), -1);
}

TEST(PrimitiveBuilders, VoidWritesItsMessageAndHoldsNothing) {
  testing::internal::CaptureStdout();
  auto v = make("void", "x");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "void initialization: NULL\n");
  EXPECT_EQ(v->value, nullptr);
  EXPECT_EQ(text(v.get()), "null");
  int anything = 0;
  v->value = &anything;
  EXPECT_EQ(text(v.get()), "Generic pointer");
  QX_VoidDestroyCallback(nullptr, v.get());  // frees nothing
  EXPECT_EQ(v->value, nullptr);
}

TEST(PrimitiveBuilders, RebuildingReusesOrReleasesTheOldValue) {
  auto v = make("String", "first");
  void* const held = v->value;
  v->name = "second";
  QX_PrimitiveStringCallback(nullptr, nullptr, v.get(), v.get());
  EXPECT_EQ(v->value, held);  // overwritten in place
  EXPECT_EQ(text(v.get()), "second");
  // A value of another maker is released by its own callback first.
  v->name = "12";
  QX_PrimitiveIntCallback(nullptr, nullptr, v.get(), v.get());
  EXPECT_EQ(*static_cast<int32_t*>(v->value), 12);
  EXPECT_EQ(v->destroyCallback, QX_StringDestroyCallback);
  v->destroyCallback = QX_IntDestroyCallback;
  // A node built without a destroy callback gets its maker's.
  QX_Instruction bare;
  bare.name = "5";
  QX_PrimitiveLongCallback(nullptr, nullptr, &bare, &bare);
  EXPECT_EQ(bare.destroyCallback, QX_LongDestroyCallback);
}

struct Arithmetic {
  const char* type;
  const char* left;
  char op;
  const char* right;
  std::string result;
};

const Arithmetic kArithmetic[] = {
    {"int", "7", '/', "2", "3"},
    {"int", "-7", '/', "2", "-3"},
    {"int", "7", '/', "0", "0"},
    {"int", "2147483647", '+', "1", "-2147483648"},
    {"int", "-2147483648", '-', "1", "2147483647"},
    {"int", "-2147483648", '/', "-1", "-2147483648"},
    {"int", "65536", '*', "65536", "0"},
    {"int", "1", '=', "5", "5"},
    {"long", "9223372036854775807", '+', "1", "-9223372036854775808"},
    {"long", "-9223372036854775808", '/', "-1", "-9223372036854775808"},
    {"long", "5", '/', "0", "0"},
    {"long", "4294967296", '*', "3", "12884901888"},
    {"short", "32767", '+', "1", "-32768"},
    {"short", "300", '*', "300", "24464"},
    {"short", "-32768", '/', "-1", "-32768"},
    {"short", "5", '/', "0", "0"},
    {"byte", "100", '+', "100", std::string(1, static_cast<char>(-56))},
    {"byte", "-128", '/', "-1", std::string(1, static_cast<char>(-128))},
    {"byte", "5", '/', "0", std::string(1, '\0')},
    {"char", "a", '+', "\x01", "b"},
    {"char", "a", '/', "", std::string(1, '\0')},
    {"float", "1", '/', "0", "inf"},
    {"float", "1.5", '*', "2", "3"},
    {"double", "1", '-', "0.9", "0.1"},
    {"double", "0", '/', "0", "-nan"},
    {"boolean", "true", '+', "false", "1"},
    {"boolean", "true", '=', "false", "0"},
    {"String", "a", '+', "b", "ab"},
    {"String", "a", '-', "b", "a"},
    {"String", "a", '*', "b", "a"},
    {"String", "a", '=', "b", "b"},
};

TEST(PrimitiveOperators, ArithmeticPerFamily) {
  for (const Arithmetic& c : kArithmetic) {
    auto target = make(c.type, c.left);
    auto source = make(c.type, c.right);
    apply(target.get(), c.op, source.get());
    std::string got = text(target.get());
    if (c.result == "-nan" && got == "nan") got = "-nan";
    EXPECT_EQ(got, c.result) << c.type << " " << c.left << c.op << c.right;
  }
}

TEST(PrimitiveOperators, ValuesOfAnotherTypeChangeNothing) {
  const char* kPairs[][2] = {{"long", "int"},     {"int", "String"}, {"String", "int"},
                             {"double", "float"}, {"short", "byte"}, {"char", "byte"},
                             {"boolean", "int"},  {"int", "long"}};
  for (const auto& p : kPairs) {
    for (char op : {'+', '-', '*', '/', '='}) {
      auto target = make(p[0], "3");
      auto source = make(p[1], "4");
      const std::string before = text(target.get());
      apply(target.get(), op, source.get());
      EXPECT_EQ(text(target.get()), before) << p[0] << op << p[1];
    }
  }
  // A bare node without a value changes nothing either.
  auto target = make("int", "3");
  QX_Instruction empty;
  empty.typeText = "int";
  apply(target.get(), '=', &empty);
  EXPECT_EQ(text(target.get()), "3");
}

TEST(PrimitiveOperators, TargetsHoldingAnotherTypesValueAreLeftAlone) {
  // The target's value was made by a String builder while int operations
  // are attached: nothing is read or written through the wrong type.
  auto target = make("String", "abc");
  QX_IntAttachCallbacks(target.get(), nullptr);
  auto source = make("int", "4");
  for (char op : {'+', '-', '*', '/', '='}) apply(target.get(), op, source.get());
  EXPECT_EQ(*static_cast<std::string*>(target->value), "abc");
  EXPECT_EQ(text(target.get()), "");
  EXPECT_FALSE(target->operators.EqualTest.invoke(target.get(), source.get()));
  for (const Family& f : kFamilies) {
    auto other = make(std::string(f.type) == "int" ? "long" : "int", "7");
    f.attach(other.get(), nullptr);
    EXPECT_EQ(text(other.get()), std::string(f.type) == "void" ? "Generic pointer" : "") << f.type;
  }
}

// A block whose method has handed out declarations of x (int), s (String),
// flag (boolean) and bare (no value).
struct Scope {
  QX_Instruction method;
  QX_InstructionBlock block{"", nullptr};

  Scope() {
    declare("int", "x", "40");
    declare("String", "s", "tail");
    declare("boolean", "flag", "true");
    auto* bare = new QX_Instruction;
    bare->typeText = "int";
    bare->name = "bare";
    method.privateMembers.push_back(bare);
    block.currentMethod = &method;
    block.counter = static_cast<int64_t>(method.privateMembers.size());
    block.count = block.counter;
  }
  void declare(const char* type, const char* name, const char* value) {
    auto* decl = new QX_Instruction;
    decl->typeText = type;
    decl->name = name;
    decl->valueInstruction = make(type, value, &block).release();
    method.privateMembers.push_back(decl);
  }
  static std::unique_ptr<QX_Instruction> ref(const char* name) {
    auto r = std::make_unique<QX_Instruction>();
    r->typeText = "*";
    r->name = name;
    return r;
  }
};

TEST(PrimitiveOperators, ReferencesResolveThroughTheBlock) {
  Scope scope;
  auto n = make("int", "2", &scope.block);
  apply(n.get(), '+', Scope::ref("x").get());
  EXPECT_EQ(text(n.get()), "42");
  for (const char* other : {"s", "flag", "bare", "missing"}) {
    apply(n.get(), '=', Scope::ref(other).get());
    EXPECT_EQ(text(n.get()), "42") << other;
  }
  auto s = make("String", "head-", &scope.block);
  apply(s.get(), '+', Scope::ref("s").get());
  EXPECT_EQ(text(s.get()), "head-tail");
  apply(s.get(), '+', Scope::ref("x").get());
  EXPECT_EQ(text(s.get()), "head-tail");
  // Not yet handed out: not found.
  scope.block.counter = 0;
  apply(n.get(), '=', Scope::ref("x").get());
  EXPECT_EQ(text(n.get()), "42");
  // A counter past the list is held at its last item.
  scope.block.counter = 1000;
  apply(n.get(), '=', Scope::ref("x").get());
  EXPECT_EQ(text(n.get()), "40");
}

TEST(PrimitiveOperators, BooleanRules) {
  Scope scope;
  auto b = make("boolean", "false", &scope.block);
  apply(b.get(), '=', Scope::ref("flag").get());
  EXPECT_EQ(text(b.get()), "1");
  apply(b.get(), '=', Scope::ref("false").get());
  EXPECT_EQ(text(b.get()), "0");
  apply(b.get(), '=', Scope::ref("true").get());  // no variable named true
  EXPECT_EQ(text(b.get()), "1");
  apply(b.get(), '=', Scope::ref("other").get());
  EXPECT_EQ(text(b.get()), "1");
  apply(b.get(), '=', Scope::ref("x").get());  // an int variable is not copied
  EXPECT_EQ(text(b.get()), "1");

  EXPECT_TRUE(b->operators.ToBoolean.invoke(b.get()));
  auto ref = Scope::ref("flag");
  QX_BooleanAttachCallbacks(ref.get(), &scope.block);
  EXPECT_TRUE(ref->operators.ToBoolean.invoke(ref.get()));
  auto intRef = Scope::ref("x");
  QX_BooleanAttachCallbacks(intRef.get(), &scope.block);
  EXPECT_FALSE(intRef->operators.ToBoolean.invoke(intRef.get()));
  auto n = make("int", "1");
  EXPECT_FALSE(n->operators.ToBoolean.invoke(n.get()));  // only boolean fills it
}

TEST(PrimitiveOperators, Comparisons) {
  auto one = make("int", "1");
  auto two = make("int", "2");
  QX_InstructionOperator& o = one->operators;
  EXPECT_FALSE(o.EqualTest.invoke(one.get(), two.get()));
  EXPECT_TRUE(o.EqualTest.invoke(one.get(), one.get()));
  EXPECT_TRUE(o.LessTest.invoke(one.get(), two.get()));
  EXPECT_TRUE(o.LessOrEqualTest.invoke(one.get(), one.get()));
  EXPECT_FALSE(o.More.invoke(one.get(), two.get()));
  EXPECT_FALSE(o.MoreOrEqual.invoke(one.get(), two.get()));
  EXPECT_TRUE(o.DifferenceTest.invoke(one.get(), two.get()));
  QX_Instruction missing;
  EXPECT_FALSE(o.EqualTest.invoke(one.get(), &missing));
  auto longValue = make("long", "1");
  EXPECT_FALSE(o.EqualTest.invoke(one.get(), longValue.get()));
  for (const char* type :
       {"long", "short", "char", "byte", "float", "double", "boolean", "String"}) {
    auto a = make(type, "a");
    auto b = make(type, "b");
    EXPECT_TRUE(a->operators.EqualTest.invoke(a.get(), b.get())) << type;
    EXPECT_TRUE(a->operators.DifferenceTest.invoke(a.get(), &missing)) << type;
  }
}

TEST(PrimitiveOperators, AttachFillsTheFamilySlotsOnly) {
  QX_Instruction n;
  QX_InstructionBlock block("", nullptr);
  QX_IntAttachCallbacks(&n, &block);
  EXPECT_EQ(n.operators.Add.callback, &QX_IntAddCallback);
  EXPECT_EQ(n.operators.ZeroRightRotation.eventData, &block);
  EXPECT_EQ(n.operators.ToString.callback, &QX_IntToStringCallback);
  EXPECT_EQ(n.operators.Builder.callback, nullptr);
  EXPECT_EQ(n.operators.ToBoolean.callback, nullptr);
  EXPECT_EQ(n.operators.ToInt.callback, nullptr);
  EXPECT_EQ(n.operators.FromDouble.callback, nullptr);
  QX_BooleanAttachCallbacks(&n, &block);
  EXPECT_EQ(n.operators.ToBoolean.callback, &QX_BooleanToBooleanCallback);
  // Another family's table goes whole; a new block becomes the event data.
  QX_IntAttachCallbacks(&n, &block);
  EXPECT_EQ(n.operators.ToBoolean.callback, nullptr);
  EXPECT_EQ(n.operators.Add.callback, &QX_IntAddCallback);
  QX_InstructionBlock other("", nullptr);
  QX_IntAttachCallbacks(&n, &other);
  EXPECT_EQ(n.operators.Add.eventData, &other);
  EXPECT_EQ(n.operators.ZeroRightRotation.eventData, &other);
  QX_BooleanAttachCallbacks(&n, &block);
  int seen = 0;
  n.operators.Increment.setEventCallback(
      [](void*, void*, void* data) { *static_cast<int*>(data) += 1; }, &block);
  n.operators.Increment.setEventData(&seen);
  n.operators.Increment.invoke(&n, &n);
  EXPECT_EQ(seen, 1);
  // Empty slots of a family do nothing.
  auto v = make("int", "5");
  v->operators.Increment.invoke(v.get(), v.get());
  v->operators.AndLogicBit.invoke(v.get(), v.get());
  EXPECT_EQ(text(v.get()), "5");
}

TEST(PrimitiveOperators, TextsStopGrowingAtTheLimit) {
  auto s = make("String", "");
  static_cast<std::string*>(s->value)->assign(kMaxScriptStringLength - 1, 'a');
  auto tail = make("String", "xyz");
  apply(s.get(), '+', tail.get());
  EXPECT_EQ(static_cast<std::string*>(s->value)->size(), kMaxScriptStringLength);
  EXPECT_EQ(static_cast<std::string*>(s->value)->back(), 'x');
  apply(s.get(), '+', tail.get());
  EXPECT_EQ(static_cast<std::string*>(s->value)->size(), kMaxScriptStringLength);
}

TEST(PrimitiveOperators, ValuelessToStringIsEmpty) {
  for (const Family& f : kFamilies) {
    QX_Instruction n;
    f.attach(&n, nullptr);
    EXPECT_EQ(text(&n), std::string(f.type) == "void" ? "null" : "") << f.type;
  }
}

}  // namespace
