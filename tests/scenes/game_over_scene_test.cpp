// The game-over screen over a level player: one interstitial per retry,
// the 0.5 s wait after the first outcome that pops back into the level,
// the keys while the ad is awaited, the level list taking both screens
// away, and the double departures that must leave one screen running.
#include "scenes/game_over_scene.h"

#include <gtest/gtest.h>

#include <functional>

#include "content/design.h"
#include "content/mobile_platform.h"
#include "level_player_fixture.h"
#include "platform/engine/particles.h"
#include "platform/engine/sprite.h"
#include "scenes/java_events.h"
#include "scenes/level_selection_scene.h"
#include "scenes/screen_frame.h"

namespace {

using engine::ui::Button;
using P = GameOverScene::FocusPosition;

constexpr int kBack = 6;
constexpr int kPrevious = 26;
constexpr int kNext = 27;
constexpr int kEnter = 164;
constexpr int kWaitFrames = 30;  // 0.5 s

class GameOverSceneTest : public LevelPlayerTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), nullptr) << "an entry outlived its test";
    MobilePlatform::setCurrentGameOverScene(nullptr);
    LevelPlayerTest::TearDown();
  }

  // A level player with a game-over screen pushed over it.
  GameOverScene* gameOver() {
    GameOverScene* screen = pushOverPlayer<GameOverScene>(0, 0);
    player = pushedOver;
    return screen;
  }
  int retryRequests() const { return activityCalls("onGameOverRetry"); }
  static int marked(const GameOverScene* screen) {
    return markedIndex({screen->gotoMenuButton, screen->restartButton});
  }
  // The level player is on top again, alone.
  void expectBackInTheLevel() {
    EXPECT_EQ(running<LevelPlayerScene>(), player);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_FALSE(director()->hasEnded());
  }
  // The fade has ended on a new level selection, alone.
  void expectOnTheLevelList() {
    EXPECT_NE(running<LevelSelectionScene>(), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_FALSE(director()->hasEnded());
  }

  LevelPlayerScene* player = nullptr;
};

TEST_F(GameOverSceneTest, RainFallsInFrontOfTheLayoutAndRetryHasTheFocus) {
  GameOverScene* screen = gameOver();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->getChildrenCount(), 2u);
  EXPECT_EQ(screen->getChildren()[0], screen->layoutRoot);
  EXPECT_NE(dynamic_cast<engine::ParticleRain*>(screen->getChildren()[1]), nullptr);
  EXPECT_EQ(screen->focusIndex, P::kRetryPosition);
  EXPECT_EQ(marked(screen), P::kRetryPosition);
  EXPECT_FALSE(screen->loadingAdAnimation->isVisible());
  EXPECT_EQ(screen->loadingAdAnimation->getChildrenCount(), 2u);
  EXPECT_EQ(screen->getAnimation(frame::kLoadingFrameFormat, 5).size(), 5u);  // 01 to 05
  EXPECT_FALSE(screen->busy);
  EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), nullptr);
  EXPECT_FALSE(player->isActive());  // held still beneath
}

TEST_F(GameOverSceneTest, OneRequestPerRetryAndOnePopHalfASecondAfterTheFirstOutcome) {
  using Outcome = std::function<void()>;
  const Outcome kOutcomes[] = {
      TreatOnGameOverRetryAdDismissed,
      TreatOnGameOverRetryAdFailedToLoad,
      [] { TreatOnGameOverRetryAdFailedToShow("no fill"); },
  };
  for (const Outcome& outcome : kOutcomes) {
    SCOPED_TRACE(&outcome - kOutcomes);
    GameOverScene* screen = gameOver();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->restartButton->click());
    EXPECT_EQ(retryRequests(), 1);
    EXPECT_EQ(played(), std::vector<std::string>{clickFile()});
    EXPECT_TRUE(screen->busy);
    EXPECT_TRUE(screen->loadingAdAnimation->isVisible());
    EXPECT_FALSE(screen->restartButton->isEnabled());
    EXPECT_FALSE(screen->gotoMenuButton->isEnabled());
    EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), screen);
    press(kEnter);  // a second retry while the ad is awaited
    EXPECT_EQ(retryRequests(), 1);

    outcome();
    EXPECT_FALSE(screen->busy);
    EXPECT_TRUE(screen->isScheduled(GameOverScene::kWaitKey));
    run(10);
    // Later outcomes, and retry during the wait, change nothing.
    for (const Outcome& late : kOutcomes) late();
    press(kEnter);
    screen->Retry(nullptr, true);
    EXPECT_EQ(retryRequests(), 1);
    EXPECT_FALSE(screen->restartButton->isEnabled());
    EXPECT_TRUE(screen->loadingAdAnimation->isVisible());
    run(kWaitFrames - 10 - 1);
    EXPECT_EQ(running<GameOverScene>(), screen);
    EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), screen);
    run(1);  // 0.5 s after the first outcome the wait pops the screen
    EXPECT_FALSE(screen->isScheduled(GameOverScene::kWaitKey));
    EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), nullptr);
    run(1);
    expectBackInTheLevel();
    EXPECT_TRUE(player->isActive());
    run(kWaitFrames);
    expectBackInTheLevel();  // the wait ran once
    director()->reset();
    app.reset();
  }
}

TEST_F(GameOverSceneTest, WhileTheAdIsAwaitedOnlyTheMarkerMovesWithItsClick) {
  GameOverScene* screen = gameOver();
  ASSERT_NE(screen, nullptr);
  press(kEnter);
  ASSERT_TRUE(screen->busy);
  engine::AudioEngine::clearRecords();
  const struct {
    int key;
    int focus;
  } moves[] = {{kPrevious, 0}, {kPrevious, 0}, {28, 0}, {kNext, 1}, {kNext, 1}, {29, 1}};
  for (const auto& move : moves) {
    press(move.key);
    EXPECT_EQ(screen->focusIndex, move.focus) << move.key;
    EXPECT_EQ(marked(screen), move.focus) << move.key;
  }
  // Each of the six keys clicked, moving or not.
  EXPECT_EQ(played(), std::vector<std::string>(6, clickFile()));
  press(kPrevious);
  press(kEnter);  // the level list on focus 0: busy
  press(kBack);
  EXPECT_TRUE(screen->gotoMenuButton->click() == false);  // disabled
  run(1 + kFadeFrames);
  EXPECT_EQ(running<GameOverScene>(), screen);
  EXPECT_EQ(retryRequests(), 1);
  EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), screen);
  MobilePlatform::setCurrentGameOverScene(nullptr);
}

TEST_F(GameOverSceneTest, TheFocusStepsAndTheirClicks) {
  GameOverScene* screen = gameOver();
  ASSERT_NE(screen, nullptr);
  // Next on retry stays, with the click; so does previous on the level list.
  press(kNext);
  EXPECT_EQ(screen->focusIndex, P::kRetryPosition);
  press(kPrevious);
  press(kPrevious);
  EXPECT_EQ(screen->focusIndex, P::kMenuPosition);
  EXPECT_EQ(played(), std::vector<std::string>(3, clickFile()));
  // The methods step without a sound.
  engine::AudioEngine::clearRecords();
  screen->receiveKeyDownRelease();
  EXPECT_EQ(screen->focusIndex, P::kRetryPosition);
  screen->receiveKeyUpRelease();
  screen->receiveKeyLeftRelease();
  EXPECT_EQ(screen->focusIndex, P::kMenuPosition);
  screen->receiveKeyRightRelease();
  EXPECT_EQ(marked(screen), P::kRetryPosition);
  EXPECT_TRUE(played().empty());
  for (int key : {1, 65, 165}) press(key);
  EXPECT_EQ(screen->focusIndex, P::kRetryPosition);
  EXPECT_TRUE(played().empty());
  EXPECT_EQ(retryRequests(), 0);
}

TEST_F(GameOverSceneTest, TheLevelListTakesBothScreensAwayWithoutASound) {
  enum How { kTouch, kBackKey, kEnterOnTheList, kDuringTheWait };
  for (How how : {kTouch, kBackKey, kEnterOnTheList, kDuringTheWait}) {
    SCOPED_TRACE(how);
    GameOverScene* screen = gameOver();
    ASSERT_NE(screen, nullptr);
    switch (how) {
      case kTouch:
        EXPECT_TRUE(screen->gotoMenuButton->click());
        break;
      case kBackKey:
        press(kBack);
        break;
      case kEnterOnTheList:
        press(kPrevious);
        engine::AudioEngine::clearRecords();
        press(kEnter);
        break;
      case kDuringTheWait:
        press(kEnter);
        TreatOnGameOverRetryAdDismissed();
        run(kWaitFrames - 1);
        engine::AudioEngine::clearRecords();
        press(kBack);  // leaving from the wait cancels it
        EXPECT_FALSE(screen->isScheduled(GameOverScene::kWaitKey));
        break;
    }
    EXPECT_EQ(screen->focusIndex, P::kMenuPosition) << how;
    EXPECT_EQ(marked(screen), P::kMenuPosition) << how;
    EXPECT_TRUE(played().empty()) << how;
    EXPECT_TRUE(screen->busy) << how;
    EXPECT_TRUE(screen->loadingAdAnimation->isVisible()) << how;
    EXPECT_FALSE(screen->gotoMenuButton->isEnabled()) << how;
    EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), nullptr) << how;
    EXPECT_EQ(app->dataCollection->chapterIndex, 0) << how;
    EXPECT_EQ(app->dataCollection->levelIndex, 0) << how;
    run(1);
    EXPECT_TRUE(director()->isInTransition()) << how;
    run(kFadeFrames);
    expectOnTheLevelList();
    director()->reset();
    app.reset();
  }
}

// While a retry ad has not answered the screen waits; when the screen
// goes all the same (the game ends), its entry goes with it.
TEST_F(GameOverSceneTest, AnUnansweredAdWaitsAndItsEntryGoesWithTheScreen) {
  GameOverScene* screen = gameOver();
  ASSERT_NE(screen, nullptr);
  press(kEnter);
  run(60 * 5);
  EXPECT_EQ(running<GameOverScene>(), screen);
  EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), screen);
  director()->reset();
  EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), nullptr);
  TreatOnGameOverRetryAdDismissed();
  run(kWaitFrames + 1);
}

// Ten seconds of engine time without an outcome count as a failure to
// load: the usual half-second wait, then the fresh level.
TEST_F(GameOverSceneTest, AnUnansweredAdCountsAsFailedAfterTenSeconds) {
  GameOverScene* screen = gameOver();
  ASSERT_NE(screen, nullptr);
  press(kEnter);
  run(599);
  EXPECT_EQ(running<GameOverScene>(), screen);
  EXPECT_FALSE(screen->isScheduled(GameOverScene::kWaitKey));
  run(2 + kWaitFrames);
  EXPECT_NE(running<LevelPlayerScene>(), nullptr);
  EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), nullptr);
  TreatOnGameOverRetryAdDismissed();
  run(kWaitFrames + 1);
  EXPECT_NE(running<LevelPlayerScene>(), nullptr);
}

TEST_F(GameOverSceneTest, AnOutcomeWithNoRetryWaitingChangesNothing) {
  GameOverScene* screen = gameOver();
  ASSERT_NE(screen, nullptr);
  MobilePlatform::setCurrentGameOverScene(screen);  // as a stale registration would
  TreatOnGameOverRetryAdDismissed();
  screen->onGameOverRetryAdFailedToLoad();
  screen->onGameOverRetryAdFailedToShow();
  EXPECT_FALSE(screen->isScheduled(GameOverScene::kWaitKey));
  run(kWaitFrames * 2);
  EXPECT_EQ(running<GameOverScene>(), screen);
  EXPECT_TRUE(screen->restartButton->isEnabled());
  MobilePlatform::setCurrentGameOverScene(nullptr);
}

TEST_F(GameOverSceneTest, DoubleDeparturesLeaveOneScreenRunning) {
  struct Case {
    const char* what;
    void (*act)(GameOverScene*);
    bool toTheList;
  };
  const Case cases[] = {
      {"level list twice in one frame",
       [](GameOverScene* s) {
         s->gotoMenuButton->click();
         s->GoToLevelSelectionScene(nullptr, true);
         press(kBack);
       },
       true},
      {"level list in the frame the wait popped",
       [](GameOverScene* s) {
         press(kEnter);
         TreatOnGameOverRetryAdDismissed();
         run(kWaitFrames);
         ASSERT_FALSE(s->isScheduled(GameOverScene::kWaitKey));
         press(kBack);
         s->GoToLevelSelectionScene(nullptr, true);
         s->receiveKeyEnterRelease();
       },
       false},
      {"an outcome after the level list",
       [](GameOverScene* s) {
         s->gotoMenuButton->click();
         s->onGameOverRetryAdDismissed();
         run(kWaitFrames);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameOverScene* screen = gameOver();
    ASSERT_NE(screen, nullptr);
    c.act(screen);
    run(1 + kFadeFrames);
    if (c.toTheList) {
      expectOnTheLevelList();
    } else {
      expectBackInTheLevel();
    }
    EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), nullptr) << c.what;
    director()->reset();
    app.reset();
  }
}

TEST_F(GameOverSceneTest, TheDesignDressesTheBoardTheButtonsAndTheMascot) {
  launchOn("");
  LorvaneRuntime::LorvaneDesign& design = *content()->design;
  LorvaneRuntime::LorvaneDesignSprites& s = design.sprites;
  s.menuButton = "Design/Sprites/star_on.png";
  s.menuButtonDisabled = "Design/Sprites/star_off.png";
  s.reloadButtonPressed = "Design/Sprites/lock.png";
  s.squaredButtonFocus = "Design/Sprites/favicon.png";
  GameOverScene* screen = GameOverScene::create();
  ASSERT_NE(screen, nullptr);
  const std::string assets = "Apps/Rirarir/Assets/";
  EXPECT_EQ(frame::child<engine::ui::ImageView>(screen->layoutRoot, "greatBoard")->getTextureFile(),
            assets + s.greatBoard);
  EXPECT_EQ(frame::child<engine::Sprite>(screen->layoutRoot, "wobbitWaiting_1")->getTextureFile(),
            assets + design.wobbit.wobbitWaiting);
  EXPECT_EQ(screen->gotoMenuButton->getNormalTextureFile(), assets + s.menuButton);
  EXPECT_EQ(screen->gotoMenuButton->getPressedTextureFile(), "Sprites/Menu/button_pressed.png");
  EXPECT_EQ(screen->gotoMenuButton->getDisabledTextureFile(), assets + s.menuButtonDisabled);
  EXPECT_EQ(screen->restartButton->getNormalTextureFile(), "Sprites/Menu/button.png");
  EXPECT_EQ(screen->restartButton->getPressedTextureFile(), assets + s.reloadButtonPressed);
  for (Button* button : {screen->gotoMenuButton, screen->restartButton}) {
    EXPECT_EQ(frame::child<engine::Sprite>(button, frame::kFocusFrame)->getTextureFile(),
              assets + s.squaredButtonFocus);
    EXPECT_EQ(frame::child<engine::Sprite>(button, frame::kFocusEffect)->getTextureFile(),
              "Sprites/Menu/focus_effect.png");
  }
}

}  // namespace
