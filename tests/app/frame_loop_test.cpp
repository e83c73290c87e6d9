/*
 * Drives FrameLoop against a hand-moved clock, so pacing is checked without real waiting. Each
 * test fills a FrameHooks with lambdas that count calls. It then either moves the clock itself
 * between iterate() calls, or calls run() and lets sleeps move time until done() holds. Hooks a
 * test does not need stay unset.
 */
#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

// Time moves only when the loop sleeps, or when a test says so.
class FakeClock final : public Clock {
 public:
  double now() override { return t; }
  void sleepFor(double seconds) override {
    // A zero or negative wait still counts as a sleep but must not turn time back.
    if (seconds > 0) t += seconds;
    ++sleeps;
  }
  double t = 100.0;
  int sleeps = 0;
};

constexpr double kInterval = 1.0 / 60.0;

TEST(FrameLoop, StepsSixtyFramesASecond) {
  FakeClock clock;
  FrameLoop loop(clock, kInterval);
  std::vector<float> steps;
  int draws = 0;
  FrameHooks hooks;
  hooks.step = [&](float dt) { steps.push_back(dt); };
  hooks.draw = [&] { ++draws; };
  // Sleeps summed in floating point may land just under 101.0; the slack keeps that from costing
  // an extra frame.
  hooks.done = [&] { return clock.t >= 101.0 - 1e-9; };
  loop.run(hooks);
  EXPECT_NEAR(static_cast<double>(steps.size()), 60.0, 1.0);
  for (float dt : steps) EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
  EXPECT_EQ(draws, static_cast<int>(steps.size()));
}

TEST(FrameLoop, NoFrameBeforeItIsDue) {
  FakeClock clock;
  FrameLoop loop(clock, kInterval);
  int steps = 0;
  FrameHooks hooks;
  hooks.step = [&](float) { ++steps; };
  EXPECT_EQ(loop.iterate(hooks), 0);
  EXPECT_NEAR(loop.untilNextFrame(), kInterval, 1e-9);
  clock.t += kInterval / 2;
  EXPECT_EQ(loop.iterate(hooks), 0);
  clock.t += kInterval / 2;
  EXPECT_EQ(loop.iterate(hooks), 1);
  EXPECT_EQ(steps, 1);
}

TEST(FrameLoop, AStallCatchesUpOnlyAFewFramesThenKeepsPace) {
  FakeClock clock;
  FrameLoop loop(clock, kInterval);
  int steps = 0;
  FrameHooks hooks;
  hooks.step = [&](float) { ++steps; };
  loop.iterate(hooks);
  clock.t += 2.0;  // the process was stopped
  // Two seconds hold about 120 frames, yet one iterate() runs no more than the cap.
  EXPECT_EQ(loop.iterate(hooks), FrameLoop::kMaxCatchUpFrames);
  // The schedule restarts from now instead of owing the two seconds.
  EXPECT_EQ(loop.iterate(hooks), 0);
  clock.t += kInterval;
  EXPECT_EQ(loop.iterate(hooks), 1);
  EXPECT_EQ(steps, FrameLoop::kMaxCatchUpFrames + 1);
}

TEST(FrameLoop, StopsAsSoonAsDoneEvenWithFramesDue) {
  FakeClock clock;
  FrameLoop loop(clock, kInterval);
  int steps = 0;
  int polls = 0;
  FrameHooks hooks;
  hooks.poll = [&] { ++polls; };
  hooks.step = [&](float) {
    ++steps;
    clock.t += 1.0;  // a slow frame leaves more due
  };
  // done() has to be asked after each step: a fourth step would pass 3, and this equality would
  // never hold again.
  hooks.done = [&] { return steps == 3; };
  loop.run(hooks);
  EXPECT_EQ(steps, 3);
  EXPECT_GE(polls, 1);
}

TEST(FrameLoop, DoneAtOnceRunsNothing) {
  FakeClock clock;
  FrameLoop loop(clock, kInterval);
  int steps = 0;
  FrameHooks hooks;
  hooks.step = [&](float) { ++steps; };
  hooks.done = [] { return true; };
  loop.run(hooks);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(clock.sleeps, 0);
}

}  // namespace
}  // namespace app
