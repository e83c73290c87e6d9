#include "qxapi/foundation/markup_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "foundation/markup_test_util.h"

namespace {

// Every top-level node takeNode yields, comments passed over, " | " between.
std::string readAllFile(const std::string& input) {
  FILE* file = memoryFile(input);
  std::string out;
  for (;;) {
    bool isComment = false;
    QX_Node* node = takeNode(file, isComment);
    if (node == nullptr && !isComment) break;
    if (node == nullptr) continue;
    if (!out.empty()) out += " | ";
    out += describe(node);
    delete node;
  }
  fclose(file);
  return out;
}

std::string readAllText(const std::string& input) {
  std::string out;
  int cursor = 0;
  for (;;) {
    bool isComment = false;
    QX_Node* node = takeNode(input.c_str(), isComment, &cursor);
    if (node == nullptr && !isComment) break;
    if (node == nullptr) continue;
    if (!out.empty()) out += " | ";
    out += describe(node);
    delete node;
  }
  return out;
}

struct Case {
  const char* input;
  const char* tree;
};

// Both forms read these the same way.
const Case kShared[] = {
    {R"(<a x="1" y='2'>hi</a>)", "a(x=1;y=2)'hi'#AO"},
    {"<a>\n   <b/>\n</a>", "a#C[b#E]"},
    {"<a>text<b/>more</a>", "a'text'#C[b#E,text'more']"},
    // The end tag after plain text is not checked.
    {"<a>x</b><c/>", "a'x'#O | c#E"},
    // End tags compare case-sensitively; a stray one becomes a token.
    {"<a>x<c/></A></a>", "a'x'#C[c#E,/A#E]"},
    {"<a><c/></A>", "a#C[c#E,/A#E]"},
    // A space not followed by an attribute stays in the name.
    {"<a ><b/></a>", "a #C[b#E,/a#E]"},
    {"</x >", "/x #E"},
    {"<a/b>", "a#E"},
    {"<a\t\r\nb>z</ab>", "ab'z'#O"},
    {"<a x=\"1\"/>", "a(x=1)#EAO"},
    {"<a x=\"1\" />", "a(x=1)#EAO"},
    {"<a x=\"1\" y/>", "a(x=1)#EAO"},
    {"<a x = \"1\">", "a(x=1)#AO"},
    // Blanks in names are dropped; values must be quoted.
    {"<a b c=\"1\">", "a(bc=1)#AO"},
    {"<a b=\"1\" c>x<y>z", "a(b=1;c=z)#AO"},
    // Later spaces of a tag see what the first one saw, up to its '>'.
    {"<a  b  c>x</a  b  c>", "a  b  c'x'#O"},
    {"<a  b> <c  d=\"1\"/>", "a  b#C[c(d=1)#EAO]"},
    // Escapes: \\ and \> keep one character, \ before the quote closes.
    {R"(<a v="1\\2\>3" w="end\" u="a\qb" z="x\\\\"/>)", R"(a(v=1\2>3;w=end;u=a\qb;z=x\\)#EAO)"},
    {R"(<a v="x\\" w='y'/>)", R"(a(v=x\;w=y)#EAO)"},
    {"<a v=\"1\n\t2\r3\"/>", "a(v=12\r3)#EAO"},
    {"<a v='say \"hi\"'/>", "a(v=say \"hi\")#EAO"},
    // An unescaped '>' ends a value; after '/' or '-' it closes the element.
    {"<a v=\"x/>rest", "a#EAO | text'rest'"},
    {"<a v=\"x>rest", "a(v=x;rest=)#AO"},
    {"<a v=\">\"/>", "a(v=)#EAO"},
    // Comments and declarations.
    {"<a><b/><!-- c --><d/></a>", "a#C[b#E,d#E]"},
    {"<a><!-- only --></a>", "a#C"},
    {"<!-- x --><a/>", "a#E"},
    {"<!-- a -> b --><a/>", "a#E"},
    {"<!-- a ->-><a/>", "a#E"},
    {"<!DOCTYPE x><a/>", "a#E"},
    {"<!-x><a/>", "a#E"},
    // Text runs: tabs dropped, line feeds become spaces.
    {"  hello\tworld\nagain<a/>", "text'helloworld again' | a#E"},
    {"<a>\t x \n y</a>", "a' x  y'#O"},
    {"<a>   </a>", "a#O"},
    {"<a>x<-b>", "a'x'#O"},
    // Style blocks.
    {"<STYLE>p{color:red;}</STYLE><x/>", "STYLE[style(color=red)'p'#O] | x#E"},
    {"<right> a {b:c;} </right>", "right[style(b=c)' a '#O]"},
    {"<!x>y", "text'y'"},
    // Broken input.
    {"<a", ""},
    {"<a/", ""},
    {"<!-- open", ""},
    {"<!DOCTYPE", ""},
    {"<a><b", "a#CU"},
    {"<a><b>", "a#C[b#O]"},
    {"<a x=\"1\"", "a(x=1)#AO"},
    {"<a>x", "a'x'#O"},
};

// The text form prints content cut short by the end; keep that out of the log.
std::string readAllTextQuietly(const std::string& input) {
  ::testing::internal::CaptureStdout();
  std::string out = readAllText(input);
  ::testing::internal::GetCapturedStdout();
  return out;
}

TEST(MarkupReader, BothFormsReadTheSameTree) {
  for (const Case& c : kShared) {
    EXPECT_EQ(readAllFile(c.input), c.tree) << "file: " << c.input;
    EXPECT_EQ(readAllTextQuietly(c.input), c.tree) << "text: " << c.input;
  }
}

struct FormCase {
  const char* input;
  const char* file;
  const char* text;
};

// The two forms differ on purpose here.
const FormCase kDiffering[] = {
    // A run of text keeps carriage returns only in the text form.
    {"x\ry<a/>", "text'xy' | a#E", "text'x\ry' | a#E"},
    // "<!>" ends a declaration only in the text form.
    {"<!><a/>b", "text'b'", "a#E | text'b'"},
    {"<!>>b", "text'b'", "text'>b'"},
    // Bracket groups exist only in the C-file form's style sheets.
    {"<style>p[x]{c:v[b];}</style>", "style[style<x>(c=v<b>)'p'#O]",
     "style[style(c=v[b])'p[x]'#O]"},
    // The look-ahead after ',' passes over a space only in the C-file form.
    {"<style>@m a, \n b{c:d;}</style>", "style[style(c=d)'@m a,  b'#O]",
     "style[style'@m a, '#O,style(c=d)' b'#O]"},
};

TEST(MarkupReader, FormsDiffer) {
  for (const FormCase& c : kDiffering) {
    EXPECT_EQ(readAllFile(c.input), c.file) << "file: " << c.input;
    EXPECT_EQ(readAllTextQuietly(c.input), c.text) << "text: " << c.input;
  }
}

TEST(MarkupReader, TextFormPrintsContentCutByTheEnd) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(readAllFile("<a>abc"), "a'abc'#O");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(readAllText("<a>abc"), "a'abc'#O");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "{abc}\n");
}

TEST(MarkupReader, TextCursorAndCommentFlag) {
  const char* text = "<!-- c --> <a>x</a> <b/>";
  int cursor = 0;
  bool isComment = false;
  EXPECT_EQ(takeNode(text, isComment, &cursor), nullptr);
  EXPECT_TRUE(isComment);
  EXPECT_EQ(cursor, 10);
  QX_Node* a = takeNode(text, isComment, &cursor);
  EXPECT_FALSE(isComment);
  EXPECT_EQ(describe(a), "a'x'#O");
  EXPECT_EQ(cursor, 19);
  delete a;
  // A null cursor reads from the start.
  QX_Node* again = takeNode(text + 11, isComment, nullptr);
  EXPECT_EQ(describe(again), "a'x'#O");
  delete again;
  QX_Node* b = takeNode(text, isComment, &cursor);
  EXPECT_EQ(describe(b), "b#E");
  delete b;
  EXPECT_EQ(takeNode(text, isComment, &cursor), nullptr);
  EXPECT_FALSE(isComment);
  EXPECT_EQ(cursor, 24);
}

TEST(MarkupReader, EndOfNode) {
  struct EndCase {
    const char* input;
    const char* name;
    bool end;
    const char* left;
  };
  const EndCase kCases[] = {
      {"  </a>x", "a", true, "x"},    {"</ a >x", "a", true, "x"}, {"</A>x", "a", false, "</A>x"},
      {"<b>", "a", false, "<b>"},     {"   ", "a", true, ""},      {"</a", "a", true, ""},
      {"x</a>", "a", false, "x</a>"},
  };
  for (const EndCase& c : kCases) {
    std::string input = c.input;
    FILE* file = memoryFile(input);
    EXPECT_EQ(isEndOfNode(file, c.name), c.end) << c.input;
    EXPECT_EQ(rest(file), c.left) << c.input;
    fclose(file);
    int cursor = 0;
    EXPECT_EQ(isEndOfNode(c.input, c.name, cursor), c.end) << c.input;
    EXPECT_EQ(std::string(c.input + cursor), c.left) << c.input;
  }
}

TEST(MarkupReader, QuoteReaders) {
  struct QuoteCase {
    const char* body;  // after the opening quote
    bool doubleQuote;
    const char* file;
    const char* text;
    const char* left;
  };
  const QuoteCase kCases[] = {
      {R"(a\tb"z)", true, "a\tb", "atb", "z"},
      {R"(a\r\nb"z)", true, "a\r\nb", "arnb", "z"},
      {R"(a\tb'z)", false, "atb", "atb", "z"},
      {R"(say \"hi\""z)", true, "say \"hi\"", "say \"hi\"", "z"},
      {R"(it\'s'z)", false, "it's", "it's", "z"},
      // A backslash escapes exactly one character.
      {R"(ab\\"z)", true, "ab\\", "ab\\", "z"},
      {R"(ab\\'z)", false, "ab\\", "ab\\", "z"},
      {R"(\\\\\"'"z)", true, "\\\\\"'", "\\\\\"'", "z"},
      {R"(open)", true, "open", "open", ""},
      {R"(open\)", false, "open", "open", ""},
  };
  for (const QuoteCase& c : kCases) {
    std::string body = c.body;
    FILE* file = memoryFile(body);
    std::string out;
    int ended = c.doubleQuote ? getStringByDoubleQuote(file, out) : getStringByQuote(file, out);
    EXPECT_EQ(out, c.file) << c.body;
    EXPECT_EQ(ended, *c.left != '\0' ? (c.doubleQuote ? '"' : '\'') : -1) << c.body;
    EXPECT_EQ(rest(file), c.left) << c.body;
    fclose(file);

    std::string text = std::string(c.doubleQuote ? "\"" : "'") + c.body;
    int cursor = 0;
    out.clear();
    if (c.doubleQuote) {
      getStringByDoubleQuote(text.c_str(), out, cursor);
    } else {
      getStringByQuote(text.c_str(), out, cursor);
    }
    EXPECT_EQ(out, c.text) << c.body;
    // The text form stops on the closing quote.
    std::string left = *c.left != '\0' ? std::string(1, text[cursor]) + c.left : "";
    EXPECT_EQ(text.substr(static_cast<size_t>(cursor)), left) << c.body;
  }
}

TEST(MarkupReader, JumpComment) {
  struct CommentCase {
    const char* input;  // after the first '/'
    int fileResult;
    const char* fileLeft;
    int textResult;
    const char* textLeft;
  };
  const CommentCase kCases[] = {
      {"/ some words\nnext", '\n', "next", '\n', "next"},
      {"/ x\ry\nz", '\r', "y\nz", '\n', "z"},
      {"/ to the end", -1, "", 0, ""},
      {"* block * / */after", '/', "after", '/', "after"},
      {"*/ still */x", '/', "x", '/', "x"},
      {"* open", -1, "", 0, ""},
      {"x", '/', "x", '/', "x"},
      {"", '/', "", '/', ""},
  };
  for (const CommentCase& c : kCases) {
    std::string input = *c.input != '\0' ? c.input : " ";
    FILE* file = memoryFile(input);
    if (*c.input == '\0') getc(file);  // at the end of the input
    EXPECT_EQ(JumpComment(file), c.fileResult) << c.input;
    EXPECT_EQ(rest(file), c.fileLeft) << c.input;
    fclose(file);
    int cursor = 0;
    EXPECT_EQ(JumpComment(c.input, cursor), c.textResult) << c.input;
    EXPECT_STREQ(c.input + cursor, c.textLeft) << c.input;
  }
}

TEST(MarkupReader, CharInside) {
  EXPECT_FALSE(isCharInside(""));
  EXPECT_FALSE(isCharInside(std::string(" \t\r\n\0 ", 6)));
  EXPECT_TRUE(isCharInside("a"));
  EXPECT_TRUE(isCharInside(" \tx"));
}

TEST(MarkupReader, ContentAndAttributeHelpers) {
  bool hasChildren = false;
  int cursor = 0;
  EXPECT_EQ(getContent("ab\tc</zz>tail", hasChildren, cursor), "abc");
  EXPECT_FALSE(hasChildren);
  EXPECT_EQ(cursor, 9);
  cursor = 0;
  EXPECT_EQ(getContent("ab<c/>", hasChildren, cursor), "ab");
  EXPECT_TRUE(hasChildren);
  EXPECT_EQ(cursor, 2);

  bool emptyElement = false;
  cursor = 0;
  EXPECT_EQ(getAttributeName(" na me = ", emptyElement, cursor), "name");
  EXPECT_EQ(cursor, 8);
  cursor = 0;
  EXPECT_EQ(getAttributeName("x/>", emptyElement, cursor), "x/");
  EXPECT_TRUE(emptyElement);

  std::string input = "a\\>b' rest";
  FILE* file = memoryFile(input);
  int delimiter = '\'';
  emptyElement = false;
  EXPECT_EQ(getAttributeValue(file, emptyElement, delimiter), "a>b");
  EXPECT_EQ(rest(file), " rest");
  fclose(file);
}

TEST(MarkupReader, DeepNestingStopsAndKeepsWhatWasRead) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  deep += "<b/>";
  bool isComment = false;
  int cursor = 0;
  QX_Node* root = takeNode(deep.c_str(), isComment, &cursor);
  ASSERT_NE(root, nullptr);
  int depth = 0;
  for (const QX_Node* n = root; !n->children.empty(); n = n->children[0]) {
    EXPECT_TRUE(n->unterminated);
    ++depth;
  }
  EXPECT_GT(depth, 100);
  EXPECT_LT(depth, 1000);
  delete root;

  FILE* file = memoryFile(deep);
  root = takeNode(file, isComment);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->unterminated);
  delete root;
  fclose(file);

  // Within the bound nothing is cut.
  std::string fine;
  for (int i = 0; i < 100; ++i) fine += "<a>";
  fine += "<b/>";
  for (int i = 0; i < 100; ++i) fine += "</a>";
  root = takeNode(fine.c_str(), isComment, nullptr);
  EXPECT_FALSE(root->unterminated);
  delete root;
}

// A tag of many spaces is looked ahead once, not once per space: a
// megabyte of them reads in one pass.
TEST(MarkupReader, LongRunsOfSpacesInATagReadInOnePass) {
  const std::string spaces(size_t{1} << 20, ' ');
  const Case kCases[] = {
      {"", ""},  // the input ends inside the tag
      {"b>x</a>", "'x'#O"},
      {"b=\"1\">", "(b=1)#AO"},
  };
  for (const Case& c : kCases) {
    const std::string input = "<a" + spaces + c.input;
    std::string tree = c.tree;
    if (!tree.empty()) tree = (tree[0] == '(' ? "a" : "a" + spaces + "b") + tree;
    EXPECT_EQ(readAllFile(input), tree) << c.input;
    EXPECT_EQ(readAllTextQuietly(input), tree) << c.input;
  }
}

TEST(MarkupReader, DescriptorForms) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const char kTag[] = " a = \"1\"\tb=\"2/>";
  ASSERT_EQ(write(fds[1], kTag, sizeof kTag - 1), static_cast<ssize_t>(sizeof kTag - 1));
  close(fds[1]);
  bool emptyElement = false;
  QX_AttributeList* list = takeAttributes(fds[0], 0, 0, emptyElement);
  EXPECT_TRUE(emptyElement);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0]->name, "a");
  EXPECT_EQ((*list)[0]->value, "1");
  EXPECT_EQ((*list)[1]->value, "2/");
  for (QX_Attribute* a : *list) delete a;
  delete list;
  close(fds[0]);

  int descriptor = 0;
  EXPECT_EQ(findNode(descriptor), nullptr);
  EXPECT_EQ(takeNode(descriptor), nullptr);
  EXPECT_FALSE(isEndOfNode(descriptor, "a"));
}

TEST(MarkupReader, KeywordRecords) {
  std::string input = "abc";
  FILE* file = memoryFile(input);
  NODE_STRUCT record;
  EXPECT_TRUE(readNode(file, record));
  EXPECT_EQ(record.first, 'a');
  EXPECT_EQ(record.second, 'b');
  ATTRIBUTE_STRUCT attribute;
  EXPECT_FALSE(readAttribute(file, attribute));
  EXPECT_EQ(attribute.first, 'c');
  EXPECT_EQ(attribute.second, EOF);
  fclose(file);
  EXPECT_EQ(NODE[69].code, 69);
  EXPECT_EQ(ATTRIBUTE[46].code, 46);
  EXPECT_EQ(parseJsonAsNode("{}", 2), nullptr);
}

}  // namespace

namespace {

// Look-aheads longer than the FILE's buffer go back correctly, and every
// call leaves the FILE right after what it consumed.
TEST(MarkupReader, FileLookAheadsAcrossBufferRefills) {
  std::string pad(5000, ' ');
  std::string input = "<a" + pad + " x=\"1\">t<b/></" + std::string(3000, 'q') + "></a>tail";
  FILE* file = memoryFile(input);
  setvbuf(file, nullptr, _IOFBF, 16);
  bool isComment = false;
  QX_Node* node = findNode(file, isComment);
  EXPECT_EQ(describe(node), "a#AO");
  delete node;
  EXPECT_EQ(rest(file), pad.substr(1) + " x=\"1\">t<b/></" + std::string(3000, 'q') + "></a>tail");
  rewind(file);
  node = takeNode(file, isComment);
  EXPECT_EQ(describe(node), "a(x=1)'t'#AC[b#E,/" + std::string(3000, 'q') + "#E]");
  delete node;
  EXPECT_EQ(rest(file), "tail");
  fclose(file);
}

}  // namespace
