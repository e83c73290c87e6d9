// The pause screen over a level player: back resumes through the
// interstitial, the first outcome pops at once, the resume button rocks
// only while focused, retry and the level list leave both screens (also
// while the ad is awaited, so the late outcome finds no screen), and the
// double departures that must leave one screen running.
#include "scenes/pause_menu_scene.h"

#include <gtest/gtest.h>

#include <functional>

#include "content/design.h"
#include "content/mobile_platform.h"
#include "level_player_fixture.h"
#include "platform/engine/particles.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"
#include "scenes/answer_widgets.h"
#include "scenes/java_events.h"
#include "scenes/level_selection_scene.h"
#include "scenes/screen_frame.h"

namespace {

using engine::ui::Button;
using P = PauseMenuScene::FocusPosition;

constexpr int kBack = 6;
constexpr int kPrevious = 26;
constexpr int kNext = 27;
constexpr int kEnter = 164;

using Outcome = std::function<void()>;
const Outcome kOutcomes[] = {
    TreatOnGameResumeAdDismissed,
    TreatOnGameResumeAdFailedToLoad,
    [] { TreatOnGameResumeAdFailedToShow("no fill"); },
};

class PauseMenuSceneTest : public LevelPlayerTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene(), nullptr) << "an entry outlived its test";
    MobilePlatform::setCurrentPauseMenuScene(nullptr);
    LevelPlayerTest::TearDown();
  }

  // A level player (chapter 2 of the player quiz) with a pause screen
  // pushed over it.
  PauseMenuScene* paused() {
    PauseMenuScene* screen = pushOverPlayer<PauseMenuScene>(1, 0);
    player = pushedOver;
    return screen;
  }
  int resumeRequests() const { return activityCalls("onGameResume"); }
  static int marked(const PauseMenuScene* screen) {
    return markedIndex({screen->gotoMenuButton, screen->resumeButton, screen->restartButton});
  }
  static bool rocking(const Button* button) { return button->getNumberOfRunningActions() > 0; }

  // Where a departure ends once its fade is over.
  enum class Ends { kInTheLevel, kOnANewLevelPlayer, kOnTheLevelList };
  void expectEnds(Ends where) {
    switch (where) {
      case Ends::kInTheLevel:
        EXPECT_EQ(running<LevelPlayerScene>(), player);
        break;
      case Ends::kOnANewLevelPlayer: {
        LevelPlayerScene* fresh = running<LevelPlayerScene>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, player);
        EXPECT_EQ(fresh->chapterIndex, 1);
        EXPECT_EQ(fresh->levelIndex, 0);
        break;
      }
      case Ends::kOnTheLevelList:
        EXPECT_NE(running<LevelSelectionScene>(), nullptr);
        break;
    }
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_FALSE(director()->hasEnded());
  }
  void restart() {
    director()->reset();
    app.reset();
    player = nullptr;
  }

  LevelPlayerScene* player = nullptr;
};

TEST_F(PauseMenuSceneTest, RainFallsInFrontAndResumeRocksWithTheFocus) {
  PauseMenuScene* screen = paused();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->getChildrenCount(), 2u);
  EXPECT_EQ(screen->getChildren()[0], screen->layoutRoot);
  EXPECT_NE(dynamic_cast<engine::ParticleRain*>(screen->getChildren()[1]), nullptr);
  EXPECT_EQ(screen->focusIndex, P::kResumePosition);
  EXPECT_EQ(marked(screen), P::kResumePosition);
  EXPECT_FALSE(screen->loadingAdAnimation->isVisible());
  EXPECT_EQ(screen->loadingAdAnimation->getChildrenCount(), 2u);
  EXPECT_EQ(screen->getAnimation(frame::kLoadingFrameFormat, 5).size(), 5u);  // 01 to 05
  EXPECT_FALSE(player->isActive());
  EXPECT_TRUE(rocking(screen->resumeButton));
  run(40);
  const float angle = screen->resumeButton->getRotation();
  EXPECT_NE(angle, 0.0f);

  // Away: the rocking stops where it stood; the other buttons never rock.
  press(kPrevious);
  EXPECT_EQ(marked(screen), P::kMenuPosition);
  EXPECT_FALSE(rocking(screen->resumeButton));
  EXPECT_FALSE(rocking(screen->gotoMenuButton));
  run(20);
  EXPECT_EQ(screen->resumeButton->getRotation(), angle);
  // Back onto it: rocking again, from that angle.
  press(kNext);
  EXPECT_TRUE(rocking(screen->resumeButton));
  EXPECT_EQ(screen->resumeButton->getRotation(), angle);
  press(kNext);
  EXPECT_EQ(marked(screen), P::kRetryPosition);
  EXPECT_FALSE(rocking(screen->resumeButton));
  EXPECT_FALSE(rocking(screen->restartButton));
}

TEST_F(PauseMenuSceneTest, TheFocusStepsAndTheirClicks) {
  PauseMenuScene* screen = paused();
  ASSERT_NE(screen, nullptr);
  const struct {
    int key;
    int focus;
  } steps[] = {{kNext, 2}, {kNext, 2}, {29, 2}, {kPrevious, 1}, {28, 0}, {kPrevious, 0}, {41, 1}};
  for (const auto& step : steps) {
    press(step.key);
    EXPECT_EQ(screen->focusIndex, step.focus) << step.key;
    EXPECT_EQ(marked(screen), step.focus) << step.key;
  }
  EXPECT_EQ(played(), std::vector<std::string>(7, clickFile()));
  engine::AudioEngine::clearRecords();
  screen->receiveKeyDownRelease();
  screen->receiveKeyRightRelease();
  EXPECT_EQ(screen->focusIndex, P::kRetryPosition);
  screen->receiveKeyUpRelease();
  screen->receiveKeyLeftRelease();
  screen->receiveKeyLeftRelease();
  EXPECT_EQ(screen->focusIndex, P::kMenuPosition);
  for (int key : {1, 65, 165}) press(key);
  EXPECT_TRUE(played().empty());
  EXPECT_EQ(running<PauseMenuScene>(), screen);
}

TEST_F(PauseMenuSceneTest, BackResumesAndASecondBackOnlyKeepsTheMarker) {
  PauseMenuScene* screen = paused();
  ASSERT_NE(screen, nullptr);
  press(kNext);  // on retry
  press(kBack);
  EXPECT_EQ(screen->focusIndex, P::kResumePosition);
  EXPECT_EQ(marked(screen), P::kResumePosition);
  EXPECT_EQ(resumeRequests(), 1);
  EXPECT_TRUE(screen->busy);
  EXPECT_TRUE(screen->loadingAdAnimation->isVisible());
  for (const Button* b : {screen->gotoMenuButton, screen->resumeButton, screen->restartButton}) {
    EXPECT_FALSE(b->isEnabled());
  }
  EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene(), screen);
  engine::AudioEngine::clearRecords();
  press(kPrevious);
  press(kBack);  // the marker comes back to resume; nothing more is asked
  EXPECT_EQ(marked(screen), P::kResumePosition);
  press(kEnter);
  screen->Resume(nullptr, true);
  EXPECT_EQ(resumeRequests(), 1);
  EXPECT_EQ(played(), std::vector<std::string>{clickFile()});  // the previous key's only
  run(1 + kFadeFrames);
  EXPECT_EQ(running<PauseMenuScene>(), screen);  // no answer: the screen waits
  MobilePlatform::setCurrentPauseMenuScene(nullptr);
}

// While a resume ad has not answered the screen waits; once the
// screen goes for another reason (here the game ends), its entry goes with
// it and a late outcome reaches nothing.
TEST_F(PauseMenuSceneTest, AnUnansweredAdWaitsAndItsEntryGoesWithTheScreen) {
  PauseMenuScene* screen = paused();
  ASSERT_NE(screen, nullptr);
  press(kBack);
  run(60 * 5);
  EXPECT_EQ(running<PauseMenuScene>(), screen);
  EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene(), screen);
  director()->reset();
  EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene(), nullptr);
  for (const Outcome& late : kOutcomes) late();
}

// Ten seconds of engine time without an outcome count as a failure to
// load: the level comes back.
TEST_F(PauseMenuSceneTest, AnUnansweredAdCountsAsFailedAfterTenSeconds) {
  PauseMenuScene* screen = paused();
  ASSERT_NE(screen, nullptr);
  press(kBack);
  run(599);
  EXPECT_EQ(running<PauseMenuScene>(), screen);
  run(2);
  EXPECT_NE(running<LevelPlayerScene>(), nullptr);
  EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene(), nullptr);
  for (const Outcome& late : kOutcomes) late();
  run(2);
  EXPECT_NE(running<LevelPlayerScene>(), nullptr);
}

TEST_F(PauseMenuSceneTest, TheFirstOutcomePopsAtOnceAndALaterOneFindsNoScreen) {
  for (const Outcome& outcome : kOutcomes) {
    SCOPED_TRACE(&outcome - kOutcomes);
    PauseMenuScene* screen = paused();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->resumeButton->click());
    EXPECT_EQ(resumeRequests(), 1);
    EXPECT_TRUE(played().empty());  // resume plays no click
    outcome();
    EXPECT_FALSE(screen->busy);
    EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene(), nullptr);
    for (const Outcome& late : kOutcomes) late();
    run(1);
    expectEnds(Ends::kInTheLevel);
    EXPECT_TRUE(player->isActive());
    EXPECT_FALSE(director()->isInTransition());
    restart();
  }
}

// Only a waiting screen is registered, so through the routers an outcome
// reaches nothing; called directly, the outcome pops without testing busy,
// as written.
TEST_F(PauseMenuSceneTest, AnOutcomeWithNoResumeWaitingPopsOnlyWhenCalledDirectly) {
  PauseMenuScene* screen = paused();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene(), nullptr);
  for (const Outcome& outcome : kOutcomes) outcome();
  run(1 + kFadeFrames);
  EXPECT_EQ(running<PauseMenuScene>(), screen);
  EXPECT_FALSE(screen->leaving);
  screen->onGameResumeAdDismissed();
  EXPECT_TRUE(screen->leaving);
  run(1);
  expectEnds(Ends::kInTheLevel);
}

// Paused by its key, the level stands still under the pause screen; the
// resume ad's outcome pops it and the level clock and the question timer go
// on from where they stood.
TEST_F(PauseMenuSceneTest, AfterTheResumeTheClocksGoOnFromWhereTheyStood) {
  player = openPlayer(0, 0);  // a clicker question with a 10 s timer
  ASSERT_NE(player, nullptr);
  const engine::ui::Slider* slider = player->clickerActivity->timerSlider;
  ASSERT_NE(slider, nullptr);
  run(60 * 4 + 30);  // 4.5 s
  const int seconds = player->levelTime;
  const float percent = slider->getPercent();
  EXPECT_EQ(seconds, 596);
  EXPECT_GT(percent, 0.0f);
  press(1);
  run(1);
  PauseMenuScene* screen = running<PauseMenuScene>();
  ASSERT_NE(screen, nullptr);
  run(60 * 20);
  EXPECT_EQ(player->levelTime, seconds);
  EXPECT_EQ(slider->getPercent(), percent);
  press(kBack);
  EXPECT_EQ(resumeRequests(), 1);
  run(60 * 5);  // the ad takes its time; the level still stands
  EXPECT_EQ(player->levelTime, seconds);
  TreatOnGameResumeAdDismissed();
  run(1);
  expectEnds(Ends::kInTheLevel);
  EXPECT_EQ(slider->getPercent(), percent);  // 1/60 s is not yet a tick of 0.1 s
  run(29);                                   // 0.5 s after the pop: 5 s of play
  EXPECT_EQ(player->levelTime, seconds - 1);
  EXPECT_GT(slider->getPercent(), percent);
  EXPECT_TRUE(player->takesAnswers());
}

TEST_F(PauseMenuSceneTest, RetryAndTheLevelListLeaveBothScreensByEveryWay) {
  struct Case {
    const char* what;
    void (*act)(PauseMenuScene*);
    Ends ends;
    int focus;
  };
  const Case cases[] = {
      {"touch retry", [](PauseMenuScene* s) { s->restartButton->click(); },
       Ends::kOnANewLevelPlayer, P::kRetryPosition},
      {"enter on retry",
       [](PauseMenuScene*) {
         press(kNext);
         engine::AudioEngine::clearRecords();
         press(kEnter);
       },
       Ends::kOnANewLevelPlayer, P::kRetryPosition},
      {"touch the level list", [](PauseMenuScene* s) { s->gotoMenuButton->click(); },
       Ends::kOnTheLevelList, P::kMenuPosition},
      {"enter on the level list",
       [](PauseMenuScene*) {
         press(kPrevious);
         engine::AudioEngine::clearRecords();
         press(kEnter);
       },
       Ends::kOnTheLevelList, P::kMenuPosition},
      // While the resume ad is awaited the buttons are disabled, but the
      // activate key still leaves; the late outcome then finds no screen.
      {"enter on retry while the ad is awaited",
       [](PauseMenuScene*) {
         press(kBack);
         press(kNext);
         engine::AudioEngine::clearRecords();
         press(kEnter);
       },
       Ends::kOnANewLevelPlayer, P::kRetryPosition},
      {"enter on the level list while the ad is awaited",
       [](PauseMenuScene*) {
         press(kBack);
         press(kPrevious);
         engine::AudioEngine::clearRecords();
         press(kEnter);
       },
       Ends::kOnTheLevelList, P::kMenuPosition},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PauseMenuScene* screen = paused();
    ASSERT_NE(screen, nullptr);
    c.act(screen);
    EXPECT_EQ(screen->focusIndex, c.focus);
    EXPECT_EQ(marked(screen), c.focus);
    EXPECT_TRUE(screen->loadingAdAnimation->isVisible());
    EXPECT_TRUE(played().empty());
    if (resumeRequests() == 0) {
      // Neither takes busy nor disables a button.
      EXPECT_FALSE(screen->busy);
      for (const Button* b :
           {screen->gotoMenuButton, screen->resumeButton, screen->restartButton}) {
        EXPECT_TRUE(b->isEnabled());
      }
    }
    EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene(), nullptr);
    for (const Outcome& late : kOutcomes) late();
    EXPECT_EQ(app->dataCollection->chapterIndex, 1);
    EXPECT_EQ(app->dataCollection->levelIndex, 0);
    run(1);
    EXPECT_TRUE(director()->isInTransition());
    run(kFadeFrames);
    expectEnds(c.ends);
    restart();
  }
}

TEST_F(PauseMenuSceneTest, DoubleDeparturesLeaveOneScreenRunning) {
  struct Case {
    const char* what;
    void (*act)(PauseMenuScene*);
    Ends ends;
  };
  const Case cases[] = {
      {"retry twice in one frame",
       [](PauseMenuScene* s) {
         s->restartButton->click();
         s->restartButton->click();
         press(kEnter);
       },
       Ends::kOnANewLevelPlayer},
      {"level list twice in one frame",
       [](PauseMenuScene* s) {
         s->gotoMenuButton->click();
         s->GoToLevelSelectionScene(nullptr, false);
         press(kEnter);
       },
       Ends::kOnTheLevelList},
      {"the outcome's pop, then the level list in its frame",
       [](PauseMenuScene* s) {
         press(kBack);
         TreatOnGameResumeAdDismissed();
         s->gotoMenuButton->click();
         press(kPrevious);
         press(kEnter);
       },
       Ends::kInTheLevel},
      {"retry, then resume and its outcome",
       [](PauseMenuScene* s) {
         s->restartButton->click();
         s->Resume(nullptr, true);
         s->onGameResumeAdDismissed();
       },
       Ends::kOnANewLevelPlayer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PauseMenuScene* screen = paused();
    ASSERT_NE(screen, nullptr);
    c.act(screen);
    EXPECT_EQ(resumeRequests(), c.ends == Ends::kInTheLevel ? 1 : 0);
    EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene(), nullptr);
    run(1 + kFadeFrames);
    expectEnds(c.ends);
    restart();
  }
}

TEST_F(PauseMenuSceneTest, TheDesignDressesTheBoardTheButtonsAndTheMascot) {
  launchOn("");
  LorvaneRuntime::LorvaneDesign& design = *content()->design;
  LorvaneRuntime::LorvaneDesignSprites& s = design.sprites;
  s.startButton = "Design/Sprites/star_on.png";
  s.startButtonPressed = "Design/Sprites/star_off.png";
  s.startButtonDisabled = "Design/Sprites/lock.png";
  s.reloadButton = "Design/Sprites/favicon.png";
  s.menuButtonPressed = "Design/Sprites/squared.png";
  s.squaredButtonFocusEffect = "Design/Sprites/star_small_on.png";
  PauseMenuScene* screen = PauseMenuScene::create();
  ASSERT_NE(screen, nullptr);
  const std::string assets = "Apps/Rirarir/Assets/";
  EXPECT_EQ(frame::child<engine::ui::ImageView>(screen->layoutRoot, "greatBoard")->getTextureFile(),
            assets + s.greatBoard);
  EXPECT_EQ(frame::child<engine::Sprite>(screen->layoutRoot, "wobbitWaiting_1")->getTextureFile(),
            assets + design.wobbit.wobbitWaiting);
  EXPECT_EQ(screen->resumeButton->getNormalTextureFile(), assets + s.startButton);
  EXPECT_EQ(screen->resumeButton->getPressedTextureFile(), assets + s.startButtonPressed);
  EXPECT_EQ(screen->resumeButton->getDisabledTextureFile(), assets + s.startButtonDisabled);
  EXPECT_EQ(screen->restartButton->getNormalTextureFile(), assets + s.reloadButton);
  EXPECT_EQ(screen->gotoMenuButton->getNormalTextureFile(), "Sprites/Menu/button.png");
  EXPECT_EQ(screen->gotoMenuButton->getPressedTextureFile(), assets + s.menuButtonPressed);
  for (Button* b : {screen->gotoMenuButton, screen->resumeButton, screen->restartButton}) {
    EXPECT_EQ(frame::child<engine::Sprite>(b, frame::kFocusFrame)->getTextureFile(),
              "Sprites/Menu/focus.png");
    EXPECT_EQ(frame::child<engine::Sprite>(b, frame::kFocusEffect)->getTextureFile(),
              assets + s.squaredButtonFocusEffect);
  }
}

}  // namespace
