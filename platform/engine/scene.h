// Scenes (roots of the director's stack), layers (the base of every screen)
// and the fade transition that replaces one scene by another. A transition
// retains both scenes until it ends; the director owns what is on its stack.
// Single-threaded: built and stepped on the engine thread.
#pragma once

#include "platform/engine/node.h"

namespace engine {

class Scene : public Node {
 public:
  static Scene* create();
};

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override { return true; }

  bool isKeyboardEnabled() const { return keyboardEnabled; }

 protected:
  // Screens set this directly; it creates no listener of its own.
  bool keyboardEnabled = false;
};

// Fades the running scene out over the first half of `duration` and the new
// scene in over the second half. Neither scene runs during the fade (their
// schedules, actions and keys wait); the new one starts once it is over.
class TransitionFade : public Scene {
 public:
  // Null when `scene` is null or allocation fails.
  static TransitionFade* create(float duration, Scene* scene);
  ~TransitionFade() override;

  Scene* getInScene() const { return inScene_; }
  Scene* getOutScene() const { return outScene_; }
  float getDuration() const { return duration_; }
  double getElapsed() const { return elapsed_; }
  // The scene the fade shows at this moment: the old one first, then the new.
  Scene* getShownScene() const;

 private:
  friend class Director;
  void setOutScene(Scene* scene);
  // Advances the fade; true once it has run its whole duration.
  bool advance(float dt);

  Scene* inScene_ = nullptr;
  Scene* outScene_ = nullptr;
  float duration_ = 0.0f;
  double elapsed_ = 0.0;
};

}  // namespace engine
