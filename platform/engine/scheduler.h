// Per-frame updates and keyed repeating timers of nodes. The scheduler owns
// the callbacks, never the nodes: a node cancels its own entries when it is
// destroyed. Entries of a node outside the active scene wait (paused).
// Single-threaded: everything runs inside Director::step().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
 public:
  // Runs `fn` every `interval` seconds under (`target`, `key`), the first run
  // one interval from now. Scheduling a live key only changes its interval
  // and keeps the first callback. An interval <= 0 runs once every frame.
  void schedule(Node* target, std::function<void(float)> fn, float interval,
                const std::string& key);
  // Safe from inside the key's own callback.
  void unschedule(Node* target, const std::string& key);
  bool isScheduled(const Node* target, const std::string& key) const;

  // Calls target->update(dt) once per frame while the target is active.
  void scheduleUpdate(Node* target);
  void unscheduleUpdate(Node* target);
  bool isUpdateScheduled(const Node* target) const;

  // Cancels the timers and the update of `target`.
  void unscheduleAllFor(Node* target);
  void clear();

  // Advances every entry of an active node by `dt` seconds. Entries added
  // during this call first count from the next frame.
  void update(float dt);

  size_t timerCount() const;

 private:
  struct Timer {
    Node* target;
    std::string key;
    std::function<void(float)> fn;
    double interval;
    double elapsed;
    bool dead;
  };
  struct UpdateEntry {
    Node* target;
    bool dead;
  };

  Timer* findLive(const Node* target, const std::string& key) const;
  void compact();

  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<UpdateEntry> updates_;
  int updating_ = 0;
};

}  // namespace engine
