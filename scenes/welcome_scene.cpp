/*
 * Brings up the launch screen and leaves it by a timer, not by input. The constructor settles the
 * progress record, then init() loads the layout before ApplyDesign() and InitLoadingAnimation()
 * use its nodes. The timer's callback ends in GoToHomeScene(), which hands a new home scene to the
 * fade.
 */
#include "scenes/welcome_scene.h"

#include "content/application.h"
#include "content/design.h"
#include "content/settings.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"
#include "scenes/game_application.h"
#include "scenes/home_scene.h"
#include "scenes/screen_frame.h"

using frame::Texture;

engine::Scene* WelcomeScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<WelcomeScene>();
  if (scene != nullptr) scene->setName("WelcomeScene");
  return scene;
}

WelcomeScene* WelcomeScene::create() { return frame::createScreen<WelcomeScene>(); }

engine::Scene* createWelcomeScene() { return WelcomeScene::createScene(); }

WelcomeScene::WelcomeScene()
    : application(frame::gameApplication()),
      currentApplication(frame::currentApplication()),
      uiTexts(frame::uiTexts()) {
  setName("WelcomeScene");
  // All three are dereferenced below. When one is missing, the progress record keeps its old
  // indices and the screen is still built.
  if (application == nullptr || application->dataCollection == nullptr ||
      currentApplication == nullptr) {
    return;
  }
  application->dataCollection->chapterIndex = currentApplication->focusChapter;
  application->dataCollection->levelIndex = currentApplication->focusArticle;
}

WelcomeScene::~WelcomeScene() {
  // Null when init() never reached the layout. The children are still held here, because the base
  // destructor runs after this body.
  if (loadingNode != nullptr) loadingNode->stopAllActions();
}

bool WelcomeScene::init() {
  if (!Layer::init()) return false;
  layoutRoot = frame::loadLayout(this, "WelcomeScene");
  loadingNode = frame::child(layoutRoot, frame::kLoadingNode);
  ApplyDesign();
  InitLoadingAnimation();
  // The callback removes its own key before leaving, so a fade lasting longer than 1.5 s cannot
  // start a second home scene.
  schedule(
      [this](float) {
        if (loadingNode != nullptr) loadingNode->setVisible(true);
        unschedule(kWelcomeEffectKey);  // a one-shot delay
        GoToHomeScene(this);
      },
      kWelcomeDelay, kWelcomeEffectKey);
  return true;
}

void WelcomeScene::ApplyDesign() {
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesign& design = *currentApplication->design;
  frame::applyDesign(frame::packageFolder(currentApplication),
                     {frame::child<engine::Sprite>(layoutRoot, "favicon_1"), design.sprites.favicon,
                      Texture::kImage});
  if (!design.developerName.empty()) {
    if (auto* text = frame::child<engine::ui::Text>(layoutRoot, "brindelText")) {
      text->setString(design.developerName);
    }
  }
  if (!design.developerCopyright.empty()) {
    if (auto* text = frame::child<engine::ui::Text>(layoutRoot, "brindelCopyrightText")) {
      text->setString(design.developerCopyright);
    }
  }
}

void WelcomeScene::InitLoadingAnimation() {
  frame::initLoadingAnimation(
      loadingNode,
      frame::loadingSheet(currentApplication, frame::packageFolder(currentApplication)));
}

// The sender is ignored.
void WelcomeScene::GoToHomeScene(engine::Ref*) {
  if (loadingNode != nullptr) loadingNode->setVisible(true);
  frame::fadeToScene(HomeScene::createScene());
}
