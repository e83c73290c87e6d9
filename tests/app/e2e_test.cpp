// Plays the built quizgame through scripts, as a player's remote would, and
// checks the printed screens and what the run leaves in its writable folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "app_test_support.h"

namespace {

struct Played {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out;
  std::string err;
  std::vector<std::string> screens;  // the printed screens, without their blank line
};

// Runs quizgame with `args` in a scratch folder; `script` goes into a file
// given with --script, or on stdin when `viaStdin`.
class QuizgameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = app_test::makeScratchFolder();
    ASSERT_FALSE(dir.empty());
    writable = dir + "/data";
  }
  void TearDown() override { app_test::removeFolder(dir); }

  Played play(const std::string& script, const std::string& extraArgs = "", bool viaStdin = false) {
    app_test::writeFile(dir + "/script.txt", script);
    std::string cmd =
        std::string("'") + QUIZGAME_EXE + "' --writable '" + writable + "' " + extraArgs;
    cmd +=
        viaStdin ? " < '" + dir + "/script.txt'" : " --script '" + dir + "/script.txt' < /dev/null";
    cmd += " > '" + dir + "/out.txt' 2> '" + dir + "/err.txt'";
    Played run;
    const int raw = std::system(cmd.c_str());
    if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    run.out = app_test::readFile(dir + "/out.txt");
    run.err = app_test::readFile(dir + "/err.txt");
    run.screens = app_test::splitScreens(run.out);
    return run;
  }

  // Whether `screen` holds a line starting with `line`, for checks such as
  // shows(run.screens[1], "button startButton").
  static bool shows(const std::string& screen, const std::string& line) {
    return ("\n" + screen).find("\n" + line) != std::string::npos;
  }

  std::string dir;
  std::string writable;
};

TEST_F(QuizgameRun, FirstScreenAtEachShowAndAtTheEnd) {
  const Played run = play("show\nwait 0.5\nkey enter\nshow\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(run.screens.size(), 3u) << run.out;
  for (const std::string& screen : run.screens) {
    EXPECT_EQ(screen.compare(0, 7, "screen "), 0) << screen;
  }
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "escape codes in script output";
}

TEST_F(QuizgameRun, LaunchWritesTheVersionFileAndExitSavesProgress) {
  const Played run = play("wait 1\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(app_test::readFile(writable + "/version.txt"), "Lorvane 2022");
  // The exit path saves the bundled quiz's state as preferences.
  const std::string prefs = app_test::readFile(writable + "/preferences.txt");
  EXPECT_NE(prefs.find("rirarir_focusChapter"), std::string::npos) << prefs;
}

// The whole way a player takes from start to exit: the welcome screen, the
// home screen after its delay and fade, the focus moving, and back ending the
// game through the exit path, which saves progress.
TEST_F(QuizgameRun, StartThroughHomeToExit) {
  const Played run = play("show\nwait 3\nshow\nkey left\nshow\nkey back\nwait 1\nshow\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens.size(), 4u) << run.out;
  EXPECT_TRUE(shows(run.screens[0], "screen WelcomeScene")) << run.screens[0];
  EXPECT_TRUE(shows(run.screens[0], "    text brindelText")) << run.screens[0];

  const std::string& home = run.screens[1];
  EXPECT_TRUE(shows(home, "screen HomeScene")) << home;
  EXPECT_TRUE(shows(home, "    text appTitleLabel at 568,520 \"Rirarir Quiz\"")) << home;
  EXPECT_TRUE(shows(home, "    button startButton at 568,300 enabled focused")) << home;
  EXPECT_TRUE(shows(home, "    button exitButton at 80,560 enabled image")) << home;

  // Left from the start button reaches the exit button.
  EXPECT_TRUE(shows(run.screens[2], "    button exitButton at 80,560 enabled focused"))
      << run.screens[2];
  EXPECT_TRUE(shows(run.screens[2], "    button startButton at 568,300 enabled image"))
      << run.screens[2];

  // Once the game has ended, the remaining lines run on nothing and the last
  // print says so.
  EXPECT_EQ(run.screens[3], "ended\n");

  const std::string prefs = app_test::readFile(writable + "/preferences.txt");
  for (const char* key : {"b rirarir_appState=true", "s rirarir_focusChapter=0",
                          "s rirarir_focusArticle=0", "b rirarir_chapter#1_article#1=false"}) {
    EXPECT_NE(prefs.find(key), std::string::npos) << key << " in\n" << prefs;
  }

  // A second run over the same folder starts from what the first one saved.
  const Played again = play("wait 3\nshow\n");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(shows(again.screens[0], "screen HomeScene")) << again.out;
  EXPECT_EQ(app_test::readFile(writable + "/preferences.txt"), prefs);
}

TEST_F(QuizgameRun, ScriptFromStdinWithoutATerminal) {
  const Played run = play("show\n", "", true);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens.size(), 2u) << run.out;
  EXPECT_EQ(run.screens[0], run.screens[1]);
}

TEST_F(QuizgameRun, BadScriptLineFailsBeforeTheGameStarts) {
  const Played run = play("show\nkey enter\njump 3\n");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("line 3: unknown command 'jump'"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(app_test::readFile(writable + "/version.txt"), "");
}

TEST_F(QuizgameRun, BadOptionsAreRefused) {
  struct Case {
    const char* args;
    const char* error;
  };
  const Case cases[] = {
      {"--lang xx", "unknown language 'xx'"},
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--content /nonexistent/quiz", "content folder '/nonexistent/quiz' does not exist"},
      {"--seed 12x", "option --seed needs a decimal number, not '12x'"},
      {"--seed -4", "option --seed needs a decimal number, not '-4'"},
  };
  for (const Case& c : cases) {
    const Played run = play("show\n", c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << c.args << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.args;
  }
}

TEST_F(QuizgameRun, ContentFolderOfAQuizApplication) {
  const Played run = play("show\n", std::string("--content '") + QX_RES + "/Apps/Rirarir'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(app_test::readFile(writable + "/preferences.txt").find("rirarir_"), std::string::npos);
}

TEST_F(QuizgameRun, SeedOptionIsAccepted) {
  const Played run = play("show\n", "--seed 42");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.screens.size(), 2u);
}

TEST_F(QuizgameRun, LanguageOptionIsAccepted) {
  const Played run = play("show\n", "--lang fr");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.screens.size(), 2u);
}

}  // namespace

namespace {

// From home through the level selection into the first level. The level
// selection comes with its own branch: enable this once its start action
// opens the level player.
TEST_F(QuizgameRun, DISABLED_HomeThroughTheLevelSelectionIntoTheFirstLevel) {
  const Played run = play("wait 3\nkey enter\nwait 1.2\nkey enter\nwait 1.2\nshow\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_GE(run.screens.size(), 1u) << run.out;
  const std::string& level = run.screens[0];
  EXPECT_TRUE(shows(level, "screen LevelPlayerScene")) << level;
  size_t questions = 0;
  for (size_t at = level.find("text questionText"); at != std::string::npos;
       at = level.find("text questionText", at + 1)) {
    ++questions;
  }
  EXPECT_EQ(questions, 1u) << level;
  for (const char* hud :
       {"text infosText at 568,610 \"1 / 5\"", "text lifesValueText at 1020,570 \"x 3\"",
        "text pointsValueText at 1020,610 \"x 0\"", "text bonusText at 830,610 \"x 600\"",
        "text mistakeText at 330,610 \"Mistake\"", "text mistakeValueText at 420,610 \"0\""}) {
    EXPECT_NE(level.find(hud), std::string::npos) << hud << " in\n" << level;
  }
}

}  // namespace
