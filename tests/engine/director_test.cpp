/*
 * Drives the director frame by frame and checks its scene stack, fades, queued functions, view
 * settings and key delivery. Push, pop, replace and end are requests that a step applies, so the
 * tests ask, step and then look; the first runWithScene is the exception and starts at once. Time
 * comes from run, whose frames last 1/60 s by default, so 30 frames make half a second. Probe
 * scenes supply the evidence: timer ticks, keys received and a flag set when the scene is
 * destroyed.
 */
#include "platform/engine/director.h"

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/action.h"
#include "platform/engine/gl_view.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"

namespace {

using engine::EventKeyboard;
using engine::EventListenerKeyboard;
using engine::Node;
using engine::Scene;
using engine::TransitionFade;
using Key = EventKeyboard::KeyCode;

// A scene that counts its timer runs and key releases and says when it dies.
struct Probe : Scene {
  int ticks = 0;
  std::vector<int> keys;
  // Points to a flag owned by the test, which has to outlive the scene; null when the test does
  // not watch for the end.
  bool* destroyed = nullptr;
  ~Probe() override {
    if (destroyed != nullptr) *destroyed = true;
  }
};

class Stack : public EngineTest {
 protected:
  // Builds an autoreleased scene with one repeating timer and one key listener. The pool lets go
  // of it when a frame drains it, so a test hands the scene to the director before stepping.
  Probe* makeScene(bool* destroyed = nullptr, float interval = 0.5f) {
    Probe* p = engine::createAutoreleased<Probe>();
    p->destroyed = destroyed;
    // The lambda keeps a plain pointer to the scene, which holds only as long as the scene's
    // timers are cancelled when it is released.
    p->schedule([p](float) { ++p->ticks; }, interval, "tick");
    EventListenerKeyboard* l = EventListenerKeyboard::create();
    l->onKeyReleased = [](Key code, engine::Event* e) {
      // The current target is the node the listener was registered with, here p, so the cast to
      // Probe is valid.
      static_cast<Probe*>(e->getCurrentTarget())->keys.push_back(static_cast<int>(code));
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, p);
    return p;
  }
  static void release(Key code) {
    // Sends a press and then a release; the probes handle releases alone, so one call adds at most
    // one key.
    director()->dispatchKey(code, true);
    director()->dispatchKey(code, false);
  }
};

TEST_F(Stack, RunWithSceneStartsAtOnceWithoutTransition) {
  Probe* a = makeScene();
  director()->runWithScene(a);
  EXPECT_EQ(director()->getRunningScene(), a);
  // 30 frames of 1/60 s reach the 0.5 s interval once.
  run(30);
  EXPECT_EQ(a->ticks, 1);
}

TEST_F(Stack, PushedOverScenePausesSchedulesActionsAndKeysUntilUncovered) {
  Probe* level = makeScene();
  director()->runWithScene(level);
  Node* rocking = Node::create();
  level->addChild(rocking);
  rocking->runAction(engine::RotateTo::create(1.0f, 90.0f));
  run(15);  // a quarter second
  // Taken after 15 of the turn's 60 frames. The value must be the same after the covered time, so
  // the push has to be applied before actions advance in its first step.
  const float angle = rocking->getRotation();

  Probe* pause = makeScene();
  director()->pushScene(pause);
  EXPECT_EQ(director()->getRunningScene(), level) << "a push takes effect at the next step";
  run(120);
  EXPECT_EQ(director()->getRunningScene(), pause);
  EXPECT_EQ(director()->getSceneCount(), 2u);
  // 120 frames are 2 s, four times the timer's interval, so a timer that kept running would show.
  EXPECT_EQ(level->ticks, 0);
  EXPECT_FLOAT_EQ(rocking->getRotation(), angle);
  release(Key::KEY_ENTER);
  EXPECT_TRUE(level->keys.empty());
  // The comparison also fixes the numeric value of the key code, not just its name.
  EXPECT_EQ(pause->keys, std::vector<int>{164});

  director()->popScene();
  // The step that applies the pop already counts for the uncovered scene: 15 frames before the
  // push, this one and 14 more make the 30 that fire the timer.
  run(1);
  EXPECT_EQ(director()->getRunningScene(), level);
  run(14);  // 0.25 s counted before the push + 0.25 s now
  EXPECT_EQ(level->ticks, 1);
  release(Key::KEY_ESCAPE);
  EXPECT_EQ(level->keys, std::vector<int>{6});
}

TEST_F(Stack, PoppedSceneIsReleasedWithItsSchedulesCancelled) {
  bool gone = false;
  director()->runWithScene(makeScene());
  Probe* over = makeScene(&gone);
  director()->pushScene(over);
  run(1);
  director()->popScene();
  run(1);
  EXPECT_TRUE(gone);
  // makeScene gives each scene one timer, so 2 would mean that the popped scene's timer had
  // outlived it.
  EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);  // the one beneath
}

TEST_F(Stack, ReplacedSceneIsReleasedAtTheEndOfTheFrame) {
  bool gone = false;
  Probe* a = makeScene(&gone);
  director()->runWithScene(a);
  Probe* b = makeScene();
  director()->replaceScene(b);
  // Asking for the change must not destroy the scene yet, since the caller may still be running
  // inside it.
  EXPECT_FALSE(gone);
  run(1);
  EXPECT_TRUE(gone);
  EXPECT_EQ(director()->getRunningScene(), b);
  EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(Stack, SceneCanReplaceItselfFromItsOwnTimer) {
  bool gone = false;
  Probe* a = makeScene(&gone);
  a->schedule(
      [a](float) {
        // The timer's own lambda goes on using a after this and after the replacement, so both the
        // scene and the running callback must stay valid until it returns.
        a->unschedule("leave");
        director()->replaceScene(Scene::create());
        EXPECT_EQ(director()->getRunningScene(), a);  // still the caller this frame
      },
      0.5f, "leave");
  director()->runWithScene(a);
  run(30);
  // The timer fired in frame 30, after that frame's scene changes were applied, so the replacement
  // waits for frame 31.
  EXPECT_FALSE(gone);
  run(1);
  EXPECT_TRUE(gone);
}

TEST_F(Stack, FadeReplaceTakesItsDurationDuringWhichNeitherSceneRuns) {
  bool oldGone = false;
  Probe* a = makeScene(&oldGone);
  director()->runWithScene(a);
  // The interval is as long as the fade: if b ran during the fade, its first tick would come by
  // the fade's end instead of 60 frames later.
  Probe* b = makeScene(nullptr, 1.0f);
  director()->replaceScene(TransitionFade::create(1.0f, b));
  run(1);
  ASSERT_TRUE(director()->isInTransition());
  // During a fade the transition itself is the running scene, which makes this cast valid. The
  // pointer is not used once the fade has ended.
  auto* fade = static_cast<TransitionFade*>(director()->getRunningScene());
  EXPECT_EQ(fade->getShownScene(), a);
  release(Key::KEY_ENTER);  // dropped during the fade
  // This brings the fade to frame 59 of 60: the new scene is shown by now, but the old one is
  // still held.
  run(58);
  EXPECT_TRUE(director()->isInTransition());
  EXPECT_EQ(fade->getShownScene(), b);
  EXPECT_FALSE(oldGone);
  EXPECT_EQ(a->ticks, 0) << "the old scene is frozen during the fade";
  run(1);  // 60 frames = 1.0 s
  EXPECT_FALSE(director()->isInTransition());
  EXPECT_EQ(director()->getRunningScene(), b);
  EXPECT_TRUE(oldGone);
  EXPECT_EQ(b->ticks, 0) << "the new scene waits for the end of the fade";
  EXPECT_TRUE(b->keys.empty());
  run(60);
  EXPECT_EQ(b->ticks, 1);
}

TEST_F(Stack, PopThenFadeReplaceReplacesTheSceneBeneath) {
  bool levelGone = false, overGone = false;
  director()->runWithScene(makeScene(&levelGone));
  director()->pushScene(makeScene(&overGone));
  run(1);
  Probe* next = makeScene();
  // Both requests come before the next step and must be applied in order: the pop uncovers the
  // level, then the fade replaces the level and not the popped scene. The count stays 1, so the
  // director does not end.
  director()->popScene();
  director()->replaceScene(TransitionFade::create(1.0f, next));
  run(1);
  EXPECT_TRUE(overGone);
  EXPECT_FALSE(levelGone);  // held by the fade
  EXPECT_EQ(director()->getSceneCount(), 1u);
  run(60);
  EXPECT_TRUE(levelGone);
  EXPECT_EQ(director()->getRunningScene(), next);
  EXPECT_FALSE(director()->hasEnded());
}

TEST_F(Stack, PoppingTheLastSceneEndsTheDirector) {
  bool gone = false;
  director()->runWithScene(makeScene(&gone));
  // Nothing lies beneath this scene, so the pop empties the stack, and that ends the director.
  director()->popScene();
  run(1);
  EXPECT_TRUE(director()->hasEnded());
  EXPECT_TRUE(gone);
  EXPECT_EQ(director()->getRunningScene(), nullptr);
  director()->pushScene(Scene::create());  // ignored once ended
  run(1);
  EXPECT_EQ(director()->getSceneCount(), 0u);
}

TEST_F(Stack, EndReleasesEverySceneAtTheNextFrame) {
  bool a = false, b = false;
  director()->runWithScene(makeScene(&a));
  director()->pushScene(makeScene(&b));
  run(1);
  director()->end();
  // end only makes a request: the scenes live on until the next step, so code in a scene can call
  // it and still return normally.
  EXPECT_FALSE(director()->hasEnded());
  run(1);
  EXPECT_TRUE(director()->hasEnded());
  EXPECT_TRUE(a && b);
}

TEST_F(Stack, StoppedAnimationRunsNothing) {
  Probe* a = makeScene();
  director()->runWithScene(a);
  director()->stopAnimation();
  // Two seconds pass without being counted, so after the restart the timer still needs its full 30
  // frames.
  run(120);
  EXPECT_EQ(a->ticks, 0);
  director()->startAnimation();
  run(30);
  EXPECT_EQ(a->ticks, 1);
}

// Work handed to the next frame (the desktop's ad answers) runs at its start,
// in order, before that frame's scene changes, and never inside the call
// that queued it.
TEST_F(Stack, FunctionsQueuedForTheNextStepRunAtItsStartInOrder) {
  Probe* a = makeScene();
  director()->runWithScene(a);
  std::vector<std::string> log;
  director()->runAtNextStep([&] {
    log.push_back("first, running " + std::string(director()->getRunningScene() == a ? "a" : "?"));
    // The two requests made here differ in timing: the scene change is applied in this same step,
    // while the nested function waits for the next one. Otherwise a function that queues itself
    // again would keep one step busy without end.
    director()->replaceScene(makeScene());
    director()->runAtNextStep([&] { log.push_back("queued by first"); });
  });
  director()->runAtNextStep([&] { log.push_back("second"); });
  EXPECT_TRUE(log.empty());
  run(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first, running a", "second"}));
  // The change the function asked for took effect in the same step.
  EXPECT_NE(director()->getRunningScene(), a);
  run(1);
  EXPECT_EQ(log.back(), "queued by first");
  run(1);
  // The extra step adds no line, so a function runs once and then leaves the queue.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(Stack, QueuedFunctionsWaitOutAStopAndGoWithResetOrTheEnd) {
  director()->runWithScene(makeScene());
  int runs = 0;
  director()->stopAnimation();
  director()->runAtNextStep([&] { ++runs; });
  run(3);
  // Stopped frames leave the queue as it is; the function runs in the first frame after the
  // restart.
  EXPECT_EQ(runs, 0);
  director()->startAnimation();
  run(1);
  EXPECT_EQ(runs, 1);

  director()->runAtNextStep([&] { ++runs; });
  // Reset empties the queue, so the second function does not run under the new scene and runs
  // stays 1.
  director()->reset();
  director()->runWithScene(makeScene());
  run(1);
  EXPECT_EQ(runs, 1);

  director()->end();
  run(1);
  // The end has been applied by now, so this function is turned away instead of waiting for a
  // later frame.
  director()->runAtNextStep([&] { ++runs; });
  run(1);
  EXPECT_EQ(runs, 1);
}

// The game's exit ends the director: work queued before it (an ad answer)
// reaches no screen, even in the frame that applies the end.
TEST_F(Stack, EndDropsTheQueuedWorkAtOnceAndRefusesMore) {
  director()->runWithScene(makeScene());
  int runs = 0;
  director()->runAtNextStep([&] { ++runs; });
  director()->end();
  EXPECT_TRUE(director()->isEnding());
  EXPECT_FALSE(director()->hasEnded());
  director()->runAtNextStep([&] { ++runs; });
  run(1);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(director()->hasEnded());

  director()->reset();
  director()->runWithScene(makeScene());
  // Here the end comes from inside the queue: the function behind it must be dropped although its
  // frame has already begun.
  director()->runAtNextStep([&] { director()->end(); });
  director()->runAtNextStep([&] { ++runs; });
  run(1);
  EXPECT_EQ(runs, 0);
}

TEST_F(Stack, ViewSettingsAreRecorded) {
  EXPECT_EQ(director()->getOpenGLView(), nullptr);
  engine::GLView* view = engine::GLView::create("Quiz");
  director()->setOpenGLView(view);
  view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::SHOW_ALL);
  view->setFrameSize(1920, 1080);
  director()->setDisplayStats(false);
  director()->setAnimationInterval(1.0 / 60);
  run(1);  // the pool drains; the director keeps the view
  ASSERT_EQ(director()->getOpenGLView(), view);
  EXPECT_EQ(view->getViewName(), "Quiz");
  // The visible area is given in design units, so it is 1136 by 640 although the frame is 1920 by
  // 1080.
  EXPECT_EQ(director()->getVisibleSize(), engine::Size(1136, 640));
  EXPECT_EQ(director()->getVisibleOrigin(), engine::Vec2(0, 0));
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
  EXPECT_FALSE(director()->isDisplayStats());
}

TEST_F(Stack, KeysReachTheFrontMostListenerFirstWithItsNodeAsTarget) {
  Scene* s = Scene::create();
  Node* back = Node::create();
  Node* front = Node::create();
  s->addChild(back);
  s->addChild(front);
  std::vector<Node*> order;
  // Listeners are added back first, so the expected order, front before back, comes from the scene
  // graph and not from registration. The child added later lies in front.
  for (Node* n : {back, front}) {
    EventListenerKeyboard* l = EventListenerKeyboard::create();
    l->onKeyReleased = [&order](Key, engine::Event* e) { order.push_back(e->getCurrentTarget()); };
    l->onKeyPressed = [](Key, engine::Event*) { FAIL() << "only releases were sent"; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
  }
  director()->runWithScene(s);
  director()->dispatchKey(Key::KEY_DPAD_CENTER, false);
  EXPECT_EQ(order, (std::vector<Node*>{front, back}));
}

TEST_F(Stack, ListenerRemovedByAnEarlierCallbackIsNotCalled) {
  Scene* s = Scene::create();
  Node* back = Node::create();
  Node* front = Node::create();
  s->addChild(back);
  s->addChild(front);
  int backCalls = 0;
  EventListenerKeyboard* lb = EventListenerKeyboard::create();
  lb->onKeyReleased = [&backCalls](Key, engine::Event*) { ++backCalls; };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(lb, back);
  EventListenerKeyboard* lf = EventListenerKeyboard::create();
  // This destroys back and takes away its listener while the same key event is still being
  // delivered, so the dispatcher must check that a listener is still registered before calling it.
  lf->onKeyReleased = [back](Key, engine::Event*) { back->removeFromParent(); };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(lf, front);
  director()->runWithScene(s);
  run(1);  // drain: `back` now lives only through the scene
  director()->dispatchKey(Key::KEY_ENTER, false);
  EXPECT_EQ(backCalls, 0);
  EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 1u);
}

}  // namespace
