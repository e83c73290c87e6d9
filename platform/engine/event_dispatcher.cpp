/*
 * Holds retained keyboard listeners, each bound to a node, and delivers a key to those whose node
 * is in the tree under the given root. The front-to-back order is worked out afresh for each event
 * by walking that tree. Delivery runs over a retained snapshot, and a removal clears node_, so
 * callbacks may add or remove listeners meanwhile.
 */
#include "platform/engine/event_dispatcher.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "platform/engine/node.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
  EventListenerKeyboard* listener = new (std::nothrow) EventListenerKeyboard();
  if (listener != nullptr) listener->autorelease();
  return listener;
}

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener,
                                                             Node* node) {
  if (listener == nullptr || node == nullptr || listener->node_ != nullptr) return;
  listener->retain();
  listener->node_ = node;
  listeners_.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListenerKeyboard* listener) {
  // The pointer is only compared until it is found, so null or an unregistered listener changes
  // nothing.
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  listeners_.erase(it);
  // Cleared before the release, which may destroy the listener; a dispatch under way reads the
  // null as removed.
  listener->node_ = nullptr;
  listener->release();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
  std::vector<EventListenerKeyboard*> removed;
  // The stable partition keeps the remaining listeners in registration order, which settles ties
  // between listeners on one node.
  auto keep =
      std::stable_partition(listeners_.begin(), listeners_.end(),
                            [node](const EventListenerKeyboard* l) { return l->node_ != node; });
  removed.assign(keep, listeners_.end());
  listeners_.erase(keep, listeners_.end());
  for (EventListenerKeyboard* l : removed) {
    l->node_ = nullptr;
    l->release();
  }
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<EventListenerKeyboard*> removed;
  // The member list is already empty when the releases run, so a destructor that calls back here
  // finds nothing left.
  removed.swap(listeners_);
  for (EventListenerKeyboard* l : removed) {
    l->node_ = nullptr;
    l->release();
  }
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event, Node* root) {
  if (event == nullptr || root == nullptr || listeners_.empty()) return;
  // Drawing order of the tree (pre-order); later nodes are in front.
  std::unordered_map<const Node*, size_t> order;
  std::vector<const Node*> pending{root};
  while (!pending.empty()) {
    const Node* n = pending.back();
    pending.pop_back();
    // A root with children A and B, where A has child A1, is numbered root 0, A 1, A1 2, B 3;
    // listeners then hear the key as B, A1, A, root.
    order.emplace(n, order.size());
    const auto& children = n->getChildren();
    // Pushed in reverse so that the first child is popped, and numbered, first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
  struct Target {
    EventListenerKeyboard* listener;
    size_t order;
  };
  std::vector<Target> targets;
  for (EventListenerKeyboard* l : listeners_) {
    auto found = order.find(l->node_);
    if (found == order.end()) continue;
    l->retain();  // a callback may remove listeners or destroy nodes
    targets.push_back(Target{l, found->second});
  }
  std::stable_sort(targets.begin(), targets.end(),
                   [](const Target& a, const Target& b) { return a.order > b.order; });
  for (const Target& t : targets) {
    EventListenerKeyboard* l = t.listener;
    // Skip listeners removed, or whose node left the running scene, meanwhile.
    if (l->node_ != nullptr && l->node_->isActive()) {
      const auto& callback = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
      if (callback) {
        event->setCurrentTarget(l->node_);
        callback(event->getKeyCode(), event);
        event->setCurrentTarget(nullptr);
      }
    }
  }
  for (const Target& t : targets) t.listener->release();
}

}  // namespace engine
