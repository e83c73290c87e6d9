/*
 * Loads the exit layout, wires its one button and adds the rain, leaving the actual shutdown to
 * the application object.
 */
#include "scenes/exit_scene.h"

#include "content/audio_manager.h"
#include "platform/engine/particles.h"
#include "platform/engine/widgets.h"
#include "scenes/game_application.h"
#include "scenes/home_scene.h"
#include "scenes/screen_frame.h"

engine::Scene* SplashScreenScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<SplashScreenScene>();
  if (scene != nullptr) scene->setName("SplashScreenScene");
  return scene;
}

SplashScreenScene* SplashScreenScene::create() { return frame::createScreen<SplashScreenScene>(); }

SplashScreenScene::SplashScreenScene() : application(frame::gameApplication()) {
  setName("SplashScreenScene");
  // A null application skips the music here and makes ExitLorvane do nothing, so the screen can
  // still be built without one.
  if (application != nullptr && application->audioManager != nullptr) {
    application->audioManager->playGameMusic();
  }
}

bool SplashScreenScene::init() {
  if (!Layer::init()) return false;
  engine::Node* root = frame::loadLayout(this, "SplashScreenScene");
  // A layout without this button still loads, but then nothing on the screen calls ExitLorvane.
  if (auto* close = frame::child<engine::ui::Button>(root, "xButton")) {
    close->addClickEventListener([this](engine::Ref* sender) { ExitLorvane(sender); });
  }
  if (engine::ParticleRain* rain = engine::ParticleRain::create()) addChild(rain);
  return true;
}

void SplashScreenScene::ExitLorvane(engine::Ref*) {
  // A second tap is harmless: the exit deletes nothing twice.
  if (application != nullptr) application->exitApplication();
}

void SplashScreenScene::GoToHomeScene(engine::Ref*) {
  frame::fadeToScene(HomeScene::createScene());
}
