// The pause screen, pushed over the level player, which stands still
// beneath it: resume goes through the game-resume interstitial and pops back
// into the level at the ad's first outcome; retry and the level list leave
// both screens for a new level player or a new level selection. Rain falls
// over the layout; the resume button rocks while it holds the focus.
// The screen owns nothing; the nodes belong to its layout tree. While the
// resume ad is awaited the screen is the registry's PAUSE_MENU_SCENE; every
// way out clears the entry, the destructor included. Once one way out has
// begun, no handler or key of the screen acts again.
// Engine thread only (ad outcomes arrive there through the routers).
#pragma once

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/scene.h"
#include "scenes/screen_frame.h"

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

class PauseMenuScene : public engine::Layer {
 public:
  // Positions of the focus order.
  enum FocusPosition { kMenuPosition = 0, kResumePosition, kRetryPosition, kFocusCount };

  // A new autoreleased scene named "PauseMenuScene" holding a new screen.
  static engine::Scene* createScene();
  static PauseMenuScene* create();

  // Takes the application object and its content.
  PauseMenuScene();
  // Stops the loading animation and the rocking; clears the registry entry
  // naming it.
  ~PauseMenuScene() override;

  bool init() override;

  // With `moveFocus` the resume button takes the focus (even while the ad
  // is awaited); then, once, asks for the resume interstitial. No sound.
  void Resume(engine::Ref* sender, bool moveFocus);
  // A new level player of the same level, through the fade.
  void Retry(engine::Ref* sender, bool moveFocus);
  // A new level selection, through the fade.
  void GoToLevelSelectionScene(engine::Ref* sender, bool moveFocus);

  // The resume ad's outcome pops the screen at once; no outcome within
  // frame::kAdWaitSeconds counts as failed to load.
  void onGameResumeAdDismissed();
  void onGameResumeAdFailedToLoad();
  void onGameResumeAdFailedToShow();

  void UpdateTVNodeSelector();
  // The focus steps, without the click sound the keys add.
  void receiveKeyUpRelease() { receiveKeyLeftRelease(); }
  void receiveKeyLeftRelease();
  void receiveKeyDownRelease() { receiveKeyRightRelease(); }
  void receiveKeyRightRelease();
  void receiveKeyEnterRelease();

  void ApplyDesign();
  void ApplyTVNodeSelectorDesign();
  void InitLoadingAnimation();
  frame::FrameList getAnimation(const char* format, int count) const;

  GameApplication* application = nullptr;
  LorvaneRuntime::LorvaneApplication* currentApplication = nullptr;
  engine::Node* layoutRoot = nullptr;
  engine::ui::Button* gotoMenuButton = nullptr;
  engine::ui::Button* resumeButton = nullptr;
  engine::ui::Button* restartButton = nullptr;
  engine::Node* loadingAdAnimation = nullptr;
  int focusIndex = kResumePosition;
  bool busy = false;     // the resume ad is awaited
  bool leaving = false;  // a way out has begun: nothing acts any more

 private:
  void onKeyReleased(engine::EventKeyboard::KeyCode code);
  void focusOn(int position);
  void onResumeAdOutcome();
  // Pops this screen and fades from the paused level player to `next`.
  void leaveFor(engine::Scene* next);
};
