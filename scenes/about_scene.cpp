#include "scenes/about_scene.h"

#include <new>

#include "content/application.h"
#include "content/audio_manager.h"
#include "content/design.h"
#include "platform/engine/widgets.h"
#include "scenes/default_background.h"
#include "scenes/game_application.h"
#include "scenes/home_scene.h"
#include "scenes/screen_frame.h"

using frame::Texture;

engine::Scene* AboutScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<AboutScene>();
  if (scene != nullptr) scene->setName("AboutScene");
  return scene;
}

AboutScene* AboutScene::create() { return frame::createScreen<AboutScene>(); }

AboutScene::AboutScene()
    : application(frame::gameApplication()), currentApplication(frame::currentApplication()) {
  setName("AboutScene");
  if (application != nullptr && application->audioManager != nullptr) {
    application->audioManager->playGameMusic();
  }
}

AboutScene::~AboutScene() { delete background; }

bool AboutScene::init() {
  if (!Layer::init()) return false;
  layoutRoot = frame::loadLayout(this, "AboutScene");
  background =
      new (std::nothrow) DefaultBackground(frame::child(layoutRoot, frame::kBackgroundNode));
  backButton = frame::child<engine::ui::Button>(layoutRoot, "previewButton");
  if (backButton != nullptr) {
    backButton->addClickEventListener([this](engine::Ref* sender) { GoBackToHomeScene(sender); });
  }
  frame::startRocking(backButton);
  frame::listenKeyReleases(this, &AboutScene::onKeyReleased);
  keyboardEnabled = true;
  ApplyDesign();
  ApplyTVNodeSelectorDesign();
  scheduleUpdate();
  return true;
}

void AboutScene::update(float dt) {
  if (background != nullptr) background->goRight(dt);
}

void AboutScene::onKeyReleased(engine::EventKeyboard::KeyCode code) {
  frame::onRemoteKey(
      this, code,
      {&AboutScene::receiveKeyBackRelease, nullptr, nullptr, &AboutScene::receiveKeyBackRelease});
}

void AboutScene::ApplyDesign() {
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesign& design = *currentApplication->design;
  const LorvaneRuntime::LorvaneDesignSprites& s = design.sprites;
  const std::string folder = frame::packageFolder(currentApplication);
  frame::applyDesign(folder,
                     {{backButton, s.previewButton, Texture::kNormal},
                      {backButton, s.previewButtonPressed, Texture::kPressed},
                      {backButton, s.previewButtonDisabled, Texture::kDisabled},
                      {frame::child(layoutRoot, "wobbit"), design.wobbit.wobbit, Texture::kImage}});
  if (background != nullptr) background->ApplyDesign(currentApplication, folder);
}

void AboutScene::ApplyTVNodeSelectorDesign() {
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = currentApplication->design->sprites;
  engine::ui::Button* const buttons[] = {backButton};
  frame::applyFocusMarkDesign(buttons, frame::packageFolder(currentApplication),
                              s.squaredButtonFocus, s.squaredButtonFocusEffect);
}

void AboutScene::GoBackToHomeScene(engine::Ref*) {
  // A second back in the same frame would build and count a second home.
  if (!frame::takeBusy(&busy)) return;
  frame::playClickSound();
  unscheduleUpdate();
  frame::fadeToScene(HomeScene::createScene());
}
