// The first screen: the maker's name, legal notice and favicon over the
// loading animation, then a fade to the home screen after 1.5 s. Building it
// moves the player's saved position into the progress record. The screen's
// nodes belong to its layout tree; it owns nothing else. Engine thread only.
#pragma once

#include <string>

#include "platform/engine/scene.h"

class GameApplication;

namespace LorvaneRuntime {
class LorvaneApplication;
}  // namespace LorvaneRuntime

namespace LorvaneLanguage {
class LanguageManager;
}  // namespace LorvaneLanguage

namespace engine {
class Ref;
}  // namespace engine

class WelcomeScene : public engine::Layer {
 public:
  static constexpr float kWelcomeDelay = 1.5f;
  static constexpr const char* kWelcomeEffectKey = "welcomeEffect";

  // A new autoreleased scene named "WelcomeScene" holding a new screen.
  static engine::Scene* createScene();
  // Autoreleased; null when the screen cannot be built.
  static WelcomeScene* create();

  // Takes the application object and its services, then copies the
  // application's focus chapter and level into the progress record.
  WelcomeScene();
  ~WelcomeScene() override;

  bool init() override;

  void ApplyDesign();
  void ApplyTVNodeSelectorDesign() {}
  void InitLoadingAnimation();
  // Shows the loading node and fades to a new home screen.
  void GoToHomeScene(engine::Ref* sender);

  engine::Node* layoutRoot = nullptr;
  engine::Node* loadingNode = nullptr;
  GameApplication* application = nullptr;
  LorvaneRuntime::LorvaneApplication* currentApplication = nullptr;
  LorvaneLanguage::LanguageManager* uiTexts = nullptr;  // taken, not read
};

// The launch step's first scene (WelcomeScene::createScene()).
engine::Scene* createWelcomeScene();
