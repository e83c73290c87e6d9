/*
 * Shows the board at the end of a stage and sends the player on. The constructor takes the
 * application objects, then init loads the layout, finds the nodes and skins them from the design.
 * The continue button calls GoToNextChapter, which compares the stored chapter index with the
 * chapter count to choose between level selection and the game's end. The other two ways out go to
 * a fixed scene without touching progress.
 */
#include "scenes/stage_end_scene.h"

#include "content/application.h"
#include "content/audio_manager.h"
#include "content/design.h"
#include "content/settings.h"
#include "platform/engine/particles.h"
#include "platform/engine/widgets.h"
#include "scenes/game_application.h"
#include "scenes/game_end_scene.h"
#include "scenes/level_selection_scene.h"
#include "scenes/screen_frame.h"

using frame::Texture;

engine::Scene* StageEndScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<StageEndScene>();
  if (scene != nullptr) scene->setName("StageEndScene");
  return scene;
}

StageEndScene* StageEndScene::create() { return frame::createScreen<StageEndScene>(); }

StageEndScene::StageEndScene()
    : application(frame::gameApplication()), currentApplication(frame::currentApplication()) {
  setName("StageEndScene");
  if (application != nullptr && application->audioManager != nullptr) {
    application->audioManager->playGameMusic();
  }
}

bool StageEndScene::init() {
  if (!Layer::init()) return false;
  // The snow falls behind the board.
  if (engine::ParticleSnow* snow = engine::ParticleSnow::create()) addChild(snow);
  layoutRoot = frame::loadLayout(this, "StageEndScene");
  continueButton = frame::child<engine::ui::Button>(layoutRoot, "continueButton");
  if (continueButton != nullptr) {
    continueButton->addClickEventListener([this](engine::Ref* sender) { GoToNextChapter(sender); });
  }
  tvSelectNode = frame::child(layoutRoot, "tvSelectNode");
  // Both design calls work on the nodes found above, so they must follow the lookups; run earlier,
  // they would meet null nodes and change nothing.
  ApplyDesign();
  ApplyTVNodeSelectorDesign();
  frame::listenKeyReleases(this, &StageEndScene::onKeyReleased);
  keyboardEnabled = true;
  scheduleUpdate();
  return true;
}

void StageEndScene::update(float) {}

void StageEndScene::GoToNextChapter(engine::Ref*) {
  LorvaneEngine::LorvaneDataCollection* progress =
      application != nullptr ? application->dataCollection : nullptr;
  // Without an application the count is 0, so an index of 0 or more leads to the end scene.
  const int chapters =
      currentApplication != nullptr ? static_cast<int>(currentApplication->chapters.size()) : 0;
  // The index is only compared here, not advanced, so it must already name the chapter to play
  // next. With 3 chapters, index 2 opens level selection, while index 3 is past the last one and
  // goes to the end scene.
  if (progress != nullptr && progress->chapterIndex < chapters) {
    frame::fadeToScene(LevelSelectionScene::createScene());
    return;
  }
  // Back to the first chapter, so that progress does not stay beyond the end of the list once the
  // game is complete.
  if (progress != nullptr) progress->chapterIndex = 0;
  frame::fadeToScene(GameEndScene::createScene());
}

void StageEndScene::GoToLevelSelectionScene(engine::Ref*) {
  frame::fadeToScene(LevelSelectionScene::createScene());
}

void StageEndScene::GoToGameCompleteScene(engine::Ref*) {
  frame::fadeToScene(GameEndScene::createScene());
}

// Without a design the layout's own pictures stay. The three continueButton rows fill its separate
// picture states, and nextImage is looked up under that button, so its row has no effect when the
// button is absent.
void StageEndScene::ApplyDesign() {
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = currentApplication->design->sprites;
  frame::applyDesign(frame::packageFolder(currentApplication),
                     {
                         {frame::child(layoutRoot, "greatBoard"), s.greatBoard, Texture::kImage},
                         {continueButton, s.squaredButton, Texture::kNormal},
                         {continueButton, s.squaredButtonPressed, Texture::kPressed},
                         {continueButton, s.squaredButtonDesabled, Texture::kDisabled},
                         {frame::child(continueButton, "nextImage"), s.HUDNext, Texture::kImage},
                     });
}

// The marks are children of tvSelectNode rather than of a button. They carry the squared pair's
// node names but take their pictures from the buttonDefaultFocus values, so changing the design's
// squaredButtonFocus does not alter them.
void StageEndScene::ApplyTVNodeSelectorDesign() {
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = currentApplication->design->sprites;
  frame::applyDesign(
      frame::packageFolder(currentApplication),
      {
          {frame::child(tvSelectNode, frame::kFocusFrame), s.buttonDefaultFocus, Texture::kImage},
          {frame::child(tvSelectNode, frame::kFocusEffect), s.buttonDefaultFocusEffect,
           Texture::kImage},
      });
}

void StageEndScene::onKeyReleased(engine::EventKeyboard::KeyCode code) {
  // Previous and next have no handler, as there is no focus to move on this screen.
  frame::onRemoteKey(this, code,
                     {&StageEndScene::receiveKeyBackRelease, nullptr, nullptr,
                      &StageEndScene::receiveKeyEnterRelease});
}
