// The about screen: back and activate both return home, the rocking back
// button, its design textures and the scenery scrolling right.
#include "scenes/about_scene.h"

#include <gtest/gtest.h>

#include "content/design.h"
#include "platform/engine/sprite.h"
#include "scenes/default_background.h"
#include "scenes/home_scene.h"
#include "scenes/screen_frame.h"
#include "screens_fixture.h"

namespace {

class AboutSceneTest : public ScreensTest {
 protected:
  AboutScene* about() {
    launch();
    // An ASSERT that fails in launch returns only from launch. The null result lets the caller
    // stop before it uses a scene that was never built.
    if (::testing::Test::HasFatalFailure()) return nullptr;
    runToHome();
    running<HomeScene>()->GoToAboutScene(nullptr);
    // The new scene is running only after the fade, so asking for it earlier would not find it.
    runFade();
    return running<AboutScene>();
  }
};

TEST_F(AboutSceneTest, BackAndActivateReturnHomeOnce) {
  // Each key gets a freshly launched app, because the first press already leaves the scene.
  const int keys[] = {6, 35, 163, 164};
  for (int key : keys) {
    AboutScene* screen = about();
    ASSERT_NE(screen, nullptr) << key;
    press(26);  // nothing to move
    press(72);
    EXPECT_EQ(running<AboutScene>(), screen);
    // Earlier sounds are dropped, so the list compared below holds only what the two presses
    // played: one click, not two.
    engine::AudioEngine::clearRecords();
    press(key);
    press(key);  // a second key before the fade begins builds no second home
    EXPECT_EQ(played(), std::vector<std::string>{clickFile()}) << key;
    runFade();
    EXPECT_NE(running<HomeScene>(), nullptr) << key;
    // The first visit came from the launch and the second from this return; a second home built by
    // the extra press would raise the count further.
    EXPECT_EQ(app->dataCollection->homeVisitCount, 2) << key;
    // The director lets go of its scenes before the app they use is destroyed, and the next round
    // starts anew.
    director()->reset();
    app.reset();
  }
}

TEST_F(AboutSceneTest, BackButtonRocksAndSceneryScrollsRightUntilLeaving) {
  AboutScene* screen = about();
  ASSERT_NE(screen, nullptr);
  EXPECT_GT(screen->backButton->getNumberOfRunningActions(), 0u);
  run(30);
  EXPECT_NE(screen->backButton->getRotation(), 0.0f);
  engine::Sprite* hills = screen->background->layers[0].sprites[0];
  ASSERT_NE(hills, nullptr);
  const float x = hills->getPositionX();
  run(1);
  // Scrolling right moves the view, so the hills themselves slide left and their x falls.
  EXPECT_LT(hills->getPositionX(), x);
  EXPECT_TRUE(screen->backButton->click());
  const float stopped = hills->getPositionX();
  run(1);
  // Scenery stops with the click, not when the next scene appears.
  EXPECT_EQ(hills->getPositionX(), stopped);
}

TEST_F(AboutSceneTest, EmptyMascotKeepsTheLayoutsWhileTheButtonTakesItsDesign) {
  launch();
  LorvaneRuntime::LorvaneDesign& design = *content()->design;
  // The design is changed before the scene is created, because the pictures are chosen while it is
  // built.
  design.wobbit.wobbit.clear();
  design.sprites.previewButton = "Design/Sprites/squared.png";
  design.sprites.previewButtonPressed = "Design/Sprites/squared_pressed.png";
  design.sprites.previewButtonDisabled = "Design/Sprites/squared_disabled.png";
  design.sprites.squaredButtonFocus = "Design/Sprites/star_on.png";
  AboutScene* screen = AboutScene::create();
  ASSERT_NE(screen, nullptr);
  const std::string assets = "Apps/Rirarir/Assets/";
  EXPECT_EQ(screen->backButton->getNormalTextureFile(), assets + "Design/Sprites/squared.png");
  EXPECT_EQ(screen->backButton->getPressedTextureFile(),
            assets + "Design/Sprites/squared_pressed.png");
  EXPECT_EQ(screen->backButton->getDisabledTextureFile(),
            assets + "Design/Sprites/squared_disabled.png");
  // The mascot entry is empty, so the picture from the layout stays, with no design folder in
  // front of its path.
  EXPECT_EQ(frame::child<engine::Sprite>(screen->layoutRoot, "wobbit")->getTextureFile(),
            "Sprites/Menu/mascot.png");
  EXPECT_EQ(frame::child<engine::Sprite>(screen->backButton, frame::kFocusFrame)->getTextureFile(),
            assets + "Design/Sprites/star_on.png");
  // The bundled design's parallax frames reach the background.
  EXPECT_EQ(screen->background->layers[0].sprites[0]->getTextureFile(),
            assets + "Design/Parallax/hills.png");
}

}  // namespace
