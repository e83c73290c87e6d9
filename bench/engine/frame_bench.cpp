// One engine frame of a screen-sized scene: the parallax background layout,
// a few dozen buttons, texts and sprites, rocking and fading actions, a
// frame animation, keyed schedules and a per-frame update. The budget of a
// frame at 60 Hz is 16.7 ms; the target for the engine's own work is 1% of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_frame_cache.h"
#include "platform/engine/widgets.h"

namespace {

using namespace engine;

// The background walk goes two levels down, through the layers to their sprites, so its cost grows
// with the total number of sprites. The names it looks up must match the layout markup that
// buildScene loads.
struct Screen : Layer {
  // Sums the time steps received; BM_EngineFrame reads it at the end as proof that updates reached
  // this layer.
  float moved = 0;
  void update(float dt) override {
    // Like the scenery: touch every sprite of the background once a frame.
    Node* bg = getChildByName("layout")->getChildByName("Background");
    for (Node* layer : bg->getChildren()) {
      for (Node* s : layer->getChildren())
        s->setPosition(s->getPositionX() - dt, s->getPositionY());
    }
    moved += dt;
  }
};

Scene* buildScene() {
  Scene* scene = Scene::create();
  Screen* screen = createAutoreleased<Screen>();
  // The screen has to stay the scene's first child, because BM_EngineFrame casts child 0 to
  // Screen.
  scene->addChild(screen);
  Node* layout = LayoutLoader::createNodeFromText(
      "<Layout name=\"layout\"><Include layout=\"Common/Background\"/></Layout>");
  screen->addChild(layout);
  for (int i = 0; i < 12; ++i) {
    ui::Button* b = ui::Button::create();
    b->setName("button_" + std::to_string(i));
    b->setTitleText("Answer");
    layout->addChild(b);
    Sprite* focus = Sprite::create();
    focus->setName("squaredButtonFocus");
    b->addChild(focus);
    // Buttons 0, 4 and 8 rock, each swing taking 1.2 s, so a full cycle lasts 2.4 s.
    if (i % 4 == 0) {
      b->runAction(RepeatForever::create(
          Sequence::create(EaseInOut::create(RotateTo::create(1.2f, -10), 2),
                           EaseInOut::create(RotateTo::create(1.2f, 10), 2), nullptr)));
    }
  }
  for (int i = 0; i < 10; ++i) {
    ui::Text* t = ui::Text::create("x " + std::to_string(i), "", 30);
    layout->addChild(t);
  }
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Sprites/Loading/loadingTexture.plist");
  std::vector<SpriteFrame*> frames;
  for (int i = 1; i <= 5; ++i) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(
        "loading_frame_0" + std::to_string(i) + ".png");
    // Frames that are not found are skipped, so the list may be shorter than five or empty.
    if (f != nullptr) frames.push_back(f);
  }
  for (int i = 0; i < 6; ++i) {
    Sprite* s = frames.empty() ? Sprite::create() : Sprite::createWithSpriteFrame(frames[0]);
    layout->addChild(s);
    // With all five frames, the first two sprites loop every 5/30 s and the other four fade in and
    // out once a second. With no frames, all six fade.
    if (i < 2 && !frames.empty()) {
      s->runAction(RepeatForever::create(
          Animate::create(Animation::createWithSpriteFrames(frames, 1.0f / 30))));
    } else {
      s->runAction(RepeatForever::create(
          Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f), nullptr)));
    }
  }
  // The callbacks are empty, so these four timers cost only the scheduler's own work.
  const char* kKeys[] = {"globalLevelTimer", "questionTimerSlider", "wrongAnswerEffect",
                         "lifeGadgetEffect"};
  for (const char* key : kKeys) screen->schedule([](float) {}, 0.1f, key);
  screen->scheduleUpdate();
  return scene;
}

void BM_EngineFrame(benchmark::State& state) {
  // The roots must be set before buildScene, which loads a layout and a sprite sheet.
  setResourceSearchRoots({QX_RES});
  Director* d = Director::getInstance();
  d->reset();
  d->runWithScene(buildScene());
  // One step before the clock starts keeps first-frame work out of the measurement.
  d->step(1.0f / 60);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    d->step(1.0f / 60);
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  if (state.iterations() > 0) {
    // For example, 0.0001 s a frame gives 0.0001 * 60 * 100 = 0.6% of the budget.
    const double frameSeconds = spent.count() / static_cast<double>(state.iterations());
    char label[64];
    std::snprintf(label, sizeof label, "%.4f%% of the 16.7 ms frame budget",
                  frameSeconds * 60.0 * 100.0);
    state.SetLabel(label);
  }
  // Read before the reset below, while the scene is still the running one.
  const Screen* screen = static_cast<const Screen*>(d->getRunningScene()->getChildren()[0]);
  if (screen->moved <= 0) state.SkipWithError("the scene did not run");
  d->reset();
  // The frame cache is shared, so it is emptied for the next call to load the sheet again.
  SpriteFrameCache::getInstance()->removeSpriteFrames();
}
BENCHMARK(BM_EngineFrame);

}  // namespace
