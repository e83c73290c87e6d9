// The end-of-level screen on the bundled quiz (two chapters of three
// levels), pushed over a level player with the results a level end writes:
// the rating, the ways on, the unlock and skip rules, the rewarded ad and
// its failures, the remote focus of the panel and dialogs, and the faults
// the screen guards against (two departures in one frame, Enter on a
// refused button, an unlock lost to a killed process).
#include "scenes/final_note_scene.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "content/design.h"
#include "content/mobile_platform.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_frame_cache.h"
#include "scenes/final_note_layers.h"
#include "scenes/java_events.h"
#include "scenes/level_player_scene.h"
#include "scenes/level_selection_scene.h"
#include "screens_fixture.h"

namespace {

using engine::ui::Button;

constexpr int kBack = 6;
constexpr int kLeft = 26;
constexpr int kRight = 27;
constexpr int kUp = 28;
constexpr int kEnter = 164;

bool focused(const Button* button) {
  const engine::Node* mark = frame::child(button, frame::kFocusFrame);
  return mark != nullptr && mark->isVisible();
}

class FinalNoteTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    launch();
  }
  void TearDown() override {
    MobilePlatform::setCurrentFinalNoteScene(nullptr);
    ScreensTest::TearDown();
  }

  LorvaneEngine::LorvaneDataCollection& progress() { return *app->dataCollection; }
  LorvaneRuntime::LorvaneArticle* article(int c, int l) {
    return content()->chapters[static_cast<size_t>(c)]->articles[static_cast<size_t>(l)];
  }
  std::string lockKey(int c, int l) {
    return "rirarir_chapter#" + std::to_string(c + 1) + "_article#" + std::to_string(l + 1);
  }

  // Level `level` of chapter `chapter` played to its end: a level player
  // runs, the results are in the progress record as its level end writes
  // them, and the end-of-level screen is pushed over it.
  FinalNoteScene* finish(int chapter, int level, float correct, float mistakes, float questions) {
    progress().chapterIndex = chapter;
    progress().levelIndex = level;
    director()->replaceScene(LevelPlayerScene::createScene());
    run(1);
    progress().lastScore = correct - mistakes;
    progress().lastCorrectCount = correct;
    progress().lastMistakeCount = mistakes;
    progress().lastQuestionCount = questions;
    engine::AudioEngine::clearRecords();
    director()->pushScene(FinalNoteScene::createScene());
    run(1);
    return running<FinalNoteScene>();
  }
  // A perfect run of the level: three stars, the way on open.
  FinalNoteScene* finishWell(int chapter, int level) { return finish(chapter, level, 5, 0, 5); }

  // The screen after the fade that a departure starts.
  template <class T>
  T* afterFade() {
    runFade();
    return running<T>();
  }

  // The unlock dialog open, the ad asked for by its button.
  void requestAd(FinalNoteScene* screen) {
    ASSERT_TRUE(screen->menusLayer->nextButton->click());
    ASSERT_TRUE(screen->unlockLevelLayer->playAdButton->click());
  }

  bool saved(const std::string& key, bool value) {
    const std::string call = "setBoolean " + key + "=" + (value ? "true" : "false");
    for (const std::string& w : activity.writes()) {
      if (w == call) return true;
    }
    return false;
  }
};

// ---- rating

TEST_F(FinalNoteTest, RatingAtAndAroundEachThreshold) {
  struct Case {
    float correct, mistakes, questions;
    int stars;
    const char* compliment;
    const char* status;
  };
  const Case cases[] = {
      // The example: ten questions, ten correct.
      {10, 0, 10, 3, "Perfect!", "Mistakes: 0 out of 10 questions"},
      {10, 1, 10, 3, "Super!", "Mistakes: 1 out of 10 questions"},
      {10, 2, 10, 3, "Excellent!", "Mistakes: 2 out of 10 questions"},
      {10, 3, 10, 3, "Excellent!", "Mistakes: 3 out of 10 questions"},
      {10, 4, 10, 2, "CONGRATULATION", "Mistakes: 4 out of 10 questions"},  // S = N - 4t
      {10, 5, 10, 1, "", "Mistakes: 5 out of 10 questions"},
      {10, 6, 10, 1, "", "Mistakes: 6 out of 10 questions"},
      {10, 7, 10, 0, "", "Mistakes: 7 out of 10 questions"},
      {9, 6, 9, 1, "", "Mistakes: 6 out of 9 questions"},  // S = N / 3 exactly
      {8, 6, 9, 0, "", "Mistakes: 6 out of 9 questions"},  // just below
      // No mistakes rates three stars whatever the rest, even no questions.
      {0, 0, 0, 3, "Perfect!", "Mistakes: 0 out of 0 questions"},
      {1, 0, 7, 3, "Perfect!", "Mistakes: 0 out of 7 questions"},
      {0, 1, 0, 0, "", "Mistakes: 1 out of 0 questions"},
      // A credit shows as 0 and counts in S, which may exceed N.
      {5, -2, 5, 3, "Super!", "Mistakes: 0 out of 5 questions"},
      {1, -1, 5, 1, "", "Mistakes: 0 out of 5 questions"},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.correct) + "/" + std::to_string(c.mistakes) + "/" +
                             std::to_string(c.questions);
    FinalNoteScene* screen = finish(0, 0, c.correct, c.mistakes, c.questions);
    ASSERT_NE(screen, nullptr) << what;
    const FinalNoteMenusLayer& panel = *screen->menusLayer;
    const engine::Node* filled[] = {panel.starOn_1, panel.starOn_2, panel.starOn_3};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(filled[i]->isVisible(), i < c.stars) << what << " " << i;
    EXPECT_EQ(panel.complimentText->getString(), c.compliment) << what;
    EXPECT_EQ(panel.resultStatus->getString(), c.status) << what;
    EXPECT_EQ(panel.scoreValueText->getString(),
              std::to_string(static_cast<int>(c.correct - c.mistakes)))
        << what;
    EXPECT_EQ(panel.appTitleText->getString(), "Results") << what;
    EXPECT_EQ(panel.scoreText->getString(), "Score") << what;
    const bool wayOn = c.stars >= 2;
    EXPECT_EQ(played(), std::vector<std::string>{wayOn ? app->audioManager->lightEndPath
                                                       : app->audioManager->normalEndPath})
        << what;
    EXPECT_EQ(panel.nextButton->isEnabled(), wayOn) << what;
    EXPECT_EQ(panel.wobbitCotationComment->isVisible(), wayOn) << what;
    EXPECT_EQ(panel.wobbitWaiting->isVisible(), !wayOn) << what;
    // The way on holds the focus when it is open, the replay otherwise.
    EXPECT_EQ(screen->menusLayer->focusIndex, wayOn ? 2 : 1) << what;
    EXPECT_EQ(focused(panel.nextButton), wayOn) << what;
    EXPECT_EQ(panel.nextButton->getNumberOfRunningActions(), wayOn ? 1u : 0u) << what;
  }
}

TEST_F(FinalNoteTest, TextsHoldAtTheEndsOfTheNumbers) {
  FinalNoteScene* screen = finish(0, 0, 1e12f, -0.5f, 3.9f);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->menusLayer->scoreValueText->getString(), std::to_string(INT_MAX));
  EXPECT_EQ(screen->menusLayer->resultStatus->getString(), "Mistakes: 0 out of 3 questions");
  screen = finish(0, 0, 0, NAN, -3e12f);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->menusLayer->scoreValueText->getString(), "0");
  EXPECT_EQ(screen->menusLayer->resultStatus->getString(),
            "Mistakes: 0 out of " + std::to_string(INT_MIN) + " questions");
  EXPECT_FALSE(screen->menusLayer->starOn_1->isVisible());
}

TEST_F(FinalNoteTest, ConstructionMakesTheFinishedLevelTheFocus) {
  content()->focusChapter = 0;
  content()->focusArticle = 0;
  FinalNoteScene* screen = finishWell(1, 2);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(content()->focusChapter, 1);
  EXPECT_EQ(content()->focusArticle, 2);
  EXPECT_EQ(screen->chapterIndex, 1);
  EXPECT_EQ(screen->levelIndex, 2);
  EXPECT_FLOAT_EQ(screen->questionCount, 5.0f);
}

TEST_F(FinalNoteTest, TheLayoutHoldsEveryNamedNodeInItsStartState) {
  FinalNoteScene* screen = finishWell(0, 0);
  ASSERT_NE(screen, nullptr);
  const FinalNoteMenusLayer& panel = *screen->menusLayer;
  const UnlockLevelLayer& dialog = *screen->unlockLevelLayer;
  const UnlockLevelLayerConfirm& confirm = *screen->unlockLevelLayerConfirm;
  const engine::Node* nodes[] = {
      panel.appTitleText,   panel.starOff_1,          panel.starOn_1,  panel.starOff_2,
      panel.starOn_2,       panel.starOff_3,          panel.starOn_3,  panel.resultStatus,
      panel.complimentText, panel.scoreValueText,     panel.scoreText, panel.wobbitCotationComment,
      panel.wobbitWaiting,  panel.loadingAdAnimation, dialog.root,     dialog.messageText,
      confirm.root,         confirm.messageText,
  };
  for (const engine::Node* node : nodes) EXPECT_NE(node, nullptr);
  for (const char* name : {"Background", "greatBoard"}) {
    EXPECT_NE(frame::child(screen->rootNode, name), nullptr) << name;
  }
  for (const engine::Node* root : {dialog.root, confirm.root}) {
    for (const char* name : {"unlockLevelBackground", "wobbitIcon_1"}) {
      EXPECT_NE(frame::child(root, name), nullptr) << name;
    }
  }
  EXPECT_NE(frame::child(dialog.playAdButton, "adsImage"), nullptr);
  EXPECT_NE(frame::child(confirm.root, "RightImage_61"), nullptr);
  // Every button carries the focus pair.
  for (const FinalNoteFocus* part :
       {static_cast<const FinalNoteFocus*>(&panel), static_cast<const FinalNoteFocus*>(&dialog),
        static_cast<const FinalNoteFocus*>(&confirm)}) {
    for (const Button* button : part->buttons) {
      ASSERT_NE(button, nullptr);
      EXPECT_NE(frame::child(button, frame::kFocusFrame), nullptr) << button->getName();
      EXPECT_NE(frame::child(button, frame::kFocusEffect), nullptr) << button->getName();
    }
  }
  // Both dialogs and the ad wait start hidden; skip starts enabled until
  // the dialog opens.
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(confirm.isVisible());
  EXPECT_FALSE(panel.loadingAdAnimation->isVisible());
  EXPECT_TRUE(dialog.skipButton->isEnabled());
}

// The score and the way on's chapter are read from the progress record,
// the rest from the copies taken at construction.
TEST_F(FinalNoteTest, TheScoreAndTheWayOnsChapterComeFromTheRecord) {
  for (auto* chapter : content()->chapters) {
    for (auto* a : chapter->articles) a->locked = 0;
  }
  progress().chapterIndex = 0;
  progress().levelIndex = 1;
  director()->replaceScene(LevelPlayerScene::createScene());
  run(1);
  progress().lastScore = 42;
  progress().lastCorrectCount = 5;
  progress().lastMistakeCount = 0;
  progress().lastQuestionCount = 5;
  director()->pushScene(FinalNoteScene::createScene());
  run(1);
  FinalNoteScene* screen = running<FinalNoteScene>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->menusLayer->scoreValueText->getString(), "42");
  // The record moves to chapter 1 under the screen: the way on goes from
  // chapter 1 with the level copied (1), not from the copies' chapter 0.
  progress().chapterIndex = 1;
  progress().levelIndex = 0;
  ASSERT_TRUE(screen->menusLayer->nextButton->click());
  ASSERT_TRUE(screen->unlockLevelLayer->skipButton->click());
  EXPECT_EQ(progress().chapterIndex, 1);
  EXPECT_EQ(progress().levelIndex, 2);
}

// An open dialog does not swallow touches: the panel's buttons under it
// act as they are bound.
TEST_F(FinalNoteTest, PanelButtonsUnderAnOpenDialogStillAct) {
  FinalNoteScene* screen = finishWell(0, 0);
  ASSERT_NE(screen, nullptr);
  requestAd(screen);
  TreatRequestGoToNextLevel();
  ASSERT_TRUE(screen->unlockLevelLayerConfirm->isVisible());
  ASSERT_TRUE(screen->menusLayer->replayButton->click());
  EXPECT_TRUE(screen->leaving);
  runFade();
  EXPECT_NE(running<LevelPlayerScene>(), nullptr);
  EXPECT_EQ(director()->getSceneCount(), 1u);
}

// ---- ways on

TEST_F(FinalNoteTest, TheWayOnFromEachKindOfLevel) {
  struct Case {
    int chapter, level;
    int toChapter, toLevel;
    bool resetsProgress;
    const char* next;
  };
  const Case cases[] = {
      // mid-chapter: the level list on the next level
      {0, 0, 0, 1, false, "LevelSelectionScene"},
      // a chapter's last level: the next chapter
      {0, 2, 1, 0, false, "StageEndScene"},
      // the game's last level: back to the start
      {1, 2, 0, 0, true, "GameEndScene"},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.chapter) + "," + std::to_string(c.level);
    content()->manifest->resetTimeStamp = 0;
    for (auto* chapter : content()->chapters) {
      for (auto* a : chapter->articles) a->locked = 0;  // skip is open everywhere
    }
    FinalNoteScene* screen = finishWell(c.chapter, c.level);
    ASSERT_NE(screen, nullptr) << what;
    engine::AudioEngine::clearRecords();
    ASSERT_TRUE(screen->menusLayer->nextButton->click()) << what;
    EXPECT_TRUE(played().empty()) << what;  // only the way on itself clicks
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(screen->unlockLevelLayer->skipButton->click()) << what;
    EXPECT_EQ(played(), std::vector<std::string>{clickFile()}) << what;
    EXPECT_TRUE(screen->menusLayer->loadingAdAnimation->isVisible()) << what;
    EXPECT_EQ(progress().chapterIndex, c.toChapter) << what;
    EXPECT_EQ(progress().levelIndex, c.toLevel) << what;
    if (c.resetsProgress) {
      EXPECT_GE(content()->manifest->resetTimeStamp, before + 2592000) << what;
      EXPECT_LE(content()->manifest->resetTimeStamp, std::time(nullptr) + 2592000) << what;
    } else {
      EXPECT_EQ(content()->manifest->resetTimeStamp, 0) << what;
    }
    // Both the screen and the level player beneath go.
    runFade();
    ASSERT_NE(director()->getRunningScene(), nullptr) << what;
    EXPECT_EQ(director()->getRunningScene()->getName(), c.next) << what;
    EXPECT_EQ(director()->getSceneCount(), 1u) << what;
    EXPECT_FALSE(director()->hasEnded()) << what;
  }
}

TEST_F(FinalNoteTest, LevelListAndReplayLeaveWithoutChangingTheProgress) {
  struct Case {
    const char* button;
    int key;  // a key that does the same, 0 for none
    bool replay;
  };
  const Case cases[] = {
      {"homeButton", 0, false},
      {"replayButton", 0, true},
      {nullptr, kBack, false},
      {nullptr, kEnter, true},  // the focus starts on the replay for one star
  };
  for (const Case& c : cases) {
    const std::string what = c.button != nullptr ? c.button : std::to_string(c.key);
    FinalNoteScene* screen = finish(0, 1, 5, 3, 5);  // one star
    ASSERT_NE(screen, nullptr) << what;
    engine::AudioEngine::clearRecords();
    if (c.button != nullptr) {
      ASSERT_TRUE(frame::child<Button>(screen->rootNode, c.button)->click()) << what;
    } else {
      press(c.key);
    }
    EXPECT_TRUE(screen->busy) << what;
    EXPECT_TRUE(played().empty()) << what;
    EXPECT_EQ(progress().chapterIndex, 0) << what;
    EXPECT_EQ(progress().levelIndex, 1) << what;
    runFade();
    EXPECT_EQ(director()->getSceneCount(), 1u) << what;
    if (c.replay) {
      LevelPlayerScene* player = running<LevelPlayerScene>();
      ASSERT_NE(player, nullptr) << what;
      EXPECT_EQ(player->chapterIndex, 0) << what;
      EXPECT_EQ(player->levelIndex, 1) << what;
    } else {
      EXPECT_NE(running<LevelSelectionScene>(), nullptr) << what;
    }
  }
}

TEST_F(FinalNoteTest, TwoGoOnPressesInOneFrameLeaveOneLevelSelection) {
  article(0, 1)->locked = 0;
  FinalNoteScene* screen = finishWell(0, 0);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->menusLayer->nextButton->click());
  ASSERT_TRUE(screen->unlockLevelLayer->skipButton->click());
  EXPECT_TRUE(screen->unlockLevelLayer->skipButton->click());  // still enabled, does nothing
  screen->GoToLevelSelectionScene(nullptr, true);
  screen->Replay(nullptr, false);
  press(kEnter);
  EXPECT_EQ(progress().levelIndex, 1);  // moved on once
  runFade();
  EXPECT_FALSE(director()->hasEnded());
  EXPECT_EQ(director()->getSceneCount(), 1u);
  ASSERT_NE(running<LevelSelectionScene>(), nullptr);
  EXPECT_EQ(progress().chapterIndex, 0);
  EXPECT_EQ(progress().levelIndex, 1);
}

TEST_F(FinalNoteTest, ARecordOutsideTheContentHasNoNextLevel) {
  struct Case {
    int chapter, level;
  };
  const Case cases[] = {{5, 0}, {-1, 0}, {0, 3}, {0, -1}, {INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.chapter) + "," + std::to_string(c.level);
    FinalNoteScene* screen = finishWell(c.chapter, c.level);
    ASSERT_NE(screen, nullptr) << what;
    EXPECT_EQ(screen->nextLevelKind(), FinalNoteScene::NextKind::kNone) << what;
    ASSERT_TRUE(screen->menusLayer->nextButton->click()) << what;
    EXPECT_TRUE(screen->unlockLevelLayer->skipButton->isEnabled()) << what;  // as the layout has it
    requestAd(screen);
    screen->onUserEarnRewardAd(1, "UNLOCK_NEXT_LEVEL");
    EXPECT_TRUE(activity.writes().empty()) << what;  // nothing unlocked, nothing saved
    screen->requestGoToNextLevel();
    ASSERT_TRUE(screen->unlockLevelLayerConfirm->okButton->click()) << what;
    EXPECT_EQ(progress().chapterIndex, c.chapter) << what;
    EXPECT_EQ(progress().levelIndex, c.level) << what;
    EXPECT_NE(afterFade<LevelSelectionScene>(), nullptr) << what;
  }
}

// ---- unlock and skip rules, the rewarded ad

TEST_F(FinalNoteTest, UnlockAndSkipRulesPerKindOfNextLevel) {
  struct Case {
    int chapter, level;
    bool nextLocked, chapterLocked;
    bool skip;  // skip enabled on opening the dialog
  };
  const Case cases[] = {
      {0, 0, true, false, false}, {0, 0, false, false, true},
      {0, 2, true, false, false}, {0, 2, false, true, false},  // the next chapter itself is locked
      {0, 2, false, false, true},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.chapter) + "," + std::to_string(c.level) +
                             (c.nextLocked ? " next locked" : "") +
                             (c.chapterLocked ? " chapter locked" : "");
    const bool nextChapter = c.level == 2;
    LorvaneRuntime::LorvaneArticle* next = nextChapter ? article(1, 0) : article(0, 1);
    LorvaneRuntime::LorvaneChapter* chapter = content()->chapters[1];
    next->locked = c.nextLocked ? 1 : 0;
    chapter->locked = c.chapterLocked ? 1 : 0;
    activity.calls.clear();
    activity.bools.clear();

    FinalNoteScene* screen = finishWell(c.chapter, c.level);
    ASSERT_NE(screen, nullptr) << what;
    ASSERT_TRUE(screen->menusLayer->nextButton->click()) << what;
    EXPECT_TRUE(screen->unlockLevelLayer->isVisible()) << what;
    EXPECT_EQ(screen->unlockLevelLayer->skipButton->isEnabled(), c.skip) << what;

    requestAd(screen);
    EXPECT_EQ(activity.calls, std::vector<std::string>{"onLevelEnd"}) << what;
    EXPECT_EQ(FINAL_NOTE_SCENE, screen) << what;
    TreatOnUnlockLevelEarnedReward(1, "UNLOCK_NEXT_LEVEL");
    EXPECT_TRUE(screen->rewardEarned) << what;
    EXPECT_EQ(next->locked, 0) << what;
    if (nextChapter) {
      EXPECT_EQ(chapter->locked, 0) << what;
    }
    // The preference store has the open level before any exit.
    const std::string key = nextChapter ? lockKey(1, 0) : lockKey(0, 1);
    EXPECT_EQ(saved(key, false), c.nextLocked || c.chapterLocked) << what;
    EXPECT_EQ(activity.bools.count(key) == 1, c.nextLocked || c.chapterLocked) << what;
  }
}

TEST_F(FinalNoteTest, AfterTheGamesLastLevelTheDialogLeavesSkipAndARewardUnlocksNothing) {
  FinalNoteScene* screen = finishWell(1, 2);
  ASSERT_NE(screen, nullptr);
  for (bool enabled : {false, true}) {
    screen->unlockLevelLayer->skipButton->setEnabled(enabled);
    screen->GoToUnlockLevelLayer(nullptr, true);
    EXPECT_EQ(screen->unlockLevelLayer->skipButton->isEnabled(), enabled);
  }
  requestAd(screen);
  TreatRequestGoToNextLevel();
  EXPECT_TRUE(screen->rewardEarned);
  EXPECT_TRUE(activity.writes().empty());
  for (auto* chapter : content()->chapters) {
    for (int l = 1; l < 3; ++l) EXPECT_EQ(chapter->articles[static_cast<size_t>(l)]->locked, 1);
  }
}

TEST_F(FinalNoteTest, TheRewardAppliesOnceAndTheGoOnRequestConfirms) {
  FinalNoteScene* screen = finishWell(0, 0);
  ASSERT_NE(screen, nullptr);
  requestAd(screen);
  UnlockLevelLayer& dialog = *screen->unlockLevelLayer;
  EXPECT_TRUE(screen->busy);
  EXPECT_FALSE(dialog.playAdButton->isEnabled());
  EXPECT_FALSE(dialog.xButton->isEnabled());
  EXPECT_FALSE(dialog.skipButton->isEnabled());
  EXPECT_TRUE(screen->menusLayer->loadingAdAnimation->isVisible());

  // Loaded and showed change nothing.
  TreatOnUnlockLevelAdLoaded();
  TreatOnUnlockLevelAdShowed();
  EXPECT_TRUE(screen->busy);
  EXPECT_FALSE(dialog.playAdButton->isEnabled());
  EXPECT_EQ(article(0, 1)->locked, 1);
  TreatOnUnlockLevelEarnedReward(7, "ANY");
  EXPECT_TRUE(dialog.playAdButton->isEnabled());
  EXPECT_TRUE(dialog.xButton->isEnabled());
  EXPECT_EQ(article(0, 1)->locked, 0);
  EXPECT_TRUE(screen->busy);  // the confirmation clears it
  EXPECT_TRUE(screen->menusLayer->loadingAdAnimation->isVisible());

  // A second reward changes nothing, not even the buttons.
  dialog.playAdButton->setEnabled(false);
  article(0, 1)->locked = 1;
  const size_t writes = activity.writes().size();
  TreatOnUnlockLevelEarnedReward(1, "UNLOCK_NEXT_LEVEL");
  EXPECT_FALSE(dialog.playAdButton->isEnabled());
  EXPECT_EQ(article(0, 1)->locked, 1);
  EXPECT_EQ(activity.writes().size(), writes);
  article(0, 1)->locked = 0;
  // The reward ended the request: a late failure is no outcome of it.
  TreatOnUnlockLevelAdFailedToShow();
  EXPECT_TRUE(screen->busy);
  EXPECT_TRUE(screen->menusLayer->loadingAdAnimation->isVisible());

  TreatOnUnlockLevelAdDismissed();  // nothing: the go-on request brings the confirmation
  EXPECT_TRUE(screen->busy);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(screen->unlockLevelLayerConfirm->isVisible());
  TreatRequestGoToNextLevel();  // the reward in it is not applied again
  EXPECT_EQ(activity.writes().size(), writes);
  EXPECT_FALSE(screen->busy);
  EXPECT_FALSE(screen->menusLayer->loadingAdAnimation->isVisible());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(screen->unlockLevelLayerConfirm->isVisible());
  EXPECT_TRUE(focused(screen->unlockLevelLayerConfirm->okButton));

  // Back does nothing while confirming; OK goes on.
  press(kBack);
  EXPECT_TRUE(screen->unlockLevelLayerConfirm->isVisible());
  EXPECT_FALSE(screen->leaving);
  press(kEnter);
  EXPECT_TRUE(screen->leaving);
  EXPECT_EQ(FINAL_NOTE_SCENE, nullptr);
  EXPECT_EQ(progress().levelIndex, 1);
  ASSERT_NE(afterFade<LevelSelectionScene>(), nullptr);
  EXPECT_TRUE(running<LevelSelectionScene>()->selectionPlayable());
}

TEST_F(FinalNoteTest, TheGoOnRequestAloneAppliesTheRewardFirst) {
  FinalNoteScene* screen = finishWell(0, 0);
  ASSERT_NE(screen, nullptr);
  requestAd(screen);
  TreatRequestGoToNextLevel();
  EXPECT_TRUE(screen->rewardEarned);
  EXPECT_EQ(article(0, 1)->locked, 0);
  EXPECT_TRUE(screen->unlockLevelLayerConfirm->isVisible());
}

TEST_F(FinalNoteTest, ARewardOrGoOnWithNoRequestPendingChangesNothing) {
  FinalNoteScene* screen = finishWell(0, 0);
  ASSERT_NE(screen, nullptr);
  // The entry names the screen, but it asked for nothing.
  MobilePlatform::setCurrentFinalNoteScene(screen);
  TreatOnUnlockLevelEarnedReward(1, "UNLOCK_NEXT_LEVEL");
  TreatRequestGoToNextLevel();
  EXPECT_FALSE(screen->rewardEarned);
  EXPECT_EQ(article(0, 1)->locked, 1);
  EXPECT_FALSE(screen->unlockLevelLayerConfirm->isVisible());
  EXPECT_TRUE(activity.writes().empty());

  // A failure ends the request: a late reward is no one's.
  requestAd(screen);
  TreatOnUnlockLevelAdFailedToLoad();
  TreatOnUnlockLevelEarnedReward(1, "UNLOCK_NEXT_LEVEL");
  TreatRequestGoToNextLevel();
  EXPECT_FALSE(screen->rewardEarned);
  EXPECT_EQ(article(0, 1)->locked, 1);
  EXPECT_FALSE(screen->unlockLevelLayerConfirm->isVisible());
}

TEST_F(FinalNoteTest, AFailedAdGivesTheDialogBack) {
  struct Case {
    void (*event)();  // null: no outcome at all
    bool nextLocked;
  };
  const Case cases[] = {
      {TreatOnUnlockLevelAdFailedToLoad, true},
      {TreatOnUnlockLevelAdFailedToShow, true},
      {TreatOnUnlockLevelAdFailedToShow, false},
      // Closed before its reward: the same as a failure.
      {TreatOnUnlockLevelAdDismissed, true},
      {nullptr, true},
  };
  for (const Case& c : cases) {
    article(0, 1)->locked = c.nextLocked ? 1 : 0;
    FinalNoteScene* screen = finishWell(0, 0);
    ASSERT_NE(screen, nullptr);
    engine::Node* mountains =
        frame::child(frame::child(frame::child(screen->rootNode, "Background"), "LayerLevel_1"),
                     "MountainsSprite_1");
    ASSERT_NE(mountains, nullptr);
    const float start = mountains->getPositionX();
    run(30);  // the scenery moves until the ad is asked for
    EXPECT_NE(mountains->getPositionX(), start);
    requestAd(screen);
    const float x = mountains->getPositionX();
    if (c.event != nullptr) {
      c.event();
    } else {
      // The wait is ten seconds of engine time, then it counts as a
      // failure to load.
      run(599);
      EXPECT_TRUE(screen->busy);
      run(2);
    }
    UnlockLevelLayer& dialog = *screen->unlockLevelLayer;
    EXPECT_FALSE(screen->busy);
    EXPECT_TRUE(dialog.playAdButton->isEnabled());
    EXPECT_TRUE(dialog.xButton->isEnabled());
    EXPECT_EQ(dialog.skipButton->isEnabled(), !c.nextLocked);
    EXPECT_FALSE(screen->menusLayer->loadingAdAnimation->isVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(screen->rewardEarned);
    // The scenery stopped with the request and stays still.
    run(30);
    EXPECT_FLOAT_EQ(mountains->getPositionX(), x);
    // The player may ask again.
    activity.calls.clear();
    ASSERT_TRUE(dialog.playAdButton->click());
    EXPECT_EQ(activity.calls, std::vector<std::string>{"onLevelEnd"});
  }
}

TEST_F(FinalNoteTest, AfterARewardWithoutTheGoOnSkipStillLeads) {
  FinalNoteScene* screen = finishWell(0, 0);
  ASSERT_NE(screen, nullptr);
  engine::AudioEngine::clearRecords();
  requestAd(screen);
  TreatOnUnlockLevelEarnedReward(1, "UNLOCK_NEXT_LEVEL");
  // Busy: back neither closes the dialog nor leaves; the close button does.
  press(kBack);
  EXPECT_TRUE(screen->unlockLevelLayer->isVisible());
  ASSERT_TRUE(screen->unlockLevelLayer->xButton->click());
  EXPECT_FALSE(screen->unlockLevelLayer->isVisible());
  screen->GoToLevelSelectionScene(nullptr, true);
  screen->Replay(nullptr, true);
  EXPECT_FALSE(screen->leaving);
  ASSERT_TRUE(screen->menusLayer->nextButton->click());
  EXPECT_TRUE(screen->unlockLevelLayer->skipButton->isEnabled());
  ASSERT_TRUE(screen->unlockLevelLayer->skipButton->click());
  // Opening, asking, closing and reopening made no sound; the way on did.
  EXPECT_EQ(played(), std::vector<std::string>{clickFile()});
  EXPECT_NE(afterFade<LevelSelectionScene>(), nullptr);
}

TEST_F(FinalNoteTest, EventsAfterLeavingFindNoScreen) {
  FinalNoteScene* screen = finishWell(0, 2);
  ASSERT_NE(screen, nullptr);
  requestAd(screen);
  TreatOnUnlockLevelAdFailedToShow();
  ASSERT_TRUE(screen->menusLayer->homeButton->click());
  EXPECT_EQ(FINAL_NOTE_SCENE, nullptr);
  // Even called directly, nothing acts any more.
  screen->RequestUnlockNextLevel(nullptr, true);
  EXPECT_EQ(FINAL_NOTE_SCENE, nullptr);
  screen->onUserEarnRewardAd(1, "UNLOCK_NEXT_LEVEL");
  EXPECT_EQ(article(1, 0)->locked, 1);
  TreatRequestGoToNextLevel();
  runFade();
  EXPECT_EQ(director()->getSceneCount(), 1u);
  EXPECT_NE(running<LevelSelectionScene>(), nullptr);
}

TEST_F(FinalNoteTest, AnUnansweredAdTimesOutAndALateOutcomeChangesNothing) {
  article(0, 1)->locked = 1;
  FinalNoteScene* screen = finishWell(0, 0);
  ASSERT_NE(screen, nullptr);
  requestAd(screen);
  ASSERT_EQ(FINAL_NOTE_SCENE, screen);
  run(60 * 11);
  EXPECT_EQ(running<FinalNoteScene>(), screen);
  EXPECT_FALSE(screen->busy);
  EXPECT_TRUE(screen->unlockLevelLayer->playAdButton->isEnabled());
  // The reward of the request given up on unlocks nothing.
  TreatOnUnlockLevelEarnedReward(1, "UNLOCK_NEXT_LEVEL");
  TreatRequestGoToNextLevel();
  EXPECT_EQ(article(0, 1)->locked, 1);
  EXPECT_FALSE(saved(lockKey(0, 1), false));
  EXPECT_FALSE(screen->unlockLevelLayerConfirm->isVisible());
}

TEST_F(FinalNoteTest, TheRegistryEntryNeverOutlivesTheScreen) {
  FinalNoteScene* screen = finishWell(0, 0);
  ASSERT_NE(screen, nullptr);
  requestAd(screen);
  ASSERT_EQ(FINAL_NOTE_SCENE, screen);
  run(60 * 5);
  EXPECT_TRUE(screen->busy);
  EXPECT_TRUE(screen->menusLayer->loadingAdAnimation->isVisible());
  EXPECT_FALSE(screen->unlockLevelLayer->playAdButton->isEnabled());
  EXPECT_EQ(FINAL_NOTE_SCENE, screen);
  director()->replaceScene(LevelSelectionScene::createScene());
  run(2);
  EXPECT_EQ(FINAL_NOTE_SCENE, nullptr);
  TreatOnUnlockLevelEarnedReward(1, "UNLOCK_NEXT_LEVEL");  // dropped
}

// ---- remote focus

TEST_F(FinalNoteTest, PanelFocusMovesOnlyOntoEnabledButtonsAndRocksNext) {
  FinalNoteScene* screen = finish(0, 0, 5, 3, 5);  // one star: next stays disabled
  ASSERT_NE(screen, nullptr);
  FinalNoteMenusLayer& panel = *screen->menusLayer;
  ASSERT_EQ(panel.focusIndex, 1);
  EXPECT_FALSE(panel.receiveKeyRightRelease());
  EXPECT_EQ(panel.focusIndex, 1);
  EXPECT_TRUE(panel.receiveKeyUpRelease());
  EXPECT_EQ(panel.focusIndex, 0);
  EXPECT_TRUE(focused(panel.homeButton));
  EXPECT_FALSE(focused(panel.replayButton));
  EXPECT_FALSE(panel.receiveKeyLeftRelease());

  // Enter on the disabled next button does nothing.
  panel.updateTVNodePositionFor(2);
  press(kEnter);
  EXPECT_FALSE(screen->unlockLevelLayer->isVisible());
  EXPECT_FALSE(screen->busy);

  // With the way on open, moving onto next rocks it; away stops it where
  // it is.
  panel.nextButton->setEnabled(true);
  panel.updateTVNodePositionFor(1);
  EXPECT_EQ(panel.nextButton->getNumberOfRunningActions(), 0u);
  press(kRight);
  EXPECT_EQ(panel.focusIndex, 2);
  EXPECT_EQ(panel.nextButton->getNumberOfRunningActions(), 1u);
  run(30);
  const float angle = panel.nextButton->getRotation();
  EXPECT_NE(angle, 0.0f);
  press(kLeft);
  EXPECT_EQ(panel.focusIndex, 1);
  EXPECT_EQ(panel.nextButton->getNumberOfRunningActions(), 0u);
  run(30);
  EXPECT_FLOAT_EQ(panel.nextButton->getRotation(), angle);
  press(kRight);
  panel.updateTVNodePosition();  // redrawn twice: the angle is not reset
  EXPECT_FLOAT_EQ(panel.nextButton->getRotation(), angle);
}

TEST_F(FinalNoteTest, DialogFocusByKeysAndAReopenedDialogKeepsIt) {
  FinalNoteScene* screen = finishWell(0, 0);  // next level locked: skip disabled
  ASSERT_NE(screen, nullptr);
  press(kEnter);  // the panel's focus is on next
  UnlockLevelLayer& dialog = *screen->unlockLevelLayer;
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.focusIndex, 1);
  EXPECT_TRUE(focused(dialog.playAdButton));
  EXPECT_FALSE(dialog.skipButton->isEnabled());
  EXPECT_FALSE(dialog.receiveKeyRightRelease());
  press(kUp);
  EXPECT_EQ(dialog.focusIndex, 0);
  EXPECT_TRUE(focused(dialog.xButton));
  EXPECT_FALSE(focused(dialog.playAdButton));
  EXPECT_EQ(screen->menusLayer->focusIndex, 2);  // the panel keeps its own

  // Back closes the dialog; reopened, it keeps the focus it had.
  press(kBack);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(screen->leaving);
  ASSERT_TRUE(screen->menusLayer->nextButton->click());
  EXPECT_EQ(dialog.focusIndex, 0);
  EXPECT_TRUE(focused(dialog.xButton));

  // Enter on the close button closes; on watch-ad asks for the ad; while it
  // is pending back and Enter do nothing.
  press(kEnter);
  EXPECT_FALSE(dialog.isVisible());
  press(kEnter);
  ASSERT_TRUE(dialog.isVisible());
  press(kRight);
  press(kEnter);
  EXPECT_TRUE(screen->busy);
  EXPECT_EQ(activity.calls.back(), "onLevelEnd");
  press(kBack);
  press(kEnter);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(screen->leaving);

  // The confirmation's one button never moves.
  TreatRequestGoToNextLevel();
  UnlockLevelLayerConfirm& confirm = *screen->unlockLevelLayerConfirm;
  ASSERT_TRUE(confirm.isVisible());
  for (bool moved : {confirm.receiveKeyUpRelease(), confirm.receiveKeyLeftRelease(),
                     confirm.receiveKeyDownRelease(), confirm.receiveKeyRightRelease()}) {
    EXPECT_FALSE(moved);
  }
  EXPECT_EQ(confirm.focusIndex, 0);
  EXPECT_TRUE(confirm.receiveKeyEnterRelease());
  // Enter on a disabled OK does nothing; enabled, it goes on.
  confirm.okButton->setEnabled(false);
  press(kEnter);
  EXPECT_FALSE(screen->leaving);
  confirm.okButton->setEnabled(true);
  press(kEnter);
  EXPECT_TRUE(screen->leaving);
}

TEST_F(FinalNoteTest, EnterOnTheSkipButtonGoesOnWhenItIsOpen) {
  article(0, 1)->locked = 0;
  FinalNoteScene* screen = finishWell(0, 0);
  ASSERT_NE(screen, nullptr);
  press(kEnter);
  press(kRight);
  EXPECT_EQ(screen->unlockLevelLayer->focusIndex, 2);
  // Enter acts only on an enabled focused button.
  screen->unlockLevelLayer->skipButton->setEnabled(false);
  press(kEnter);
  EXPECT_FALSE(screen->leaving);
  EXPECT_EQ(progress().levelIndex, 0);
  screen->unlockLevelLayer->skipButton->setEnabled(true);
  press(kEnter);
  EXPECT_TRUE(screen->leaving);
  EXPECT_EQ(progress().levelIndex, 1);
}

// ---- design and animation

TEST_F(FinalNoteTest, DesignValuesReskinAndEmptyOnesKeepTheLayout) {
  delete content()->design;
  content()->design = new LorvaneRuntime::LorvaneDesign();
  LorvaneRuntime::LorvaneDesign& design = *content()->design;
  FinalNoteScene* plain = finishWell(0, 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->menusLayer->starOff_1->getTextureFile(), "Sprites/Menu/star_off.png");
  EXPECT_EQ(frame::child<engine::ui::ImageView>(plain->rootNode, "greatBoard")->getTextureFile(),
            "Sprites/Menu/board.png");
  EXPECT_EQ(frame::child<engine::Sprite>(plain->unlockLevelLayer->xButton, frame::kFocusFrame)
                ->getTextureFile(),
            "Sprites/Menu/focus.png");

  design.sprites.greatBoard = "Design/Sprites/board.png";
  design.sprites.unfilledStar = "Design/Sprites/star_off.png";
  design.sprites.videoAdLittle = "Design/Sprites/favicon.png";
  design.wobbit.rightImage = "Design/Mascot/owl_right.png";
  design.sprites.buttonDefaultFocus = "Design/Sprites/squared.png";
  design.sprites.squaredButtonFocus = "Design/Sprites/lock.png";
  FinalNoteScene* dressed = finishWell(0, 0);
  ASSERT_NE(dressed, nullptr);
  const std::string assets = content()->manifest->packagePath + "/Assets/";
  EXPECT_EQ(frame::child<engine::ui::ImageView>(dressed->rootNode, "greatBoard")->getTextureFile(),
            assets + "Design/Sprites/board.png");
  EXPECT_EQ(dressed->menusLayer->starOff_3->getTextureFile(),
            assets + "Design/Sprites/star_off.png");
  EXPECT_EQ(frame::child<engine::ui::ImageView>(dressed->unlockLevelLayer->playAdButton, "adsImage")
                ->getTextureFile(),
            assets + "Design/Sprites/favicon.png");
  EXPECT_EQ(frame::child<engine::Sprite>(dressed->unlockLevelLayerConfirm->root, "RightImage_61")
                ->getTextureFile(),
            assets + "Design/Mascot/owl_right.png");
  // The default focus pair dresses the dialogs' big buttons; the squared
  // pair the close button and the panel's buttons.
  auto focusFile = [](const Button* button) {
    return frame::child<engine::Sprite>(button, frame::kFocusFrame)->getTextureFile();
  };
  for (const Button* button :
       {dressed->unlockLevelLayer->playAdButton, dressed->unlockLevelLayer->skipButton,
        dressed->unlockLevelLayerConfirm->okButton}) {
    EXPECT_EQ(focusFile(button), assets + "Design/Sprites/squared.png") << button->getName();
  }
  for (const Button* button :
       {dressed->unlockLevelLayer->xButton, dressed->menusLayer->homeButton,
        dressed->menusLayer->replayButton, dressed->menusLayer->nextButton}) {
    EXPECT_EQ(focusFile(button), assets + "Design/Sprites/lock.png") << button->getName();
  }
}

TEST_F(FinalNoteTest, TheAdWaitAnimationTakesFramesFromZero) {
  FinalNoteScene* screen = finishWell(0, 0);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->getAnimation(frame::kLoadingFrameFormat, 5).size(), 6u);
  const engine::Node* loading = screen->menusLayer->loadingAdAnimation;
  ASSERT_EQ(loading->getChildren().size(), 2u);
  for (const engine::Node* sprite : loading->getChildren()) {
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
  }
  EXPECT_FALSE(loading->isVisible());
}

TEST_F(FinalNoteTest, ASheetWithoutTheLoadingFramesMakesNoSprite) {
  // The loading sheet reads as one without the loading frames.
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  engine::setResourceResolver([](const std::string& name) {
    const std::string path = name == frame::kLoadingSheet
                                 ? std::string(QX_FIXTURES) + "/Sprites/noLoadingFrames.plist"
                                 : std::string(QX_RES) + "/" + name;
    return std::filesystem::exists(path) ? path : std::string();
  });
  FinalNoteScene* screen = finishWell(0, 0);
  engine::setResourceResolver(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->getAnimation(frame::kLoadingFrameFormat, 5).empty());
  EXPECT_TRUE(screen->menusLayer->loadingAdAnimation->getChildren().empty());
  // The screen works on without it.
  EXPECT_TRUE(screen->menusLayer->nextButton->isEnabled());
}

}  // namespace
