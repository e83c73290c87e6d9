#include "app/game.h"

#include "platform/engine/application.h"
#include "platform/engine/director.h"
#include "platform/engine/scene.h"
#include "platform/engine/widgets.h"

namespace app {

namespace {

// Stand-in until the game application is linked in: one screen with a text
// and a button, so the host can be driven end to end.
class StandInApplication final : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    engine::ui::Text* text = engine::ui::Text::create("Loading", "", 30);
    text->setName("brindelText");
    layer->addChild(text);
    scene->addChild(layer);
    engine::Director::getInstance()->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

class StandInGame final : public Game {
 public:
  bool launch() override { return application_.run(); }
  void exit() override { engine::Director::getInstance()->end(); }

 private:
  StandInApplication application_;
};

}  // namespace

std::unique_ptr<Game> makeGame(const std::string&) { return std::make_unique<StandInGame>(); }

}  // namespace app
