#include "qxapi/foundation/markup_document.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "foundation/markup_test_util.h"

namespace {

std::string fixture(const char* name) { return std::string(QX_FIXTURES) + "/" + name; }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A scratch folder under the build tree, removed with its files.
struct Scratch {
  Scratch() {
    folder = std::string(QX_BINARY_DIR) + "/markup_document_XXXXXX";
    if (mkdtemp(&folder[0]) == nullptr) folder.clear();
  }
  ~Scratch() {
    for (const std::string& f : files) unlink(f.c_str());
    rmdir(folder.c_str());
  }
  std::string file(const std::string& name, const std::string& text = "") {
    std::string path = folder + "/" + name;
    files.push_back(path);
    if (!text.empty()) std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string folder;
  std::vector<std::string> files;
};

struct Loaded {
  int result;
  std::string root;
  int encoding;
  bool prologue;
  std::string printed;
};

Loaded loadText(const std::string& text) {
  QX_XMLDocument document;
  ::testing::internal::CaptureStdout();
  int result = document.load(text.c_str(), text.size());
  std::string printed = ::testing::internal::GetCapturedStdout();
  return {result, describe(document.getRootNode()), document.getEncoding(),
          document.containPrologue(), printed};
}

Loaded loadFile(const std::string& text) {
  Scratch scratch;
  std::string path = scratch.file("doc.xml", text.empty() ? " " : text);
  QX_XMLDocument document;
  ::testing::internal::CaptureStdout();
  int result = document.load(path);
  std::string printed = ::testing::internal::GetCapturedStdout();
  return {result, describe(document.getRootNode()), document.getEncoding(),
          document.containPrologue(), printed};
}

const char kBadEncoding[] = "XML DOCUMENT DOES NOT SUPPORT PROVIDED ENCODING\n";

TEST(MarkupDocument, Prologues) {
  struct Case {
    const char* text;
    Loaded expected;
  };
  // A load that yields no root leaves the fields at their defaults.
  const Case kCases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/><b/>", {1, "a#E", 1, true, ""}},
      {"<?XmL Version='1.1' Encoding='utf-8'?>\n<a>x</a>", {1, "a'x'#O", 1, true, ""}},
      {"<?xml encoding = \"ISO8859-1\" standalone='no' ?><a/>", {1, "a#E", 0, true, ""}},
      {"<!-- before --><?xml encoding='UTF-8'?><!-- after --><a/>", {1, "a#E", 1, true, ""}},
      {"<?xmlx encoding='UTF-8'?><a/>", {0, "null", 0, true, "INVALID XML DOCUMENT TYPE : xmlx\n"}},
      {"<? xml encoding='UTF-8'?><a/>", {0, "null", 0, true, "INVALID XML DOCUMENT TYPE : \n"}},
      {"<?xml version='1.0'?><a/>", {0, "null", 0, true, kBadEncoding}},
      {"<?xml encoding='UTF-16'?><a/>", {0, "null", 0, true, kBadEncoding}},
      // The carriage return joins the next attribute name.
      {"<?xml version='1.0'\r\nencoding='UTF-8'?><a/>", {0, "null", 0, true, kBadEncoding}},
      // No prologue: every top-level node goes under "XMLDocument".
      {"<a/><b/>", {1, "XMLDocument#CO[a#E,b#E]", 0, false, ""}},
      {"<a/><!-- between --><b>t</b>", {1, "XMLDocument#CO[a#E,b't'#O]", 0, false, ""}},
      {"junk <a/>", {1, "XMLDocument#CO[a#E]", 0, false, ""}},
      // Nothing that makes a root.
      {"", {0, "null", 0, true, ""}},
      {"<!-- only -->", {0, "null", 0, true, ""}},
      {"<?xml encoding='UTF-8'?>", {0, "null", 0, true, ""}},
  };
  for (const Case& c : kCases) {
    for (const Loaded& got : {loadText(c.text), loadFile(c.text)}) {
      EXPECT_EQ(got.result, c.expected.result) << c.text;
      EXPECT_EQ(got.root, c.expected.root) << c.text;
      EXPECT_EQ(got.encoding, c.expected.encoding) << c.text;
      EXPECT_EQ(got.prologue, c.expected.prologue) << c.text;
      EXPECT_EQ(got.printed, c.expected.printed) << c.text;
    }
  }
}

TEST(MarkupDocument, PrologueFields) {
  QX_XMLDocument document;
  EXPECT_EQ(document.getVersion(), "1.0");
  EXPECT_TRUE(document.isStandalone());
  std::string text = "<?xml version=\"2.5\" encoding=\"UTF-8\" standalone=\"No\" other='x'?><a/>";
  ASSERT_EQ(document.load(text.c_str(), text.size()), 1);
  EXPECT_EQ(document.getVersion(), "2.5");
  EXPECT_FALSE(document.isStandalone());
  // Later loads change only what their prologue sets.
  text = "<?xml encoding='ISO8859-1'?><b/>";
  ASSERT_EQ(document.load(text.c_str(), text.size()), 1);
  EXPECT_EQ(document.getVersion(), "2.5");
  EXPECT_EQ(document.getEncoding(), 0);
  EXPECT_FALSE(document.isStandalone());
}

TEST(MarkupDocument, FileWithPrologueGivesFirstElement) {
  QX_XMLDocument document;
  ASSERT_EQ(document.load(fixture("markup_manifest.xml")), 1);
  EXPECT_EQ(describe(document.getRootNode()),
            "classes(count=2)#AC[class(name=a.B)#EAO,class(name=c.D)'main'#AO]");
  EXPECT_EQ(document.getEncoding(), 1);
}

// The root that init makes of a terminated text handed with a long length.
std::string initRootOf(const char* text) {
  QX_XMLDocument document;
  document.init(text, 64);
  return describe(document.getRootNode());
}

TEST(MarkupDocument, TextIsReadOnlyUpToItsLength) {
  // No terminator anywhere in the buffer.
  const char kText[] = "<a/><b/>";
  std::unique_ptr<char[]> buffer(new char[8]);
  std::memcpy(buffer.get(), kText, 8);
  QX_XMLDocument document;
  ASSERT_EQ(document.load(buffer.get(), 8), 1);
  EXPECT_EQ(describe(document.getRootNode()), "XMLDocument#CO[a#E,b#E]");
  ASSERT_EQ(document.load(buffer.get(), 4), 1);
  EXPECT_EQ(describe(document.getRootNode()), "XMLDocument#CO[a#E]");
  // A NUL inside the length still ends the text.
  ASSERT_EQ(document.load("<a/>\0<b/>", 9), 1);
  EXPECT_EQ(describe(document.getRootNode()), "XMLDocument#CO[a#E]");
  // A length past the terminator of its buffer reads no further than the NUL.
  std::unique_ptr<char[]> terminated(new char[5]);
  std::memcpy(terminated.get(), "<c/>", 5);
  ASSERT_EQ(document.load(terminated.get(), 64), 1);
  EXPECT_EQ(describe(document.getRootNode()), "XMLDocument#CO[c#E]");
  EXPECT_EQ(initRootOf(terminated.get()), "XMLDocument#CO[c#E]");
  EXPECT_EQ(document.load(nullptr, 3), 0);
  EXPECT_NE(document.getRootNode(), nullptr);

  QX_XMLDocument other;
  QX_Node* root = other.init(buffer.get(), 4);
  EXPECT_EQ(root, nullptr);  // the nodes went under the new "XMLDocument" root
  EXPECT_EQ(describe(other.getRootNode()), "XMLDocument#CO[a#E]");
}

TEST(MarkupDocument, FailedLoadKeepsTheOldTree) {
  QX_XMLDocument document("keep", false);
  QX_Node* old = document.getRootNode();
  EXPECT_EQ(document.load(fixture("no_such_file.xml")), 0);
  EXPECT_EQ(document.getRootNode(), old);
  ::testing::internal::CaptureStdout();
  std::string bad = "<?xml version='1.0'?><a/>";
  EXPECT_EQ(document.load(bad.c_str(), bad.size()), 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(document.getRootNode(), old);
  EXPECT_EQ(document.load("   ", 3), 0);
  EXPECT_EQ(document.getRootNode(), old);
  // The prologue of a failed load does not relabel the kept tree.
  ::testing::internal::CaptureStdout();
  bad = "<?xml version='9' encoding='UTF-16' standalone='no'?><a/>";
  EXPECT_EQ(document.load(bad.c_str(), bad.size()), 0);
  bad = "<?xml version='8' encoding='UTF-8'?>";
  EXPECT_EQ(document.load(bad.c_str(), bad.size()), 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(document.getRootNode(), old);
  EXPECT_EQ(document.getVersion(), "1.0");
  EXPECT_EQ(document.getEncoding(), 0);
  EXPECT_TRUE(document.isStandalone());
  EXPECT_TRUE(document.containPrologue());
  // init replaces nothing, so it shows the rejection.
  ::testing::internal::CaptureStdout();
  QX_XMLDocument rejected;
  EXPECT_EQ(rejected.init("<?xml encoding='UTF-16'?><a/>", 29), nullptr);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(rejected.getEncoding(), 2);
  // A load that yields a root replaces the tree.
  EXPECT_EQ(document.load("<new/>", 6), 1);
  EXPECT_EQ(describe(document.getRootNode()), "XMLDocument#CO[new#E]");
}

TEST(MarkupDocument, InitAppendsToAnExistingRoot) {
  QX_XMLDocument document("r", false);
  std::string text = "<?xml encoding='UTF-8'?><a/><b/>";
  EXPECT_EQ(document.init(text.c_str(), text.size()), nullptr);
  EXPECT_EQ(describe(document.getRootNode()), "r#CO[a#E,b#E]");
  // Without a prologue the nodes go under a new root; the old one is freed.
  EXPECT_EQ(document.init("<c/>", 4), nullptr);
  EXPECT_EQ(describe(document.getRootNode()), "XMLDocument#CO[c#E]");

  QX_XMLDocument fresh;
  std::string path = fixture("markup_manifest.xml");
  FILE* file = fopen(path.c_str(), "rb");
  QX_Node* root = fresh.init(file);
  fclose(file);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root, fresh.getRootNode());
  EXPECT_EQ(root->name, "classes");
}

TEST(MarkupDocument, PrologueAndRootReadersOneByOne) {
  QX_XMLDocument document;
  const char* text = "<?xml encoding='UTF-8'?>  <a/><b/>";
  int cursor = 0;
  EXPECT_TRUE(document.parsePrologueAttributes(text, cursor));
  EXPECT_EQ(cursor, 24);
  QX_Node* root = document.ParseRootNode(text, cursor);
  EXPECT_EQ(describe(root), "a#E");
  EXPECT_STREQ(text + cursor, "<b/>");

  QX_XMLDocument bare;
  cursor = 0;
  EXPECT_TRUE(bare.parsePrologueAttributes("  <x/>", cursor));
  EXPECT_EQ(cursor, 2);  // back on the '<'
  EXPECT_EQ(describe(bare.getRootNode()), "XMLDocument#O");
}

TEST(MarkupDocument, SaveWritesThePrologueLine) {
  Scratch scratch;
  QX_XMLDocument document;
  ASSERT_EQ(document.load("<a x=\"1\"/><b>t</b>", 18), 1);
  std::string path = scratch.file("saved.xml");
  ASSERT_EQ(document.save(path), 1);
  EXPECT_EQ(readFile(path),
            "<?xml version = \"1.0\" encoding = \"ISO8859-1\" standalone = \"yes\" ?>\n"
            "<XMLDocument>\n\t<a x=\"1\" />\n\t<b>t</b>\n</XMLDocument>\n");

  QX_XMLDocument manifest;
  ASSERT_EQ(manifest.load(fixture("markup_manifest.xml")), 1);
  manifest.standalone = false;
  ASSERT_EQ(manifest.save(path), 1);
  EXPECT_EQ(readFile(path),
            "<?xml version = \"1.0\" encoding = \"UTF-8\" standalone = \"no\" ?>\n"
            "<classes count=\"2\" >\n\t<class name=\"a.B\" />\n\t<class name=\"c.D\" >main"
            "</class>\n</classes>\n");

  QX_XMLDocument empty;
  ASSERT_EQ(empty.save(path), 1);
  EXPECT_EQ(readFile(path),
            "<?xml version = \"1.0\" encoding = \"ISO8859-1\" standalone = \"yes\" ?>\n");
  EXPECT_EQ(empty.save(scratch.folder + "/missing/x.xml"), 0);
  // A write that fails is not a saved document.
  EXPECT_EQ(document.save("/dev/full"), 0);
}

TEST(MarkupDocument, SavedDocumentReadsBack) {
  Scratch scratch;
  QX_XMLDocument document("root", false);
  document.version = "1.0\" encoding=\"x\\";
  document.encoding = 1;
  QX_Node* item = document.addChildNode("item", false);
  item->addAttribute("v", "x\" admin=\"1");
  item->content = "text";
  document.addChildNode("leaf", true);
  std::string path = scratch.file("round.xml");
  ASSERT_EQ(document.save(path), 1);

  QX_XMLDocument back;
  ASSERT_EQ(back.load(path), 1);
  EXPECT_EQ(back.getVersion(), document.version);
  EXPECT_EQ(back.getEncoding(), 1);
  EXPECT_EQ(describe(back.getRootNode()), "root#C[item(v=x\" admin=\"1)'text'#AO,leaf#E]");
}

TEST(MarkupDocument, RootHandling) {
  QX_XMLDocument document("r", true);
  EXPECT_TRUE(document.getRootNode()->emptyElement);
  QX_Node* child = document.addChildNode("c", true);
  EXPECT_EQ(document.getRootNode()->children.back(), child);
  EXPECT_FALSE(document.getRootNode()->emptyElement);
  EXPECT_TRUE(document.getRootNode()->hasChildren);
  QX_Node* detached = document.detachRootNode();
  EXPECT_EQ(document.getRootNode(), nullptr);
  EXPECT_EQ(document.addChildNode("x", false), nullptr);
  delete detached;
}

TEST(MarkupDocument, AddChildrenMovesLeadingNonEmptyNodes) {
  QX_Node node("n");
  node.children.push_back(new QX_Node("X"));
  node.children.push_back(new QX_Node("Y"));
  node.addChildren(fixture("markup_children.xml"), true);
  ASSERT_EQ(node.children.size(), 4u);
  EXPECT_EQ(describe(&node), "n#O[A#E,B(x=1)#EAO,X#O,Y#O]");

  QX_Node other("n");
  other.children.push_back(new QX_Node("X"));
  other.addChildren(fixture("markup_children_text.xml"), false);
  EXPECT_EQ(describe(&other), "n#O[X#O,A#E]");

  other.addChildren(fixture("no_such_file.xml"), false);
  other.addChildren(nullptr, false);
  EXPECT_EQ(other.children.size(), 2u);
}

// load(path) reads the file in blocks and parses from memory; it reads the
// bytes exactly as the C-file form does, NUL and carriage returns included.
TEST(MarkupDocument, FileLoadReadsAsTheFileForm) {
  std::string text = "<?xml version='1.0' encoding='UTF-8'?>\r\n<r a=\"x\ty\">\r\n\t<c>one";
  text += '\0';
  text += "two\r</c><!-- note --><e b='1'/>\ttail\r\n" + std::string(100000, ' ') + "<last/></r>";
  const std::string path = ::testing::TempDir() + "file_form.xml";
  { std::ofstream(path, std::ios::binary) << text; }
  QX_XMLDocument fromPath;
  ASSERT_EQ(fromPath.load(path), 1);
  FILE* file = memoryFile(text);
  QX_XMLDocument fromFile;
  ASSERT_NE(fromFile.init(file), nullptr);
  fclose(file);
  EXPECT_EQ(describe(fromPath.getRootNode()), describe(fromFile.getRootNode()));
  EXPECT_EQ(fromPath.getEncoding(), 1);
  std::remove(path.c_str());
}

// init(FILE*) reads a seekable file in blocks and seeks back, so the file is
// left just after the root, as a byte-wise read over a pipe leaves it.
TEST(MarkupDocument, InitLeavesTheFileAfterTheRoot) {
  const std::string document =
      "<?xml encoding='UTF-8'?>\n<a x='1'>" + std::string(150000, 't') + "<b/></a>";
  const std::string trailer = "\n<next/> and the rest";
  const std::string text = document + trailer;
  auto treeAndRest = [](FILE* file) {
    QX_XMLDocument doc;
    QX_Node* root = doc.init(file);
    std::string tree = root != nullptr ? describe(root) : "null";
    return tree + "|" + rest(file);
  };
  FILE* seekable = std::tmpfile();
  ASSERT_NE(seekable, nullptr);
  std::fwrite(text.data(), 1, text.size(), seekable);
  std::rewind(seekable);
  const std::string fromSeekable = treeAndRest(seekable);
  std::fclose(seekable);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer([&] {
    for (size_t at = 0; at < text.size();) {
      ssize_t n = write(fds[1], text.data() + at, text.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    close(fds[1]);
  });
  FILE* piped = fdopen(fds[0], "rb");
  ASSERT_NE(piped, nullptr);
  const std::string fromPipe = treeAndRest(piped);
  writer.join();
  std::fclose(piped);

  EXPECT_EQ(fromSeekable, fromPipe);
  EXPECT_EQ(fromSeekable.substr(fromSeekable.find('|') + 1), trailer);

  // A folder opens but cannot be read: the load fails and the tree stays.
  QX_XMLDocument kept;
  ASSERT_EQ(kept.load("<k/>", 4), 1);
  const std::string before = describe(kept.getRootNode());
  EXPECT_EQ(kept.load(::testing::TempDir()), 0);
  EXPECT_EQ(describe(kept.getRootNode()), before);
}

// A read cut at the nesting bound would drop what follows the cut: it fails
// and the previous tree stays, from text and from a file alike.
TEST(MarkupDocument, DocumentDeeperThanTheBoundFailsAndKeepsThePreviousTree) {
  std::string nested = "<r>";
  for (int i = 0; i < 300; ++i) nested += "<d>";
  for (int i = 0; i < 300; ++i) nested += "</d>";
  nested += "<sibling/></r>";
  std::string unclosed;
  for (int i = 0; i < 50000; ++i) unclosed += "<d>";
  // The kept document either had no prologue or one unlike the deep text's.
  const std::string previous[] = {"<old/>",
                                  "<?xml version='1.1' encoding='ISO8859-1' standalone='no'?><old/>"};
  for (const std::string& text :
       {nested, "<?xml encoding='UTF-8'?>" + nested, unclosed, unclosed + "<z/>"}) {
    for (const std::string& old : previous) {
      QX_XMLDocument document;
      ASSERT_EQ(document.load(old.c_str(), old.size()), 1);
      const std::string before = describe(document.getRootNode());
      const std::string version = document.getVersion();
      const int encoding = document.getEncoding();
      const bool standalone = document.isStandalone();
      const bool prologue = document.containPrologue();
      auto expectKept = [&] {
        EXPECT_EQ(describe(document.getRootNode()), before);
        EXPECT_EQ(document.getVersion(), version);
        EXPECT_EQ(document.getEncoding(), encoding);
        EXPECT_EQ(document.isStandalone(), standalone);
        EXPECT_EQ(document.containPrologue(), prologue);
      };
      EXPECT_EQ(document.load(text.c_str(), text.size()), 0);
      expectKept();

      const std::string path = ::testing::TempDir() + "deep_document.xml";
      { std::ofstream(path, std::ios::binary) << text; }
      EXPECT_EQ(document.load(path), 0);
      expectKept();
      std::remove(path.c_str());
    }
  }

  // init keeps what it read: the cut branch goes under the existing root,
  // without the sibling after the cut.
  QX_XMLDocument appended("top", false);
  const std::string prologued = "<?xml encoding='UTF-8'?>" + nested;
  EXPECT_EQ(appended.init(prologued.c_str(), prologued.size()), nullptr);
  const QX_Node* top = appended.getRootNode();
  ASSERT_EQ(top->name, "top");
  ASSERT_EQ(top->children.size(), 1u);
  EXPECT_EQ(top->children[0]->name, "r");
  EXPECT_TRUE(top->children[0]->unterminated);
  ASSERT_EQ(top->children[0]->children.size(), 1u);
  EXPECT_EQ(top->children[0]->children[0]->name, "d");

  // Within the bound the sibling after a deep branch is kept.
  std::string fine = "<r>";
  for (int i = 0; i < 200; ++i) fine += "<d>";
  for (int i = 0; i < 200; ++i) fine += "</d>";
  fine += "<sibling/></r>";
  QX_XMLDocument document;
  ASSERT_EQ(document.load(fine.c_str(), fine.size()), 1);
  const QX_Node* r = document.getRootNode()->getChildNode(0);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->children.size(), 2u);
  EXPECT_EQ(r->children[1]->name, "sibling");
}

}  // namespace

// Children are gathered per thread while their element is read: wide
// elements inside wide elements keep their own children in order, also
// while another thread reads another document.
TEST(MarkupDocument, WideTreesReadOnTwoThreadsKeepTheirChildren) {
  auto wide = [](const std::string& tag, int outer, int inner) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n";
    for (int i = 0; i < outer; ++i) {
      text += "\t<" + tag + " n='" + std::to_string(i) + "'>\n";
      for (int j = 0; j < inner; ++j) text += "\t\t<leaf>" + std::to_string(j) + "</leaf>\n";
      text += "\t</" + tag + ">\n";
    }
    return text + "</root>\n";
  };
  const std::string first = wide("item", 40, 20);
  const std::string second = wide("entry", 25, 33);

  auto check = [](const std::string& text, const std::string& tag, size_t outer, size_t inner,
                  int rounds, bool& ok) {
    ok = true;
    for (int round = 0; round < rounds && ok; ++round) {
      QX_XMLDocument document;
      if (document.load(text.c_str(), text.size()) != 1) ok = false;
      const QX_Node* root = document.getRootNode();
      if (!ok || root->children.size() != outer) {
        ok = false;
        break;
      }
      for (size_t i = 0; i < outer && ok; ++i) {
        const QX_Node* item = root->children[i];
        ok = item->name == tag && item->getAttribute("n", true) == std::to_string(i) &&
             item->children.size() == inner;
        for (size_t j = 0; j < inner && ok; ++j) {
          ok = item->children[j]->content == std::to_string(j);
        }
      }
    }
  };
  bool alone = false;
  check(first, "item", 40, 20, 1, alone);
  EXPECT_TRUE(alone);
  bool firstOk = false;
  bool secondOk = false;
  std::thread other([&] { check(second, "entry", 25, 33, 200, secondOk); });
  check(first, "item", 40, 20, 200, firstOk);
  other.join();
  EXPECT_TRUE(firstOk);
  EXPECT_TRUE(secondOk);
}
