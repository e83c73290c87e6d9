// The scene-graph node: children kept in order and retained, name and tag,
// visibility, position, size, rotation and opacity, plus its actions, its
// keyed schedules and its per-frame update. A node runs its schedules and
// actions only while it hangs under the director's active scene.
// Single-threaded: call only from the engine thread (inside or between steps).
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/engine/ref.h"

namespace engine {

class Action;
class EventDispatcher;

class Node : public Ref {
 public:
  static Node* create();
  ~Node() override;

  // Second construction step of the create() factories; false fails create().
  virtual bool init() { return true; }

  // Appends `child` (retained) after the existing children. A child that
  // already has a parent, or this node itself, is refused.
  void addChild(Node* child);
  void addChild(Node* child, int localZOrder);  // order is insertion order; z is recorded
  void addChild(Node* child, int localZOrder, const std::string& name);
  // Detaches `child`; with `cleanup` its subtree's schedules and actions end.
  void removeChild(Node* child, bool cleanup = true);
  void removeFromParent();
  void removeAllChildren();
  // First direct child with this name, or null.
  Node* getChildByName(const std::string& name) const;
  Node* getChildByTag(int tag) const;
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }

  const std::string& getName() const { return name_; }
  void setName(const std::string& name) { name_ = name; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  int getLocalZOrder() const { return localZOrder_; }

  bool isVisible() const { return visible_; }
  virtual void setVisible(bool visible) { visible_ = visible; }
  const Vec2& getPosition() const { return position_; }
  void setPosition(const Vec2& p) { position_ = p; }
  void setPosition(float x, float y) { position_ = Vec2(x, y); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  const Size& getContentSize() const { return contentSize_; }
  virtual void setContentSize(const Size& s) { contentSize_ = s; }
  float getRotation() const { return rotation_; }
  void setRotation(float degrees) { rotation_ = degrees; }
  uint8_t getOpacity() const { return opacity_; }
  void setOpacity(uint8_t opacity) { opacity_ = opacity; }

  // Runs `action` on this node (the action manager retains it). Returns it.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  size_t getNumberOfRunningActions() const;

  // Keyed timers; see Scheduler::schedule for the exact rules.
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void scheduleUpdate();
  void unscheduleUpdate();
  // Called once per frame after scheduleUpdate(); `dt` in seconds.
  virtual void update(float dt) { (void)dt; }
  void unscheduleAllCallbacks();

  // Ends the schedules and actions of this node and of its whole subtree.
  void cleanup();

  // True while the node hangs under the scene the director runs now (and
  // that scene is not covered by a pushed scene).
  bool isActive() const;
  EventDispatcher* getEventDispatcher() const;

  Node() = default;

 protected:
  bool activeRoot_ = false;  // set by the director on the scene it runs

 private:
  friend class Director;

  std::string name_;
  int tag_ = -1;
  int localZOrder_ = 0;
  bool visible_ = true;
  Vec2 position_;
  Size contentSize_;
  float rotation_ = 0.0f;
  uint8_t opacity_ = 255;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
};

// The usual two-step factory: allocate without throwing, init(), hand the
// object to the autorelease pool. Null when allocation or init() fails.
template <class T>
T* createAutoreleased() {
  T* object = new (std::nothrow) T();
  if (object != nullptr && object->init()) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

}  // namespace engine
