#include "qxapi/foundation/markup_style.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/markup_test_util.h"

namespace {

std::string sheetFromFile(const std::string& input) {
  FILE* file = memoryFile(input);
  QX_Node* sheet = takeStyle(file);
  fclose(file);
  std::string out = describe(sheet);
  delete sheet;
  return out;
}

std::string sheetFromText(const std::string& input) {
  QX_Node* sheet = takeStyle(input.c_str());
  std::string out = describe(sheet);
  delete sheet;
  return out;
}

struct Case {
  const char* input;
  const char* sheet;
};

// Both forms read these the same way.
const Case kShared[] = {
    {"p{color:red;font-size:12px;}", "style#O[style(color=red;font-size=12px)'p'#O]"},
    {"p{a:b}q{c:d}", "style#O[style(a=b)'p'#O,style(c=d)'q'#O]"},
    // Spaces stay in selectors and values, not in names.
    {"div p {font size: 12px;}", "style#O[style(fontsize= 12px)'div p '#O]"},
    {"\tp\r\n{a:b;}", "style#O[style(a=b)'p\r'#O]"},
    // Comments.
    {"p/* c */{a:b; // line\n c:d; /* x */}", "style#O[style(a=b;c=d)'p'#O]"},
    {"p / q{a:b;}", "style#O[style(a=b)'p  q'#O]"},
    // Nested rules are named by their selector without blanks.
    {"a { b c { d: e; } f: g; }", "style#O[style(f= g)'a '#O[bc(d= e)#EO]]"},
    {"a{b{c{d:e;}}}", "style#O[style'a'#O[b#O[c(d=e)#EO]]]"},
    // At-rules: a line end without '{' ends the rule, ';' starts a body.
    {"@import x\np{a:b;}", "style#O[style'@import x'#O,style(a=b)'p'#O]"},
    {"@media screen {p{a:b;}}", "style#O[style'@media screen '#O[p(a=b)#EO]]"},
    {"@charset 'u{8';p{a:b;}}q{}", "style#O[style'@charset 'u8';'#O[p(a=b)#EO],style'q'#O]"},
    {"@media a,\nb\n{p{}}", "style#O[style'@media a,b'#O[p#EO]]"},
    {"@media a\n\n\n{p{}}", "style#O[style'@media a'#O[p#EO]]"},
    {"@media a\n\nb\n{p{}}", "style#O[style'@media a'#O,style'b'#O[p#EO]]"},
    // Quotes and parentheses keep ';' and '}' out of the value's end.
    {"a{b:\"x;y}z\";c:(1;2);}", "style#O[style(b=\"xyz\";c=(12))'a'#O]"},
    // A name right before '}' gets an empty value; the next rule survives.
    {"a{b}c{d:e;}", "style#O[style(b=)'a'#O,style(d=e)'c'#O]"},
    {"a{b:}", "style#O[style(b=)'a'#O]"},
    // ';' ends only values: a lone ':' is passed over.
    {"a{:x;}", "style#O[style(x;=)'a'#O]"},
    // A tag ends the sheet; a cut-off body keeps what was read.
    {"p{a:b;}</style>q{c:d;}", "style#O[style(a=b)'p'#O]"},
    {"p{a:b;c:", "style#O[style(a=b;c=)'p'#O]"},
    {"p{a:b;} q", "style#O[style(a=b)'p'#O]"},
    // Nothing but blanks or comments.
    {" \n\t/* c */ // d\n", "null"},
    {"", "null"},
};

TEST(MarkupStyle, BothFormsReadTheSameSheet) {
  for (const Case& c : kShared) {
    EXPECT_EQ(sheetFromFile(c.input), c.sheet) << "file: " << c.input;
    EXPECT_EQ(sheetFromText(c.input), c.sheet) << "text: " << c.input;
  }
}

struct FormCase {
  const char* input;
  const char* file;
  const char* text;
};

const FormCase kDiffering[] = {
    // Bracket groups: only the C-file form has a bracket mode.
    {"p[x]{a:b;}", "style#O[style<x>(a=b)'p'#O]", "style#O[style(a=b)'p[x]'#O]"},
    {"p[x][y]{}", "style#O[style<y>'p'#O]", "style#O[style'p[x][y]'#O]"},
    {"p{a:b[c] d;}", "style#O[style(a=b d<c>)'p'#O]", "style#O[style(a=b[c] d)'p'#O]"},
    {"p{[n]a:b;}", "style#O[style(a=b<n>)'p'#O]", "style#O[style([n]a=b)'p'#O]"},
    {"p{q[n]{a:b;}}", "style#O[style'p'#O[q<n>(a=b)#EO]]", "style#O[style'p'#O[q[n](a=b)#EO]]"},
    {"p{a:[x;y];}", "style#O[style(a=<x>;y;=)'p'#O]", "style#O[style(a=[xy])'p'#O]"},
    // The look-ahead after a line end: the C-file form passes over spaces.
    {"@m x\n {p{}}", "style#O[style'@m x '#O[p#EO]]", "style#O[style'@m x'#O,style' '#O[p#EO]]"},
};

TEST(MarkupStyle, FormsDiffer) {
  for (const FormCase& c : kDiffering) {
    EXPECT_EQ(sheetFromFile(c.input), c.file) << "file: " << c.input;
    EXPECT_EQ(sheetFromText(c.input), c.text) << "text: " << c.input;
  }
}

TEST(MarkupStyle, NextCharacterLookAhead) {
  struct NextCase {
    const char* input;
    int character;
    bool file;
    bool text;
  };
  const NextCase kCases[] = {
      {"\t\n{", '{', true, true},  {"  {", '{', true, false}, {"x{", '{', false, false},
      {"\t\nx", '\n', true, true}, {"", '{', false, false},
  };
  for (const NextCase& c : kCases) {
    std::string input = std::string(c.input) + "#";
    FILE* file = memoryFile(input);
    EXPECT_EQ(isNextCharacter(file, c.character), c.file) << c.input;
    EXPECT_EQ(rest(file), input) << "position kept";
    fclose(file);
    int cursor = 0;
    std::string text = c.input;
    EXPECT_EQ(isNextCharacter(text.c_str(), c.character, cursor), c.text) << c.input;
    EXPECT_EQ(cursor, 0);
  }
}

TEST(MarkupStyle, NameAndValueReaders) {
  std::string selector;
  int cursor = 0;
  EXPECT_EQ(getStyleName(" screen;rest", selector, cursor), ';');
  EXPECT_EQ(selector, " screen;");
  EXPECT_EQ(cursor, 8);
  selector.clear();
  cursor = 0;
  EXPECT_EQ(getStyleName(" x", selector, cursor), 0);
  std::string input = " x";
  FILE* file = memoryFile(input);
  selector.clear();
  EXPECT_EQ(getStyleName(file, selector), -1);
  fclose(file);

  std::string value;
  std::string bracket;
  input = " 1px [b] 2;";
  file = memoryFile(input);
  EXPECT_EQ(getStyleValue(file, value, bracket), ';');
  EXPECT_EQ(value, " 1px  2");
  EXPECT_EQ(bracket, "b");
  fclose(file);
  value.clear();
  cursor = 0;
  EXPECT_EQ(getStyleValue(" 1px [b] 2}", value, cursor), '}');
  EXPECT_EQ(value, " 1px [b] 2");
  value.clear();
  cursor = 0;
  EXPECT_EQ(getStyleValue("x", value, cursor), 0);
}

TEST(MarkupStyle, SelectorsAndBodiesOneByOne) {
  const char* text = "@import a\np{b:c;}";
  int cursor = 0;
  QX_Node* rule = nullptr;
  EXPECT_EQ(findSelector(text, cursor, rule), 1);
  EXPECT_EQ(describe(rule), "style'@import a'#O");
  delete rule;
  EXPECT_EQ(findSelector(text, cursor, rule), 0);
  takeStyleAttributes(nullptr, rule, text, cursor);
  EXPECT_EQ(describe(rule), "style(b=c)'p'#O");
  delete rule;
  EXPECT_EQ(findSelector(text, cursor, rule), -1);
  EXPECT_EQ(rule, nullptr);

  // The C-file form appends declarations to the list it is given.
  std::string input = "a:b;}";
  FILE* file = memoryFile(input);
  QX_Node holder;
  QX_AttributeList list;
  takeStyleAttributes(list, &holder, file);
  fclose(file);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->name, "a");
  EXPECT_TRUE(holder.attributes.empty());
  delete list[0];
}

TEST(MarkupStyle, HarvestIntoNode) {
  QX_Node target("right");
  int cursor = 0;
  const char* text = "x{a:b;} y{c:d;}</right>after";
  EXPECT_TRUE(harvestStyle(&target, text, cursor));
  EXPECT_STREQ(text + cursor, "after");
  EXPECT_EQ(target.children.size(), 2u);
  QX_Node empty("right");
  cursor = 0;
  EXPECT_FALSE(harvestStyle(&empty, "</right>", cursor));
}

// The line ends of an at-rule before its '{' are looked ahead once, not
// once per line: a megabyte of them reads in one pass.
TEST(MarkupStyle, LongRunsOfLineEndsReadInOnePass) {
  const std::string input = "@media a" + std::string(size_t{1} << 20, '\n') + "{p{}}";
  EXPECT_EQ(sheetFromText(input), "style#O[style'@media a'#O[p#EO]]");
  EXPECT_EQ(sheetFromFile(input), "style#O[style'@media a'#O[p#EO]]");
}

// A sheet cut at the nesting bound would lose its later rules: refused.
TEST(MarkupStyle, SheetDeeperThanTheBoundIsRefused) {
  std::string deep = "p{}";
  for (int i = 0; i < 300; ++i) deep += "a{";
  for (int i = 0; i < 300; ++i) deep += "}";
  deep += "q{}";
  std::string unclosed;
  for (int i = 0; i < 100000; ++i) unclosed += "a{";
  for (const std::string& text : {deep, unclosed}) {
    EXPECT_EQ(takeStyle(text.c_str()), nullptr);
    FILE* file = memoryFile(text);
    EXPECT_EQ(takeStyle(file), nullptr);
    fclose(file);

    QX_Node target("right");
    target.children.push_back(new QX_Node("kept"));
    int cursor = 0;
    EXPECT_FALSE(harvestStyle(&target, text.c_str(), cursor));
    file = memoryFile(text);
    EXPECT_FALSE(harvestStyle(&target, file));
    fclose(file);
    ASSERT_EQ(target.children.size(), 1u);
    EXPECT_EQ(target.children[0]->name, "kept");
  }

  // Within the bound the rule after a deep one is kept.
  std::string fine = "p{}";
  for (int i = 0; i < 200; ++i) fine += "a{";
  for (int i = 0; i < 200; ++i) fine += "}";
  fine += "q{}";
  QX_Node* sheet = takeStyle(fine.c_str());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->children.size(), 3u);
  delete sheet;
}

}  // namespace
