/*
 * Checks child order, lookup, the rules for adding a child, and what keeps a node alive. New nodes
 * belong to the autorelease pool, which run(1) drains; after that only a parent or an explicit
 * retain holds them. Counted lowers a counter owned by the test when it dies, which tells a freed
 * node from one merely detached.
 */
#include "platform/engine/node.h"

#include "engine_fixture.h"

namespace {

using namespace engine;

struct Counted : Node {
  // The destructor writes through this, so counted() sets it before the object can die.
  int* alive = nullptr;
  ~Counted() override { --*alive; }
};

Counted* counted(int* alive) {
  Counted* c = createAutoreleased<Counted>();
  c->alive = alive;
  ++*alive;
  return c;
}

using Nodes = EngineTest;

TEST_F(Nodes, ChildrenKeepInsertionOrderAndLookupFindsTheFirstDirectChild) {
  Node* root = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* grandchild = Node::create();
  a->setName("same");
  b->setName("same");
  grandchild->setName("deep");
  root->addChild(a);
  root->addChild(b, 5);
  a->addChild(grandchild);
  ASSERT_EQ(root->getChildrenCount(), 2u);
  EXPECT_EQ(root->getChildren()[0], a);
  EXPECT_EQ(root->getChildren()[1], b);
  EXPECT_EQ(root->getChildByName("same"), a);
  EXPECT_EQ(root->getChildByName("deep"), nullptr);
  EXPECT_EQ(root->getChildByName("missing"), nullptr);
  b->setTag(9);
  EXPECT_EQ(root->getChildByTag(9), b);
}

TEST_F(Nodes, AddChildRefusesSecondParentsAndCycles) {
  Node* p = Node::create();
  Node* q = Node::create();
  Node* c = Node::create();
  p->addChild(c);
  // c already belongs to p, so it is refused here, not moved.
  q->addChild(c);
  EXPECT_EQ(q->getChildrenCount(), 0u);
  c->addChild(p);  // p is c's ancestor
  EXPECT_EQ(c->getChildrenCount(), 0u);
  p->addChild(p);
  p->addChild(nullptr);
  EXPECT_EQ(p->getChildrenCount(), 1u);
}

TEST_F(Nodes, PoolDrainFreesWhatNoParentHolds) {
  int alive = 0;
  Node* root = Node::create();
  // Without this reference the drain would free root before the checks that follow it.
  root->retain();
  root->addChild(counted(&alive));
  counted(&alive);  // nobody keeps it
  EXPECT_EQ(alive, 2);
  run(1);
  EXPECT_EQ(alive, 1);
  root->removeAllChildren();
  EXPECT_EQ(alive, 0);
  root->release();
}

TEST_F(Nodes, RetainedObjectSurvivesTheDrainUntilItsLastRelease) {
  int alive = 0;
  Counted* c = counted(&alive);
  c->retain();
  run(1);
  EXPECT_EQ(c->getReferenceCount(), 1u);
  c->release();
  EXPECT_EQ(alive, 0);
}

}  // namespace
