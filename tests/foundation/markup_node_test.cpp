#include "qxapi/foundation/markup_node.h"

#include <gtest/gtest.h>

#include <string>

namespace {

QX_Node* addChild(QX_Node* parent, const std::string& name) {
  QX_Node* child = new QX_Node(name);
  parent->children.push_back(child);
  return child;
}

}  // namespace

TEST(MarkupNode, NewNodeIsOpenAndEmpty) {
  QX_Node node;
  EXPECT_TRUE(node.open);
  EXPECT_FALSE(node.emptyElement || node.hasAttributes || node.hasChildren || node.unterminated);
  EXPECT_TRUE(node.isEmpty());
  node.content = "only text";
  EXPECT_TRUE(node.isEmpty());
}

TEST(MarkupNode, AttributesKeepDuplicatesAndFirstWins) {
  QX_Node node;
  EXPECT_EQ(node.getAttribute("a", false), "");
  node.addAttribute("a", "1");
  node.addAttribute("a", "2");
  ASSERT_EQ(node.attributes.size(), 2u);
  EXPECT_TRUE(node.hasAttributes);
  EXPECT_EQ(node.getAttribute("A", false), "1");
  EXPECT_EQ(node.getAttribute("A", true), "");
  EXPECT_EQ(node.setAttribute("a", "3", false), 1);
  EXPECT_EQ(node.attributes[0]->value, "3");
  EXPECT_EQ(node.attributes[1]->value, "2");
  EXPECT_EQ(node.setAttribute("missing", "x", false), 0);
  EXPECT_EQ(node.attributes.size(), 2u);
  EXPECT_EQ(node.isAttributeExist("a", true), 1);
  EXPECT_EQ(node.isAttributeExist("b", false), 0);
}

TEST(MarkupNode, AttributeNameByValue) {
  QX_Node node;
  node.addAttribute("x", "1");
  node.addAttribute("y", "Two");
  EXPECT_EQ(node.getAttributeName("1", false), "x");
  EXPECT_EQ(node.getAttributeName("two", false), "y");
  EXPECT_EQ(node.getAttributeName("two", true), "");
}

TEST(MarkupNode, DeleteAttributeKeepsOrderAndFlag) {
  QX_Node node;
  node.addAttribute("a", "1");
  node.addAttribute("b", "2");
  node.addAttribute("a", "3");
  node.deleteAttribute("A", false);
  ASSERT_EQ(node.attributes.size(), 2u);
  EXPECT_EQ(node.attributes[0]->name, "b");
  EXPECT_EQ(node.attributes[1]->value, "3");
  node.deleteAttribute("zzz", false);
  EXPECT_EQ(node.attributes.size(), 2u);
  node.deleteAttribute("b", true);
  node.deleteAttribute("a", true);
  EXPECT_TRUE(node.attributes.empty());
  EXPECT_TRUE(node.hasAttributes);
  EXPECT_FALSE(node.isEmpty());
}

TEST(MarkupNode, CaseInsensitiveMatchStopsAtNul) {
  EXPECT_TRUE(qxNamesMatch(std::string("a\0b", 3), "A", false));
  EXPECT_FALSE(qxNamesMatch(std::string("a\0b", 3), "a", true));
  EXPECT_TRUE(qxNamesMatch(std::string("a\0b", 3), std::string("a\0b", 3), true));
}

TEST(MarkupNode, SearchesByNameAttributeAndContent) {
  QX_Node root("root");
  QX_Node* a = addChild(&root, "A");
  QX_Node* b = addChild(&root, "B");
  QX_Node* c = addChild(b, "C");
  c->content = "deep";
  c->addAttribute("id", "7");
  QX_Node* item = addChild(a, "item");
  item->addAttribute("other", "x");

  EXPECT_EQ(root.getChildNode("C", true, false), b);
  EXPECT_EQ(root.getChildNode("b", true, false), b);
  EXPECT_EQ(root.getChildNode("b", true, true), nullptr);
  EXPECT_EQ(root.getChildByContent("DEEP", true, false), c);
  EXPECT_EQ(root.getChildByAttribute("C", "ID", "7", true, false), c);
  EXPECT_EQ(root.getChildByAttribute("C", "id", "8", true, false), nullptr);
  // An absent attribute reads as "", so an empty value matches it.
  EXPECT_EQ(root.getChildByAttribute("item", "id", "", true, false), item);
  EXPECT_EQ(root.countChildNode("a", false), 1);
  EXPECT_EQ(root.countChildNode("a", true), 0);
}

TEST(MarkupNode, IndexAndErase) {
  QX_Node root;
  for (int i = 0; i < 5; ++i) addChild(&root, "n" + std::to_string(i));
  addChild(root.children[0], "grandchild");
  EXPECT_EQ(root.getChildNode(uint64_t{5}), nullptr);
  EXPECT_EQ(root.getChildNode(uint64_t{4})->name, "n4");
  EXPECT_EQ(root.erase(5), 5u);
  EXPECT_EQ(root.erase(0), 4u);
  EXPECT_EQ(root.children[0]->name, "n1");
}

TEST(MarkupNode, Initialisers) {
  QX_Node node;
  initDoubleNumberAttribute(&node, "price", 1.5);
  EXPECT_EQ(node.getAttribute("price", true), "1.500000");
  initDoubleNumberAttribute(&node, "price", 2);
  ASSERT_EQ(node.attributes.size(), 1u);
  EXPECT_EQ(node.getAttribute("price", true), "2.000000");
  initStringAttribute(&node, "PRICE", "x");
  ASSERT_EQ(node.attributes.size(), 1u);
  EXPECT_EQ(node.attributes[0]->name, "price");
  EXPECT_EQ(node.attributes[0]->value, "x");

  initIntegerNumberAttribute(&node, "i", -2147483647 - 1);
  initLongNumberAttribute(&node, "l", INT64_MIN);
  initLongNumberAttribute(&node, "m", 9000000000LL);
  EXPECT_EQ(node.getAttribute("i", true), "-2147483648");
  EXPECT_EQ(node.getAttribute("l", true), "-9223372036854775808");
  EXPECT_EQ(node.getAttribute("m", true), "9000000000");
  initDoubleNumberAttribute(&node, "big", 1e300);
  EXPECT_EQ(node.getAttribute("big", true).size(), 301u + 7u);
  EXPECT_TRUE(node.hasAttributes);
}

TEST(MarkupNode, DeepTreeIsDeletedWithoutRecursion) {
  QX_Node* root = new QX_Node("r");
  QX_Node* tip = root;
  for (int i = 0; i < 200000; ++i) tip = addChild(tip, "d");
  delete root;  // would overflow the stack if it recursed
}

// Trees of many megabytes, built, freed and built again, each node and
// attribute keeping its own memory (their blocks come from pools that grow
// and reuse what was freed).
TEST(MarkupNode, LargeTreesBuiltTwiceKeepEveryNodeApart) {
  constexpr int kNodes = 60000;
  for (int round = 0; round < 2; ++round) {
    QX_Node root("root");
    for (int i = 0; i < kNodes; ++i) {
      QX_Node* child = addChild(&root, "n" + std::to_string(i));
      child->addAttribute("i", std::to_string(i + round));
    }
    ASSERT_EQ(root.children.size(), static_cast<size_t>(kNodes));
    for (int i = 0; i < kNodes; ++i) {
      const QX_Node* child = root.children[static_cast<size_t>(i)];
      ASSERT_EQ(child->name, "n" + std::to_string(i));
      ASSERT_EQ(child->getAttribute("i", true), std::to_string(i + round));
    }
  }
}
