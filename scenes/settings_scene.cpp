/*
 * Runs a screen with a single way out. The layout's back button and the remote's back key both end
 * in GoBackToHomeScene, where the busy flag lets one departure through. Until then the per-frame
 * update scrolls the background that init created.
 */
#include "scenes/settings_scene.h"

#include <new>

#include "content/audio_manager.h"
#include "platform/engine/widgets.h"
#include "scenes/default_background.h"
#include "scenes/game_application.h"
#include "scenes/home_scene.h"
#include "scenes/screen_frame.h"

engine::Scene* SettingsScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<SettingsScene>();
  if (scene != nullptr) scene->setName("SettingsScene");
  return scene;
}

SettingsScene* SettingsScene::create() { return frame::createScreen<SettingsScene>(); }

SettingsScene::SettingsScene() : application(frame::gameApplication()) {
  setName("SettingsScene");
  if (application != nullptr && application->audioManager != nullptr) {
    application->audioManager->playGameMusic();
  }
}

// The pointer is still null when init fails early, and deleting null does nothing.
SettingsScene::~SettingsScene() { delete background; }

bool SettingsScene::init() {
  if (!Layer::init()) return false;
  engine::Node* root = frame::loadLayout(this, "SettingsScene");
  // A failed allocation leaves null here instead of throwing, which is why update tests the
  // pointer.
  background = new (std::nothrow) DefaultBackground(frame::child(root, frame::kBackgroundNode));
  if (auto* back = frame::child<engine::ui::Button>(root, "previewButton")) {
    back->addClickEventListener([this](engine::Ref* sender) { GoBackToHomeScene(sender); });
  }
  frame::listenKeyReleases(this, &SettingsScene::onKeyReleased);
  keyboardEnabled = true;
  scheduleUpdate();
  return true;
}

void SettingsScene::update(float dt) {
  if (background != nullptr) background->goRight(dt);
}

void SettingsScene::onKeyReleased(engine::EventKeyboard::KeyCode code) {
  // The three null handlers make the previous, next and activate keys do nothing here.
  frame::onRemoteKey(this, code,
                     {&SettingsScene::receiveKeyBackRelease, nullptr, nullptr, nullptr});
}

void SettingsScene::GoBackToHomeScene(engine::Ref*) {
  // A second back in the same frame would build and count a second home.
  if (!frame::takeBusy(&busy)) return;
  frame::playClickSound();
  // The scenery stands still during the fade.
  unscheduleUpdate();
  frame::fadeToScene(HomeScene::createScene());
}
