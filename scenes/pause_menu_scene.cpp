/*
 * Offers three ways out of a paused level on top of the shared board. Resume marks the screen
 * busy, starts an ad wait and registers the screen, and whichever outcome comes first pops it;
 * Retry and GoToLevelSelectionScene build the next scene and pass it to leaveFor. The flag leaving
 * ties these paths together: the handlers test it on entry and both exits set it before popping,
 * so late outcomes and repeated presses fall through.
 */
#include "scenes/pause_menu_scene.h"

#include "content/application.h"
#include "content/design.h"
#include "content/mobile_platform.h"
#include "platform/engine/widgets.h"
#include "scenes/level_player_scene.h"
#include "scenes/level_selection_scene.h"

using engine::ui::Button;
using frame::Texture;

engine::Scene* PauseMenuScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<PauseMenuScene>();
  if (scene != nullptr) scene->setName("PauseMenuScene");
  return scene;
}

PauseMenuScene* PauseMenuScene::create() { return frame::createScreen<PauseMenuScene>(); }

PauseMenuScene::PauseMenuScene() : PushedBoard("PauseMenuScene", kResumePosition) {}

PauseMenuScene::~PauseMenuScene() {
  if (resumeButton != nullptr) resumeButton->stopAllActions();
  // A resume ad that never answered must not leave its outcome a freed screen.
  if (MobilePlatform::getCurrentPauseMenuScene() == this) {
    MobilePlatform::setCurrentPauseMenuScene(nullptr);
  }
}

void PauseMenuScene::initButtons() {
  resumeButton = frame::child<Button>(layoutRoot, "resumeButton");
  if (resumeButton != nullptr) {
    resumeButton->addClickEventListener([this](engine::Ref* sender) { Resume(sender, true); });
  }
  // The order has to follow FocusPosition, since receiveKeyEnterRelease switches on the index: 0
  // is the menu, 1 resume, 2 retry. PushedBoard::init has already looked up the two shared buttons
  // by now.
  focusOrder = {gotoMenuButton, resumeButton, restartButton};
  rockingButton = resumeButton;
}

// ---- the ways out

void PauseMenuScene::Resume(engine::Ref*, bool moveFocus) {
  if (leaving) return;
  if (moveFocus) focusOn(kResumePosition);
  if (!frame::takeBusy(&busy)) return;
  if (loadingAdAnimation != nullptr) loadingAdAnimation->setVisible(true);
  setButtonsEnabled(false);
  // The wait and the registry entry are set up before the ad is requested, so an outcome delivered
  // during that very call would find both in place.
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
  // Popping comes last because it may release this screen; no member is touched afterwards.
  frame::popScene();
}

void PauseMenuScene::onGameResumeAdDismissed() { onResumeAdOutcome(); }
void PauseMenuScene::onGameResumeAdFailedToLoad() { onResumeAdOutcome(); }
void PauseMenuScene::onGameResumeAdFailedToShow() { onResumeAdOutcome(); }

void PauseMenuScene::leaveFor(engine::Scene* next) {
  // A second departure in the same frame would pop the level player too.
  leaving = true;
  // Retry and the menu way test leaving but not busy, so either can start while a resume ad is
  // pending; that wait is ended here.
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

void PauseMenuScene::receiveKeyBackRelease() { Resume(this, true); }

void PauseMenuScene::receiveKeyEnterRelease() {
  // The focus already stands on the chosen button, so the handlers get false and skip focusOn.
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

// ---- design and loading animation

void PauseMenuScene::ApplyDesign() {
  PushedBoard::ApplyDesign();
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = currentApplication->design->sprites;
  frame::applyDesign(frame::packageFolder(currentApplication),
                     {
                         {resumeButton, s.startButton, Texture::kNormal},
                         {resumeButton, s.startButtonPressed, Texture::kPressed},
                         {resumeButton, s.startButtonDisabled, Texture::kDisabled},
                     });
}
