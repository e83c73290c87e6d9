// One frame of the level selection beside one frame of the home screen, both
// built by the game on the bundled quiz: rounds alternate a run of home
// frames and a run of level-selection frames on fresh screens, so both sides
// see the same engine state and allocation pattern. The counter "ratio" is
// level selection time over home time (target <= 2).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/engine/director.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/ref.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite_frame_cache.h"
#include "scenes/game_application.h"
#include "scenes/home_scene.h"
#include "scenes/level_selection_scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerRun = 2048;

using Clock = std::chrono::steady_clock;

// Puts a new screen in place and lets the director apply it.
template <class Screen>
bool show() {
  engine::Scene* scene = Screen::createScene();
  if (scene == nullptr || scene->getChildrenCount() != 1) return false;
  engine::Director::getInstance()->replaceScene(scene);
  engine::Director::getInstance()->step(0.0f);
  return true;
}

double runFrames() {
  engine::Director* director = engine::Director::getInstance();
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kFramesPerRun; ++i) director->step(kFrame);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_LevelSelectionFrameVersusHome(benchmark::State& state) {
  // The game resolves "res/..." from the working folder, as when it runs.
  const std::string oldCwd = std::filesystem::current_path().string();
  std::filesystem::current_path(std::filesystem::path(QX_RES).parent_path());
  std::string writable = (std::filesystem::temp_directory_path() / "ls_bench_XXXXXX").string();
  if (mkdtemp(writable.data()) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  engine::Director::getInstance()->reset();
  engine::setResourceSearchRoots({QX_RES});
  engine::FileUtils::getInstance().setWritablePath(writable);
  {
    GameApplication application;
    application.run();
    double home = 0.0;
    double levels = 0.0;
    for (auto _ : state) {
      if (!show<HomeScene>()) {
        state.SkipWithError("the home screen could not be built");
        break;
      }
      const double h = runFrames();
      if (!show<LevelSelectionScene>()) {
        state.SkipWithError("the level selection could not be built");
        break;
      }
      const double l = runFrames();
      home += h;
      levels += l;
      state.SetIterationTime(h + l);
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerRun;
    if (home > 0.0 && frames > 0.0) {
      state.counters["ratio"] = levels / home;
      state.counters["home_us"] = 1e6 * home / frames;
      state.counters["level_selection_us"] = 1e6 * levels / frames;
    }
    engine::Director::getInstance()->reset();
  }
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  engine::AutoreleasePool::getInstance()->clear();
  engine::FileUtils::getInstance().setWritablePath("");
  std::error_code ignored;
  std::filesystem::remove_all(writable, ignored);
  std::filesystem::current_path(oldCwd);
}
// Building the two screens costs far more than their frames: a fixed number
// of rounds keeps the run short.
BENCHMARK(BM_LevelSelectionFrameVersusHome)->UseManualTime()->Iterations(16);

}  // namespace
