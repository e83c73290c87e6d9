// The about screen: its layout over the scenery scrolling right, the mascot
// and one rocking back button that returns home. The screen owns its
// background; the nodes belong to its layout tree. Engine thread only.
#pragma once

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/scene.h"

class DefaultBackground;
class GameApplication;

namespace LorvaneRuntime {
class LorvaneApplication;
}  // namespace LorvaneRuntime

namespace engine {
class Ref;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class AboutScene : public engine::Layer {
 public:
  // A new autoreleased scene named "AboutScene" holding a new screen.
  static engine::Scene* createScene();
  static AboutScene* create();

  // Takes the application object and starts the game music (only the
  // first time).
  AboutScene();
  ~AboutScene() override;

  bool init() override;
  // Moves the background right.
  void update(float dt) override;

  void ApplyDesign();
  void ApplyTVNodeSelectorDesign();

  // Click sound, the update stops, then a fade to a new home screen. Only
  // the first call acts.
  void GoBackToHomeScene(engine::Ref* sender);

  GameApplication* application = nullptr;
  LorvaneRuntime::LorvaneApplication* currentApplication = nullptr;
  engine::Node* layoutRoot = nullptr;
  engine::ui::Button* backButton = nullptr;
  DefaultBackground* background = nullptr;  // owned
  bool busy = false;                        // set by the way home

 private:
  void onKeyReleased(engine::EventKeyboard::KeyCode code);
  void receiveKeyBackRelease() { GoBackToHomeScene(this); }
};
