/*
 * Checks the JavaScript reader, which builds the same kind of node as the Java one but follows
 * rules of its own. Both the FILE form and the text form are run over tables of source and
 * expected description. Further tests cover the depth limit and the exact place where each form
 * leaves off, which a caller needs to carry on reading.
 */
#include <gtest/gtest.h>

#include <string>

#include "script_test_util.h"

using script_test::describeAll;
using script_test::readJS;
using script_test::readText;

namespace {

struct Case {
  const char* source;
  const char* nodes;
};

// Small differences in the source change the kind of node. "while(a)" is a statement, yet "if (a)"
// with a blank before the bracket is a call. "x =5;" keeps 5 as the operator text, while "x=5;"
// keeps x5. Access words match in any letter case, and a carriage return stays part of the word.
const Case kFileShapes[] = {
    {"var x = 5;", "var:x op5 k1 s5"},
    {"x = new Foo(a, 'b');", "Foo:x k5 s5 (argument:a k1 s5 a0, argument: opb k1 s5 a0)"},
    {"f(a);", "call:f k4 s6 (argument:a k1 s5 a0)"},
    {"f (a);", "call:f k4 s6 (argument:a k1 s5 a0)"},
    {"f();", "call:f k4 s6"},
    {"f('a,b');", "call:f k4 s6 (argument: opa,b k1 s5 a0)"},
    {"f(a, b)", "call:f k4 s6 (argument:a k1 s5 a0, argument:b k1 s5 a0)"},
    // A ',' with an empty item adds nothing.
    {"f('a', b);", "call:f k4 s6 (argument: opa k1 s5 a0, argument:b k1 s5 a0)"},
    {"f(, a,, b);", "call:f k4 s6 (argument:a k1 s5 a0, argument:b k1 s5 a0)"},
    {"f(a\\)b);", "call:f k4 s6 (argument:a)b k1 s5 a0)"},
    {"f(a\\\\);", "call:f k4 s6 (argument:a\\ k1 s5 a0)"},
    {"IF(a) x;", "statement:IF k6 s7 (argument:a k1 s5 a0) | :x k0 s5"},
    {"while(a) { x; }", "statement:while k6 s7 (argument:a k1 s5 a0) {:x k0 s5}"},
    {"if (a) { x; }", "call:if k4 s6 (argument:a k1 s5 a0) {:x k0 s5}"},
    {"public x;", ":x k0 s5 a1"},
    {"Public x;", ":x k0 s5 a1"},
    {"PUBLIC x;", ":x k0 s5 a1"},
    {"protected x;", ":x k0 s5 a2"},
    {"Function f;", "Function:f k0 s5"},
    {"function f(a, b) { x; }",
     "function:f k3 s4 (argument:a k1 s5 a0, argument:b k1 s5 a0) {:x k0 s5}"},
    {"{ x; }", "function: k3 s5 {:x k0 s5}"},
    {"x=5;", ":x opx5 k1 s5"},
    {"x =5;", ":x op5 k1 s5"},
    {"var x = \"hi\";", "var:x ophi k1 s5"},
    {"a;\r\nb;", ":a k0 s5 | :\rb k0 s5"},
    {"a;\r;", ":a k0 s5 | :\r k0 s5"},  // a word of a lone CR is a statement
    {"label: x;", ": oplabel k0 s0 | :x k0 s5"},
    {"# note\nx; // more\ny; /* c */", ":x k0 s5 | :y k0 s5"},
    {"int x", "int:x k0 s2"},
    {"= x;", ""},
    {"} x;", ""},
    {"x y = 1 = 2;", ""},
    {"", ""},
};

TEST(JSReader, FileFormShapes) {
  for (const Case& c : kFileShapes) {
    EXPECT_EQ(describeAll(readJS(c.source)), c.nodes) << c.source;
  }
}

// An empty list alone would not tell a refusal from a read that ran to the end. The source is
// therefore read again from a FILE, where a further character must still be waiting.
TEST(JSReader, DeepBodiesStopWithNull) {
  std::string source(5000, '{');
  EXPECT_TRUE(readJS(source).empty());
  FILE* f = script_test::memoryFile(source);
  EXPECT_EQ(takeJSInstruction(f), nullptr);
  EXPECT_NE(std::fgetc(f), EOF);  // stopped short of the end
  std::fclose(f);
  EXPECT_EQ(readJS(std::string(50, '{') + std::string(50, '}')).size(), 1u);
}

// Starts behind the opening parenthesis and consumes the closing one, so the next character is the
// blank before "rest".
TEST(JSReader, GetJSArgumentReadsToTheClosingParenthesis) {
  const std::string source = "a, \"b c\") rest";
  FILE* f = script_test::memoryFile(source);
  QX_Instruction node;
  getJSArgument(f, &node);
  ASSERT_EQ(node.arguments.size(), 2u);
  EXPECT_EQ(node.arguments[0]->name, "a");
  EXPECT_EQ(node.arguments[1]->operatorText, "b c");
  EXPECT_EQ(std::fgetc(f), ' ');
  std::fclose(f);
}

// takeJSInstruction is called with a FILE elsewhere in these tests, so its bare name would not say
// which form is meant.
auto takeJSText = [](const char* text, int* position) { return takeJSInstruction(text, position); };

const Case kTextShapes[] = {
    {"var x = 'v'; f(a);", "var:x opv k1 s5 | call:f k4 s6 (argument:a k1 s5 a0)"},
    {"f(, a,, b)", "call:f k4 s6 (argument:a k1 s5 a0, argument:b k1 s5 a0)"},
    {"function g(a) { int x; } h y;",
     "function:g k3 s4 (argument:a k1 s5 a0) {int:x k0 s5} | h:y k0 s5"},
    {"} x;", ""},
    {"", ""},
};

TEST(JSReader, TextFormShapes) {
  for (const Case& c : kTextShapes) {
    EXPECT_EQ(describeAll(readText(c.source, takeJSText)), c.nodes) << c.source;
  }
}

TEST(JSReader, TextFormDeepBodiesStopWithNull) {
  std::string source(5000, '{');
  int position = 0;
  EXPECT_EQ(takeJSInstruction(source.c_str(), &position), nullptr);
  EXPECT_LT(position, static_cast<int>(source.size()));
  // Fifty balanced levels stay within the limit, so the refusal above comes from the depth and not
  // from nesting as such.
  source = std::string(50, '{') + std::string(50, '}');
  position = 0;
  std::unique_ptr<QX_Instruction> whole(takeJSInstruction(source.c_str(), &position));
  EXPECT_NE(whole, nullptr);
}

// Broken sources must end with null and with the position exactly on the terminator, however often
// the reader is called again.
TEST(JSReader, TextFormNeverPassesTheTerminator) {
  for (const char* source : {"int x;", "f(a", "f(a)", "int x = ", "{ int a;", "\"a"}) {
    const int length = static_cast<int>(std::string(source).size());
    int position = 0;
    for (int i = 0; i < 10; ++i) {
      QX_Instruction* n = takeJSInstruction(source, &position);
      EXPECT_LE(position, length) << source;
      if (n == nullptr) break;
      delete n;
    }
    EXPECT_EQ(takeJSInstruction(source, &position), nullptr) << source;
    EXPECT_EQ(position, length) << source;
  }
  QX_Instruction node;
  // Index 2 is just behind the '('. With no ')' in the text the list ends at the terminator, index
  // 6, and b still counts as an argument.
  int at = 2;
  getJSArgument("f(a, b", &node, at);
  EXPECT_EQ(at, 6);
  EXPECT_EQ(node.arguments.size(), 2u);
}

TEST(JSReader, TextFormLeavesThePositionAfterWhatEndedIt) {
  int position = 0;
  std::unique_ptr<QX_Instruction> a(takeJSInstruction("int x; int y;", &position));
  // This reader steps over the ';' to index 6, while the text form of the Java reader stays on it
  // at 5.
  EXPECT_EQ(position, 6);
  position = 0;
  EXPECT_EQ(takeJSInstruction("= x;", &position), nullptr);
  EXPECT_EQ(position, 1);  // short of the end: text remains
}

}  // namespace
