/*
 * Keeps the node tree and passes timers, actions and events on to the director's scheduler, action
 * manager and event dispatcher, with the node itself as the key. A parent holds one reference on
 * each child, while parent_ is a plain back pointer that is cleared before that reference is given
 * up.
 */
#include "platform/engine/node.h"

#include <algorithm>

#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/scheduler.h"

namespace engine {

Node* Node::create() { return createAutoreleased<Node>(); }

// Drops the registrations made under this node's address first, so that none outlives it. A child
// that someone else still retains survives as a detached root.
Node::~Node() {
  Director* director = Director::getInstance();
  director->getScheduler()->unscheduleAllFor(this);
  director->getActionManager()->removeAllActionsFromTarget(this);
  director->getEventDispatcher()->removeEventListenersForTarget(this);
  // Children are released front to back; deep layout trees are bounded by the
  // loader's depth limit.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
}

void Node::addChild(Node* child) { addChild(child, 0); }

void Node::addChild(Node* child, int localZOrder) {
  if (child == nullptr || child == this || child->parent_ != nullptr) return;
  // A parentless child can still be the root of this very tree: adding A under C in A > B > C
  // climbs C, B, A and stops there. A cycle would keep the climb in isActive from ever reaching
  // null.
  for (const Node* p = this; p != nullptr; p = p->parent_) {
    if (p == child) return;  // would make a cycle
  }
  child->retain();
  child->parent_ = this;
  child->localZOrder_ = localZOrder;
  children_.push_back(child);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (child == nullptr) return;
  child->setName(name);
  addChild(child, localZOrder);
}

void Node::removeChild(Node* child, bool cleanupChild) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  // The parent's reference still keeps the child alive here; release may destroy it, so it comes
  // last. Without cleanup, a child that survives keeps its schedules and actions registered.
  if (cleanupChild) child->cleanup();
  child->parent_ = nullptr;
  child->release();
}

void Node::removeFromParent() {
  if (parent_ != nullptr) parent_->removeChild(this, true);
}

void Node::removeAllChildren() {
  std::vector<Node*> old;
  // Emptying children_ before the loop means that cleanup and release work on a separate list, and
  // a change to children_ meanwhile cannot disturb the iteration.
  old.swap(children_);
  for (Node* child : old) {
    child->cleanup();
    child->parent_ = nullptr;
    child->release();
  }
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Action* Node::runAction(Action* action) {
  if (action == nullptr) return nullptr;
  Director::getInstance()->getActionManager()->addAction(action, this);
  return action;
}

void Node::stopAllActions() {
  Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  Director::getInstance()->getActionManager()->removeAction(action);
}

size_t Node::getNumberOfRunningActions() const {
  return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
  Director::getInstance()->getScheduler()->schedule(this, std::move(callback), interval, key);
}

void Node::unschedule(const std::string& key) {
  Director::getInstance()->getScheduler()->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
  return Director::getInstance()->getScheduler()->isScheduled(this, key);
}

void Node::scheduleUpdate() { Director::getInstance()->getScheduler()->scheduleUpdate(this); }

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::unscheduleAllCallbacks() {
  Director::getInstance()->getScheduler()->unscheduleAllFor(this);
}

void Node::cleanup() {
  // Iterative walk: a subtree of any depth is cleaned without deep recursion.
  std::vector<Node*> pending{this};
  while (!pending.empty()) {
    Node* n = pending.back();
    pending.pop_back();
    n->stopAllActions();
    n->unscheduleAllCallbacks();
    // Children go on the end and are taken from the end, so with children A and B, the whole
    // subtree of B is done before A.
    pending.insert(pending.end(), n->children_.begin(), n->children_.end());
  }
}

// Climbs to the topmost ancestor and reads its flag, so attaching or detaching a subtree changes
// the answer for all its nodes without updating them. A detached node is its own root, and its
// flag starts out false.
bool Node::isActive() const {
  const Node* n = this;
  while (n->parent_ != nullptr) n = n->parent_;
  return n->activeRoot_;
}

EventDispatcher* Node::getEventDispatcher() const {
  return Director::getInstance()->getEventDispatcher();
}

}  // namespace engine
