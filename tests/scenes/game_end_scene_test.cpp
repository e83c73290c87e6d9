// The end-of-game screen: the links (touch moves the focus, activate does
// not), the remote's focus stopping at the social page and continue
// buttons, continue going home at once and only once, and its design; and
// the loading animation of the three screens that have one here.
#include "scenes/game_end_scene.h"

#include <gtest/gtest.h>

#include "content/audio_manager.h"
#include "content/design.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/sprite.h"
#include "scenes/game_over_scene.h"
#include "scenes/home_scene.h"
#include "scenes/pause_menu_scene.h"
#include "scenes/screen_frame.h"
#include "scenes/stage_end_scene.h"
#include "screens_fixture.h"

namespace {

using engine::ui::Button;
using P = GameEndScene::FocusPosition;

constexpr int kBack = 6;
constexpr int kPrevious = 26;
constexpr int kNext = 29;
constexpr int kEnter = 164;

class GameEndSceneTest : public ScreensTest {
 protected:
  GameEndScene* open() {
    launch();
    if (HasFatalFailure()) return nullptr;
    director()->replaceScene(GameEndScene::createScene());
    run(1);
    return running<GameEndScene>();
  }
  static int marked(const GameEndScene* screen) {
    return markedIndex({screen->buttons[0], screen->buttons[1], screen->buttons[2]});
  }
  const std::vector<std::string>& links() const { return app->getOpenedURLs(); }
};

TEST_F(GameEndSceneTest, StartsOnContinueWithTheLoadingAnimationHidden) {
  GameEndScene* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->focusIndex, P::kContinuePosition);
  EXPECT_EQ(marked(screen), P::kContinuePosition);
  ASSERT_NE(screen->loadingNode, nullptr);
  EXPECT_FALSE(screen->loadingNode->isVisible());
  EXPECT_EQ(screen->loadingNode->getChildrenCount(), 2u);
  EXPECT_FALSE(screen->busy);
  EXPECT_NE(screen->twitterButton, nullptr);
  // The loading frames are 01 to 05; the update is never scheduled.
  const frame::FrameList frames = screen->getAnimation(frame::kLoadingFrameFormat, 5);
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames.frames().front()->getName(), "loading_frame_01.png");
  EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(screen));
}

TEST_F(GameEndSceneTest, LinksOpenWithTheClickAndTouchMovesTheFocus) {
  struct Case {
    const char* what;
    int startFocus;
    void (*act)(GameEndScene*);
    const char* link;
    int focusAfter;
    int marksAfter;
  };
  const Case cases[] = {
      {"touch website", P::kContinuePosition,
       [](GameEndScene* s) { s->buttons[P::kWebsitePosition]->click(); },
       HomeScene::kOfficialWebsiteUrl, P::kWebsitePosition, P::kWebsitePosition},
      {"touch social page", P::kContinuePosition,
       [](GameEndScene* s) { s->buttons[P::kFacebookPosition]->click(); },
       HomeScene::kFacebookPageUrl, P::kFacebookPosition, P::kFacebookPosition},
      {"touch share", P::kWebsitePosition, [](GameEndScene* s) { s->twitterButton->click(); },
       HomeScene::kTwitterShareUrl, P::kWebsitePosition, P::kWebsitePosition},
      {"enter on website", P::kWebsitePosition, [](GameEndScene*) { press(kEnter); },
       HomeScene::kOfficialWebsiteUrl, P::kWebsitePosition, P::kWebsitePosition},
      {"enter on social page", P::kFacebookPosition, [](GameEndScene*) { press(kEnter); },
       HomeScene::kFacebookPageUrl, P::kFacebookPosition, P::kFacebookPosition},
      // The activate path opens the focused link without redrawing anything.
      {"activate with stale marks", P::kWebsitePosition,
       [](GameEndScene* s) {
         s->focusIndex = P::kFacebookPosition;
         s->receiveKeyEnterRelease();
       },
       HomeScene::kFacebookPageUrl, P::kFacebookPosition, P::kWebsitePosition},
  };
  GameEndScene* screen = open();
  ASSERT_NE(screen, nullptr);
  for (const Case& c : cases) {
    screen->focusIndex = c.startFocus;
    screen->UpdateTVNodeSelector();
    const size_t before = links().size();
    engine::AudioEngine::clearRecords();
    c.act(screen);
    ASSERT_EQ(links().size(), before + 1) << c.what;
    EXPECT_EQ(links().back(), c.link) << c.what;
    EXPECT_EQ(played(), std::vector<std::string>{clickFile()}) << c.what;
    EXPECT_EQ(screen->focusIndex, c.focusAfter) << c.what;
    EXPECT_EQ(marked(screen), c.marksAfter) << c.what;
  }
  run(1 + kFadeFrames);
  EXPECT_EQ(running<GameEndScene>(), screen);  // links never leave the screen
}

TEST_F(GameEndSceneTest, TheRemoteFocusStopsAtTheSocialPageAndContinue) {
  GameEndScene* screen = open();
  ASSERT_NE(screen, nullptr);
  engine::AudioEngine::clearRecords();
  const struct {
    int key;
    int focus;
  } steps[] = {{kNext, 2}, {kPrevious, 1}, {kPrevious, 0}, {kPrevious, 0}, {28, 0},
               {27, 1},    {kNext, 2},     {41, 2},        {160, 2}};
  for (const auto& step : steps) {
    press(step.key);
    EXPECT_EQ(screen->focusIndex, step.focus) << step.key;
    EXPECT_EQ(marked(screen), step.focus) << step.key;
  }
  EXPECT_TRUE(played().empty());  // the keys make no sound here
  EXPECT_TRUE(links().empty());
}

TEST_F(GameEndSceneTest, ContinueGoesHomeAtOnceAndOnlyOnce) {
  enum How { kTouch, kBackKey, kEnterKey };
  for (How first : {kTouch, kBackKey, kEnterKey}) {
    GameEndScene* screen = open();
    ASSERT_NE(screen, nullptr) << first;
    if (first == kBackKey) {
      screen->focusIndex = P::kWebsitePosition;  // back takes the focus to continue
      screen->UpdateTVNodeSelector();
    }
    const int visits = app->dataCollection->homeVisitCount;
    engine::AudioEngine::clearRecords();
    switch (first) {
      case kTouch:
        EXPECT_TRUE(screen->buttons[P::kContinuePosition]->click());
        break;
      case kBackKey:
        press(kBack);
        break;
      case kEnterKey:
        press(kEnter);
        break;
    }
    EXPECT_TRUE(screen->busy);
    EXPECT_TRUE(screen->loadingNode->isVisible());
    EXPECT_EQ(screen->focusIndex, P::kContinuePosition);
    EXPECT_EQ(marked(screen), P::kContinuePosition);
    for (Button* button : screen->buttons) EXPECT_FALSE(button->isEnabled()) << first;
    // A second continue, by any way, does nothing: one home screen is made.
    press(kBack);
    press(kEnter);
    screen->GoToHomeScene(nullptr, true);
    EXPECT_EQ(app->dataCollection->homeVisitCount, visits + 1) << first;
    EXPECT_TRUE(played().empty()) << first << ": no click sound";
    run(1);
    EXPECT_FALSE(director()->isInTransition()) << first << ": no fade";
    EXPECT_NE(running<HomeScene>(), nullptr) << first;
    EXPECT_EQ(director()->getSceneCount(), 1u);
    director()->reset();
    app.reset();
  }
}

TEST_F(GameEndSceneTest, TheDesignDressesTheBoardTheLinksAndContinue) {
  launch();
  LorvaneRuntime::LorvaneDesignSprites& s = content()->design->sprites;
  s.websiteIcon = "Design/Sprites/star_on.png";
  s.websiteIconPressed = "Design/Sprites/star_off.png";
  s.facebookIconDisabled = "Design/Sprites/lock.png";
  s.HUDNext = "Design/Sprites/favicon.png";
  s.squaredButtonFocus = "Design/Sprites/star_small_on.png";
  s.buttonDefaultFocus = "Design/Sprites/star_small_off.png";
  GameEndScene* screen = GameEndScene::create();
  ASSERT_NE(screen, nullptr);
  const std::string assets = "Apps/Rirarir/Assets/";
  Button* website = screen->buttons[P::kWebsitePosition];
  Button* facebook = screen->buttons[P::kFacebookPosition];
  Button* next = screen->buttons[P::kContinuePosition];
  EXPECT_EQ(frame::child<engine::ui::ImageView>(screen->layoutRoot, "greatBoard")->getTextureFile(),
            assets + s.gameEnd);
  EXPECT_EQ(website->getNormalTextureFile(), assets + s.websiteIcon);
  EXPECT_EQ(website->getPressedTextureFile(), assets + s.websiteIconPressed);
  EXPECT_EQ(website->getDisabledTextureFile(), "Sprites/Menu/button_disabled.png");
  EXPECT_EQ(facebook->getNormalTextureFile(), "Sprites/Menu/button.png");
  EXPECT_EQ(facebook->getDisabledTextureFile(), assets + s.facebookIconDisabled);
  EXPECT_EQ(next->getNormalTextureFile(), assets + s.squaredButton);
  EXPECT_EQ(frame::child<engine::ui::ImageView>(next, "nextImage")->getTextureFile(),
            assets + s.HUDNext);
  // The share button keeps the layout's images whatever the design says.
  EXPECT_EQ(screen->twitterButton->getNormalTextureFile(), "Sprites/Menu/button.png");
  // The links wear the squared pair, continue the default pair.
  for (Button* link : {website, facebook}) {
    EXPECT_EQ(frame::child<engine::Sprite>(link, frame::kFocusFrame)->getTextureFile(),
              assets + s.squaredButtonFocus);
  }
  EXPECT_EQ(frame::child<engine::Sprite>(next, frame::kFocusFrame)->getTextureFile(),
            assets + s.buttonDefaultFocus);
}

}  // namespace

namespace {

// A loading sheet without its frames: each screen's loading node stays
// empty, as the screen frame's animation does.
TEST_F(GameEndSceneTest, ALoadingSheetWithoutFramesGivesNoSprites) {
  launch();
  engine::setResourceResolver([](const std::string& name) {
    if (name == frame::kLoadingSheet)
      return std::string(QX_FIXTURES) + "/Sprites/noLoadingFrames.plist";
    return engine::FileUtils::getInstance().fullPathForFilename(name);
  });
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  GameEndScene* end = GameEndScene::create();
  GameOverScene* over = GameOverScene::create();
  PauseMenuScene* pause = PauseMenuScene::create();
  engine::setResourceResolver(nullptr);
  ASSERT_NE(end, nullptr);
  ASSERT_NE(over, nullptr);
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(end->loadingNode->getChildrenCount(), 0u);
  EXPECT_EQ(over->loadingAdAnimation->getChildrenCount(), 0u);
  EXPECT_EQ(pause->loadingAdAnimation->getChildrenCount(), 0u);
  EXPECT_TRUE(end->getAnimation(frame::kLoadingFrameFormat, 5).empty());
}

}  // namespace

namespace {

// The end-of-chapter, end-of-game and game-over screens start the game
// music when it is not running (and only then); the pause screen does not.
TEST_F(GameEndSceneTest, TheEndAndGameOverScreensStartTheGameMusic) {
  launch();
  LorvaneEngine::LorvaneAudioManager* audio = app->audioManager;
  ASSERT_TRUE(audio->isMusicActive);
  struct Case {
    const char* what;
    engine::Layer* (*create)();
    bool starts;
  };
  const Case cases[] = {
      {"StageEndScene", [] { return static_cast<engine::Layer*>(StageEndScene::create()); }, true},
      {"GameEndScene", [] { return static_cast<engine::Layer*>(GameEndScene::create()); }, true},
      {"GameOverScene", [] { return static_cast<engine::Layer*>(GameOverScene::create()); }, true},
      {"PauseMenuScene", [] { return static_cast<engine::Layer*>(PauseMenuScene::create()); },
       false},
  };
  for (const Case& c : cases) {
    audio->gameMusicId = engine::AudioEngine::kInvalidAudioId;
    engine::AudioEngine::clearRecords();
    ASSERT_NE(c.create(), nullptr) << c.what;
    EXPECT_EQ(audio->gameMusicId != engine::AudioEngine::kInvalidAudioId, c.starts) << c.what;
    EXPECT_EQ(played(), c.starts ? std::vector<std::string>{audio->gameMusicPath}
                                 : std::vector<std::string>{})
        << c.what;
    // Running already, it is not started again.
    engine::AudioEngine::clearRecords();
    ASSERT_NE(c.create(), nullptr) << c.what;
    EXPECT_TRUE(played().empty()) << c.what;
  }
}

}  // namespace

namespace {

// Each destructor stops the actions of its loading node, which may outlive
// the screen when something else holds it.
TEST_F(GameEndSceneTest, DestructorsStopTheLoadingNode) {
  launch();
  struct Case {
    const char* what;
    engine::Layer* (*create)();
    engine::Node* (*loading)(engine::Layer*);
  };
  const Case cases[] = {
      {"GameEndScene", [] { return static_cast<engine::Layer*>(GameEndScene::create()); },
       [](engine::Layer* l) { return static_cast<GameEndScene*>(l)->loadingNode; }},
      {"GameOverScene", [] { return static_cast<engine::Layer*>(GameOverScene::create()); },
       [](engine::Layer* l) { return static_cast<GameOverScene*>(l)->loadingAdAnimation; }},
      {"PauseMenuScene", [] { return static_cast<engine::Layer*>(PauseMenuScene::create()); },
       [](engine::Layer* l) { return static_cast<PauseMenuScene*>(l)->loadingAdAnimation; }},
  };
  for (const Case& c : cases) {
    engine::Layer* screen = c.create();
    ASSERT_NE(screen, nullptr) << c.what;
    screen->retain();
    engine::Node* loading = c.loading(screen);
    ASSERT_NE(loading, nullptr) << c.what;
    loading->retain();
    loading->runAction(frame::createRockingAction());
    run(1);  // the autorelease pool lets go of the screen
    ASSERT_EQ(loading->getNumberOfRunningActions(), 1u) << c.what;
    screen->release();
    EXPECT_EQ(loading->getNumberOfRunningActions(), 0u) << c.what;
    loading->release();
  }
}

}  // namespace
