// Plays the built quizgame into the pause and game-over screens on the
// bundled first level: the level clock standing still under a long pause,
// retry and the level list from the pause, and a game over reached by
// letting the clock run out with no life left, then retried through the
// interstitial under the default ad policy.
#include <gtest/gtest.h>

#include <string>

#include "quizgame_run.h"

namespace {

// From the start to the level player of level 1, after its fade.
constexpr const char* kToLevelOne = "wait 3\nkey enter\nwait 1.2\nkey enter\nwait 1.2\n";

class PauseAndGameOverRun : public QuizgameRun {
 protected:
  // The text of the HUD's clock on `screen`; "?" when it shows none.
  static std::string clock(const std::string& screen) {
    const std::string head = "text bonusText at 830,610 \"";
    const size_t at = screen.find(head);
    if (at == std::string::npos) return "?";
    const size_t start = at + head.size();
    return screen.substr(start, screen.find('"', start) - start);
  }
  static bool isScreen(const std::string& screen, const std::string& name) {
    return screen.rfind("screen " + name + "\n", 0) == 0;
  }
};

TEST_F(PauseAndGameOverRun, TheClockStandsStillUnderALongPause) {
  const Played run = play(std::string(kToLevelOne) +
                          "wait 5\nshow\nkey pause\nwait 0.1\nshow\nwait 300\nkey back\n"
                          "wait 0.05\nshow\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens.size(), 4u) << run.out;
  EXPECT_TRUE(isScreen(run.screens[0], "LevelPlayerScene")) << run.screens[0];
  EXPECT_EQ(clock(run.screens[0]), "x 595") << run.screens[0];
  const std::string& paused = run.screens[1];
  EXPECT_TRUE(isScreen(paused, "PauseMenuScene")) << paused;
  EXPECT_TRUE(shows(paused, "    button resumeButton at 568,240 enabled focused")) << paused;
  EXPECT_TRUE(shows(paused, "  particles - at 568,650 rain")) << paused;
  // Five minutes later back resumes through the interstitial, at once.
  const std::string& resumed = run.screens[2];
  EXPECT_TRUE(isScreen(resumed, "LevelPlayerScene")) << resumed;
  EXPECT_EQ(clock(resumed), "x 595") << resumed;
  EXPECT_TRUE(shows(resumed, "ad onGameResume reward")) << resumed;
  EXPECT_EQ(run.out.find("ad "), run.out.rfind("ad ")) << run.out;
}

TEST_F(PauseAndGameOverRun, RetryFromThePauseGivesAFreshLevelEvenOnADoubleEnter) {
  const Played run = play(std::string(kToLevelOne) +
                          "wait 5\nkey pause\nwait 0.1\nkey right\nkey enter\nkey enter\nshow\n"
                          "wait 1.2\nshow\nwait 3\nshow\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens.size(), 4u) << run.out;
  const std::string& leaving = run.screens[0];
  EXPECT_TRUE(isScreen(leaving, "PauseMenuScene")) << leaving;
  EXPECT_TRUE(shows(leaving, "    button restartButton at 718,240 enabled focused")) << leaving;
  EXPECT_TRUE(shows(leaving, "    node loadingAdAnimation")) << leaving;
  // The fade ends on a new level player: its clock starts again at 600, and
  // one is all there is (a second pop would have ended the game).
  EXPECT_TRUE(isScreen(run.screens[1], "LevelPlayerScene")) << run.screens[1];
  EXPECT_EQ(clock(run.screens[1]), "x 600") << run.screens[1];
  EXPECT_EQ(clock(run.screens[2]), "x 597") << run.screens[2];
  EXPECT_EQ(run.out.find("ad "), std::string::npos) << run.out;
}

TEST_F(PauseAndGameOverRun, TheLevelListFromThePause) {
  const Played run = play(std::string(kToLevelOne) +
                          "key pause\nwait 0.1\nkey left\nkey enter\nkey enter\nwait 1.2\nshow\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens.size(), 2u) << run.out;
  const std::string& list = run.screens[0];
  EXPECT_TRUE(isScreen(list, "LevelSelectionScene")) << list;
  EXPECT_TRUE(shows(list, "    text levelInfos at 568,70 \"Capitals\"")) << list;
}

// Three level clocks run out, each costing a life and starting the level
// afresh; the fourth, with no life left, restarts it in place under the
// game-over screen. Retry asks for the interstitial, and 0.5 s after its
// answer the level is back with three lives and its clock from 600.
TEST_F(PauseAndGameOverRun, TheClockRunsOutWithNoLifeLeftAndRetryReturnsToAFreshLevel) {
  const Played run = play(std::string(kToLevelOne) +
                          "wait 1815\nshow\nwait 615\nshow\nkey enter\nwait 0.45\nshow\n"
                          "wait 0.1\nshow\nwait 1.5\nshow\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens.size(), 6u) << run.out;
  const std::string& lastLife = run.screens[0];
  EXPECT_TRUE(isScreen(lastLife, "LevelPlayerScene")) << lastLife;
  EXPECT_TRUE(shows(lastLife, "      text lifesValueText at 1020,570 \"x 0\"")) << lastLife;

  const std::string& over = run.screens[1];
  EXPECT_TRUE(isScreen(over, "GameOverScene")) << over;
  EXPECT_TRUE(shows(over, "    button restartButton at 668,240 enabled focused")) << over;
  EXPECT_TRUE(shows(over, "    button gotoMenuButton at 468,240 enabled image")) << over;
  EXPECT_TRUE(shows(over, "  particles - at 568,650 rain")) << over;

  const std::string& waiting = run.screens[2];
  EXPECT_TRUE(isScreen(waiting, "GameOverScene")) << waiting;
  EXPECT_TRUE(shows(waiting, "    button restartButton at 668,240 disabled focused")) << waiting;
  EXPECT_TRUE(shows(waiting, "    node loadingAdAnimation")) << waiting;
  EXPECT_TRUE(shows(waiting, "ad onGameOverRetry reward")) << waiting;

  const std::string& back = run.screens[3];
  EXPECT_TRUE(isScreen(back, "LevelPlayerScene")) << back;
  EXPECT_TRUE(shows(back, "      text lifesValueText at 1020,570 \"x 3\"")) << back;
  EXPECT_TRUE(shows(back, "      text infosText at 568,610 \"1 / 5\"")) << back;
  EXPECT_EQ(clock(back), "x 600") << back;
  EXPECT_EQ(clock(run.screens[4]), "x 599") << run.screens[4];
  EXPECT_EQ(run.out.find("ad "), run.out.rfind("ad ")) << run.out;
}

}  // namespace
