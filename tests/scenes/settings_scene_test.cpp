// The settings screen: only the back key acts, and the layout's pictures
// stay as drawn.
#include "scenes/settings_scene.h"

#include <gtest/gtest.h>

#include "platform/engine/sprite.h"
#include "scenes/default_background.h"
#include "scenes/home_scene.h"
#include "scenes/screen_frame.h"
#include "screens_fixture.h"

namespace {

class SettingsSceneTest : public ScreensTest {
 protected:
  // Reaches the screen the way a player does, from the launch through the home screen. A failed
  // ASSERT inside launch only leaves launch itself, so the failure is tested here and handed on as
  // null.
  SettingsScene* settings() {
    launch();
    if (::testing::Test::HasFatalFailure()) return nullptr;
    runToHome();
    EXPECT_TRUE(running<HomeScene>()->settingsButton->click());
    runFade();
    return running<SettingsScene>();
  }
};

TEST_F(SettingsSceneTest, OnlyTheBackKeyReturnsHome) {
  SettingsScene* screen = settings();
  ASSERT_NE(screen, nullptr);
  const int ignored[] = {35, 163, 164, 26, 27, 1, 165, 72};
  for (int key : ignored) press(key);
  // Gives a wrongly started departure time to finish, so that it would show as a different running
  // screen.
  run(kFadeFrames);
  EXPECT_EQ(running<SettingsScene>(), screen);
  engine::AudioEngine::clearRecords();
  // Both presses come before any frame runs, yet one click sound is expected: the second press
  // must be ignored. The visit count of 2 is the first home screen plus this return.
  press(6);
  press(6);
  EXPECT_EQ(played(), std::vector<std::string>{clickFile()});
  runFade();
  EXPECT_NE(running<HomeScene>(), nullptr);
  EXPECT_EQ(app->dataCollection->homeVisitCount, 2);
}

TEST_F(SettingsSceneTest, BackButtonAndSceneryKeepTheLayoutsPictures) {
  SettingsScene* screen = settings();
  ASSERT_NE(screen, nullptr);
  engine::Node* root = screen->getChildren().front();
  auto* back = frame::child<engine::ui::Button>(root, "previewButton");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->getNormalTextureFile(), "Sprites/Menu/button.png");
  engine::Sprite* hills = screen->background->layers[0].sprites[0];
  EXPECT_EQ(hills->getTextureFile(), "Sprites/Parallax/stage_1/Background-3.png");
  const float x = hills->getPositionX();
  run(1);
  EXPECT_LT(hills->getPositionX(), x);
  EXPECT_TRUE(back->click());
  runFade();
  EXPECT_NE(running<HomeScene>(), nullptr);
}

}  // namespace
