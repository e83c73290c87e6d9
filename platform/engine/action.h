// Timed actions run on nodes (rotate, fade, frame animation, easing,
// sequence, repeat forever) and the manager that steps them. The manager
// retains running actions; an action never retains its target, and a node
// removes its actions when it is destroyed. Actions leave their target as
// they were at the moment they stop (a stopped rotation keeps its angle).
// Single-threaded: stepped inside Director::step().
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ref.h"

namespace engine {

class Node;
class SpriteFrame;

class Action : public Ref {
 public:
  // Binds the action to `target` and reads its starting state.
  virtual void startWithTarget(Node* target) { target_ = target; }
  // Advances by `dt` seconds.
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  virtual void stop() { target_ = nullptr; }
  Node* getTarget() const { return target_; }

 protected:
  Node* target_ = nullptr;
};

// An action of a fixed duration, driven by update(t) with t from 0 to 1.
class ActionInterval : public Action {
 public:
  float getDuration() const { return duration_; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return elapsed_ >= duration_; }
  // Seconds stepped past the end (carried into the next run of a repeat).
  double overshoot() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0.0; }
  virtual void update(float t) = 0;

 protected:
  void setDuration(float d) { duration_ = d > 0.0f ? d : 0.0f; }

 private:
  float duration_ = 0.0f;
  double elapsed_ = 0.0;
};

class RotateTo : public ActionInterval {
 public:
  // Turns to `angle` degrees along the shorter way round.
  static RotateTo* create(float duration, float angle);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float to_ = 0.0f;
  float from_ = 0.0f;
  float delta_ = 0.0f;
};

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, int opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  int to_ = 255;
  int from_ = 255;
};

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
};

// Eases its inner action in and out: t^rate on the first half, mirrored on
// the second. Retains the inner action.
class EaseInOut : public ActionInterval {
 public:
  static EaseInOut* create(ActionInterval* inner, float rate);
  ~EaseInOut() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  ActionInterval* inner_ = nullptr;
  float rate_ = 1.0f;
};

// Runs its actions one after the other; null entries are skipped, so the
// call shape Sequence::create(a, b, nullptr) works. Retains its actions.
class Sequence : public ActionInterval {
 public:
  static Sequence* create(std::initializer_list<ActionInterval*> actions);
  template <class... A>
  static Sequence* create(A... actions) {
    return create({static_cast<ActionInterval*>(actions)...});
  }
  ~Sequence() override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  std::vector<ActionInterval*> actions_;
  size_t current_ = 0;
  bool started_ = false;
};

// Restarts its inner action each time it ends, carrying the overshoot.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(ActionInterval* inner);
  ~RepeatForever() override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;

 private:
  ActionInterval* inner_ = nullptr;
};

// Frames of a sprite animation, each shown for `delayPerUnit` seconds, the
// whole played `loops` times. Retains its frames.
class Animation : public Ref {
 public:
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                           float delayPerUnit, unsigned loops = 1);
  ~Animation() override;
  const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
  float getDelayPerUnit() const { return delayPerUnit_; }
  unsigned getLoops() const { return loops_; }
  float getDuration() const { return delayPerUnit_ * frames_.size() * loops_; }

 private:
  Animation() = default;
  std::vector<SpriteFrame*> frames_;
  float delayPerUnit_ = 0.0f;
  unsigned loops_ = 1;
};

// Shows the frames of an animation on a Sprite target (other targets are
// left alone).
class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation);
  ~Animate() override;
  void update(float t) override;

 private:
  Animation* animation_ = nullptr;
  int lastIndex_ = -1;
};

class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager();
  void addAction(Action* action, Node* target);
  void removeAction(Action* action);
  void removeAllActionsFromTarget(const Node* target);
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void clear();
  // Steps the actions of active targets; finished ones are stopped and released.
  void update(float dt);

 private:
  struct Entry {
    Action* action;
    Node* target;
    bool dead;
  };
  void compact();
  std::vector<Entry> entries_;
  int updating_ = 0;
};

}  // namespace engine
