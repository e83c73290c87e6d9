/*
 * Checks the instruction node on its own: its defaults, its argument helpers, its skeleton text,
 * and what cloning and populating copy. Trees come from the Java reader through
 * script_test::readJava, and script_test::describe turns a node into one line of text to compare.
 * The clone tests also follow ownership, since a clone has to live on after its source is gone and
 * must not run the source's destroy callback.
 */
#include "qxapi/script/instruction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "script_test_util.h"

namespace {

TEST(Instruction, StartsEmptyWithItsDefaults) {
  QX_Instruction n;
  EXPECT_TRUE(n.empty());
  EXPECT_EQ(n.access, AccessLevel::kPrivate);
  EXPECT_EQ(n.dataType, QX_NONE);
  EXPECT_EQ(n.kind, InstructionKind::kPlain);
  // The conversions are reached through the operators member and take the node as an argument. A
  // node without a value answers with an empty text, false, 0 and null.
  EXPECT_EQ(n.operators.ToString.invoke(&n), "");
  EXPECT_TRUE(n.operators.EqualTest.invoke(&n, &n));
  EXPECT_FALSE(n.operators.ToBoolean.invoke(&n));
  EXPECT_EQ(n.operators.ToInt.invoke(&n), 0);
  EXPECT_EQ(n.operators.ToVoid.invoke(&n), nullptr);
}

// An argument by name keeps its text in name, while one by value keeps it in operatorText and
// leaves name empty, yet does not count as empty. Neither helper sets parent or isArgument, which
// the file form of the Java reader does.
TEST(Instruction, ArgumentsByNameAndByValue) {
  QX_Instruction n;
  addArgumentByName(&n, "a");
  addArgumentByValue(&n, "b");
  ASSERT_EQ(n.arguments.size(), 2u);
  EXPECT_EQ(script_test::describe(n.arguments[0]), "argument:a k1 s5 a0");
  EXPECT_EQ(script_test::describe(n.arguments[1]), "argument: opb k1 s5 a0");
  EXPECT_FALSE(n.arguments[1]->empty());
  EXPECT_EQ(n.arguments[1]->parent, nullptr);
  EXPECT_FALSE(n.arguments[1]->isArgument);
}

// The match is case-sensitive: "String" is a type, while "string" and "Int" give QX_OTHER. Only
// the empty word gives QX_NONE.
TEST(Instruction, DataTypeWordsAreExact) {
  const struct {
    const char* word;
    QX_DATA_TYPE type;
  } kWords[] = {
      {"int", QX_INT},         {"char", QX_CHAR},   {"float", QX_FLOAT},   {"double", QX_DOUBLE},
      {"boolean", QX_BOOLEAN}, {"short", QX_SHORT}, {"String", QX_STRING}, {"long", QX_LONG},
      {"void", QX_VOID},       {"byte", QX_BYTE},   {"Int", QX_OTHER},     {"*", QX_OTHER},
      {"string", QX_OTHER},    {"", QX_NONE}};
  for (const auto& w : kWords) EXPECT_EQ(getInstructionDataType(w.word), w.type) << w.word;
}

// Members are printed depth first without indentation, so main's x and f stand on a level with
// main and y. Argument lists and assigned values are left out, and f has no type word to print.
TEST(Instruction, SkeletonText) {
  auto nodes = script_test::readJava(
      "public class Main{ public static int main() { int x = 1; f(x); } int y; }");
  ASSERT_EQ(nodes.size(), 1u);
  std::ostringstream out;
  *nodes[0] >> out;
  EXPECT_EQ(out.str(),
            "class Main(){\n\n"
            "int main;\n"
            "int x;\n"
            "f;\n"
            "int y;\n"
            "}\n\n");
  std::ostringstream failed;
  failed.setstate(std::ios::failbit);
  *nodes[0] >> failed;
  EXPECT_EQ(failed.str(), "");
}

TEST(Instruction, SkeletonToAPathAndNoReader) {
  auto nodes = script_test::readJava("class A{ int a; }");
  // The old content is longer than the skeleton, so a write that did not truncate the file would
  // leave a tail behind.
  const std::string path = testing::TempDir() + "skeleton.txt";
  { std::ofstream(path) << "old content that is longer"; }
  *nodes[0] >> path;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "class A(){\n\nint a;\n}\n\n");
  // Skeleton text can be written but not read back: both the path form and the stream form leave
  // the node empty.
  QX_Instruction loaded;
  loaded << path;
  std::istringstream stream(text.str());
  loaded << stream;
  EXPECT_TRUE(loaded.empty());
  *nodes[0] >> std::string("/no/such/folder/x.txt");  // writes nothing, fails nothing
  std::remove(path.c_str());
}

// A global, because the destroy callback is a plain function and cannot carry a counter of its
// own.
int destroyed = 0;
void countDestroy(void*, QX_Instruction* node) {
  ++destroyed;
  // The value points at a local variable of the test, so it is dropped here and not freed.
  node->value = nullptr;
}

TEST(Instruction, CloneCarriesTheTreeButNoValue) {
  auto nodes = script_test::readJava("class A { int a = 1; f(b, c); }");
  QX_Instruction* source = nodes[0].get();
  source->spareInt = 7;
  source->spareText1 = "s";
  int payload = 5;
  source->value = &payload;
  source->dataType = QX_INT;
  source->destroyCallback = countDestroy;
  source->valueInstruction = new QX_Instruction;
  std::unique_ptr<QX_Instruction> copy(cloneInstruction(source));
  EXPECT_EQ(script_test::describe(copy.get()),
            "class:A k0 s2 {int:a op= k5 s5 end; :f k4 s6 end (*:b k0 s5, *:c k0 s5 end)}");
  EXPECT_EQ(copy->value, nullptr);
  EXPECT_EQ(copy->dataType, QX_NONE);
  EXPECT_EQ(copy->valueInstruction, nullptr);
  EXPECT_EQ(copy->destroyCallback, nullptr);
  EXPECT_EQ(copy->spareInt, 7);
  EXPECT_EQ(copy->spareText1, "s");
  // The description above still shows "=" and k5 for a, but the assigned 1 is not cloned.
  EXPECT_TRUE(copy->privateMembers[0]->rightHandSide.empty());
  EXPECT_EQ(copy->privateMembers[1]->arguments[1]->previous, nullptr);
  EXPECT_EQ(copy->privateMembers[1]->arguments[1]->parent, nullptr);
  EXPECT_FALSE(copy->privateMembers[1]->arguments[1]->isArgument);
  // Counts from here: the source's callback runs once when nodes is cleared, and the clone, which
  // has no callback, adds nothing when it goes.
  destroyed = 0;
  nodes.clear();  // the source goes first; the clone outlives it
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(copy->privateMembers.size(), 2u);
  copy.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(Instruction, PopulateAppendsClonesOfEachList) {
  auto cls = script_test::readJava("class A { public int a; int b; }");
  QX_Instruction object;
  addArgumentByName(&object, "x");
  populateInstruction(&object, cls[0].get());
  EXPECT_EQ(object.arguments.size(), 1u);
  EXPECT_EQ(object.publicMembers.size(), 1u);
  EXPECT_EQ(object.privateMembers.size(), 1u);
  // The source and the target are the same lists here, so a loop bounded by the growing size would
  // not end. The one argument and the one private member become two each.
  populateInstruction(&object, &object);  // a node may take its own members again
  EXPECT_EQ(object.arguments.size(), 2u);
  EXPECT_EQ(object.privateMembers.size(), 2u);
}

}  // namespace
