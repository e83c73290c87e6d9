#include "qxapi/foundation/node_tree_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <sstream>

#include "foundation/cipher_test_util.h"
#include "qxapi/foundation/string_key.h"

using namespace qxapi::certificate;
using cipher_test::concat;
using cipher_test::fileBytes;
using cipher_test::fileWith;
using cipher_test::words;
using qxapi::io::kMaxENodeDepth;
using qxapi::io::saveENode;
using qxapi::io::takeENode;

namespace {

const int32_t kTinyValues[] = {10, 20};
const int32_t kTinySigns[] = {1, 0, 1};

QX_CertKey tinyKey() {
  return QX_CertKey(QX_Oscillation(kTinyValues, 2), QX_Oscillator(kTinySigns, 3));
}

std::vector<char> saved(const QX_Node& node, const QX_CertKey* key) {
  FILE* f = std::tmpfile();
  saveENode(&node, f, key);
  std::vector<char> out = fileBytes(f);
  std::fclose(f);
  return out;
}

std::unique_ptr<QX_Node> taken(const std::vector<char>& bytes, const QX_CertKey* key) {
  FILE* f = fileWith(bytes);
  std::unique_ptr<QX_Node> node(takeENode(f, key));
  std::fclose(f);
  return node;
}

QX_Node* child(QX_Node* parent, const char* name) {
  auto* c = new QX_Node(name);
  parent->children.push_back(c);
  parent->hasChildren = true;
  return c;
}

// A tree with every kind of field: attributes with bracket parts, contents,
// empty elements with and without attributes, nesting three levels deep.
std::unique_ptr<QX_Node> richTree() {
  auto root = std::make_unique<QX_Node>("LIBRARY");
  root->addAttribute("VERSION", "1.0");
  root->addAttribute("TYPE", "SIGNED");
  root->attributes.back()->bracketPart = "x y";
  root->content = "root text";
  QX_Node* a = child(root.get(), "a");
  a->content = "A";
  QX_Node* leaf = child(a, "leaf");
  leaf->emptyElement = true;
  leaf->addAttribute("k", "v");
  child(a, "bare")->emptyElement = true;
  child(root.get(), "")->addAttribute("", "");
  return root;
}

void expectSameTree(const QX_Node* want, const QX_Node* got, const std::string& where) {
  ASSERT_NE(got, nullptr) << where;
  EXPECT_EQ(got->name, want->name) << where;
  EXPECT_EQ(got->emptyElement, want->emptyElement) << where;
  EXPECT_EQ(got->hasAttributes, !want->attributes.empty()) << where;
  EXPECT_EQ(got->content, want->emptyElement ? "" : want->content) << where;
  ASSERT_EQ(got->attributes.size(), want->attributes.size()) << where;
  for (size_t i = 0; i < want->attributes.size(); ++i) {
    EXPECT_EQ(got->attributes[i]->name, want->attributes[i]->name) << where;
    EXPECT_EQ(got->attributes[i]->value, want->attributes[i]->value) << where;
    EXPECT_EQ(got->attributes[i]->bracketPart, want->attributes[i]->bracketPart) << where;
  }
  ASSERT_EQ(got->children.size(), want->children.size()) << where;
  for (size_t i = 0; i < want->children.size(); ++i) {
    expectSameTree(want->children[i], got->children[i], where + "/" + want->name);
  }
}

// A chain of `levels` nested elements with empty names, ending in a leaf.
std::vector<char> nestedRecord(int levels) {
  std::vector<char> out;
  for (int i = 1; i < levels; ++i) out = concat(out, words({2, 0, 4, 0, 5, 1}));
  out = concat(out, words({2, 0, 4, 0, 0}));
  for (int i = 1; i < levels; ++i) out = concat(out, words({0}));
  return out;
}

class NodeTreeFile : public ::testing::Test {
 protected:
  void TearDown() override { detachGlobalStringKey(); }
  QX_CertKey key = tinyKey();
};

// Under the tiny key, character i is coded b + v[i % 2] when s[i % 3] is 1,
// else b - v[i % 2]: "a" is 107; "abc" is 107, 78, 109.
TEST_F(NodeTreeFile, RecordsAreByteExact) {
  QX_Node emptyNoAttrs("a");
  emptyNoAttrs.emptyElement = true;
  EXPECT_EQ(saved(emptyNoAttrs, &key), words({1, 1, 107, 6}));

  QX_Node emptyWithAttr("abc");
  emptyWithAttr.emptyElement = true;
  emptyWithAttr.content = "ignored";
  emptyWithAttr.addAttribute("a", "");
  emptyWithAttr.attributes[0]->bracketPart = "a";
  child(&emptyWithAttr, "ignored");
  EXPECT_EQ(saved(emptyWithAttr, &key), words({1, 3, 107, 78, 109, 3, 1, 1, 107, 0, 1, 107, 6}));

  // "e" 111, "k" 117, "v" 128, "x" 130.
  QX_Node element("e");
  element.addAttribute("k", "v");
  element.content = "x";
  EXPECT_EQ(saved(element, &key), words({2, 1, 111, 3, 1, 1, 117, 1, 128, 0, 4, 1, 130, 0}));

  QX_Node unstored("a");
  child(&unstored, "a");
  child(&unstored, "a");
  unstored.hasChildren = false;
  EXPECT_EQ(saved(unstored, &key), words({2, 1, 107, 4, 0, 0}));

  QX_Node noChildren("a");
  noChildren.hasChildren = true;
  EXPECT_EQ(saved(noChildren, &key), words({2, 1, 107, 4, 0, 5, 0, 0}));

  QX_Node parent("a");
  child(&parent, "a")->emptyElement = true;
  EXPECT_EQ(saved(parent, &key), words({2, 1, 107, 4, 0, 5, 1, 1, 1, 107, 6, 0}));
}

TEST_F(NodeTreeFile, ReadsFlagsAsStored) {
  QX_Node element("e");
  element.addAttribute("k", "v");
  element.content = "x";
  std::unique_ptr<QX_Node> back = taken(saved(element, &key), &key);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->hasAttributes);
  EXPECT_FALSE(back->hasChildren);
  EXPECT_FALSE(back->emptyElement);
  EXPECT_EQ(back->content, "x");

  QX_Node noChildren("a");
  noChildren.hasChildren = true;
  back = taken(saved(noChildren, &key), &key);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->hasChildren);
  EXPECT_TRUE(back->children.empty());
}

TEST_F(NodeTreeFile, RoundTripsUnderAKeyAndUnderTheGlobalKey) {
  std::unique_ptr<QX_Node> tree = richTree();
  expectSameTree(tree.get(), taken(saved(*tree, &key), &key).get(), "tiny key");

  setGlobalStringKey(GLOBAL_QUICK_CERT_KEY);
  std::vector<char> global = saved(*tree, nullptr);
  expectSameTree(tree.get(), taken(global, nullptr).get(), "global key");
  expectSameTree(tree.get(), taken(global, &GLOBAL_QUICK_CERT_KEY).get(), "built-in key");
}

TEST_F(NodeTreeFile, AnotherKeyYieldsOtherTexts) {
  QX_Node node("secret");
  node.content = "text";
  std::vector<char> bytes = saved(node, &key);
  const int32_t oneValue[] = {1};
  const int32_t oneSign[] = {1};
  QX_CertKey other(QX_Oscillation(oneValue, 1), QX_Oscillator(oneSign, 1));
  std::unique_ptr<QX_Node> back = taken(bytes, &other);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back->name, "secret");
  EXPECT_NE(back->content, "text");
  // No file text stands in clear.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("secret"), std::string::npos);
}

TEST_F(NodeTreeFile, OptionalBlocksAndUnknownTags) {
  struct Case {
    const char* what;
    std::vector<char> bytes;
    bool hasChildren;
    size_t attributes;
  };
  const Case cases[] = {
      {"end right after the name", words({2, 1, 107, 0}), false, 0},
      {"children right after the name", words({2, 1, 107, 5, 0, 0}), true, 0},
      {"end right after the attributes", words({2, 1, 107, 3, 1, 0, 0, 0, 0}), false, 1},
      {"unknown tag after the name", words({2, 1, 107, 9}), false, 0},
      {"unknown tag after the content", words({2, 1, 107, 4, 1, 107, 7}), false, 0},
      {"empty element ended by another tag", words({1, 1, 107, 0}), false, 0},
      {"attribute count 0", words({2, 1, 107, 3, 0, 0}), false, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QX_Node> back = taken(c.bytes, &key);
    ASSERT_NE(back, nullptr) << c.what;
    EXPECT_EQ(back->name, "a") << c.what;
    EXPECT_EQ(back->hasChildren, c.hasChildren) << c.what;
    EXPECT_EQ(back->attributes.size(), c.attributes) << c.what;
  }
  EXPECT_EQ(taken(words({2, 1, 107, 0}), &key)->content, "");
  EXPECT_TRUE(taken(words({2, 1, 107, 3, 0, 0}), &key)->hasAttributes);
}

TEST_F(NodeTreeFile, ConsecutiveRecordsReadInOrder) {
  std::unique_ptr<QX_Node> tree = richTree();
  QX_Node second("FILTER");
  second.emptyElement = true;
  FILE* f = std::tmpfile();
  saveENode(tree.get(), f, &key);
  saveENode(&second, f, &key);
  std::rewind(f);
  std::unique_ptr<QX_Node> first(takeENode(f, &key));
  std::unique_ptr<QX_Node> next(takeENode(f, &key));
  std::unique_ptr<QX_Node> none(takeENode(f, &key));
  std::fclose(f);
  expectSameTree(tree.get(), first.get(), "first");
  expectSameTree(&second, next.get(), "second");
  EXPECT_EQ(none, nullptr);
}

TEST_F(NodeTreeFile, EveryTruncationFails) {
  std::vector<char> bytes = saved(*richTree(), &key);
  ASSERT_NE(taken(bytes, &key), nullptr);
  for (size_t len = 0; len < bytes.size(); ++len) {
    std::vector<char> cut(bytes.begin(), bytes.begin() + static_cast<long>(len));
    EXPECT_EQ(taken(cut, &key), nullptr) << "length " << len;
  }
}

TEST_F(NodeTreeFile, DamagedCountsFailBeforeAllocating) {
  const std::vector<char> cases[] = {
      words({2, 1, 107, 3, INT32_MAX, 0, 0, 0}),    words({2, 1, 107, 3, -1, 0}),
      words({2, 1, 107, 5, INT32_MAX, 1, 0, 6, 0}), words({2, 1, 107, 5, -5, 0}),
      words({1, 1, 107, 3, 2, 0, 0, 0, 6}),         words({2, INT32_MAX, 107, 0}),
  };
  for (const std::vector<char>& bytes : cases) EXPECT_EQ(taken(bytes, &key), nullptr);
  EXPECT_EQ(takeENode(nullptr, &key), nullptr);
}

// A pipe cannot tell its size, so a huge count is bounded by the reads alone.
TEST_F(NodeTreeFile, HugeCountOverAPipeFails) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::vector<char> bytes = words({2, 1, 107, 5, INT32_MAX, 1, 0, 6});
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fds[1]);
  FILE* f = fdopen(fds[0], "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(takeENode(f, &key), nullptr);
  std::fclose(f);
}

TEST_F(NodeTreeFile, DepthIsLimited) {
  std::unique_ptr<QX_Node> deepest = taken(nestedRecord(kMaxENodeDepth), &key);
  ASSERT_NE(deepest, nullptr);
  EXPECT_EQ(taken(nestedRecord(kMaxENodeDepth + 1), &key), nullptr);
  EXPECT_EQ(saved(*deepest, &key), nestedRecord(kMaxENodeDepth));

  // A tree too deep to read back is not written at all.
  QX_Node* bottom = deepest.get();
  while (!bottom->children.empty()) bottom = bottom->children[0];
  child(bottom, "");
  EXPECT_TRUE(saved(*deepest, &key).empty());
  cipher_test::ScratchDir dir;
  EXPECT_EQ(saveENode(deepest.get(), dir.file("deep"), &key), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("deep")));

  // Children that are not stored do not count.
  bottom->hasChildren = false;
  EXPECT_FALSE(saved(*deepest, &key).empty());
}

// Without a key that has values and signs, texts would be stored and read
// back as "" while the call looks successful.
TEST_F(NodeTreeFile, NoUsableKeyRefusesToWriteOrRead) {
  detachGlobalStringKey();
  const QX_CertKey empty(0, 0);
  QX_Node node("a");
  node.content = "x";
  for (const QX_CertKey* k : {static_cast<const QX_CertKey*>(nullptr), &empty}) {
    EXPECT_TRUE(saved(node, k).empty());
    cipher_test::ScratchDir dir;
    EXPECT_EQ(saveENode(&node, dir.file("t.enode"), k), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.enode")));
  }
  const std::vector<char> stored = saved(node, &key);
  EXPECT_EQ(taken(stored, &empty), nullptr);
  EXPECT_EQ(taken(stored, nullptr), nullptr);
  // Texts without codes need no key.
  std::unique_ptr<QX_Node> bare = taken(words({2, 0, 4, 0, 0}), &empty);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->name, "");
}

TEST_F(NodeTreeFile, SaveToPath) {
  cipher_test::ScratchDir dir;
  std::unique_ptr<QX_Node> tree = richTree();
  std::filesystem::create_directory(dir.file("sub"));
  // The library writes backslash paths.
  std::string backslashed = dir.file("sub\\tree.enode");
  EXPECT_EQ(saveENode(tree.get(), backslashed, &key), 1);
  FILE* f = std::fopen(dir.file("sub/tree.enode").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fileBytes(f), saved(*tree, &key));
  std::fclose(f);

  EXPECT_EQ(saveENode(nullptr, dir.file("none"), &key), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("none")));
  const std::string unwritable[] = {dir.file("missing/tree.enode"), dir.file("sub"), "",
                                    "/dev/full"};
  for (const std::string& path : unwritable) {
    EXPECT_EQ(saveENode(tree.get(), path, &key), 0) << path;
  }
}

}  // namespace
