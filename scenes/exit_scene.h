// SplashScreenScene is the exit screen, shown by the home screen's exit when the program does not
// end at once: its layout under falling rain and one button that ends the
// program. It takes no key and runs no per-frame update. The nodes belong
// to its layout tree; it owns nothing. Engine thread only.
#pragma once

#include "platform/engine/scene.h"

class GameApplication;

namespace engine {
class Ref;
}  // namespace engine

class SplashScreenScene : public engine::Layer {
 public:
  // A new autoreleased scene named "SplashScreenScene" holding a new screen.
  static engine::Scene* createScene();
  static SplashScreenScene* create();

  // Takes the application object and starts the game music (only the
  // first time).
  SplashScreenScene();

  bool init() override;

  void ApplyDesign() {}
  void ApplyTVNodeSelectorDesign() {}

  // Saves and ends the program; no click sound.
  void ExitLorvane(engine::Ref* sender);
  // A fade to a new home screen; nothing calls it.
  void GoToHomeScene(engine::Ref* sender);

  GameApplication* application = nullptr;
};
