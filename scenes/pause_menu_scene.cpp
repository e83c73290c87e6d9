#include "scenes/pause_menu_scene.h"

#include "content/application.h"
#include "content/design.h"
#include "content/mobile_platform.h"
#include "platform/engine/particles.h"
#include "platform/engine/widgets.h"
#include "scenes/game_application.h"
#include "scenes/level_player_scene.h"
#include "scenes/level_selection_scene.h"
#include "scenes/pushed_board.h"

using engine::ui::Button;
using frame::Texture;

engine::Scene* PauseMenuScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<PauseMenuScene>();
  if (scene != nullptr) scene->setName("PauseMenuScene");
  return scene;
}

PauseMenuScene* PauseMenuScene::create() { return frame::createScreen<PauseMenuScene>(); }

PauseMenuScene::PauseMenuScene()
    : application(frame::gameApplication()), currentApplication(frame::currentApplication()) {
  setName("PauseMenuScene");
}

PauseMenuScene::~PauseMenuScene() {
  if (loadingAdAnimation != nullptr) loadingAdAnimation->stopAllActions();
  if (resumeButton != nullptr) resumeButton->stopAllActions();
  // A resume ad that never answered must not leave its outcome a freed screen.
  if (MobilePlatform::getCurrentPauseMenuScene() == this) {
    MobilePlatform::setCurrentPauseMenuScene(nullptr);
  }
}

bool PauseMenuScene::init() {
  if (!Layer::init()) return false;
  layoutRoot = frame::loadLayout(this, "PauseMenuScene");
  gotoMenuButton = frame::child<Button>(layoutRoot, "gotoMenuButton");
  resumeButton = frame::child<Button>(layoutRoot, "resumeButton");
  restartButton = frame::child<Button>(layoutRoot, "restartButton");
  loadingAdAnimation = frame::child(layoutRoot, frame::kLoadingNode);
  using Handler = void (PauseMenuScene::*)(engine::Ref*, bool);
  const std::pair<Button*, Handler> clicks[] = {
      {gotoMenuButton, &PauseMenuScene::GoToLevelSelectionScene},
      {resumeButton, &PauseMenuScene::Resume},
      {restartButton, &PauseMenuScene::Retry},
  };
  for (const auto& [button, handler] : clicks) {
    if (button == nullptr) continue;
    button->addClickEventListener(
        [this, handler = handler](engine::Ref* sender) { (this->*handler)(sender, true); });
  }
  // The rain falls in front of the layout.
  if (engine::ParticleRain* rain = engine::ParticleRain::create()) addChild(rain);
  frame::listenKeyReleases(this, &PauseMenuScene::onKeyReleased);
  keyboardEnabled = true;
  ApplyDesign();
  ApplyTVNodeSelectorDesign();
  InitLoadingAnimation();
  UpdateTVNodeSelector();
  return true;
}

// ---- the ways out

void PauseMenuScene::focusOn(int position) {
  focusIndex = position;
  UpdateTVNodeSelector();
}

void PauseMenuScene::Resume(engine::Ref*, bool moveFocus) {
  if (leaving) return;
  if (moveFocus) focusOn(kResumePosition);
  if (!frame::takeBusy(&busy)) return;
  if (loadingAdAnimation != nullptr) loadingAdAnimation->setVisible(true);
  for (Button* button : {gotoMenuButton, resumeButton, restartButton}) {
    if (button != nullptr) button->setEnabled(false);
  }
  frame::beginAdWait(this, [this] { onGameResumeAdFailedToLoad(); });
  MobilePlatform::setCurrentPauseMenuScene(this);
  MobilePlatform::onGameResume();
}

void PauseMenuScene::onResumeAdOutcome() {
  if (leaving) return;
  leaving = true;
  busy = false;
  frame::endAdWait(this);
  MobilePlatform::setCurrentPauseMenuScene(nullptr);
  frame::popScene();
}

void PauseMenuScene::onGameResumeAdDismissed() { onResumeAdOutcome(); }
void PauseMenuScene::onGameResumeAdFailedToLoad() { onResumeAdOutcome(); }
void PauseMenuScene::onGameResumeAdFailedToShow() { onResumeAdOutcome(); }

void PauseMenuScene::leaveFor(engine::Scene* next) {
  // A second departure in the same frame would pop the level player too.
  leaving = true;
  frame::endAdWait(this);
  frame::beginLeaving(this, loadingAdAnimation);
  if (MobilePlatform::getCurrentPauseMenuScene() == this) {
    MobilePlatform::setCurrentPauseMenuScene(nullptr);
  }
  frame::popScene(next);
}

void PauseMenuScene::Retry(engine::Ref*, bool moveFocus) {
  if (leaving) return;
  if (moveFocus) focusOn(kRetryPosition);
  leaveFor(LevelPlayerScene::createScene());
}

void PauseMenuScene::GoToLevelSelectionScene(engine::Ref*, bool moveFocus) {
  if (leaving) return;
  if (moveFocus) focusOn(kMenuPosition);
  leaveFor(LevelSelectionScene::createScene());
}

// ---- focus and keys

void PauseMenuScene::UpdateTVNodeSelector() {
  Button* const order[kFocusCount] = {gotoMenuButton, resumeButton, restartButton};
  frame::updateFocusMarks(order, focusIndex, resumeButton);
}

void PauseMenuScene::receiveKeyLeftRelease() {
  if (frame::plainStep(kFocusCount, &focusIndex, -1)) UpdateTVNodeSelector();
}

void PauseMenuScene::receiveKeyRightRelease() {
  if (frame::plainStep(kFocusCount, &focusIndex, +1)) UpdateTVNodeSelector();
}

void PauseMenuScene::receiveKeyEnterRelease() {
  switch (focusIndex) {
    case kRetryPosition:
      Retry(this, false);
      break;
    case kResumePosition:
      Resume(this, false);
      break;
    case kMenuPosition:
      GoToLevelSelectionScene(this, false);
      break;
    default:
      break;
  }
}

void PauseMenuScene::onKeyReleased(engine::EventKeyboard::KeyCode code) {
  if (leaving) return;
  switch (frame::remoteKey(code)) {
    case frame::RemoteKey::kBack:
      Resume(this, true);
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

void PauseMenuScene::ApplyDesign() {
  pushed_board::applyDesign(currentApplication, layoutRoot, gotoMenuButton, restartButton);
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = currentApplication->design->sprites;
  frame::applyDesign(frame::packageFolder(currentApplication),
                     {
                         {resumeButton, s.startButton, Texture::kNormal},
                         {resumeButton, s.startButtonPressed, Texture::kPressed},
                         {resumeButton, s.startButtonDisabled, Texture::kDisabled},
                     });
}

void PauseMenuScene::ApplyTVNodeSelectorDesign() {
  Button* const order[kFocusCount] = {gotoMenuButton, resumeButton, restartButton};
  pushed_board::applyFocusDesign(currentApplication, order);
}

void PauseMenuScene::InitLoadingAnimation() { frame::initLoadingAnimation(loadingAdAnimation); }

frame::FrameList PauseMenuScene::getAnimation(const char* format, int count) const {
  return frame::getAnimation(format, count);
}
