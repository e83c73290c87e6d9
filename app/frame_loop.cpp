/*
 * Steps frames of a fixed length against a schedule kept in next_, so a late iteration makes up
 * missed frames and untilNextFrame tells run how long to sleep.
 */
#include "app/frame_loop.h"

#include <chrono>
#include <thread>

namespace app {

double SteadyClock::now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::sleepFor(double seconds) {
  if (seconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

int FrameLoop::iterate(const FrameHooks& hooks) {
  if (!started_) {
    // The first frame is due one interval after the first call, not at once.
    next_ = clock_.now() + interval_;
    started_ = true;
  }
  if (hooks.poll) hooks.poll();
  const double now = clock_.now();
  int frames = 0;
  while (now >= next_ && frames < kMaxCatchUpFrames) {
    if (hooks.done && hooks.done()) return frames;
    hooks.step(static_cast<float>(interval_));
    // Added to the due time, not to the current time, so small delays don't build up.
    next_ += interval_;
    ++frames;
  }
  // Too far behind: start the schedule again from now.
  if (now >= next_) next_ = now + interval_;
  if (frames > 0 && hooks.draw) hooks.draw();
  return frames;
}

double FrameLoop::untilNextFrame() {
  const double wait = next_ - clock_.now();
  return wait > 0 ? wait : 0;
}

void FrameLoop::run(const FrameHooks& hooks) {
  while (!(hooks.done && hooks.done())) {
    iterate(hooks);
    if (hooks.done && hooks.done()) break;
    clock_.sleepFor(untilNextFrame());
  }
}

}  // namespace app
