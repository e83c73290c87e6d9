// Fixture of the menu screen tests: the application launched on the bundled
// content (or a fixture folder), with helpers to reach a screen, press keys
// and read what the audio engine and the browser were asked to do.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "content/application.h"
#include "content/audio_manager.h"
#include "content/data_provider.h"
#include "content/settings.h"
#include "platform/engine/audio_engine.h"
#include "platform/engine/director.h"
#include "platform/engine/scene.h"
#include "platform/engine/widgets.h"
#include "scenes/game_application.h"
#include "scenes/screen_frame.h"
#include "scenes_fixture.h"

class ScreensTest : public ScenesTest {
 protected:
  static constexpr int kWelcomeFrames = 90;  // 1.5 s at 60 frames a second
  static constexpr int kFadeFrames = 60;     // 1.0 s

  void TearDown() override {
    director()->reset();
    app.reset();
    ScenesTest::TearDown();
  }

  // The bundled form (exit straight from home) or the command-line form.
  void launch(bool exitDirectly = true) {
    app = std::make_unique<GameApplication>();
    app->settings.exitDirectly = exitDirectly ? 1 : 0;
    ASSERT_TRUE(app->run());
  }
  LorvaneRuntime::LorvaneApplication* content() const {
    return app->dataProvider != nullptr ? app->dataProvider->currentApplication : nullptr;
  }

  // From the launch to a running home screen: the welcome delay, the frame
  // that applies the fade, then the fade itself.
  void runToHome() { run(kWelcomeFrames + 1 + kFadeFrames); }
  // The frame that applies a queued change, then the fade.
  static void runFade() { run(1 + kFadeFrames); }

  // The screen of type T the running scene holds, or null.
  template <class T>
  static T* running() {
    engine::Scene* scene = director()->getRunningScene();
    if (scene == nullptr || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front());
  }

  static void press(engine::EventKeyboard::KeyCode code) {
    director()->dispatchKey(code, true);
    director()->dispatchKey(code, false);
  }
  static void press(int code) { press(static_cast<engine::EventKeyboard::KeyCode>(code)); }

  static std::vector<engine::AudioEngine::Record> audioCalls() {
    return engine::AudioEngine::records();
  }
  // The files played since the last clear, in order.
  static std::vector<std::string> played() {
    std::vector<std::string> files;
    for (const auto& r : engine::AudioEngine::records()) {
      if (r.kind == engine::AudioEngine::Record::Kind::Play) files.push_back(r.file);
    }
    return files;
  }
  // Index of the only button in `buttons` showing both its focus marks; -1
  // for none or many.
  static int markedIndex(std::initializer_list<const engine::ui::Button*> buttons) {
    int found = -1;
    int i = 0;
    for (const engine::ui::Button* button : buttons) {
      const engine::Node* mark = button->getChildByName(frame::kFocusFrame);
      const engine::Node* effect = button->getChildByName(frame::kFocusEffect);
      if (mark != nullptr && effect != nullptr && mark->isVisible() && effect->isVisible()) {
        if (found != -1) return -1;
        found = i;
      }
      ++i;
    }
    return found;
  }

  std::string clickFile() const { return app->audioManager->clickSoundPath; }
  std::string musicFile() const { return app->audioManager->gameMusicPath; }

  std::unique_ptr<GameApplication> app;
};
