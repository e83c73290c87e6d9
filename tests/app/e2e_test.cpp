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

std::vector<std::string> splitScreens(const std::string& out) {
  std::vector<std::string> screens;
  size_t start = 0;
  while (start < out.size()) {
    const size_t end = out.find("\n\n", start);
    if (end == std::string::npos) {
      screens.push_back(out.substr(start));
      break;
    }
    screens.push_back(out.substr(start, end + 1 - start));
    start = end + 2;
  }
  return screens;
}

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
    run.screens = splitScreens(run.out);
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

TEST_F(QuizgameRun, LanguageOptionIsAccepted) {
  const Played run = play("show\n", "--lang fr");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.screens.size(), 2u);
}

}  // namespace
