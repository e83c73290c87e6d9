// Frames of the level player on the bundled quiz. First, one frame of the
// level player (scenery, HUD, a clicker question) beside one frame of the
// home screen, in batches that alternate between the two screens; each batch
// builds its screen untimed, then times a run of frames (target ratio: at
// most 3). Second, the frame in which the next question is shown, half a
// second after a correct answer, beside the plain frame just before the
// answer, of the same level player (target ratio: at most 5).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "content/application.h"
#include "content/data_provider.h"
#include "content/settings.h"
#include "platform/engine/director.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/ref.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite_frame_cache.h"
#include "scenes/default_background.h"
#include "scenes/game_application.h"
#include "scenes/home_scene.h"
#include "scenes/level_player_scene.h"

namespace {

constexpr int kFramesPerBatch = 30;
constexpr float kFrame = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

engine::Director* director() { return engine::Director::getInstance(); }

// Runs `scene` and times kFramesPerBatch frames of it, in seconds.
double timeFrames(engine::Scene* scene) {
  director()->replaceScene(scene);
  director()->step(0.0f);
  const auto start = Clock::now();
  for (int i = 0; i < kFramesPerBatch; ++i) director()->step(kFrame);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The level player a scene holds; null when it could not be built.
LevelPlayerScene* screenOf(engine::Scene* scene) {
  if (scene == nullptr || scene->getChildren().empty()) return nullptr;
  return dynamic_cast<LevelPlayerScene*>(scene->getChildren().front());
}

// The level player of chapter 1, level 1, showing the level's first clicker.
engine::Scene* clickerLevel() {
  engine::Scene* scene = LevelPlayerScene::createScene();
  LevelPlayerScene* screen = screenOf(scene);
  if (screen == nullptr) return scene;
  const LorvaneRuntime::LorvaneArticle* article =
      screen->application->chapters.front()->articles.front();
  for (LorvaneRuntime::LorvaneQuestion* q : article->questions) {
    if (q->type != LorvaneRuntime::kClickerQuestion) continue;
    screen->currentQuestion = q;
    screen->FillActivityData();
    break;
  }
  return scene;
}

// The application launched on the bundled quiz over a scratch writable
// folder, and everything put back afterwards.
class BundledGame {
 public:
  BundledGame() {
    scratch = (std::filesystem::temp_directory_path() / "level_bench_XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr) return;
    director()->reset();
    files().setWritablePath(scratch);
    files().setSearchPaths({QX_RES});
    engine::setResourceSearchRoots({QX_RES});
    app = std::make_unique<GameApplication>();
    app->run();
  }
  ~BundledGame() {
    director()->reset();
    app.reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::AutoreleasePool::getInstance()->clear();
    files().setSearchPaths({});
    files().setWritablePath("");
    std::error_code ignored;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
  }
  bool loaded() const {
    return app != nullptr && app->dataProvider != nullptr &&
           app->dataProvider->currentApplication != nullptr &&
           !app->dataProvider->currentApplication->chapters.empty();
  }

 private:
  static engine::FileUtils& files() { return engine::FileUtils::getInstance(); }
  std::string scratch;
  std::unique_ptr<GameApplication> app;
};

void BM_LevelPlayerFrameBesideHome(benchmark::State& state) {
  BundledGame game;
  if (!game.loaded()) {
    state.SkipWithError("the bundled quiz did not load");
    return;
  }
  {
    // Both screens really run in their frames: their scenery moves.
    engine::Scene* scene = clickerLevel();
    LevelPlayerScene* screen = screenOf(scene);
    if (screen == nullptr) {
      state.SkipWithError("the level player could not be built");
      return;
    }
    const float before = screen->background->layers[0].sprites[0]->getPositionX();
    timeFrames(scene);
    if (screen->background->layers[0].sprites[0]->getPositionX() == before) {
      state.SkipWithError("the level player does not run");
      return;
    }
  }
  double home = 0.0;
  double level = 0.0;
  int64_t batches = 0;
  for (auto _ : state) {
    home += timeFrames(HomeScene::createScene());
    level += timeFrames(clickerLevel());
    ++batches;
  }
  const double frames = static_cast<double>(batches) * kFramesPerBatch;
  if (batches > 0) {
    state.counters["home_us"] = 1e6 * home / frames;
    state.counters["level_us"] = 1e6 * level / frames;
    state.counters["level_over_home"] = level / home;
  }
}
BENCHMARK(BM_LevelPlayerFrameBesideHome)->Iterations(200);

double timeOneFrame() {
  const auto start = Clock::now();
  director()->step(kFrame);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_NextQuestionFrameBesidePlainFrame(benchmark::State& state) {
  BundledGame game;
  if (!game.loaded()) {
    state.SkipWithError("the bundled quiz did not load");
    return;
  }
  constexpr int kEffectFrames = 30;  // the half second before the next question
  LevelPlayerScene* screen = nullptr;
  double plain = 0.0;
  double next = 0.0;
  int64_t answers = 0;
  for (auto _ : state) {
    // A fresh level before the last question, so every answer leads to a
    // next question rather than to the end of the level.
    if (screen == nullptr || screen->questionCounter + 1 >= screen->questionCount) {
      engine::Scene* scene = LevelPlayerScene::createScene();
      screen = screenOf(scene);
      if (screen == nullptr) {
        state.SkipWithError("the level player could not be built");
        return;
      }
      director()->replaceScene(scene);
      director()->step(0.0f);
    }
    plain += timeOneFrame();
    const int32_t counter = screen->questionCounter;
    screen->CorrectAnswerClicked();
    for (int i = 1; i < kEffectFrames; ++i) director()->step(kFrame);
    next += timeOneFrame();
    if (screen->questionCounter != counter + 1) {
      state.SkipWithError("the next question did not come in the timed frame");
      return;
    }
    ++answers;
  }
  if (answers > 0) {
    state.counters["plain_us"] = 1e6 * plain / static_cast<double>(answers);
    state.counters["next_us"] = 1e6 * next / static_cast<double>(answers);
    state.counters["next_over_plain"] = next / plain;
  }
}
BENCHMARK(BM_NextQuestionFrameBesidePlainFrame)->Iterations(1000);

}  // namespace
