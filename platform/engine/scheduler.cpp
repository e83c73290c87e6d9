#include "platform/engine/scheduler.h"

#include <algorithm>
#include <new>

#include "platform/engine/node.h"

namespace engine {

namespace {
// Frame times are summed in double; a run is due when the sum reaches the
// interval within this margin, so 90 frames of 1/60 s make exactly 1.5 s.
constexpr double kTimeEpsilon = 1e-6;
// Bounds the catch-up of one timer after a long frame, so a tiny interval and
// a stalled host cannot hang a frame.
constexpr int kMaxRunsPerStep = 1000;
}  // namespace

Scheduler::Timer* Scheduler::findLive(const Node* target, const std::string& key) const {
  for (const auto& t : timers_) {
    if (!t->dead && t->target == target && t->key == key) return t.get();
  }
  return nullptr;
}

void Scheduler::schedule(Node* target, std::function<void(float)> fn, float interval,
                         const std::string& key) {
  if (target == nullptr || !fn) return;
  if (Timer* live = findLive(target, key)) {
    live->interval = interval;
    return;
  }
  Timer* timer = new (std::nothrow)
      Timer{target, key, std::move(fn), static_cast<double>(interval), 0.0, false};
  if (timer == nullptr) return;  // no memory: the schedule is not made
  timers_.push_back(std::unique_ptr<Timer>(timer));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
  if (Timer* live = findLive(target, key)) live->dead = true;
  compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
  return findLive(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target) {
  if (target == nullptr || isUpdateScheduled(target)) return;
  updates_.push_back(UpdateEntry{target, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
  for (UpdateEntry& u : updates_) {
    if (u.target == target) u.dead = true;
  }
  compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
  for (const UpdateEntry& u : updates_) {
    if (!u.dead && u.target == target) return true;
  }
  return false;
}

void Scheduler::unscheduleAllFor(Node* target) {
  for (auto& t : timers_) {
    if (t->target == target) t->dead = true;
  }
  for (UpdateEntry& u : updates_) {
    if (u.target == target) u.dead = true;
  }
  compact();
}

void Scheduler::clear() {
  for (auto& t : timers_) t->dead = true;
  for (UpdateEntry& u : updates_) u.dead = true;
  compact();
}

size_t Scheduler::timerCount() const {
  size_t n = 0;
  for (const auto& t : timers_) n += t->dead ? 0 : 1;
  return n;
}

void Scheduler::compact() {
  if (updating_ > 0) return;  // erased once the frame's walk is over
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                timers_.end());
  updates_.erase(
      std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& u) { return u.dead; }),
      updates_.end());
}

void Scheduler::update(float dt) {
  ++updating_;
  // Updates first, then timers; entries added meanwhile, by either walk,
  // wait for the next frame.
  const size_t updateCount = updates_.size();
  const size_t timerCount = timers_.size();
  for (size_t i = 0; i < updateCount; ++i) {
    // Index access each time: a callback may append and reallocate.
    if (updates_[i].dead || !updates_[i].target->isActive()) continue;
    updates_[i].target->update(dt);
  }
  for (size_t i = 0; i < timerCount; ++i) {
    Timer* t = timers_[i].get();  // stable: entries are heap objects
    if (t->dead || !t->target->isActive()) continue;
    if (t->interval <= 0.0) {
      t->fn(dt);
      continue;
    }
    t->elapsed += dt;
    int runs = 0;
    while (!t->dead && t->elapsed + kTimeEpsilon >= t->interval && t->target->isActive()) {
      if (++runs > kMaxRunsPerStep) {
        t->elapsed = 0.0;
        break;
      }
      t->elapsed -= t->interval;
      t->fn(static_cast<float>(t->interval));
    }
    if (t->elapsed < 0.0) t->elapsed = 0.0;
  }
  --updating_;
  compact();
}

}  // namespace engine
