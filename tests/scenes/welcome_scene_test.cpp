// The welcome screen: the saved position moved into the progress record, the
// design's maker texts and favicon, and the exact 1.5 s delay before the
// fade to the home screen.
#include "scenes/welcome_scene.h"

#include <gtest/gtest.h>

#include "content/design.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tree_text.h"
#include "scenes/home_scene.h"
#include "scenes/screen_frame.h"
#include "screens_fixture.h"

namespace {

using engine::TransitionFade;

// Adds a typed lookup of a text by its name under the screen's layout root. Launching the app,
// reaching its content and stepping frames come with the included fixture.
class WelcomeSceneTest : public ScreensTest {
 protected:
  static engine::ui::Text* text(WelcomeScene* screen, const char* name) {
    return frame::child<engine::ui::Text>(screen->layoutRoot, name);
  }
};

// launch() has already put one welcome screen up, so the focus is changed afterwards and a second
// screen is created to pick up 2 and 4.
TEST_F(WelcomeSceneTest, CopiesTheSavedFocusIntoTheProgressRecord) {
  launch();
  content()->focusChapter = 2;
  content()->focusArticle = 4;
  WelcomeScene* screen = WelcomeScene::create();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(app->dataCollection->chapterIndex, 2);
  EXPECT_EQ(app->dataCollection->levelIndex, 4);
}

TEST_F(WelcomeSceneTest, ShowsTheDesignsMakerTextsAndFavicon) {
  launch();
  WelcomeScene* screen = running<WelcomeScene>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(text(screen, "brindelText")->getString(), "Quiz Team");
  EXPECT_EQ(text(screen, "brindelCopyrightText")->getString(),
            "(c) Quiz Team, all rights reserved");
  auto* favicon = frame::child<engine::Sprite>(screen->layoutRoot, "favicon_1");
  ASSERT_NE(favicon, nullptr);
  EXPECT_EQ(favicon->getTextureFile(), "Apps/Rirarir/Assets/Design/Sprites/favicon.png");
  // Two spinning sprites under the loading node.
  EXPECT_EQ(screen->loadingNode->getChildrenCount(), 2u);
}

TEST_F(WelcomeSceneTest, EmptyDesignValuesKeepTheLayoutsOwn) {
  launch();
  // The design is held by reference, so these edits change the content that the next create()
  // reads. Two values are emptied and one is replaced, which shows that each value falls back to
  // the layout on its own.
  LorvaneRuntime::LorvaneDesign& design = *content()->design;
  design.developerName.clear();
  design.developerCopyright = "(c) Someone else";
  design.sprites.favicon.clear();
  WelcomeScene* screen = WelcomeScene::create();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(text(screen, "brindelText")->getString(), "Quiz Team");  // the layout's text
  EXPECT_EQ(text(screen, "brindelCopyrightText")->getString(), "(c) Someone else");
  EXPECT_EQ(frame::child<engine::Sprite>(screen->layoutRoot, "favicon_1")->getTextureFile(),
            "Sprites/favicon.png");
}

TEST_F(WelcomeSceneTest, FadesToOneHomeScreenExactlyAfterTheDelay) {
  struct Case {
    float dt;
    int framesBefore;  // frames that stay short of 1.5 s
  };
  // 89 frames of 1/60 s make about 1.483 s and the 90th reaches 1.5 s. Two frames of 0.5 s make
  // 1.0 s and one of 0.75 s stays at 0.75 s, so the next frame lands on 1.5 s in both.
  const Case cases[] = {{1.0f / 60.0f, 89}, {0.5f, 2}, {0.75f, 1}};
  for (const Case& c : cases) {
    launch();
    WelcomeScene* welcome = running<WelcomeScene>();
    ASSERT_NE(welcome, nullptr);
    run(c.framesBefore, c.dt);
    EXPECT_EQ(app->dataCollection->homeVisitCount, 0) << c.dt;
    EXPECT_TRUE(welcome->isScheduled(WelcomeScene::kWelcomeEffectKey));

    run(1, c.dt);  // reaches 1.5 s: the home screen is built and the fade queued
    EXPECT_EQ(app->dataCollection->homeVisitCount, 1) << c.dt;
    EXPECT_FALSE(welcome->isScheduled(WelcomeScene::kWelcomeEffectKey));
    EXPECT_TRUE(welcome->loadingNode->isVisible());

    // The frame before only queued the change of scene, so one more is needed before the fade is
    // the running scene.
    run(1, c.dt);
    auto* fade = dynamic_cast<TransitionFade*>(director()->getRunningScene());
    ASSERT_NE(fade, nullptr) << c.dt;
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
    EXPECT_EQ(fade->getInScene()->getName(), "HomeScene");

    // Runs well past the end of the fade. A count still at 1 shows that the home screen inside the
    // fade is the one that stays.
    run(kFadeFrames * 3);
    EXPECT_NE(running<HomeScene>(), nullptr) << c.dt;
    EXPECT_EQ(app->dataCollection->homeVisitCount, 1) << c.dt;
    // The next case launches from the start and expects a visit count of 0 again.
    director()->reset();
    app.reset();
  }
}

TEST_F(WelcomeSceneTest, TakesNoKeys) {
  launch();
  const int codes[] = {6, 26, 27, 35, 164};
  for (int code : codes) press(code);
  EXPECT_FALSE(director()->hasEnded());
  EXPECT_EQ(director()->getRunningScene()->getName(), "WelcomeScene");
  // Stops one frame short of kWelcomeFrames, so a count of 0 shows that no key cut the wait short.
  run(kWelcomeFrames - 1);
  EXPECT_EQ(app->dataCollection->homeVisitCount, 0);
}

}  // namespace
