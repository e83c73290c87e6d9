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

#include "scenes/pushed_board.h"

namespace engine {
class Ref;
}  // namespace engine

class GameOverScene : public PushedBoard {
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
  // Clears the registry entry naming it.
  ~GameOverScene() override;

  // Leaves both screens for a new level selection, from idle or while the
  // wait runs (which it cancels); not while the retry ad is awaited. No
  // click sound.
  void GoToLevelSelectionScene(engine::Ref* sender, bool moveFocus) override;
  // Asks for the retry interstitial, once: not while it is awaited nor after
  // its outcome. Plays the click sound.
  void Retry(engine::Ref* sender, bool moveFocus) override;

  // The first outcome of the retry ad starts the 0.5 s wait that pops the
  // screen; an outcome when no retry waits changes nothing. No outcome
  // within frame::kAdWaitSeconds counts as failed to load.
  void onGameOverRetryAdDismissed();
  void onGameOverRetryAdFailedToLoad();
  void onGameOverRetryAdFailedToShow();

  // Back: the level list, with the focus moved onto it. Activate: the
  // focused button's way, without moving the focus.
  void receiveKeyBackRelease() override;
  void receiveKeyEnterRelease() override;

  bool returning = false;  // the retry ad has answered: the wait runs

 private:
  void initButtons() override;
  void onRetryAdOutcome();
  void endWait();
};
