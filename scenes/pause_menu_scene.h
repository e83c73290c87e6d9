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

#include "scenes/pushed_board.h"

namespace engine {
class Ref;
}  // namespace engine

class PauseMenuScene : public PushedBoard {
 public:
  // Positions of the focus order.
  enum FocusPosition { kMenuPosition = 0, kResumePosition, kRetryPosition, kFocusCount };

  // A new autoreleased scene named "PauseMenuScene" holding a new screen.
  static engine::Scene* createScene();
  static PauseMenuScene* create();

  // Takes the application object and its content.
  PauseMenuScene();
  // Stops the rocking; clears the registry entry naming it.
  ~PauseMenuScene() override;

  // With `moveFocus` the resume button takes the focus (even while the ad
  // is awaited); then, once, asks for the resume interstitial. No sound.
  void Resume(engine::Ref* sender, bool moveFocus);
  // A new level player of the same level, through the fade.
  void Retry(engine::Ref* sender, bool moveFocus) override;
  // A new level selection, through the fade.
  void GoToLevelSelectionScene(engine::Ref* sender, bool moveFocus) override;

  // The resume ad's outcome pops the screen at once; no outcome within
  // frame::kAdWaitSeconds counts as failed to load.
  void onGameResumeAdDismissed();
  void onGameResumeAdFailedToLoad();
  void onGameResumeAdFailedToShow();

  // Back: resume, with the focus moved onto it. Activate: the focused
  // button's way, without moving the focus.
  void receiveKeyBackRelease() override;
  void receiveKeyEnterRelease() override;

  // The board's rows, then the resume button's (startButton pictures).
  void ApplyDesign() override;

  engine::ui::Button* resumeButton = nullptr;

 private:
  void initButtons() override;
  void onResumeAdOutcome();
  // Pops this screen and fades from the paused level player to `next`.
  void leaveFor(engine::Scene* next);
};
