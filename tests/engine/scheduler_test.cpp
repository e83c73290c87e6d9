/*
 * Steps the director a fixed number of frames with run() and counts how often callbacks and
 * per-frame updates fire. A timer belongs to a node and a key, and gathers time only while its
 * node is in the running scene, so the fixture starts a scene with one node first. Several tests
 * change the schedule from inside a callback or update, or destroy the node, and pin the frame
 * from which that counts.
 */
#include "platform/engine/scheduler.h"

#include <string>

#include "engine_fixture.h"
#include "platform/engine/node.h"
#include "platform/engine/scene.h"

namespace {

using engine::Node;
using engine::Scene;

class Schedules : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = Scene::create();
    node = Node::create();
    scene->addChild(node);
    director()->runWithScene(scene);
  }
  Scene* scene = nullptr;
  Node* node = nullptr;
};

struct FiringCase {
  float interval;
  float dt;
  int frames;
  int runs;
};

// 59 frames of 1/60 s make 0.983 s, short of the first second; frame 60 completes it although 1/60
// is inexact. In {0.25, 1, 1, 4} a single long frame owes four runs and delivers them all.
const FiringCase kFiring[] = {
    {1.0f, 1.0f / 60, 59, 0},  {1.0f, 1.0f / 60, 60, 1}, {1.0f, 1.0f / 60, 119, 1},
    {1.0f, 1.0f / 60, 120, 2}, {1.5f, 1.0f / 60, 89, 0}, {1.5f, 1.0f / 60, 90, 1},
    {0.5f, 0.25f, 1, 0},       {0.5f, 0.25f, 2, 1},      {0.5f, 0.25f, 8, 4},
    {0.1f, 1.0f / 60, 60, 10}, {0.25f, 1.0f, 1, 4},      {601.0f, 1.0f, 601, 1},
};

TEST_F(Schedules, RepeatsAndFirstRunComesOneIntervalAfterScheduling) {
  for (const FiringCase& c : kFiring) {
    int runs = 0;
    node->schedule([&runs](float) { ++runs; }, c.interval, "t");
    run(c.frames, c.dt);
    EXPECT_EQ(runs, c.runs) << "interval " << c.interval << " dt " << c.dt << " frames "
                            << c.frames;
    // The next row needs a fresh key: scheduling over a live one would keep this row's callback,
    // whose runs variable is about to go out of scope.
    node->unschedule("t");
  }
}

TEST_F(Schedules, ReschedulingALiveKeyOnlyChangesTheInterval) {
  int first = 0, second = 0;
  node->schedule([&first](float) { ++first; }, 1.0f, "k");
  run(30);  // half a second counted
  node->schedule([&second](float) { ++second; }, 0.25f, "k");
  run(1);  // 0.52 s counted: two runs of 0.25 s are due, with the first callback
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  run(15);  // another 0.25 s
  // 1/60 s was left over from the earlier runs, so 16/60 s, about 0.267, is now counted: one more
  // run, not two.
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 0);
}

TEST_F(Schedules, UnscheduleInsideOwnCallbackRunsOnce) {
  int runs = 0;
  node->schedule(
      [&runs, this](float) {
        ++runs;
        node->unschedule("once");
      },
      0.5f, "once");
  run(120);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(Schedules, KeyScheduledInsideACallbackCountsFromTheNextFrame) {
  int follow = 0;
  node->schedule(
      [&follow, this](float) {
        node->unschedule("first");
        node->schedule([&follow](float) { ++follow; }, 1.0f, "follow");
      },
      1.0f, "first");
  run(60);  // "first" runs at frame 60
  EXPECT_TRUE(node->isScheduled("follow"));
  // These frames end at 119. Had frame 60, which created the key, counted towards it, "follow"
  // would have run by now.
  run(59);
  EXPECT_EQ(follow, 0);
  run(1);
  EXPECT_EQ(follow, 1);
}

TEST_F(Schedules, UnscheduleAndRescheduleSameKeyInCallbackRestartsIt) {
  int runs = 0;
  node->schedule(
      [&runs, this](float) {
        ++runs;
        node->unschedule("k");
        // The key is free after the unschedule above, so this callback takes over, unlike a
        // schedule over a live key. It adds 10 at frame 60, giving 11.
        node->schedule([&runs](float) { runs += 10; }, 0.5f, "k");
      },
      0.5f, "k");
  run(30);
  EXPECT_EQ(runs, 1);
  run(30);
  EXPECT_EQ(runs, 11);  // the new callback, counted from its own scheduling
}

struct Updater : Node {
  int frames = 0;
  float seconds = 0;
  void update(float dt) override {
    ++frames;
    seconds += dt;
  }
};

// Schedules from inside a per-frame update: the frame's time passed before
// the key existed, so it must not count towards the first run.
struct SchedulingUpdater : Node {
  int runs = 0;
  void update(float) override {
    // The interval is one default frame, so counting the current frame would fire the timer at
    // once.
    if (!isScheduled("k")) schedule([this](float) { ++runs; }, 1.0f / 60, "k");
  }
};

TEST_F(Schedules, KeyScheduledInsideAnUpdateCountsFromTheNextFrame) {
  auto* u = engine::createAutoreleased<SchedulingUpdater>();
  scene->addChild(u);
  u->scheduleUpdate();
  run(1);
  EXPECT_EQ(u->runs, 0);
  run(1);
  EXPECT_EQ(u->runs, 1);
}

TEST_F(Schedules, PerFrameUpdateRunsEveryStepUntilUnscheduled) {
  auto* u = engine::createAutoreleased<Updater>();
  scene->addChild(u);
  u->scheduleUpdate();
  u->scheduleUpdate();  // twice is once
  run(10);
  EXPECT_EQ(u->frames, 10);
  u->unscheduleUpdate();
  run(5);
  EXPECT_EQ(u->frames, 10);
}

TEST_F(Schedules, NodeOutsideTheRunningSceneWaits) {
  Node* loose = Node::create();
  loose->retain();
  int runs = 0;
  loose->schedule([&runs](float) { ++runs; }, 0.5f, "t");
  run(60);
  EXPECT_EQ(runs, 0);
  scene->addChild(loose);
  // These 30 frames alone make the 0.5 s. Had the 60 frames outside the scene counted, three runs
  // would be due.
  run(30);
  EXPECT_EQ(runs, 1);
  loose->release();
}

TEST_F(Schedules, DestroyedNodeCancelsItsTimers) {
  Node* child = Node::create();
  scene->addChild(child);
  int runs = 0;
  child->schedule([&runs](float) { ++runs; }, 0.1f, "t");
  child->removeFromParent();
  run(1);  // the pool drains; the child is gone
  // Checked before the timer is due at 0.1 s, so a timer left behind would show here even though
  // it has not fired.
  EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
  run(60);
  EXPECT_EQ(runs, 0);
}

TEST_F(Schedules, CallbackThatRemovesItsOwnNodeIsSafe) {
  Node* child = Node::create();
  scene->addChild(child);
  int runs = 0;
  child->schedule(
      [&runs, child](float) {
        ++runs;
        child->removeFromParent();  // destroys the node inside its callback
      },
      0.1f, "t");
  run(60);
  EXPECT_EQ(runs, 1);
}

}  // namespace
