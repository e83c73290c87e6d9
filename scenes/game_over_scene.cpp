/*
 * Offers a retry or the level list after a lost level, and makes sure that just one of them ends
 * the screen. Three flags hold the state: busy while an ad is awaited or a departure runs,
 * returning once the ad has answered, and leaving once a way out is final. Retry registers the
 * screen and requests the ad; the first outcome starts a short wait, and endWait pops the screen
 * unless the level list was chosen meanwhile.
 */
#include "scenes/game_over_scene.h"

#include "content/audio_manager.h"
#include "content/mobile_platform.h"
#include "scenes/game_application.h"
#include "scenes/level_selection_scene.h"

engine::Scene* GameOverScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<GameOverScene>();
  if (scene != nullptr) scene->setName("GameOverScene");
  return scene;
}

GameOverScene* GameOverScene::create() { return frame::createScreen<GameOverScene>(); }

GameOverScene::GameOverScene() : PushedBoard("GameOverScene", kRetryPosition) {
  if (application != nullptr && application->audioManager != nullptr) {
    application->audioManager->playGameMusic();
  }
}

GameOverScene::~GameOverScene() {
  // A retry ad that never answered must not leave its outcome a freed screen.
  if (MobilePlatform::getCurrentGameOverScene() == this) {
    MobilePlatform::setCurrentGameOverScene(nullptr);
  }
}

// The order must match FocusPosition: menu at 0, restart at 1.
void GameOverScene::initButtons() { focusOrder = {gotoMenuButton, restartButton}; }

// ---- leaving and the retry ad

void GameOverScene::GoToLevelSelectionScene(engine::Ref*, bool moveFocus) {
  // While the ad is awaited busy is set, so this is refused. The outcome clears busy, which opens
  // this way out again during the wait.
  if (leaving || !frame::takeBusy(&busy)) return;
  // Once this departure is asked for, the wait must not pop a second time.
  leaving = true;
  unschedule(kWaitKey);
  frame::endAdWait(this);
  frame::beginLeaving(this, loadingAdAnimation);
  MobilePlatform::setCurrentGameOverScene(nullptr);
  if (moveFocus) focusOn(kMenuPosition);
  setButtonsEnabled(false);
  frame::popScene(LevelSelectionScene::createScene());
}

void GameOverScene::Retry(engine::Ref*, bool moveFocus) {
  // After the outcome the way back is already on its way: no second ad.
  if (leaving || returning || !frame::takeBusy(&busy)) return;
  if (loadingAdAnimation != nullptr) loadingAdAnimation->setVisible(true);
  frame::playClickSound();
  if (moveFocus) focusOn(kRetryPosition);
  setButtonsEnabled(false);
  // The time limit and the registry entry are both in place before the ad is requested, so an
  // outcome that comes back during the request still finds this screen and ends the limit.
  frame::beginAdWait(this, [this] { onGameOverRetryAdFailedToLoad(); });
  MobilePlatform::setCurrentGameOverScene(this);
  MobilePlatform::onGameOverRetry();
}

void GameOverScene::onRetryAdOutcome() {
  // A second outcome finds busy already false and stops here, so dismissed after failed to show
  // does not restart the wait.
  if (leaving || !busy) return;
  frame::endAdWait(this);
  busy = false;
  // Since busy is free again, this flag is what keeps Retry from asking for another ad.
  returning = true;
  schedule([this](float) { endWait(); }, kWaitSeconds, kWaitKey);
}

void GameOverScene::endWait() {
  // The timer is removed on its first tick, so it cannot pop another screen on a later one.
  unschedule(kWaitKey);
  if (leaving) return;
  leaving = true;
  MobilePlatform::setCurrentGameOverScene(nullptr);
  frame::popScene();
}

void GameOverScene::onGameOverRetryAdDismissed() { onRetryAdOutcome(); }
void GameOverScene::onGameOverRetryAdFailedToLoad() { onRetryAdOutcome(); }
void GameOverScene::onGameOverRetryAdFailedToShow() { onRetryAdOutcome(); }

// ---- focus and keys

void GameOverScene::receiveKeyBackRelease() { GoToLevelSelectionScene(this, true); }

void GameOverScene::receiveKeyEnterRelease() {
  if (focusIndex == kRetryPosition) {
    Retry(this, false);
  } else if (focusIndex == kMenuPosition) {
    GoToLevelSelectionScene(this, false);
  }
}
