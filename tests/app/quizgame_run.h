// The fixture of the tests that play the built quizgame through scripts: a
// scratch folder per test, the run's exit status, output and printed
// screens, and line checks on a screen.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app_test_support.h"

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

  Played play(const std::string& script, const std::string& extraArgs = "", bool viaStdin = false,
              const std::string& environment = "") {
    app_test::writeFile(dir + "/script.txt", script);
    std::string cmd = cwd.empty() ? std::string() : "cd '" + cwd + "' && ";
    cmd += environment + "'" + QUIZGAME_EXE + "' --writable '" + writable + "' " + extraArgs;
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

  // Permission bits of `path`, -1 when it does not exist.
  static int modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
  }

  std::string dir;
  std::string writable;
  std::string cwd;  // the working folder of the run, "" = the test's own
};
