// One frame of a typical screen: the parallax background, a few dozen
// widgets with focus marks, the loading animation, a rocking button, two
// keyed schedules and the per-frame background move. Reported against the
// 16.7 ms frame budget at 60 frames per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/engine/director.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/ref.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite_frame_cache.h"
#include "scenes/default_background.h"
#include "scenes/screen_frame.h"

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr int kButtons = 12;  // each with its two focus marks: 36 nodes
constexpr int kTexts = 10;

// Button names run from button_0 to button_11, the same strings init() builds to look the buttons
// up, so both loops must keep one naming scheme and the kButtons bound. The x positions step by
// 80, from 0 to 880.
std::string benchLayout() {
  std::string text = "<Layout name=\"BenchScene\"><Include layout=\"Common/Background\"/>";
  for (int i = 0; i < kButtons; ++i) {
    text += "<Button name=\"button_" + std::to_string(i) + "\" x=\"" + std::to_string(80 * i) +
            "\" y=\"200\" normal=\"Sprites/favicon.png\" title=\"B\">"
            "<Sprite name=\"squaredButtonFocus\" visible=\"false\"/>"
            "<Sprite name=\"squaredButtonFocusEffect\" visible=\"false\"/></Button>";
  }
  for (int i = 0; i < kTexts; ++i) {
    text += "<Text name=\"text_" + std::to_string(i) + "\" text=\"Score\" fontSize=\"30\"/>";
  }
  text += "<Node name=\"loadingAdAnimation\"/></Layout>";
  return text;
}

class BenchScene : public engine::Layer {
 public:
  // The background is a plain heap object held by raw pointer, so it is freed here; if init()
  // returned early the pointer is still null and the delete does nothing.
  ~BenchScene() override { delete background; }
  bool init() override {
    engine::Node* root = engine::LayoutLoader::createNodeFromText(benchLayout());
    if (root == nullptr) return false;
    addChild(root);
    background = new DefaultBackground(frame::child(root, frame::kBackgroundNode));
    for (int i = 0; i < kButtons; ++i) {
      buttons[i] = frame::child<engine::ui::Button>(root, "button_" + std::to_string(i));
    }
    frame::initLoadingAnimation(frame::child(root, frame::kLoadingNode));
    frame::updateFocusMarks(buttons, 0, buttons[0]);
    // Both callbacks capture this and touch ticks, so they must not outlive the layer. At steps of
    // 1/60 s, the 0.5 s interval spans about 30 frames.
    schedule([this](float) { ++ticks; }, 0.5f, "clock");
    schedule([this](float) { ++ticks; }, 0.0f, "slider");
    scheduleUpdate();
    return true;
  }
  // There is no null check: background must be set before updates are scheduled, which is why
  // init() calls scheduleUpdate() last.
  void update(float dt) override { background->goLeft(dt); }

  DefaultBackground* background = nullptr;
  engine::ui::Button* buttons[kButtons] = {};
  int ticks = 0;
};

void BM_ScreenFrame(benchmark::State& state) {
  engine::Director* director = engine::Director::getInstance();
  director->reset();
  engine::setResourceSearchRoots({QX_RES});
  engine::Scene* scene = frame::createScreenScene<BenchScene>();
  if (scene == nullptr || scene->getChildrenCount() != 1) {
    state.SkipWithError("the bench screen could not be built");
    return;
  }
  director->runWithScene(scene);
  // One untimed step with zero elapsed time keeps the first frame's work out of the measurement
  // without advancing the animations.
  director->step(0.0f);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The step is a fixed 1/60 s of scene time however long the frame really takes, so the scene's
    // motion does not depend on the machine's speed.
    director->step(static_cast<float>(kFrameBudgetSeconds));
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  // Share of the frame budget one frame takes, in percent (target <= 1).
  if (state.iterations() > 0) {
    // For example, 1,000 frames in 0.1 s average 0.0001 s each, and 100 * 0.0001 / (1/60) gives
    // 0.6 percent.
    state.counters["budget_percent"] =
        100.0 * elapsed.count() / static_cast<double>(state.iterations()) / kFrameBudgetSeconds;
  }
  director->reset();
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  engine::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(BM_ScreenFrame);

}  // namespace
