// Plays the built quizgame on the small two-chapter quiz under each --ads
// answer: every screen that asks for an ad (the unlock dialog, the pause
// resume, the game-over retry, the second home visit) is usable again
// afterwards, the unlock is saved only after a reward, and a script that
// ends while an answer is still queued exits cleanly.
#include <gtest/gtest.h>

#include <string>

#include "quizgame_run.h"

namespace {

struct Policy {
  const char* name;
  bool rewards;
};
const Policy kPolicies[] = {
    {"reward", true}, {"dismiss", false}, {"fail", false}, {"noshow", false}, {"none", false},
};

// From the start into the first level, after its fade.
constexpr const char* kToLevel = "wait 3\nkey enter\nwait 1.2\nkey enter\nwait 1.2\n";
// The level's one question answered right, then on the end-of-level screen
// the unlock dialog opened and its ad asked for, in the same frame.
constexpr const char* kAskUnlock = "key enter\nwait 1\nkey enter\nkey enter\n";
// Longer than any wait for an ad outcome.
constexpr const char* kPastTheAdWait = "wait 11\n";

class AdsRun : public QuizgameRun {
 protected:
  // Each policy on progress of its own.
  Played playWith(const Policy& p, const std::string& script) {
    writable = dir + "/data-" + p.name;
    const std::string quiz = std::string(QX_APP_FIXTURES) + "/TinyQuiz";
    return play(script, "--content '" + quiz + "' --ads " + p.name);
  }
  static bool isScreen(const std::string& screen, const std::string& name) {
    return screen.rfind("screen " + name + "\n", 0) == 0;
  }
  bool unlockSaved() const {
    return app_test::readFile(writable + "/preferences.txt")
               .find("b tinyquiz_chapter#1_article#2=false") != std::string::npos;
  }
};

TEST_F(AdsRun, TheUnlockDialogComesBackUnlessTheAdRewards) {
  for (const Policy& p : kPolicies) {
    SCOPED_TRACE(p.name);
    // After the outcome (or the wait for one), Enter on the focused button
    // acts again: the confirmation's OK, or a second request.
    const Played run = playWith(p, std::string(kToLevel) + kAskUnlock + kPastTheAdWait +
                                       "show\nkey enter\nwait 1.2\nshow\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.screens.size(), 3u) << run.out;
    const std::string& after = run.screens[0];
    EXPECT_TRUE(shows(after, std::string("ad onLevelEnd ") + p.name)) << after;
    EXPECT_EQ(unlockSaved(), p.rewards);
    if (p.rewards) {
      EXPECT_TRUE(shows(after, "    layer unlockLevelLayerConfirm")) << after;
      EXPECT_TRUE(shows(run.screens[1], "screen LevelSelectionScene")) << run.screens[1];
    } else {
      EXPECT_TRUE(shows(after, "      button playAdButton at -140,-100 enabled focused")) << after;
      EXPECT_TRUE(shows(after, "      button xButton at 320,170 enabled")) << after;
      EXPECT_TRUE(shows(run.screens[1], std::string("ad onLevelEnd ") + p.name)) << run.screens[1];
    }
  }
}

TEST_F(AdsRun, AScriptEndingWithAnAnswerQueuedExitsCleanly) {
  for (const Policy& p : kPolicies) {
    SCOPED_TRACE(p.name);
    const Played run = playWith(p, std::string(kToLevel) + kAskUnlock);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(shows(run.out, std::string("ad onLevelEnd ") + p.name)) << run.out;
    // The answer never reached the game: nothing was unlocked.
    EXPECT_FALSE(unlockSaved());
  }
}

TEST_F(AdsRun, ThePauseResumesWhateverTheAd) {
  for (const Policy& p : kPolicies) {
    SCOPED_TRACE(p.name);
    const Played run = playWith(
        p, std::string(kToLevel) + "key pause\nwait 0.1\nkey enter\n" + kPastTheAdWait + "show\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(run.screens.size(), 1u) << run.out;
    EXPECT_TRUE(isScreen(run.screens[0], "LevelPlayerScene")) << run.screens[0];
    EXPECT_TRUE(shows(run.screens[0], std::string("ad onGameResume ") + p.name)) << run.screens[0];
  }
}

TEST_F(AdsRun, TheGameOverRetryReturnsToTheLevelWhateverTheAd) {
  // Four wrong answers: the lives run out.
  const std::string wrong = "key right\nkey enter\nkey enter\nkey enter\nkey enter\nwait 0.1\n";
  for (const Policy& p : kPolicies) {
    SCOPED_TRACE(p.name);
    const Played run = playWith(
        p, std::string(kToLevel) + wrong + "show\nkey enter\n" + kPastTheAdWait + "show\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(run.screens.size(), 2u) << run.out;
    EXPECT_TRUE(isScreen(run.screens[0], "GameOverScene")) << run.screens[0];
    EXPECT_TRUE(isScreen(run.screens[1], "LevelPlayerScene")) << run.screens[1];
    EXPECT_TRUE(shows(run.screens[1], std::string("ad onGameOverRetry ") + p.name))
        << run.screens[1];
  }
}

TEST_F(AdsRun, TheWayHomeNeverWaitsForItsAd) {
  for (const Policy& p : kPolicies) {
    SCOPED_TRACE(p.name);
    const Played run = playWith(p, "wait 3\nkey enter\nwait 1.2\nkey back\nwait 1.2\nshow\n" +
                                       std::string(kPastTheAdWait) + "key enter\nwait 1.2\nshow\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(run.screens.size(), 2u) << run.out;
    EXPECT_TRUE(isScreen(run.screens[0], "HomeScene")) << run.screens[0];
    EXPECT_TRUE(shows(run.screens[0], std::string("ad onSecondHomeVisit ") + p.name))
        << run.screens[0];
    EXPECT_TRUE(isScreen(run.screens[1], "LevelSelectionScene")) << run.screens[1];
  }
}

}  // namespace
