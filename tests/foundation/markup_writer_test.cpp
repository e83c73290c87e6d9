#include "qxapi/foundation/markup_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/markup_test_util.h"
#include "qxapi/foundation/markup_reader.h"

namespace {

std::string viaFile(const QX_Node& node, int depth, bool indent) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* file = open_memstream(&buffer, &size);
  node.saveNode(file, depth, indent);
  fclose(file);
  std::string out(buffer, size);
  free(buffer);
  return out;
}

std::string viaStream(const QX_Node& node, int depth) {
  std::ostringstream out;
  node.saveNode(out, depth);
  return out.str();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

QX_Node* child(QX_Node* parent, const std::string& name, const std::string& content = "") {
  QX_Node* node = new QX_Node(name);
  node->content = content;
  parent->children.push_back(node);
  return node;
}

// r a="1" holding c (content "hi") and e (self-closing).
struct MarkupWriterTree : ::testing::Test {
  MarkupWriterTree() {
    root.addAttribute("a", "1");
    child(&root, "c", "hi");
    child(&root, "e")->emptyElement = true;
  }
  QX_Node root{"r"};
};

TEST_F(MarkupWriterTree, FileWriter) {
  EXPECT_EQ(viaFile(root, 0, true), "<r a=\"1\" >\n\t<c>hi</c>\n\t<e/>\n</r>\n");
  EXPECT_EQ(viaFile(root, 2, true), "\t\t<r a=\"1\" >\n\t\t\t<c>hi</c>\n\t\t\t<e/>\n\t\t</r>\n");
  // The top element gets no line feeds; its children still do.
  EXPECT_EQ(viaFile(root, 0, false), "<r a=\"1\" >\t<c>hi</c>\n\t<e/>\n</r>");
  EXPECT_EQ(viaFile(root, -1, true), "<r a=\"1\" >\n<c>hi</c>\n<e/>\n</r>\n");
}

TEST_F(MarkupWriterTree, StreamWriter) {
  EXPECT_EQ(viaStream(root, 0), "<r a=\"1\" >\n\t<c>hi</c>\n\t<e/>\n</r>\n");
  EXPECT_EQ(viaStream(root, 2), "\t\t<r a=\"1\" >\n\t\t\t<c>hi</c>\n\t\t\t<e/>\n\t\t</r>\n");
  EXPECT_EQ(viaStream(root, -1), "<r a=\"1\" >\n<c>hi</c>\n<e/>\n</r>\n");
}

TEST_F(MarkupWriterTree, PathWriter) {
  std::string folder = std::string(QX_BINARY_DIR) + "/markup_writer_XXXXXX";
  ASSERT_NE(mkdtemp(&folder[0]), nullptr);
  std::string path = folder + "/out.xml";
  root.saveNode(path, 1, true);
  EXPECT_EQ(readFile(path), "\t<r a=\"1\" >\n\t\t<c>hi</c>\n\t\t<e/>\n\t</r>\n");
  root.saveNode(path, 3, false);
  EXPECT_EQ(readFile(path), "<r a=\"1\" >\n<c>hi</c>\n<e/>\n</r>\n");
  // Library paths may use backslashes.
  root.children[0]->saveNode(folder + "\\c.xml", 0, true);
  EXPECT_EQ(readFile(folder + "/c.xml"), "<c>hi</c>\n");
  root.saveNode(folder + "/missing/x.xml", 0, true);  // left unwritten
  unlink(path.c_str());
  unlink((folder + "/c.xml").c_str());
  rmdir(folder.c_str());
}

TEST(MarkupWriter, FormsPlaceLineFeedsAndTabsDifferently) {
  struct Case {
    const char* what;
    int depth;
    const char* file;  // indent true
    const char* stream;
  };
  QX_Node bare("x");
  QX_Node text("x");
  text.content = "a<b";  // written unchanged
  QX_Node mixed("x");
  mixed.content = "t";
  child(&mixed, "y");
  const std::pair<const QX_Node*, Case> kCases[] = {
      {&bare, {"bare", 0, "<x></x>\n", "<x>\n</x>\n"}},
      {&bare, {"bare deep", 2, "\t\t<x></x>\n", "\t\t<x>\n\t\t</x>\n"}},
      {&text, {"content", 2, "\t\t<x>a<b</x>\n", "\t\t<x>a<b</x>\n"}},
      {&mixed,
       {"content and child", 1, "\t<x>t\t\t<y></y>\n\t</x>\n", "\t<x>t\t\t<y>\n\t\t</y>\n</x>\n"}},
  };
  for (const auto& [node, c] : kCases) {
    EXPECT_EQ(viaFile(*node, c.depth, true), c.file) << c.what;
    EXPECT_EQ(viaStream(*node, c.depth), c.stream) << c.what;
  }
}

TEST(MarkupWriter, SelfClosingElements) {
  QX_Node x("x");
  x.emptyElement = true;
  EXPECT_EQ(viaFile(x, 0, false), "<x/>");
  EXPECT_EQ(viaStream(x, 0), "<x/>\n");
  x.addAttribute("/", "");
  EXPECT_EQ(viaFile(x, 0, false), "<x />");
  x.addAttribute("a", "1");
  EXPECT_EQ(viaFile(x, 0, false), "<x a=\"1\" />");
  EXPECT_EQ(viaStream(x, 1), "\t<x a=\"1\" />\n");
  x.emptyElement = false;  // the placeholder is written in a start tag
  EXPECT_EQ(viaFile(x, 0, false), "<x /=\"\" a=\"1\" ></x>");
}

TEST(MarkupWriter, StyleRules) {
  QX_Node rule("style");
  rule.content = "p";
  rule.addAttribute("color", "red");
  rule.addAttribute("font", "serif");
  std::ostringstream out;
  saveStyleRule(&rule, out);
  EXPECT_EQ(out.str(), "p{\n \tcolor:red;\n\tfont:serif;\n}\n");

  QX_Node* nested = child(&rule, "q");
  nested->emptyElement = true;
  nested->addAttribute("a", "b");
  nested->addAttribute("/", "");
  child(nested, "never");
  rule.bracketPart = "x";
  rule.attributes[0]->bracketPart = "c";
  out.str("");
  saveStyleRule(&rule, out);
  EXPECT_EQ(out.str(), "p[x]{\n \tcolor:red[c];\n\tfont:serif;\nq{\n a:b;\n}\n}\n");

  // A sheet writes its rules; a STYLE element with content goes through
  // the rule writer in both element writers.
  QX_Node sheet("style");
  QX_Node* only = child(&sheet, "style", "h1");
  only->addAttribute("a", "b");
  out.str("");
  sheet.saveStyle(out);
  EXPECT_EQ(out.str(), "h1{\n \ta:b;\n}\n");
  out.str("");
  only->saveNode(out, 3);
  EXPECT_EQ(out.str(), "h1{\n \ta:b;\n}\n");
  EXPECT_EQ(viaFile(*only, 3, true), "h1{\n \ta:b;\n}\n");
  out.str("");
  nested->saveStyle(out);
  EXPECT_EQ(out.str(), "q{\n a:b;\n}\n");
}

// Values come back from the reader exactly, whatever they hold.
TEST(MarkupWriter, AttributeValuesReadBackExactly) {
  const char* kValues[] = {
      "plain",  "",       " lead", "x\" admin=\"1",
      "a>b",    "end\\",  "\\\\",  "\\>",
      "/>",     "->",     "it's",  "<tag>",
      "\\\"",   "a\\qb",  "\r",    ">",
      "a\\\tb", "\\\\\n", "\\",    "it's \" admin=\"1",
      "'\"",    "\"'\\",  "'\">/", ">\"'",
      "a\tb",   "a\nb",   "\t",    "\n\t\\",
  };
  std::vector<std::string> values(std::begin(kValues), std::end(kValues));
  // Every byte alone, inside a text, and in a value of both quote kinds.
  for (int b = 1; b <= 255; ++b) {
    const std::string c(1, static_cast<char>(b));
    values.push_back(c);
    values.push_back("a" + c + "b");
    values.push_back("'\"" + c);
  }
  for (const std::string& value : values) {
    QX_Node node("n");
    node.addAttribute("v", value);
    node.addAttribute("w", "2");
    std::string written = viaFile(node, 0, false);
    bool isComment = false;
    QX_Node* back = takeNode(written.c_str(), isComment, nullptr);
    ASSERT_NE(back, nullptr) << written;
    EXPECT_EQ(describe(back), describe(&node)) << written;
    ASSERT_EQ(back->attributes.size(), 2u) << written;
    EXPECT_EQ(back->attributes[0]->value, value) << written;
    delete back;

    FILE* file = memoryFile(written);
    back = takeNode(file, isComment);
    fclose(file);
    ASSERT_NE(back, nullptr) << written;
    ASSERT_EQ(back->attributes.size(), 2u) << written;
    EXPECT_EQ(back->attributes[0]->value, value) << written;
    delete back;
  }
}

// Neither quote can close such a value, so it goes in the '>' form.
TEST(MarkupWriter, ValueWithBothQuotesKeepsThem) {
  QX_Node node("n");
  node.addAttribute("v", "it's \" admin=\"1>");
  EXPECT_EQ(viaFile(node, 0, false), "<n v=>it's \" admin=\"1\\>> ></n>");
}

}  // namespace
