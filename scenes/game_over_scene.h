// The game-over screen, pushed over the level player once that has
// restarted its level in place: retry goes through the game-over-retry
// interstitial and then, 0.5 s after the ad's first outcome, pops back into
// the fresh level; the level list leaves both screens for a new level
// selection. Rain falls over the layout.
// The screen owns nothing; the nodes belong to its layout tree. While the
// retry ad is awaited the screen is the registry's GAME_OVER_SCENE; it
// clears the entry on every way out, the destructor included.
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

class GameOverScene : public engine::Layer {
 public:
  static constexpr const char* kWaitKey = "waitAMinuteSchedule";
  static constexpr float kWaitSeconds = 0.5f;
  // Positions of the focus order.
  enum FocusPosition { kMenuPosition = 0, kRetryPosition, kFocusCount };

  // A new autoreleased scene named "GameOverScene" holding a new screen.
  static engine::Scene* createScene();
  static GameOverScene* create();

  // Takes the application object and its content and starts the game
  // music (only the first time).
  GameOverScene();
  // Stops the loading animation; clears the registry entry naming it.
  ~GameOverScene() override;

  bool init() override;

  // Leaves both screens for a new level selection, from idle or while the
  // wait runs (which it cancels); not while the retry ad is awaited. No
  // click sound.
  void GoToLevelSelectionScene(engine::Ref* sender, bool moveFocus);
  // Asks for the retry interstitial, once: not while it is awaited nor after
  // its outcome. Plays the click sound.
  void Retry(engine::Ref* sender, bool moveFocus);

  // The first outcome of the retry ad starts the 0.5 s wait that pops the
  // screen; an outcome when no retry waits changes nothing. No outcome
  // within frame::kAdWaitSeconds counts as failed to load.
  void onGameOverRetryAdDismissed();
  void onGameOverRetryAdFailedToLoad();
  void onGameOverRetryAdFailedToShow();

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
  engine::ui::Button* restartButton = nullptr;
  engine::Node* loadingAdAnimation = nullptr;
  int focusIndex = kRetryPosition;
  bool busy = false;       // a departure or the retry request has begun
  bool returning = false;  // the retry ad has answered: the wait runs
  bool leaving = false;    // the screen has gone or is going: nothing acts

 private:
  void onKeyReleased(engine::EventKeyboard::KeyCode code);
  void focusOn(int position);
  void setButtonsEnabled(bool enabled);
  void onRetryAdOutcome();
  void endWait();
};
