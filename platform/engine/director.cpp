/*
 * Drives the game frame by frame over a stack of retained scenes. Scene changes are queued with a
 * reference to their scene, and step() applies them before schedules, actions and the running fade
 * advance. Scenes that leave the stack collect in retired_ and are released at the end of the
 * frame. The flags ending_ and ended_ decide which later requests are still accepted.
 */
#include "platform/engine/director.h"

#include "platform/engine/action.h"
#include "platform/engine/gl_view.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"

namespace engine {

namespace {
// Design area used before a view exists.
const Size kDefaultDesignSize(1136.0f, 640.0f);
}  // namespace

Director* Director::getInstance() {
  // Never destroyed: nodes released during exit still reach its services.
  static Director* instance = new Director();
  return instance;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()) {}

void Director::setOpenGLView(GLView* view) {
  if (view == view_) return;
  // The new view is retained first, so releasing the old one cannot destroy it.
  if (view != nullptr) view->retain();
  if (view_ != nullptr) view_->release();
  view_ = view;
}

void Director::setAnimationInterval(double seconds) {
  if (seconds > 0.0) animationInterval_ = seconds;
}

Size Director::getVisibleSize() const {
  return view_ != nullptr ? view_->getVisibleSize() : kDefaultDesignSize;
}

Vec2 Director::getVisibleOrigin() const {
  return view_ != nullptr ? view_->getVisibleOrigin() : Vec2();
}

Size Director::getWinSize() const {
  return view_ != nullptr ? view_->getDesignResolutionSize() : kDefaultDesignSize;
}

bool Director::isInTransition() const {
  return dynamic_cast<TransitionFade*>(getRunningScene()) != nullptr;
}

void Director::runWithScene(Scene* scene) {
  if (scene == nullptr || ended_) return;
  scene->retain();
  // The queue must be empty too, or this push would overtake earlier requests: pushScene(A) then
  // runWithScene(B) has to leave B above A.
  if (stack_.empty() && pending_.empty()) {
    apply(Pending{Op::kPush, scene});
  } else {
    pending_.push_back(Pending{Op::kPush, scene});
  }
}

void Director::replaceScene(Scene* scene) {
  if (scene == nullptr || ended_) return;
  scene->retain();
  pending_.push_back(Pending{Op::kReplace, scene});
}

void Director::pushScene(Scene* scene) {
  if (scene == nullptr || ended_) return;
  scene->retain();
  pending_.push_back(Pending{Op::kPush, scene});
}

void Director::popScene() {
  if (ended_) return;
  pending_.push_back(Pending{Op::kPop, nullptr});
}

void Director::end() {
  if (ended_ || ending_) return;
  ending_ = true;
  // The services the queued work would reach go with the game's exit.
  nextStep_.clear();
  // Scene changes queued earlier stay ahead of this entry, so the next step applies them first and
  // then retires their scenes with the rest of the stack.
  pending_.push_back(Pending{Op::kEnd, nullptr});
}

void Director::activateTop() {
  // Recomputed for the whole stack after a change, so a scene uncovered by a pop becomes active
  // again and one covered by a push stops being active.
  for (size_t i = 0; i < stack_.size(); ++i) stack_[i]->activeRoot_ = i + 1 == stack_.size();
}

void Director::retire(Scene* scene) {
  // Cancelled now, released at the end of the frame: a scene may be retired
  // from inside one of its own callbacks.
  scene->activeRoot_ = false;
  scene->cleanup();
  retired_.push_back(scene);
}

void Director::apply(const Pending& p) {
  if (ended_) {
    // A change queued behind the one that ended the director still owns a reference; handing its
    // scene to retired_ gets that reference released.
    if (p.scene != nullptr) retired_.push_back(p.scene);
    return;
  }
  switch (p.op) {
    case Op::kPush:
      stack_.push_back(p.scene);
      break;
    case Op::kReplace: {
      if (stack_.empty()) {
        stack_.push_back(p.scene);
        break;
      }
      Scene* old = stack_.back();
      stack_.back() = p.scene;
      if (TransitionFade* fade = dynamic_cast<TransitionFade*>(p.scene)) {
        // The fade holds the old scene, frozen, until it ends.
        old->activeRoot_ = false;
        // The stack's reference is dropped only after the fade has been given the scene; in the
        // other order the scene could be destroyed first.
        fade->setOutScene(old);
        old->release();
      } else {
        retire(old);
      }
      break;
    }
    case Op::kPop:
      if (!stack_.empty()) {
        Scene* top = stack_.back();
        stack_.pop_back();
        retire(top);
      }
      // This also holds when there was nothing to pop, so a pop on an empty stack ends the
      // director as well.
      if (stack_.empty()) ended_ = true;
      break;
    case Op::kEnd:
      while (!stack_.empty()) {
        Scene* top = stack_.back();
        stack_.pop_back();
        retire(top);
      }
      ended_ = true;
      break;
  }
  activateTop();
}

void Director::finishTransition() {
  TransitionFade* fade = dynamic_cast<TransitionFade*>(getRunningScene());
  if (fade == nullptr) return;
  Scene* in = fade->inScene_;
  fade->inScene_ = nullptr;  // its reference moves to the stack
  stack_.back() = in;
  retire(fade);  // releases the old scene with it
  activateTop();
}

void Director::releaseRetired() {
  while (!retired_.empty()) {
    std::vector<Scene*> batch;
    // Releasing a scene may retire others. Swapping the list out keeps the loop below valid, and
    // the outer loop picks up what was added.
    batch.swap(retired_);
    for (Scene* s : batch) s->release();
  }
}

void Director::runAtNextStep(std::function<void()> fn) {
  if (fn && !isEnding()) nextStep_.push_back(std::move(fn));
}

void Director::step(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  AutoreleasePool* pool = AutoreleasePool::getInstance();
  if (!animating_) {
    // Autoreleased objects are drained even while stopped; queued functions and scene changes stay
    // for the first step after the restart.
    pool->clear();
    return;
  }
  // A pop of the last scene sets ended_ without touching nextStep_, so functions left over from
  // then are dropped here.
  if (ended_) nextStep_.clear();
  std::vector<std::function<void()>> functions;
  // Run from a local list, because a function may queue another and grow nextStep_ during the
  // loop.
  functions.swap(nextStep_);
  for (const std::function<void()>& fn : functions) {
    if (isEnding()) break;  // one of them ended the game
    fn();
  }
  // Changes queued by callbacks of this frame wait for the next one.
  std::vector<Pending> queued;
  queued.swap(pending_);
  for (const Pending& p : queued) apply(p);
  // Once ended, time and frame count stand still, but the releases below still run.
  if (!ended_) {
    scheduler_->update(dt);
    actionManager_->update(dt);
    // Looked up after the queue was applied, so a fade installed in this step already advances by
    // this step's dt.
    if (TransitionFade* fade = dynamic_cast<TransitionFade*>(getRunningScene())) {
      if (fade->advance(dt)) finishTransition();
    }
    totalTime_ += dt;
    ++totalFrames_;
  }
  releaseRetired();
  pool->clear();
}

void Director::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
  Scene* running = getRunningScene();
  if (running == nullptr || isEnding() || isInTransition()) return;
  // The event lives on this stack frame, so a listener must not keep its pointer after the
  // callback.
  EventKeyboard event(code, pressed);
  eventDispatcher_->dispatchKeyboardEvent(&event, running);
}

void Director::reset() {
  for (const Pending& p : pending_) {
    if (p.scene != nullptr) retired_.push_back(p.scene);
  }
  pending_.clear();
  nextStep_.clear();
  while (!stack_.empty()) {
    Scene* top = stack_.back();
    stack_.pop_back();
    retire(top);
  }
  // Scenes go before the services are emptied, since nodes being destroyed may still call them;
  // the service objects themselves are kept.
  releaseRetired();
  AutoreleasePool::getInstance()->clear();
  scheduler_->clear();
  actionManager_->clear();
  eventDispatcher_->removeAllEventListeners();
  setOpenGLView(nullptr);
  displayStats_ = false;
  animationInterval_ = 1.0 / 60.0;
  animating_ = true;
  ended_ = false;
  ending_ = false;
  totalTime_ = 0.0;
  totalFrames_ = 0;
}

}  // namespace engine
