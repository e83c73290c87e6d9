// The terminal host's frame loop: steps the game at a fixed rate on a clock
// that tests replace. Owns nothing; the hooks reach the session.
// Single-threaded: every hook runs on the loop's thread.
#pragma once

#include <functional>

namespace app {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since some fixed moment, never going back.
  virtual double now() = 0;
  // Waits about `seconds` (nothing for a value <= 0).
  virtual void sleepFor(double seconds) = 0;
};

// The wall clock (steady, not the calendar).
class SteadyClock final : public Clock {
 public:
  double now() override;
  void sleepFor(double seconds) override;
};

struct FrameHooks {
  std::function<void()> poll;       // read input, before the frames are stepped
  std::function<void(float)> step;  // one frame of the given seconds
  std::function<void()> draw;       // after an iteration that stepped a frame
  std::function<bool()> done;       // checked before each frame; true ends the loop
};

class FrameLoop {
 public:
  // After a stall (the process stopped, a slow frame) the loop steps at most
  // this many frames at once, then drops the rest instead of racing.
  static constexpr int kMaxCatchUpFrames = 5;

  FrameLoop(Clock& clock, double interval) : clock_(clock), interval_(interval) {}

  // Runs until hooks.done() says so.
  void run(const FrameHooks& hooks);
  // One iteration: poll, the frames that are due, draw; returns the number
  // of frames stepped. The first call starts the schedule.
  int iterate(const FrameHooks& hooks);
  // Seconds until the next frame is due (0 when it is late).
  double untilNextFrame();

 private:
  Clock& clock_;
  double interval_;
  double next_ = 0.0;
  bool started_ = false;
};

}  // namespace app
