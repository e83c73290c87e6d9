// StageEndScene is the end-of-chapter screen: falling snow behind the layout, one continue
// button that leads to the level list of the next chapter, or to the
// end-of-game screen when no chapter is left. The end-of-level screen has
// already moved the progress record on. The screen owns nothing; the nodes
// belong to its layout tree. Engine thread only.
#pragma once

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/scene.h"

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

class StageEndScene : public engine::Layer {
 public:
  // A new autoreleased scene named "StageEndScene" holding a new screen.
  static engine::Scene* createScene();
  static StageEndScene* create();

  // Takes the application object and its content and starts the game
  // music (only the first time).
  StageEndScene();

  bool init() override;
  // Nothing moves on this screen.
  void update(float dt) override;

  // The level list of the progress record's chapter while that chapter
  // exists; otherwise chapterIndex becomes 0 and the end-of-game screen
  // follows. Through the fade, without a sound or a guard.
  void GoToNextChapter(engine::Ref* sender);
  // A fade to a new level selection (the back key's way).
  void GoToLevelSelectionScene(engine::Ref* sender);
  // A fade to a new end-of-game screen; nothing calls it.
  void GoToGameCompleteScene(engine::Ref* sender);

  void ApplyDesign();
  void ApplyTVNodeSelectorDesign();

  GameApplication* application = nullptr;
  LorvaneRuntime::LorvaneApplication* currentApplication = nullptr;
  engine::Node* layoutRoot = nullptr;
  engine::ui::Button* continueButton = nullptr;
  engine::Node* tvSelectNode = nullptr;

 private:
  void onKeyReleased(engine::EventKeyboard::KeyCode code);
  void receiveKeyBackRelease() { GoToLevelSelectionScene(this); }
  void receiveKeyEnterRelease() { GoToNextChapter(this); }
};
