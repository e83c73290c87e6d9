// Fixture of the level player tests: the application launched on a small
// quiz of one question a level (or the bundled one), a level player opened
// on a chosen chapter and level, and questions made on the spot.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/application.h"
#include "scenes/answer_widgets.h"
#include "scenes/level_hud.h"
#include "scenes/level_player_scene.h"
#include "screens_fixture.h"

class LevelPlayerTest : public ScreensTest {
 protected:
  static std::string playerApp() { return std::string(QX_FIXTURES) + "/PlayerApp"; }

  // Launches on `folder` ("" = the bundled quiz).
  void launchOn(const std::string& folder) {
    app = std::make_unique<GameApplication>();
    if (!folder.empty()) app->contentFolder = folder;
    ASSERT_TRUE(app->run());
    ASSERT_NE(content(), nullptr);
  }

  // A running level player on `chapter` and `level` of the launched quiz.
  LevelPlayerScene* open(int chapter, int level) {
    app->dataCollection->chapterIndex = chapter;
    app->dataCollection->levelIndex = level;
    director()->replaceScene(LevelPlayerScene::createScene());
    run(1);
    return running<LevelPlayerScene>();
  }
  LevelPlayerScene* openPlayer(int chapter, int level) {
    launchOn(playerApp());
    if (::testing::Test::HasFatalFailure()) return nullptr;
    return open(chapter, level);
  }

  // A level player on `chapter` and `level` of the player quiz with a new
  // screen of type T pushed over it, both set up; the activity's calls and
  // the audio records start empty. Null when either is missing.
  template <class T>
  T* pushOverPlayer(int chapter, int level) {
    pushedOver = openPlayer(chapter, level);
    if (pushedOver == nullptr) return nullptr;
    director()->pushScene(T::createScene());
    run(1);
    activity.calls.clear();
    engine::AudioEngine::clearRecords();
    return running<T>();
  }
  // How often the activity was called by `name` ("onGameResume").
  int activityCalls(const std::string& name) const {
    return static_cast<int>(std::count(activity.calls.begin(), activity.calls.end(), name));
  }

  // A question owned by the test.
  LorvaneRuntime::LorvaneQuestion* question(int type, const std::string& text,
                                            std::vector<std::string> answers = {},
                                            int answerLength = -1) {
    std::vector<LorvaneRuntime::LorvaneAnswer*> list;
    for (const std::string& a : answers) list.push_back(new LorvaneRuntime::LorvaneAnswer(a));
    auto q = std::make_unique<LorvaneRuntime::LorvaneQuestion>(text, list, 1);
    q->type = type;
    q->answerLength = answerLength >= 0 ? answerLength : static_cast<int>(answers.size());
    questions.push_back(std::move(q));
    return questions.back().get();
  }
  static void show(LevelPlayerScene* screen, LorvaneRuntime::LorvaneQuestion* q) {
    screen->currentQuestion = q;
    screen->FillActivityData();
  }

  // Names of the answer layers that are shown.
  static std::vector<std::string> shownLayers(const LevelPlayerScene* screen) {
    const engine::Node* roots[] = {screen->clickerActivity->root,
                                   screen->clickerIllustrator->root,
                                   screen->wideClickerActivity->root,
                                   screen->wideClickerIllustrator->root,
                                   screen->keyboardReactorActivity->root,
                                   screen->keyboardReactorIllustrator->root,
                                   screen->textZoneActivity->root,
                                   screen->textZoneIllustrator->root,
                                   screen->sceneActivity->root};
    std::vector<std::string> names;
    for (const engine::Node* root : roots) {
      if (root != nullptr && root->isVisible()) names.push_back(root->getName());
    }
    return names;
  }
  static std::string text(const engine::ui::Text* t) { return t != nullptr ? t->getString() : "?"; }

  // A timed clicker question whose first answer is right.
  LorvaneRuntime::LorvaneQuestion* timedClicker(const std::string& gratification, float seconds) {
    LorvaneRuntime::LorvaneQuestion* q =
        question(LorvaneRuntime::kClickerQuestion, "Timed?", {"right", "wrong", "wrong", "wrong"});
    q->gratification = gratification;
    q->timer = seconds;
    return q;
  }
  // `ticks` steps of a question timer of `seconds`.
  static void tick(int ticks, float seconds) {
    for (int i = 0; i < ticks; ++i) director()->step(seconds / 100.0f);
  }
  LorvaneEngine::LorvaneDataCollection& progress() const { return *app->dataCollection; }
  static bool shown(const engine::Node* node) { return node != nullptr && node->isVisible(); }
  static bool starsShown(const LevelPlayerScene* s, int count) {
    const engine::Node* on[] = {s->menusLayer->starOn_1, s->menusLayer->starOn_2,
                                s->menusLayer->starOn_3};
    for (int k = 0; k < 3; ++k) {
      if (shown(on[k]) != (k < count)) return false;
    }
    return true;
  }

  std::vector<std::unique_ptr<LorvaneRuntime::LorvaneQuestion>> questions;
  LevelPlayerScene* pushedOver = nullptr;  // the level player under pushOverPlayer's screen
};
