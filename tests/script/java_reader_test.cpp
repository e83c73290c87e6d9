/*
 * Checks the Java reader in its two forms, one reading from a FILE and one from a text with a
 * position. The table tests read nodes until null and compare their descriptions with the expected
 * line, so a row fixes the shape of a whole statement. The remaining tests cover what a
 * description does not show: links between nodes, where reading stops, and how deep nesting is
 * refused. A null node alone does not mean the end of the input, so these tests also look at the
 * unread rest or the position.
 */
#include <gtest/gtest.h>

#include <string>

#include "script_test_util.h"

using script_test::describeAll;
using script_test::readJava;
using script_test::readText;

namespace {

struct Case {
  const char* source;
  const char* nodes;  // describeAll of the nodes read until null
};

// A node reads as type:name, then op with its operator text, the k and s numbers, an a number
// where an access is given, and end where isEnd is set. Arguments stand in round brackets, members
// in braces, the right-hand side in =[ ], and | parts the nodes read one after another. An
// operator stays with the operand on its left: "i = i + 1;" gives a right-hand side of i with op+
// and then 1.
const Case kFileShapes[] = {
    {"int x;", "int:x k0 s5 end"},
    {"x;", "*:x k0 s5 end"},
    {"5;", ":5 k0 s5 end"},
    {"int x = 5;", "int:x op= k5 s5 end =[:5 k0 s5 end]"},
    {"i = i + 1;", "*:i op= k5 s5 end =[*:i op+ k0 s5, :1 k0 s5 end]"},
    {"i=i+1;", "*:i op= k5 s5 end =[*:i op+ k0 s5, :1 k0 s5 end]"},
    {"f(a, b);", ":f k4 s6 end (*:a k0 s5, *:b k0 s5 end)"},
    {"f();", ":f k4 s6 end"},
    {"f('a', b);", ":f k4 s6 end (char:a k0 s5, *:b k0 s5 end)"},
    {"x = f(a) + 1;", "*:x op= k5 s5 end =[:f op+ k4 s6 (*:a k0 s5 end), :1 k0 s5 end]"},
    // A line feed never separates words; tab and CR do.
    {"a\nb;", "*:ab k0 s5 end"},
    {"a\tb;", "a:b k0 s5 end"},
    {"a\rb;", "a:b k0 s5 end"},
    {"a + b;", "*:a op+ k0 s5 | *:b k0 s5 end"},
    {"a / b;", "*:a op/ k0 s5 | *:b k0 s5 end"},
    {"a/b;", "*:a op/ k0 s5 | *:b k0 s5 end"},
    {"a % b;", "*:a op% k0 s5 | *:b k0 s5 end"},
    {"!;", ""},
    {"int f() new ;", "int:f k5 s5 end"},
    {"Foo x = new Foo();", "Foo:x op= k5 s5 end =[new:Foo k1 s5 end]"},
    {"'x' ;", "char:x k1 s5 end"},
    {"\"hi there\" ;", "String:hi there k1 s5 end"},
    {"\"hi\";", "String:hi k0 s5 end"},
    // An empty literal is still an operand: its ';' ends the statement.
    {"String s = \"\"; int x;", "String:s op= k5 s5 end =[String: k0 s5 end] | int:x k0 s5 end"},
    {"f('', b);", ":f k4 s6 end (char: k0 s5, *:b k0 s5 end)"},
    {"f(\" \" + a);", ":f k4 s6 end (String:  op+ k1 s5, *:a k0 s5 end)"},
    // A minus before a digit with nothing read yet belongs to the number;
    // after an operand it is the operator.
    {"int a = -5;", "int:a op= k5 s5 end =[:-5 k0 s5 end]"},
    {"x = 3 - -5;", "*:x op= k5 s5 end =[:3 op- k0 s5, :-5 k0 s5 end]"},
    {"x = a-1;", "*:x op= k5 s5 end =[*:a op- k0 s5, :1 k0 s5 end]"},
    {"x = a -1;", "*:x op= k5 s5 end =[*:a op- k0 s5, :1 k0 s5 end]"},
    {"f(-1);", ":f k4 s6 end (:-1 k0 s5 end)"},
    {"x = -a;", "*:x op= k5 s5 end =[*:a k0 s5 end]"},
    {"label: x;", ": oplabel k0 s0 | *:x k0 s5 end"},
    {"# note\nint x;", "int:x k0 s5 end"},
    {"@Override\nint x;", "int:x k0 s5 end"},
    {"/* c */ int /* d */ x; // e", "int:x k0 s5 end"},
    {"int x", "int:x k0 s2"},
    {"public static int main() {\n}", "int:main k0 s4 a1 static"},
    {"public class Main {\n}", "class:Main k0 s2 a1"},
    {"public class Main{}", "class:Main k3 s5 a1"},
    {"{ x; }", ": k3 s5 {*:x k0 s5 end}"},
    {"class A { int a, b, c; }", "class:A k0 s2 {int:a k0 s5; int:b k0 s5; int:c k0 s5 end}"},
    {"class A { int a = 1, b = 2; }",
     "class:A k0 s2 {int:a op= k5 s5 =[:1 k0 s5]; int:b op= k5 s5 end =[:2 k0 s5 end]}"},
    {"if (flag) { x = 1; }", "if:if k4 s6 (*:flag k0 s5 end) {*:x op= k5 s5 end =[:1 k0 s5 end]}"},
    // The four two-character condition operators are one text each.
    {"if (a == b) { x; } y;",
     "if:if k4 s6 (*:a op== k0 s5, *:b k0 s5 end) {*:x k0 s5 end} | *:y k0 s5 end"},
    {"while (a != b) {}", "while:while k4 s6 (*:a op!= k0 s5, *:b k0 s5 end)"},
    {"while (a <= b) {}", "while:while k4 s6 (*:a op<= k0 s5, *:b k0 s5 end)"},
    {"while (a >= b) {}", "while:while k4 s6 (*:a op>= k0 s5, *:b k0 s5 end)"},
    {"while (a < b) {}", "while:while k4 s6 (*:a op< k0 s5, *:b k0 s5 end)"},
    {"", ""},
};

TEST(JavaReader, FileFormShapes) {
  for (const Case& c : kFileShapes) {
    EXPECT_EQ(describeAll(readJava(c.source)), c.nodes) << c.source;
  }
}

// "b + c" fills two places in the argument list, so two written arguments become three nodes. Each
// points to the one before it, across the comma as well as across the operator.
TEST(JavaReader, ListItemsLinkToTheirParentAndPredecessor) {
  auto nodes = readJava("f(a, b + c);");
  ASSERT_EQ(nodes.size(), 1u);
  const QX_InstructionList& args = nodes[0]->arguments;
  ASSERT_EQ(args.size(), 3u);
  for (QX_Instruction* a : args) {
    EXPECT_EQ(a->parent, nodes[0].get());
    EXPECT_TRUE(a->isArgument);
  }
  EXPECT_EQ(args[0]->previous, nullptr);
  EXPECT_EQ(args[1]->previous, args[0]);
  EXPECT_EQ(args[2]->previous, args[1]);
  EXPECT_EQ(args[1]->operatorText, "+");
}

// c has no access word and is filed with the private members, next to d. Members get a parent as
// arguments do, but isArgument stays false.
TEST(JavaReader, BodyMembersFiledByAccess) {
  auto nodes = readJava("class A { public int a; protected int b; int c; private int d; }");
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0]->publicMembers.size(), 1u);
  EXPECT_EQ(nodes[0]->protectedMembers.size(), 1u);
  EXPECT_EQ(nodes[0]->privateMembers.size(), 2u);
  EXPECT_FALSE(nodes[0]->privateMembers[0]->isArgument);
  EXPECT_EQ(nodes[0]->privateMembers[0]->parent, nodes[0].get());
}

// The text left unread is what tells a stray closer from a normal end, as the reader stops in both
// cases. "int x; ) y;" reads its first statement and still leaves a rest.
TEST(JavaReader, StrayCloserEndsTheReadShortOfTheEnd) {
  for (const char* source : {") int x;", "} int x;", "int x; ) y;"}) {
    std::string rest;
    readJava(source, &rest);
    EXPECT_FALSE(rest.empty()) << source;
  }
  // Starts with a marker text, so the empty result shows that readJava sets rest even when
  // everything was read.
  std::string rest = "unset";
  readJava("int x;", &rest);
  EXPECT_EQ(rest, "");
}

// The three openers nest in different ways: through call arguments, through bodies and through
// right-hand sides. At 5000 levels each has to give up with no node and with text left over.
TEST(JavaReader, DeepNestingStopsWithNull) {
  for (const char* open : {"f(", "{", "= "}) {
    std::string source = "x";
    for (int i = 0; i < 5000; ++i) source += open;
    source += "x;";
    std::string rest;
    auto nodes = readJava(source, &rest);
    EXPECT_TRUE(nodes.empty()) << open;
    EXPECT_FALSE(rest.empty()) << open;
  }
  // Within the limit nesting reads whole.
  std::string ok;
  for (int i = 0; i < 50; ++i) ok += "f(";
  ok += "x" + std::string(50, ')') + ";";
  EXPECT_EQ(readJava(ok).size(), 1u);
}

// The file form starts just behind the opening parenthesis, and the ')' marks the last argument as
// the end.
TEST(JavaReader, GetJavaArgumentReadsOneList) {
  const std::string source = "a, 'b') rest";
  FILE* f = script_test::memoryFile(source);
  QX_Instruction node;
  getJavaArgument(f, &node);
  ASSERT_EQ(node.arguments.size(), 2u);
  EXPECT_EQ(node.arguments[1]->typeText, "char");
  EXPECT_TRUE(node.arguments[1]->isEnd);
  std::fclose(f);
}

// Gives readText a callable for the text form, so that one helper can drive the readers of both
// languages.
auto takeJavaText = [](const char* text, int* position) {
  return takeJavaInstruction(text, position);
};

// The text form describes the same source differently. A call has the type word "call", its items
// have the type word "argument", a quoted item goes to operatorText, and no node carries end. "int
// x = 'v';" puts v into the operator text and builds no right-hand side.
const Case kTextShapes[] = {
    {"int x;", "int:x k0 s5"},
    {"int x", "int:x k0 s2"},
    {"f(a, 'b', c) int y;",
     "call:f k4 s6 (argument:a k1 s5 a0, argument: opb k1 s5 a0, "
     "argument:c k1 s5 a0) | int:y k0 s5"},
    // A ',' with an empty item adds nothing.
    {"f(, a,, b)", "call:f k4 s6 (argument:a k1 s5 a0, argument:b k1 s5 a0)"},
    {"f(a\\)b)", "call:f k4 s6 (argument:a)b k1 s5 a0)"},
    {"f(a\\\\) int y;", "call:f k4 s6 (argument:a\\ k1 s5 a0) | int:y k0 s5"},
    {"int x = 'v';", "int:x opv k1 s5"},
    {"function {int a;}", "function: k3 s1 {int:a k0 s5}"},
    // A body's '}' belongs to the read that opened it.
    {"class A{ int a; } int b;", "class:A k3 s5 {int:a k0 s5} | int:b k0 s5"},
    {"class A{ void f(){ int x; } int y; }",
     "class:A k3 s5 {void:f k0 s4 {int:x k0 s5}; int:y k0 s5}"},
    {"} int x;", ""},
    // A ';' after a lone word ends nothing: the word is lost at the '}', or
    // becomes the next member's type word.
    {"class A{ x; }", "class:A k3 s5"},
    {"class A{ x; int y; }", "class:A k3 s5 {x:int k0 s5}"},
    {"", ""},
};

TEST(JavaReader, TextFormShapes) {
  for (const Case& c : kTextShapes) {
    EXPECT_EQ(describeAll(readText(c.source, takeJavaText)), c.nodes) << c.source;
  }
  // The text form has no operators: a '/' that starts no comment is dropped.
  EXPECT_EQ(describeAll(readText("a/b c;", takeJavaText)), "ab:c k0 s5");
  EXPECT_EQ(describeAll(readText("a /* c */b;", takeJavaText)), "a:b k0 s5");
}

// The sources include a cut-off call, an open quote and a lone '/', each of which could tempt the
// reader past the terminator. Once null has come back, a further call must give null again with
// the position still on the terminator.
TEST(JavaReader, TextFormNeverPassesTheTerminator) {
  for (const char* source : {"int x;", "int x", "f(a", "f(\"a", "x /", "{ int a;", "'a"}) {
    const int length = static_cast<int>(std::string(source).size());
    int position = 0;
    for (int i = 0; i < 10; ++i) {
      QX_Instruction* n = takeJavaInstruction(source, &position);
      EXPECT_LE(position, length) << source;
      if (n == nullptr) break;
      // A node that was handed out belongs to the caller.
      delete n;
    }
    EXPECT_EQ(takeJavaInstruction(source, &position), nullptr) << source;
    EXPECT_EQ(position, length) << source;
  }
}

TEST(JavaReader, TextFormStopsOnTheCharacterThatEndedIt) {
  int position = 0;
  std::unique_ptr<QX_Instruction> a(takeJavaInstruction("int x; int y;", &position));
  EXPECT_EQ(position, 5);  // the ';'
  position = 0;
  // The '}' is not consumed, so a caller that opened the body can still see it at the same
  // position.
  EXPECT_EQ(takeJavaInstruction("} x;", &position), nullptr);
  EXPECT_EQ(position, 0);
  // The position is that of the '(' itself, at index 3, while the file form starts behind it. The
  // ')' it stops on is at index 8.
  int at = 3;
  QX_Instruction call;
  getJavaArgument("f  (a, b) z", &call, at);
  EXPECT_EQ(at, 8);  // the ')'
  EXPECT_EQ(call.arguments.size(), 2u);
}

TEST(JavaReader, TextFormDeepBodiesStopWithNull) {
  std::string source(5000, '{');
  int position = 0;
  EXPECT_EQ(takeJavaInstruction(source.c_str(), &position), nullptr);
  // A position short of 5000 shows that the depth ended the read and not the end of the text.
  EXPECT_LT(position, static_cast<int>(source.size()));
}

}  // namespace
