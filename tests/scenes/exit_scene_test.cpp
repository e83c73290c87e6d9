// The exit screen: rain over its layout, no key at all, and the program ends
// only through its button.
#include "scenes/exit_scene.h"

#include <gtest/gtest.h>

#include "platform/engine/particles.h"
#include "scenes/home_scene.h"
#include "scenes/screen_frame.h"
#include "screens_fixture.h"

namespace {

// Reaches the exit screen by the player's route, launching, waiting for home and pressing key 6,
// then checks what it shows and what can end the program. The button's click clears the
// application's objects at once, while the director's end is checked a frame later.
class ExitSceneTest : public ScreensTest {
 protected:
  SplashScreenScene* exitScreen() {
    launch(false);
    // A fatal assertion inside launch() returns only from launch(), so the helper has to stop here
    // itself.
    if (::testing::Test::HasFatalFailure()) return nullptr;
    runToHome();
    press(6);
    run(1);
    return running<SplashScreenScene>();
  }
};

TEST_F(ExitSceneTest, RainFallsAboveTheLayout) {
  SplashScreenScene* screen = exitScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->getChildrenCount(), 2u);
  EXPECT_EQ(screen->getChildren()[0]->getName(), "SplashScreenScene");
  EXPECT_NE(dynamic_cast<engine::ParticleRain*>(screen->getChildren()[1]), nullptr);
  EXPECT_FALSE(screen->isKeyboardEnabled());
}

TEST_F(ExitSceneTest, NoKeyLeavesOnlyTheButtonEndsTheProgram) {
  SplashScreenScene* screen = exitScreen();
  ASSERT_NE(screen, nullptr);
  const int keys[] = {6, 26, 27, 28, 29, 35, 163, 164, 1, 165};
  for (int key : keys) press(key);
  // Runs long enough for a fade started by one of the keys to finish and replace the screen.
  run(kFadeFrames);
  EXPECT_EQ(running<SplashScreenScene>(), screen);
  ASSERT_NE(app->dataProvider, nullptr);

  auto* close = frame::child<engine::ui::Button>(screen->getChildren()[0], "xButton");
  ASSERT_NE(close, nullptr);
  // Drops sounds recorded on the way here, so the check below sees the button's click alone.
  engine::AudioEngine::clearRecords();
  EXPECT_TRUE(close->click());
  EXPECT_TRUE(played().empty());  // no click sound
  EXPECT_EQ(app->dataProvider, nullptr);
  EXPECT_EQ(app->audioManager, nullptr);
  EXPECT_TRUE(close->click());  // a second tap deletes nothing twice
  run(1);
  EXPECT_TRUE(director()->hasEnded());
}

}  // namespace
