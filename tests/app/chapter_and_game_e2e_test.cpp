// Plays the built quizgame through a whole small quiz (two chapters of two
// levels, one question a level): each level played to its end and the next
// opened by the rewarded ad, the end-of-chapter screen after the first
// chapter, its continue into the second, the end-of-game screen after the
// last level, one of its links, and continue home.
#include <gtest/gtest.h>

#include <string>

#include "quizgame_run.h"

namespace {

// From the level list: start the level selected, answer its one question
// with the first button, then on the end-of-level screen open the dialog,
// watch the ad (the host's default answer is the reward) and confirm.
constexpr const char* kPlayAndUnlock =
    "key enter\nwait 1.2\nkey enter\nwait 1\nkey enter\nkey enter\nwait 0.1\nkey enter\n"
    "wait 1.2\n";

TEST_F(QuizgameRun, AChapterAndTheGame) {
  const std::string quiz = std::string(QX_APP_FIXTURES) + "/TinyQuiz";
  std::string script = "wait 3\nkey enter\nwait 1.2\n";  // home, then the level list
  script += std::string(kPlayAndUnlock) + "show\n";      // chapter 1, level 1
  script += std::string(kPlayAndUnlock) + "show\n";      // chapter 1, level 2
  script += "key enter\nwait 1.2\nshow\n";               // continue to chapter 2
  script += std::string(kPlayAndUnlock) + "show\n";      // chapter 2, level 1
  script += std::string(kPlayAndUnlock) + "show\n";      // the game's last level
  script += "key up\nkey enter\nshow\n";                 // the website link
  script += "key back\nwait 0.02\nshow\n";               // continue home at once
  const Played run = play(script, "--content '" + quiz + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_GE(run.screens.size(), 7u) << run.out;

  EXPECT_TRUE(shows(run.screens[0], "screen LevelSelectionScene")) << run.screens[0];
  EXPECT_TRUE(shows(run.screens[0], "    text levelInfos at 568,70 \"Grass\"")) << run.screens[0];

  const std::string& chapterEnd = run.screens[1];
  EXPECT_TRUE(shows(chapterEnd, "screen StageEndScene")) << chapterEnd;
  EXPECT_TRUE(shows(chapterEnd, "  particles - at 568,650 snow")) << chapterEnd;
  EXPECT_TRUE(shows(chapterEnd, "    button continueButton at 568,220 enabled")) << chapterEnd;

  const std::string& second = run.screens[2];
  EXPECT_TRUE(shows(second, "screen LevelSelectionScene")) << second;
  EXPECT_TRUE(shows(second, "    text appTitleLabel at 568,590 \"Shapes\"")) << second;
  EXPECT_TRUE(shows(second, "    text levelInfos at 568,70 \"Wheel\"")) << second;
  EXPECT_TRUE(shows(run.screens[3], "    text levelInfos at 568,70 \"Box\"")) << run.screens[3];

  const std::string& gameEnd = run.screens[4];
  EXPECT_TRUE(shows(gameEnd, "screen GameEndScene")) << gameEnd;
  EXPECT_TRUE(shows(gameEnd, "    button continueButton at 568,130 enabled focused")) << gameEnd;
  EXPECT_TRUE(shows(gameEnd, "    button twitterButton at 718,260 enabled")) << gameEnd;

  const std::string& link = run.screens[5];
  EXPECT_TRUE(shows(link, "    button websiteButton at 568,260 enabled focused")) << link;
  EXPECT_TRUE(shows(link, "link https://quizteam.example.invalid/")) << link;
  EXPECT_EQ(run.out.find("link "), run.out.rfind("link ")) << run.out;

  EXPECT_TRUE(shows(run.screens[6], "screen HomeScene")) << run.screens[6];

  // Four levels, four ads, and every level is open in the saved store.
  size_t ads = 0;
  for (size_t at = run.out.find("ad onLevelEnd reward"); at != std::string::npos;
       at = run.out.find("ad onLevelEnd reward", at + 1)) {
    ++ads;
  }
  EXPECT_EQ(ads, 4u) << run.out;
  const std::string prefs = app_test::readFile(writable + "/preferences.txt");
  for (const char* key :
       {"b tinyquiz_chapter#1_article#2=false", "b tinyquiz_chapter#2_article#1=false",
        "b tinyquiz_chapter#2_article#2=false"}) {
    EXPECT_NE(prefs.find(key), std::string::npos) << key << " in\n" << prefs;
  }
}

}  // namespace
