#include "platform/engine/scene.h"

#include <new>

namespace engine {

namespace {
// Summed frame times meet the duration within this margin (60 x 1/60 s = 1 s).
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Layer* Layer::create() { return createAutoreleased<Layer>(); }

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
  if (scene == nullptr) return nullptr;
  TransitionFade* t = new (std::nothrow) TransitionFade();
  if (t == nullptr) return nullptr;
  t->duration_ = duration > 0.0f ? duration : 0.0f;
  t->inScene_ = scene;
  scene->retain();
  t->autorelease();
  return t;
}

TransitionFade::~TransitionFade() {
  if (outScene_ != nullptr) {
    outScene_->cleanup();
    outScene_->release();
  }
  // Still held only when the fade was cut short: that scene never ran.
  if (inScene_ != nullptr) {
    inScene_->cleanup();
    inScene_->release();
  }
}

void TransitionFade::setOutScene(Scene* scene) {
  if (scene != nullptr) scene->retain();
  if (outScene_ != nullptr) outScene_->release();
  outScene_ = scene;
}

Scene* TransitionFade::getShownScene() const {
  if (outScene_ != nullptr && elapsed_ * 2.0 < duration_) return outScene_;
  return inScene_;
}

bool TransitionFade::advance(float dt) {
  elapsed_ += dt;
  return elapsed_ + kTimeEpsilon >= duration_;
}

}  // namespace engine
