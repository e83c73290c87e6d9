#include "scenes/game_over_scene.h"

#include "content/application.h"
#include "content/audio_manager.h"
#include "content/mobile_platform.h"
#include "platform/engine/particles.h"
#include "platform/engine/widgets.h"
#include "scenes/game_application.h"
#include "scenes/level_selection_scene.h"
#include "scenes/pushed_board.h"

using engine::ui::Button;

engine::Scene* GameOverScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<GameOverScene>();
  if (scene != nullptr) scene->setName("GameOverScene");
  return scene;
}

GameOverScene* GameOverScene::create() { return frame::createScreen<GameOverScene>(); }

GameOverScene::GameOverScene()
    : application(frame::gameApplication()), currentApplication(frame::currentApplication()) {
  setName("GameOverScene");
  if (application != nullptr && application->audioManager != nullptr) {
    application->audioManager->playGameMusic();
  }
}

GameOverScene::~GameOverScene() {
  if (loadingAdAnimation != nullptr) loadingAdAnimation->stopAllActions();
  // A retry ad that never answered must not leave its outcome a freed screen.
  if (MobilePlatform::getCurrentGameOverScene() == this) {
    MobilePlatform::setCurrentGameOverScene(nullptr);
  }
}

bool GameOverScene::init() {
  if (!Layer::init()) return false;
  layoutRoot = frame::loadLayout(this, "GameOverScene");
  gotoMenuButton = frame::child<Button>(layoutRoot, "gotoMenuButton");
  restartButton = frame::child<Button>(layoutRoot, "restartButton");
  loadingAdAnimation = frame::child(layoutRoot, frame::kLoadingNode);
  if (gotoMenuButton != nullptr) {
    gotoMenuButton->addClickEventListener(
        [this](engine::Ref* sender) { GoToLevelSelectionScene(sender, true); });
  }
  if (restartButton != nullptr) {
    restartButton->addClickEventListener([this](engine::Ref* sender) { Retry(sender, true); });
  }
  // The rain falls in front of the layout.
  if (engine::ParticleRain* rain = engine::ParticleRain::create()) addChild(rain);
  frame::listenKeyReleases(this, &GameOverScene::onKeyReleased);
  keyboardEnabled = true;
  ApplyDesign();
  ApplyTVNodeSelectorDesign();
  InitLoadingAnimation();
  UpdateTVNodeSelector();
  return true;
}

// ---- leaving and the retry ad

void GameOverScene::focusOn(int position) {
  focusIndex = position;
  UpdateTVNodeSelector();
}

void GameOverScene::setButtonsEnabled(bool enabled) {
  for (Button* button : {gotoMenuButton, restartButton}) {
    if (button != nullptr) button->setEnabled(enabled);
  }
}

void GameOverScene::GoToLevelSelectionScene(engine::Ref*, bool moveFocus) {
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
  frame::beginAdWait(this, [this] { onGameOverRetryAdFailedToLoad(); });
  MobilePlatform::setCurrentGameOverScene(this);
  MobilePlatform::onGameOverRetry();
}

void GameOverScene::onRetryAdOutcome() {
  if (leaving || !busy) return;
  frame::endAdWait(this);
  busy = false;
  returning = true;
  schedule([this](float) { endWait(); }, kWaitSeconds, kWaitKey);
}

void GameOverScene::endWait() {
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

void GameOverScene::UpdateTVNodeSelector() {
  Button* const order[kFocusCount] = {gotoMenuButton, restartButton};
  frame::updateFocusMarks(order, focusIndex);
}

void GameOverScene::receiveKeyLeftRelease() {
  if (frame::plainStep(kFocusCount, &focusIndex, -1)) UpdateTVNodeSelector();
}

void GameOverScene::receiveKeyRightRelease() {
  if (frame::plainStep(kFocusCount, &focusIndex, +1)) UpdateTVNodeSelector();
}

void GameOverScene::receiveKeyEnterRelease() {
  if (focusIndex == kRetryPosition) {
    Retry(this, false);
  } else if (focusIndex == kMenuPosition) {
    GoToLevelSelectionScene(this, false);
  }
}

void GameOverScene::onKeyReleased(engine::EventKeyboard::KeyCode code) {
  if (leaving) return;
  switch (frame::remoteKey(code)) {
    case frame::RemoteKey::kBack:
      GoToLevelSelectionScene(this, true);
      break;
    case frame::RemoteKey::kPrevious:
      receiveKeyLeftRelease();
      frame::playClickSound();
      break;
    case frame::RemoteKey::kNext:
      receiveKeyRightRelease();
      frame::playClickSound();
      break;
    case frame::RemoteKey::kActivate:
      receiveKeyEnterRelease();
      break;
    case frame::RemoteKey::kNone:
      break;
  }
}

// ---- design and loading animation

void GameOverScene::ApplyDesign() {
  pushed_board::applyDesign(currentApplication, layoutRoot, gotoMenuButton, restartButton);
}

void GameOverScene::ApplyTVNodeSelectorDesign() {
  Button* const order[kFocusCount] = {gotoMenuButton, restartButton};
  pushed_board::applyFocusDesign(currentApplication, order);
}

void GameOverScene::InitLoadingAnimation() { frame::initLoadingAnimation(loadingAdAnimation); }

frame::FrameList GameOverScene::getAnimation(const char* format, int count) const {
  return frame::getAnimation(format, count);
}
