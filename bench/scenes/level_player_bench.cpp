// One frame of the level player (scenery, HUD, a clicker question) beside
// one frame of the home screen, both on the bundled quiz, in batches that
// alternate between the two screens. Each batch builds its screen untimed,
// then times a run of frames; the ratio of the per-frame times is reported
// (target: at most 3).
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

// The level player of chapter 1, level 1, showing the level's first clicker.
engine::Scene* clickerLevel() {
  engine::Scene* scene = LevelPlayerScene::createScene();
  auto* screen = dynamic_cast<LevelPlayerScene*>(scene->getChildren().front());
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

void BM_LevelPlayerFrameBesideHome(benchmark::State& state) {
  std::string scratch = (std::filesystem::temp_directory_path() / "level_bench_XXXXXX").string();
  if (mkdtemp(scratch.data()) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  engine::FileUtils& files = engine::FileUtils::getInstance();
  director()->reset();
  files.setWritablePath(scratch);
  files.setSearchPaths({QX_RES});
  engine::setResourceSearchRoots({QX_RES});
  auto app = std::make_unique<GameApplication>();
  app->run();
  if (app->dataProvider == nullptr || app->dataProvider->currentApplication == nullptr ||
      app->dataProvider->currentApplication->chapters.empty()) {
    state.SkipWithError("the bundled quiz did not load");
    return;
  }
  {
    // Both screens really run in their frames: their scenery moves.
    engine::Scene* scene = clickerLevel();
    auto* screen = dynamic_cast<LevelPlayerScene*>(scene->getChildren().front());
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
  director()->reset();
  app.reset();
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  engine::AutoreleasePool::getInstance()->clear();
  files.setSearchPaths({});
  files.setWritablePath("");
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}
BENCHMARK(BM_LevelPlayerFrameBesideHome)->Iterations(200);

}  // namespace
