/*
 * Advances timed actions and applies them to nodes. The manager passes each frame's seconds to
 * step(); an interval action turns its running time into a fraction from 0 to 1 for update(),
 * which changes the target. EaseInOut and Sequence call update() on their inner actions without
 * advancing those clocks, while RepeatForever calls step() because it needs the inner clock to see
 * the end and the overshoot. startWithTarget() must come before stepping, and stop() unbinds the
 * target.
 */
#include "platform/engine/action.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/engine/node.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_frame_cache.h"

namespace engine {

namespace {

// Gives the creation reference to autorelease, so whoever keeps the action must retain it, as the
// wrappers and the manager do.
template <class T>
T* adopt(T* action) {
  if (action != nullptr) action->autorelease();
  return action;
}

}  // namespace

// ---- ActionInterval

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
  // elapsed_ stays unclamped because overshoot() reads the excess; only the fraction is held to
  // 0..1. With a duration of 2, 0.5 seconds gives 0.25, and a zero duration gives 1 on the first
  // step.
  elapsed_ += dt;
  float t = duration_ > 0.0f ? static_cast<float>(elapsed_ / duration_) : 1.0f;
  update(std::min(1.0f, std::max(0.0f, t)));
}

// ---- RotateTo

RotateTo* RotateTo::create(float duration, float angle) {
  RotateTo* a = new (std::nothrow) RotateTo();
  if (a == nullptr) return nullptr;
  a->setDuration(duration);
  a->to_ = angle;
  return adopt(a);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getRotation();
  // fmod leaves a turn between -360 and 360, and the two corrections bring it within half a
  // circle. From 350 to 10 the difference is -340, which becomes +20.
  float d = std::fmod(to_ - from_, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  delta_ = d;
}

void RotateTo::update(float t) {
  if (target_ != nullptr) target_->setRotation(from_ + delta_ * t);
}

// ---- FadeTo / FadeIn / FadeOut

FadeTo* FadeTo::create(float duration, int opacity) {
  FadeTo* a = new (std::nothrow) FadeTo();
  if (a == nullptr) return nullptr;
  a->setDuration(duration);
  // Clamped so that the blend in update() ends within the range of uint8_t.
  a->to_ = std::min(255, std::max(0, opacity));
  return adopt(a);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (target_ == nullptr) return;
  float v = from_ + (to_ - from_) * t;
  // Rounds to the nearest value: halfway from 255 to 0 is 127.5, which becomes 128.
  target_->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

FadeIn* FadeIn::create(float duration) {
  FadeIn* a = new (std::nothrow) FadeIn();
  if (a == nullptr) return nullptr;
  a->setDuration(duration);
  a->to_ = 255;
  return adopt(a);
}

FadeOut* FadeOut::create(float duration) {
  FadeOut* a = new (std::nothrow) FadeOut();
  if (a == nullptr) return nullptr;
  a->setDuration(duration);
  a->to_ = 0;
  return adopt(a);
}

// ---- EaseInOut

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) {
  if (inner == nullptr) return nullptr;
  EaseInOut* a = new (std::nothrow) EaseInOut();
  if (a == nullptr) return nullptr;
  a->setDuration(inner->getDuration());
  a->inner_ = inner;
  inner->retain();
  a->rate_ = rate;
  return adopt(a);
}

EaseInOut::~EaseInOut() {
  if (inner_ != nullptr) inner_->release();
}

void EaseInOut::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void EaseInOut::update(float t) {
  float u = t * 2.0f;
  // Both halves meet at 0.5. With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125, and t = 0.75 gives 1
  // - 0.5 * 0.5^2 = 0.875.
  float eased = u < 1.0f ? 0.5f * std::pow(u, rate_) : 1.0f - 0.5f * std::pow(2.0f - u, rate_);
  inner_->update(eased);
}

void EaseInOut::stop() {
  inner_->stop();
  ActionInterval::stop();
}

// ---- Sequence

Sequence* Sequence::create(std::initializer_list<ActionInterval*> actions) {
  Sequence* s = new (std::nothrow) Sequence();
  if (s == nullptr) return nullptr;
  float total = 0.0f;
  for (ActionInterval* a : actions) {
    if (a == nullptr) continue;
    a->retain();
    s->actions_.push_back(a);
    total += a->getDuration();
  }
  s->setDuration(total);
  return adopt(s);
}

Sequence::~Sequence() {
  for (ActionInterval* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  started_ = false;
}

void Sequence::update(float t) {
  if (actions_.empty() || target_ == nullptr) return;
  const double now = static_cast<double>(t) * getDuration();
  // Walk forward: finish every action whose end lies before `now`, then
  // drive the one that holds `now`. Each action starts from the state the
  // previous one left.
  double begin = 0.0;
  // Finished children are not run again, but their time still counts. With durations 1 and 2 and t
  // = 0.5, now is 1.5: the first child gets update(1) and stop(), the second gets (1.5 - 1) / 2 =
  // 0.25.
  for (size_t i = 0; i < current_; ++i) begin += actions_[i]->getDuration();
  while (current_ < actions_.size()) {
    ActionInterval* a = actions_[current_];
    if (!started_) {
      a->startWithTarget(target_);
      started_ = true;
    }
    const double d = a->getDuration();
    // The last child takes all remaining time, so current_ never runs past the list, and that
    // child stays started until stop().
    const bool last = current_ + 1 == actions_.size();
    if (now < begin + d || last) {
      float local = d > 0.0 ? static_cast<float>((now - begin) / d) : 1.0f;
      a->update(std::min(1.0f, std::max(0.0f, local)));
      return;
    }
    a->update(1.0f);
    a->stop();
    begin += d;
    ++current_;
    started_ = false;
  }
}

void Sequence::stop() {
  if (started_ && current_ < actions_.size()) actions_[current_]->stop();
  started_ = false;
  ActionInterval::stop();
}

// ---- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* inner) {
  if (inner == nullptr) return nullptr;
  RepeatForever* r = new (std::nothrow) RepeatForever();
  if (r == nullptr) return nullptr;
  r->inner_ = inner;
  inner->retain();
  return adopt(r);
}

RepeatForever::~RepeatForever() {
  if (inner_ != nullptr) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  if (target_ == nullptr) return;
  inner_->step(dt);
  // Restart as often as the frame covers whole runs; a zero-length inner
  // action restarts once per frame so the loop always ends.
  int restarts = 0;
  while (inner_->isDone() && restarts < 64) {
    // Read before the restart, which sets the inner clock back to 0. With a duration of 1 and a
    // step of 2.5, the overshoots are 1.5 and 0.5: two restarts, and the new run is 0.5 seconds
    // in. At the cap of 64, any excess stays in the inner clock for the next frame.
    double over = inner_->overshoot();
    inner_->stop();
    inner_->startWithTarget(target_);
    ++restarts;
    if (over <= 0.0 || inner_->getDuration() <= 0.0f) break;
    inner_->step(static_cast<float>(over));
  }
}

void RepeatForever::stop() {
  inner_->stop();
  Action::stop();
}

// ---- Animation / Animate

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
  Animation* a = new (std::nothrow) Animation();
  if (a == nullptr) return nullptr;
  for (SpriteFrame* f : frames) {
    if (f == nullptr) continue;
    f->retain();
    a->frames_.push_back(f);
  }
  a->delayPerUnit_ = delayPerUnit > 0.0f ? delayPerUnit : 0.0f;
  // Zero loops would make the total in Animate::update() 0, and total - 1 would then wrap round.
  a->loops_ = loops == 0 ? 1 : loops;
  a->autorelease();
  return a;
}

Animation::~Animation() {
  for (SpriteFrame* f : frames_) f->release();
}

Animate* Animate::create(Animation* animation) {
  if (animation == nullptr) return nullptr;
  Animate* a = new (std::nothrow) Animate();
  if (a == nullptr) return nullptr;
  a->animation_ = animation;
  animation->retain();
  a->setDuration(animation->getDuration());
  return adopt(a);
}

Animate::~Animate() {
  if (animation_ != nullptr) animation_->release();
}

void Animate::update(float t) {
  Sprite* sprite = dynamic_cast<Sprite*>(target_);
  const auto& frames = animation_->getFrames();
  if (sprite == nullptr || frames.empty()) return;
  const size_t total = frames.size() * animation_->getLoops();
  // With 4 frames and 2 loops, t = 0.6 gives slot 4, which is frame 0 of the second pass. At t = 1
  // the slot equals the total and is pulled back to the last one.
  size_t i = static_cast<size_t>(t * total);
  if (i >= total) i = total - 1;
  const int index = static_cast<int>(i % frames.size());
  if (index != lastIndex_) {
    sprite->setSpriteFrame(frames[index]);
    lastIndex_ = index;
  }
}

// ---- ActionManager

ActionManager::~ActionManager() { clear(); }

void ActionManager::addAction(Action* action, Node* target) {
  if (action == nullptr || target == nullptr) return;
  for (const Entry& e : entries_) {
    if (!e.dead && e.action == action) return;  // already running
  }
  // Each entry holds its own reference, so an action whose dead entry still awaits compact() can
  // be added again.
  action->retain();
  action->startWithTarget(target);
  entries_.push_back(Entry{action, target, false});
}

void ActionManager::removeAction(Action* action) {
  for (Entry& e : entries_) {
    if (!e.dead && e.action == action) {
      e.dead = true;
      e.action->stop();
    }
  }
  compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  for (Entry& e : entries_) {
    if (!e.dead && e.target == target) {
      e.dead = true;
      e.action->stop();
    }
  }
  compact();
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  size_t n = 0;
  for (const Entry& e : entries_) n += (!e.dead && e.target == target) ? 1 : 0;
  return n;
}

void ActionManager::clear() {
  for (Entry& e : entries_) {
    if (!e.dead) {
      e.dead = true;
      e.action->stop();
    }
  }
  compact();
}

void ActionManager::compact() {
  // Erasing now would shift the indexes update() is walking; the outermost update() sweeps up
  // after its loop.
  if (updating_ > 0) return;
  auto dead = std::stable_partition(entries_.begin(), entries_.end(),
                                    [](const Entry& e) { return !e.dead; });
  std::vector<Action*> doomed;
  for (auto it = dead; it != entries_.end(); ++it) doomed.push_back(it->action);
  entries_.erase(dead, entries_.end());
  // Released after the list is consistent: a destructor may touch the manager.
  for (Action* a : doomed) a->release();
}

void ActionManager::update(float dt) {
  ++updating_;
  // Actions added while stepping land past count and wait for the next update. Entries are indexed
  // afresh because such an addition may reallocate the vector.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    // The dead flag is tested first, as a removed entry's target may already be destroyed.
    if (entries_[i].dead || !entries_[i].target->isActive()) continue;
    Action* a = entries_[i].action;
    a->step(dt);
    // step() may have removed the action, which is then already stopped; the entry's reference
    // lasts until compact(), so the pointer stays valid.
    if (!entries_[i].dead && a->isDone()) {
      entries_[i].dead = true;
      a->stop();
    }
  }
  --updating_;
  compact();
}

}  // namespace engine
