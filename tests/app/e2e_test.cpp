// Plays the built quizgame through scripts, as a player's remote would, and
// checks the printed screens and what the run leaves in its writable folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "platform/java/desktop_activity.h"
#include "quizgame_run.h"

namespace {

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
  // The player's folders are private.
  EXPECT_EQ(modeOf(writable), 0700);
  EXPECT_EQ(modeOf(writable + "/rirarir"), 0700);
}

// The whole way a player takes from start to exit: the welcome screen, the
// home screen after its delay and fade, the focus moving, and back ending the
// game through the exit path, which saves progress. The store starts with
// progress of an earlier run (not the defaults), which must come back.
TEST_F(QuizgameRun, StartThroughHomeToExit) {
  std::filesystem::create_directories(writable);
  app_test::writeFile(writable + "/preferences.txt",
                      "quizgame-preferences 1\n"
                      "b rirarir_appState=true\n"
                      "s rirarir_focusChapter=1\n"
                      "s rirarir_focusArticle=2\n"
                      "s rirarir_resetTimeStamp=0\n"
                      "b rirarir_chapter#1_article#1=false\n"
                      "b rirarir_chapter#1_article#2=false\n"
                      "b rirarir_chapter#1_article#3=false\n"
                      "b rirarir_chapter#2_article#1=false\n"
                      "b rirarir_chapter#2_article#2=false\n"
                      "b rirarir_chapter#2_article#3=true\n"
                      "end 10\n");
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
  for (const char* key :
       {"b rirarir_appState=true", "s rirarir_focusChapter=1", "s rirarir_focusArticle=2",
        "b rirarir_chapter#1_article#3=false", "b rirarir_chapter#2_article#2=false",
        "b rirarir_chapter#2_article#3=true"}) {
    EXPECT_NE(prefs.find(key), std::string::npos) << key << " in\n" << prefs;
  }

  // A second run over the same folder starts from what the first one saved.
  const Played again = play("wait 3\nshow\n");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(shows(again.screens[0], "screen HomeScene")) << again.out;
  EXPECT_EQ(app_test::readFile(writable + "/preferences.txt"), prefs);
}

// From home into the level selection and back: the chapter and level names,
// the slot numbers and locks, the focus frame following the remote, paging
// to the next chapter, and the interstitial the way home asks for.
TEST_F(QuizgameRun, HomeToTheLevelSelectionAndBackWithItsAd) {
  const Played run = play(
      "wait 3\nkey enter\nwait 1.2\nshow\nkey right\nshow\nkey right\nkey right\nshow\n"
      "key back\nshow\nwait 1.2\nshow\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens.size(), 6u) << run.out;

  const std::string& first = run.screens[0];
  EXPECT_TRUE(shows(first, "screen LevelSelectionScene")) << first;
  EXPECT_TRUE(shows(first, "    text appTitleLabel at 568,590 \"Around the world\"")) << first;
  EXPECT_TRUE(shows(first, "    text levelInfos at 568,70 \"Capitals\"")) << first;
  EXPECT_TRUE(shows(first, "          text label at 0,0 \"1\"")) << first;
  EXPECT_TRUE(shows(first, "          image lockStateImage at 0,0")) << first;
  EXPECT_TRUE(shows(first, "      node tvSelectNode at -300,120")) << first;
  EXPECT_TRUE(shows(first, "    button nextButton at 820,70 enabled")) << first;

  // Right onto the locked second level: its name, no start.
  const std::string& second = run.screens[1];
  EXPECT_TRUE(shows(second, "      node tvSelectNode at -150,120")) << second;
  EXPECT_TRUE(shows(second, "    text levelInfos at 568,70 \"Continents and oceans\"")) << second;
  EXPECT_TRUE(shows(second, "    button nextButton at 820,70 disabled")) << second;

  // Past the last level of the chapter: the first of the next one.
  const std::string& paged = run.screens[2];
  EXPECT_TRUE(shows(paged, "    text appTitleLabel at 568,590 \"Numbers and science\"")) << paged;
  EXPECT_TRUE(shows(paged, "    text levelInfos at 568,70 \"Arithmetic\"")) << paged;
  EXPECT_TRUE(shows(paged, "      node tvSelectNode at -300,120")) << paged;
  EXPECT_TRUE(shows(paged, "    button viewNextChaptersButton at 1076,330 disabled")) << paged;

  // Back: the loading animation shows, the ad is asked for once, then home.
  const std::string& leaving = run.screens[3];
  EXPECT_TRUE(shows(leaving, "    node loadingAdAnimation")) << leaving;
  EXPECT_TRUE(shows(leaving, "ad onSecondHomeVisit reward")) << leaving;
  EXPECT_TRUE(shows(run.screens[4], "screen HomeScene")) << run.screens[4];
  EXPECT_EQ(run.out.find("ad "), run.out.rfind("ad ")) << run.out;

  // The last selection is the focus saved at exit.
  const std::string prefs = app_test::readFile(writable + "/preferences.txt");
  EXPECT_NE(prefs.find("s rirarir_focusChapter=1"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("s rirarir_focusArticle=0"), std::string::npos) << prefs;
}

TEST_F(QuizgameRun, AdsOptionSetsTheAnswerPrinted) {
  const Played run = play("wait 3\nkey enter\nwait 1.2\nkey back\nshow\n", "--ads none");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_FALSE(run.screens.empty()) << run.out;
  EXPECT_TRUE(shows(run.screens[0], "ad onSecondHomeVisit none")) << run.screens[0];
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
      // Bytes of an argument reach the terminal escaped.
      {"--lang 'x\x1b[2Jy'", "unknown language 'x\\x1b[2Jy'"},
      {"--content '/nonexistent/\x1b[2J'", "content folder '/nonexistent/\\x1b[2J' does not exist"},
      {"--ads later", "unknown ad answer 'later'"},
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
TEST_F(QuizgameRun, LanguageOptionPicksTheFrenchContent) {
  const Played run = play("wait 3\nshow\n", "--lang fr");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens.size(), 2u);
  EXPECT_TRUE(shows(run.screens[0], "    text appTitleLabel at 568,520 \"Quiz Rirarir\""))
      << run.screens[0];
  const Played english = play("wait 3\nshow\n", "--lang en");
  EXPECT_TRUE(shows(english.screens[0], "    text appTitleLabel at 568,520 \"Rirarir Quiz\""))
      << english.screens[0];
}

// --content replaces the bundled resources: a file it lacks is missing, even
// when the working folder holds one (here the whole bundled res/), and the
// screen that needed it says so on stderr.
TEST_F(QuizgameRun, ContentFolderIsTheOnlyPlaceResourcesComeFrom) {
  namespace fs = std::filesystem;
  const std::string content = dir + "/content";
  fs::copy(QX_RES, content, fs::copy_options::recursive);
  fs::remove(content + "/Layouts/HomeScene.xml");
  cwd = dir + "/cwd";
  fs::create_directories(cwd);
  fs::create_directory_symlink(QX_RES, cwd + "/res");
  fs::create_directory_symlink(QX_RES, cwd + "/Layouts");

  const Played run = play("wait 3\nshow\n", "--content '" + content + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(shows(run.screens[0], "screen HomeScene")) << run.out;
  EXPECT_FALSE(shows(run.screens[0], "    button startButton")) << run.screens[0];
  EXPECT_NE(run.err.find("layout Layouts/HomeScene.xml: missing"), std::string::npos) << run.err;
  // Once, as one line of its own.
  EXPECT_EQ(run.err.find("layout Layouts/HomeScene.xml: missing"),
            run.err.rfind("layout Layouts/HomeScene.xml: missing"));
  EXPECT_EQ(run.err.find("quizgame: layout Layouts/HomeScene.xml: missing"), 0u) << run.err;

  // A link inside the content folder that leads out of it counts as missing.
  fs::create_symlink(fs::path(QX_RES) / "Layouts/HomeScene.xml",
                     content + "/Layouts/HomeScene.xml");
  const Played linked = play("wait 3\nshow\n", "--content '" + content + "'");
  EXPECT_FALSE(shows(linked.screens[0], "    button startButton")) << linked.screens[0];
  fs::remove(content + "/Layouts/HomeScene.xml");
  fs::copy(fs::path(QX_RES) / "Layouts/HomeScene.xml", content + "/Layouts/HomeScene.xml");
  const Played whole = play("wait 3\nshow\n", "--content '" + content + "'");
  EXPECT_TRUE(shows(whole.screens[0], "    button startButton")) << whole.screens[0];
}

// Hostile content and a planted writable folder: the run ends in time, and
// each refusal has its line on stderr.
TEST_F(QuizgameRun, HostileFilesEndInTimeWithTheirLines) {
  namespace fs = std::filesystem;
  const std::string content = dir + "/content";
  fs::copy(QX_RES, content, fs::copy_options::recursive);
  std::string crowded = "<Layout";
  for (int i = 0; i < 200000; ++i) crowded += " a" + std::to_string(i) + "=\"\"";
  app_test::writeFile(content + "/Layouts/HomeScene.xml", crowded + "/>");
  const std::string main = content + "/Apps/Rirarir/Rirarir.xml";
  fs::remove(main);
  ASSERT_EQ(mkfifo(main.c_str(), 0600), 0);
  fs::create_directories(writable);
  ASSERT_EQ(mkfifo((writable + "/version.txt").c_str(), 0600), 0);
  app_test::writeFile(dir + "/outside.xml", "keep me");
  fs::create_symlink(dir + "/outside.xml", writable + "/appsList.xml");
  ASSERT_EQ(mkfifo((writable + "/preferences.txt").c_str(), 0600), 0);

  const Played run = play("wait 3\nshow\nkey back\nwait 2\n",
                          "--lang en --content '" + content + "'", false, "timeout 120 ");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line :
       {std::string(
            "layout Layouts/HomeScene.xml: more than 1024 attributes on one element (line 1)"),
        std::string("content Apps/Rirarir/Rirarir.xml: a FIFO; skipped"),
        "version file " + writable + "/version.txt: not written (a FIFO)",
        "preferences: cannot read " + writable + "/preferences.txt (a FIFO)",
        "applications list " + writable + "/appsList.xml: not written (a link)"}) {
    EXPECT_NE(run.err.find("quizgame: " + line), std::string::npos) << line << "\n" << run.err;
  }
  EXPECT_EQ(app_test::readFile(dir + "/outside.xml"), "keep me");
}

// Touch-only buttons are reached by clicks, by name and by design point.
TEST_F(QuizgameRun, ClicksReachTheSettingsScreenAndBack) {
  const Played run = play(
      "wait 3\nclick settingsButton\nwait 1.5\nshow\nclick previewButton\nwait 1.5\nshow\n"
      "click 1050 560\nwait 1.5\nshow\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens.size(), 4u) << run.out;
  EXPECT_TRUE(shows(run.screens[0], "screen SettingsScene")) << run.screens[0];
  EXPECT_TRUE(shows(run.screens[1], "screen HomeScene")) << run.screens[1];
  EXPECT_TRUE(shows(run.screens[2], "screen SettingsScene")) << run.screens[2];
}

TEST_F(QuizgameRun, AClickOnNothingTouchableIsAScriptError) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"click nosuchButton", "script line 2: click: no button or widget named 'nosuchButton'"},
      {"click muteButton", "script line 2: click: 'muteButton' is hidden or disabled"},
      {"click \x1b[2J", "no button or widget named '\\x1b[2J'"},
  };
  for (const Case& c : cases) {
    const Played run = play(std::string("wait 3\n") + c.line + "\nshow\n");
    EXPECT_EQ(run.status, 1) << c.line;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << c.line << ": " << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    // The script stops there: only the final screen is printed.
    EXPECT_EQ(run.screens.size(), 1u) << run.out;
  }
}

TEST_F(QuizgameRun, AContentFolderWithoutAQuizIsRefused) {
  const std::string empty = dir + "/empty";
  ASSERT_TRUE(std::filesystem::create_directory(empty));
  const Played run = play("show\n", "--content '" + empty + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("holds no quiz application: looked for " + empty +
                         "/LorvaneManifest.xml and " + empty + "/Apps/Rirarir/LorvaneManifest.xml"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_F(QuizgameRun, HelpAndVersion) {
  const Played help = play("", "--help");
  EXPECT_EQ(help.status, 0);
  for (const char* part : {"--content DIR", "--version", "click NAME", "click X Y", "Ctrl-C"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  const Played version = play("", "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "quizgame 1.0\n");
}

// Under a locale with a decimal comma the script's "0.9" still means nine
// tenths of a second: five of them reach the home screen. With numbers read
// in that locale each wait would be 0 and the welcome screen would remain.
TEST_F(QuizgameRun, NumbersStayNumbersUnderACommaLocale) {
  const std::string locales = dir + "/locales";
  const std::string make =
      "localedef -i de_DE -f UTF-8 '" + locales + "/de_DE.UTF-8' >/dev/null 2>&1";
  std::filesystem::create_directory(locales);
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no de_DE locale could be generated";
  const std::string comma = "LOCPATH='" + locales + "' LC_ALL=de_DE.UTF-8 ";
  const Played run =
      play("wait 0.9\nwait 0.9\nwait 0.9\nwait 0.9\nwait 0.9\nshow\n", "", false, comma);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(shows(run.screens[0], "screen HomeScene")) << run.screens[0];

  // Into the first level and 2.5 s on: the content's timers and the level
  // player's clock and slider read the same under both locales.
  const std::string script = "wait 3\nkey enter\nwait 1.2\nkey enter\nwait 1.2\nwait 2.5\nshow\n";
  app_test::removeFolder(writable);
  const Played plain = play(script, "--seed 7 --lang en");
  app_test::removeFolder(writable);
  const Played commaRun = play(script, "--seed 7 --lang en", false, comma);
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(commaRun.status, 0) << commaRun.err;
  ASSERT_TRUE(shows(plain.screens[0], "screen LevelPlayerScene")) << plain.screens[0];
  EXPECT_EQ(commaRun.out, plain.out);
}

}  // namespace

namespace {

// From home through the level selection into the first level.
TEST_F(QuizgameRun, HomeThroughTheLevelSelectionIntoTheFirstLevel) {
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

namespace {

// A level of the small fixture quiz played to its end, three stars, and the
// next level opened by the rewarded ad the host's default policy answers:
// the unlock dialog, the ad, the confirmation, then the level list on the
// open level, which the saved preferences keep unlocked.
TEST_F(QuizgameRun, ALevelPlayedToItsEndOpensTheNextByTheRewardedAd) {
  const std::string quiz = std::string(QX_APP_FIXTURES) + "/TinyQuiz";
  const Played run = play(
      "wait 3\nkey enter\nwait 1.2\nkey enter\nwait 1.2\n"  // home, level list, level 1
      "key enter\nwait 1\nshow\n"                           // the right answer, the end
      "key enter\nshow\nkey enter\nwait 0.1\nshow\n"        // the dialog, the ad
      "key enter\nwait 1.2\nshow\n",                        // confirmed: the level list
      "--content '" + quiz + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_GE(run.screens.size(), 4u) << run.out;

  const std::string& end = run.screens[0];
  EXPECT_TRUE(shows(end, "screen FinalNoteScene")) << end;
  for (const char* star : {"    image StarOff_1", "    image StarOff_2", "    image StarOff_3"}) {
    EXPECT_TRUE(shows(end, star)) << star;
  }
  size_t filled = 0;
  for (size_t at = end.find("      image StarOn"); at != std::string::npos;
       at = end.find("      image StarOn", at + 1)) {
    ++filled;
  }
  EXPECT_EQ(filled, 3u) << end;
  EXPECT_TRUE(shows(end, "    text complimentText at 568,390 \"Perfect!\"")) << end;
  EXPECT_TRUE(shows(end, "    text resultStatus at 568,330 \"Mistakes: 0 out of 1 questions\""))
      << end;
  EXPECT_TRUE(shows(end, "    button nextButton at 718,150 enabled focused")) << end;
  EXPECT_FALSE(shows(end, "    layer unlockLevelLayer")) << end;

  // The dialog opens on the watch-ad button; the level after is locked.
  const std::string& dialog = run.screens[1];
  EXPECT_TRUE(shows(dialog, "      button playAdButton at -140,-100 enabled focused")) << dialog;
  EXPECT_TRUE(shows(dialog, "      button skipButton at 140,-100 disabled")) << dialog;

  // The ad is asked for once; its reward and go-on bring the confirmation.
  const std::string& confirm = run.screens[2];
  EXPECT_TRUE(shows(confirm, "    layer unlockLevelLayerConfirm")) << confirm;
  EXPECT_TRUE(shows(confirm, "      button okButton at 0,-110 enabled focused")) << confirm;
  EXPECT_FALSE(shows(confirm, "    layer unlockLevelLayer ")) << confirm;
  EXPECT_NE(run.out.find("ad onLevelEnd reward"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("ad "), run.out.rfind("ad ")) << run.out;

  const std::string& list = run.screens[3];
  EXPECT_TRUE(shows(list, "screen LevelSelectionScene")) << list;
  EXPECT_TRUE(shows(list, "    text levelInfos at 568,70 \"Grass\"")) << list;
  EXPECT_TRUE(shows(list, "    button nextButton at 820,70 enabled")) << list;
  // The level list's own start state: its init disables the chapter
  // buttons only for a quiz of one chapter, so on chapter 0 of two the
  // previous-chapters button shows enabled.
  EXPECT_TRUE(shows(list, "    button viewPreviewChaptersButton at 60,330 enabled")) << list;

  const std::string prefs = app_test::readFile(writable + "/preferences.txt");
  for (const char* key : {"b tinyquiz_chapter#1_article#2=false", "s tinyquiz_focusArticle=1",
                          "b tinyquiz_chapter#2_article#1=true"}) {
    EXPECT_NE(prefs.find(key), std::string::npos) << key << " in\n" << prefs;
  }
}

// An ad that fails gives the dialog back, and the level stays locked.
TEST_F(QuizgameRun, AFailedUnlockAdGivesTheDialogBack) {
  const std::string quiz = std::string(QX_APP_FIXTURES) + "/TinyQuiz";
  for (const char* answer : {"fail", "noshow"}) {
    const Played run = play(
        "wait 3\nkey enter\nwait 1.2\nkey enter\nwait 1.2\nkey enter\nwait 1\n"
        "key enter\nkey enter\nwait 0.1\nshow\n",
        "--content '" + quiz + "' --ads " + answer);
    ASSERT_EQ(run.status, 0) << answer << ": " << run.err;
    ASSERT_GE(run.screens.size(), 1u) << run.out;
    const std::string& screen = run.screens[0];
    EXPECT_TRUE(shows(screen, "      button playAdButton at -140,-100 enabled focused"))
        << answer << "\n"
        << screen;
    EXPECT_TRUE(shows(screen, "      button xButton at 320,170 enabled")) << answer;
    EXPECT_FALSE(shows(screen, "    node loadingAdAnimation")) << answer;
    const std::string prefs = app_test::readFile(writable + "/preferences.txt");
    EXPECT_NE(prefs.find("b tinyquiz_chapter#1_article#2=true"), std::string::npos)
        << answer << "\n"
        << prefs;
  }
}

}  // namespace

namespace {

// The store of a player who unlocked level 2 of the first chapter, with the
// focus on it.
void writeLevelTwoStore(const std::string& writable) {
  platform::DesktopActivity store(writable);
  store.setBooleanPreference("rirarir_appState", true);
  store.setStringPreference("rirarir_resetTimeStamp", "0");
  store.setStringPreference("rirarir_focusChapter", "0");
  store.setStringPreference("rirarir_focusArticle", "1");
  for (int chapter = 1; chapter <= 2; ++chapter) {
    for (int article = 1; article <= 3; ++article) {
      store.setBooleanPreference(
          "rirarir_chapter#" + std::to_string(chapter) + "_article#" + std::to_string(article),
          !(chapter == 1 && article <= 2));
    }
  }
}

std::string quotedAfter(const std::string& screen, const std::string& head) {
  const size_t at = screen.find(head);
  if (at == std::string::npos) return "?";
  const size_t open = screen.find('"', at);
  const size_t close = screen.find('"', open + 1);
  return open == std::string::npos || close == std::string::npos
             ? "?"
             : screen.substr(open + 1, close - open - 1);
}

// The built host with --seed: home, the level selection, level 2 of the
// first chapter; the same seed meets the same first question, and a right
// answer moves the level on.
TEST_F(QuizgameRun, SeededScriptPlaysLevelTwoInOneOrder) {
  // Level 2's questions and the keys that answer each right from its start.
  const std::map<std::string, std::string> rightFirst = {
      {"Which is the largest ocean on Earth?", "key up\nkey up\nkey up\nkey enter\n"},
      {"Which two continents does the Ural mountain range separate?",
       "type Asia, Europe\nkey enter\n"},
      {"How many continents are there?", "key up\nkey left\nkey down\nkey enter\n"},
      {"How many oceans are there on Earth?", "type 5\n"},
      {"Australia is both a country and a continent.", "key up\nkey left\nkey enter\n"},
  };
  const std::string toLevel = "wait 3\nkey enter\nwait 1.2\nkey enter\nwait 1.2\nshow\n";
  std::string first;
  for (int run = 0; run < 2; ++run) {
    app_test::removeFolder(writable);
    writeLevelTwoStore(writable);
    const Played played = play(toLevel, "--seed 20261229");
    ASSERT_EQ(played.status, 0) << played.err;
    ASSERT_GE(played.screens.size(), 1u);
    const std::string& level = played.screens[0];
    ASSERT_TRUE(shows(level, "screen LevelPlayerScene")) << level;
    EXPECT_EQ(quotedAfter(level, "text infosText at "), "1 / 5") << level;
    const std::string question = quotedAfter(level, "text questionText at ");
    ASSERT_EQ(rightFirst.count(question), 1u) << question;
    if (run == 0) {
      first = question;
    } else {
      EXPECT_EQ(question, first) << "the seed gave another order";
    }
  }
  app_test::removeFolder(writable);
  writeLevelTwoStore(writable);
  const Played answered =
      play(toLevel + rightFirst.at(first) + "wait 0.6\nshow\n", "--seed 20261229");
  ASSERT_EQ(answered.status, 0) << answered.err;
  ASSERT_GE(answered.screens.size(), 2u);
  EXPECT_EQ(quotedAfter(answered.screens[1], "text infosText at "), "2 / 5") << answered.screens[1];
  EXPECT_NE(quotedAfter(answered.screens[1], "text questionText at "), first);
}

}  // namespace
