// The director: the stack of scenes, the GL view, and the one frame step
// that runs every schedule, action and fade. Nothing reads the wall clock;
// the host (or a test) calls step(dt). The director retains the scenes on
// its stack and the view; scenes it lets go are released at the end of the
// frame with their schedules and actions cancelled.
// Single-threaded: every call comes from the engine thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/geometry.h"

namespace engine {

class ActionManager;
class GLView;
class Scene;
class Scheduler;

class Director {
 public:
  static Director* getInstance();

  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // ---- view and settings (recorded)
  GLView* getOpenGLView() const { return view_; }
  void setOpenGLView(GLView* view);  // retained
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool isDisplayStats() const { return displayStats_; }
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return animationInterval_; }
  // While stopped, step() runs nothing (the app is in the background).
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // Visible part of the design area; the design size when there is no view.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  Size getWinSize() const;

  // ---- scene stack. Scene changes are queued and take effect, in call
  // order, at the start of the next step(); runWithScene on an empty
  // director takes effect at once.
  void runWithScene(Scene* scene);
  // Replaces the top scene; a TransitionFade replaces it through the fade.
  void replaceScene(Scene* scene);
  // Covers the top scene, which is paused (schedules, actions, keys).
  void pushScene(Scene* scene);
  // Removes the top scene, uncovering the one beneath; popping the last
  // scene ends the director.
  void popScene();
  // Releases every scene at the next step; the director then stays ended.
  // From the call on, nothing more of the game runs: the work queued for
  // the next frame is dropped, new work and keys are refused.
  void end();
  // end() has been called (the scenes may not be released yet).
  bool isEnding() const { return ending_ || ended_; }

  // Top of the stack (a TransitionFade while a fade runs), or null.
  Scene* getRunningScene() const { return stack_.empty() ? nullptr : stack_.back(); }
  size_t getSceneCount() const { return stack_.size(); }
  bool isInTransition() const;
  bool hasEnded() const { return ended_; }

  // ---- work for the next frame
  // Runs `fn` at the start of the next step(), before the queued scene
  // changes (a change `fn` asks for takes effect in that same step).
  // Functions run in the order they were queued; one queued while they run
  // waits for the following step. A step while the animation is stopped
  // keeps them; reset() and end() drop them.
  void runAtNextStep(std::function<void()> fn);

  // ---- frame
  // One frame of `dt` seconds: the functions queued for it, queued scene
  // changes, per-frame updates and keyed schedules, actions, the running
  // fade, then the release of scenes let go and the drain of the
  // autorelease pool.
  void step(float dt);
  // One frame of the animation interval.
  void mainLoop() { step(static_cast<float>(animationInterval_)); }
  double getTotalTime() const { return totalTime_; }
  uint64_t getTotalFrames() const { return totalFrames_; }

  // Delivers a key press or release to the running scene's listeners. Keys
  // are dropped during a fade and when no scene runs.
  void dispatchKey(EventKeyboard::KeyCode code, bool pressed);

  Scheduler* getScheduler() const { return scheduler_; }
  ActionManager* getActionManager() const { return actionManager_; }
  EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

  // Releases every scene, listener, schedule and action and returns to the
  // state of a new director (for tests and a new start of the app).
  void reset();

 private:
  Director();

  enum class Op { kPush, kReplace, kPop, kEnd };
  struct Pending {
    Op op;
    Scene* scene;  // retained while queued
  };

  void apply(const Pending& p);
  void activateTop();
  void retire(Scene* scene);
  void releaseRetired();
  void finishTransition();

  Scheduler* scheduler_;
  ActionManager* actionManager_;
  EventDispatcher* eventDispatcher_;
  GLView* view_ = nullptr;
  bool displayStats_ = false;
  double animationInterval_ = 1.0 / 60.0;
  bool animating_ = true;
  bool ended_ = false;
  bool ending_ = false;  // end() asked for, not yet applied
  double totalTime_ = 0.0;
  uint64_t totalFrames_ = 0;
  std::vector<Scene*> stack_;
  std::vector<Pending> pending_;
  std::vector<std::function<void()>> nextStep_;
  std::vector<Scene*> retired_;
};

}  // namespace engine
