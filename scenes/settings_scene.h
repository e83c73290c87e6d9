// The settings screen: its layout over the scenery scrolling right and one
// back button that returns home; it offers no setting of its own and keeps
// the layout's pictures. The screen owns its background; the nodes belong
// to its layout tree. Engine thread only.
#pragma once

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/scene.h"

class DefaultBackground;
class GameApplication;

namespace engine {
class Ref;
}  // namespace engine

class SettingsScene : public engine::Layer {
 public:
  // A new autoreleased scene named "SettingsScene" holding a new screen.
  static engine::Scene* createScene();
  static SettingsScene* create();

  // Takes the application object and starts the game music (only the
  // first time).
  SettingsScene();
  ~SettingsScene() override;

  bool init() override;
  // Moves the background right.
  void update(float dt) override;

  void ApplyDesign() {}
  void ApplyTVNodeSelectorDesign() {}

  // Click sound, the update stops, then a fade to a new home screen. Only
  // the first call acts.
  void GoBackToHomeScene(engine::Ref* sender);

  GameApplication* application = nullptr;
  DefaultBackground* background = nullptr;  // owned
  bool busy = false;                        // set by the way home

 private:
  void onKeyReleased(engine::EventKeyboard::KeyCode code);
  void receiveKeyBackRelease() { GoBackToHomeScene(this); }
};
