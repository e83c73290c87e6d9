// Plays level 2 of the bundled quiz's first chapter through host scripts
// with a fixed seed: a player who unlocked it is restored from the store,
// the level player opens on the progress record, and the script answers
// each widget kind wrong once, then right, checking the HUD after every
// answer; a second run loses every life and checks the level restarted in
// place. The question order is learnt run by run from the printed question
// texts, so the script holds for whatever order the seed gives.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/script_runner.h"
#include "app/session.h"
#include "app_test_support.h"
#include "session_run.h"
#include "content/settings.h"
#include "platform/engine/director.h"
#include "platform/java/desktop_activity.h"
#include "scenes/game_application.h"
#include "scenes/level_player_scene.h"
#include "scenes/screen_frame.h"

namespace {

constexpr unsigned kSeed = 20261229;
constexpr const char* kWait = "wait 0.55\n";
constexpr double kWaitSeconds = 0.55;

// How one question of the level is answered, found by its text.
struct Answering {
  enum Widget { kClicker, kTextZone, kKeypad } widget;
  const char* wrong;       // a wrong answer from the question's start
  const char* wrongAgain;  // a further wrong answer right after one
  const char* right;       // the right answer after a wrong one
  const char* rightFirst;  // the right answer from the question's start
  bool coins;              // the coin bonus: 5 points when answered at once
  bool lifeGadget;
};

const std::map<std::string, Answering>& level2() {
  // Clicker focus may be left anywhere by an earlier question: "up" three
  // times (list) or "up, left" (grid) first brings it to the first answer.
  static const std::map<std::string, Answering> table = {
      {"Which is the largest ocean on Earth?",
       {Answering::kClicker, "key up\nkey up\nkey up\nkey down\nkey enter\n", "key enter\n",
        "key up\nkey enter\n", "key up\nkey up\nkey up\nkey enter\n", false, true}},
      {"Which two continents does the Ural mountain range separate?",
       {Answering::kTextZone, "type Africa\nkey enter\n", "type Africa\nkey enter\n",
        "type Asia, Europe\nkey enter\n", "type Asia, Europe\nkey enter\n", true, false}},
      {"How many continents are there?",
       {Answering::kClicker, "key up\nkey left\nkey enter\n", "key enter\n",
        "key down\nkey enter\n", "key up\nkey left\nkey down\nkey enter\n", true, false}},
      {"How many oceans are there on Earth?",
       {Answering::kKeypad, "type 4\n", "type 4\n", "type 5\n", "type 5\n", true, false}},
      {"Australia is both a country and a continent.",
       {Answering::kClicker, "key up\nkey left\nkey right\nkey enter\n", "key enter\n",
        "key left\nkey enter\n", "key up\nkey left\nkey enter\n", true, false}},
  };
  return table;
}

// The quoted text of the line "text <name> at ..." of a screen; "?" when the
// screen has no such line.
std::string hudText(const std::string& screen, const std::string& name) {
  const std::string head = "text " + name + " at ";
  const size_t at = screen.find(head);
  if (at == std::string::npos) return "?";
  const size_t open = screen.find('"', at);
  const size_t close = screen.find('"', open + 1);
  if (open == std::string::npos || close == std::string::npos) return "?";
  return screen.substr(open + 1, close - open - 1);
}

int starsOn(const std::string& screen) {
  int n = 0;
  for (size_t at = screen.find("image starOn "); at != std::string::npos;
       at = screen.find("image starOn ", at + 1)) {
    ++n;
  }
  return n;
}

// What the HUD should say, kept beside the script.
struct Expected {
  int lives = 3;
  int mistakes = 0;
  int correct = 0;
  int successes = 0;  // the success text: kept through a restart
  int points = 0;
  int counter = 1;
  double seconds = 0.0;
  bool mistakesLabel = false;

  int stars() const {
    const float s = static_cast<float>(correct - mistakes);
    const float n = 5.0f;
    if (s >= n - 3.0f * n / 10.0f) return 3;
    if (s >= n - 4.0f * n / 10.0f) return 2;
    if (s >= n / 3.0f) return 1;
    return 0;
  }
  void wrong() {
    ++mistakes;
    if (mistakes > 0) --lives;
    if (mistakes > 1) mistakesLabel = true;
  }
  void right(const Answering& a) {
    ++correct;
    ++successes;
    if (a.coins) points += 5;
    if (a.lifeGadget) ++lives;
    if (counter < 5) ++counter;
  }
};

void expectHud(const std::string& screen, const Expected& e, const std::string& step) {
  SCOPED_TRACE(step + "\n" + screen);
  EXPECT_EQ(hudText(screen, "infosText"), std::to_string(e.counter) + " / 5");
  EXPECT_EQ(hudText(screen, "lifesValueText"), "x " + std::to_string(e.lives));
  EXPECT_EQ(hudText(screen, "pointsValueText"), "x " + std::to_string(e.points));
  EXPECT_EQ(hudText(screen, "mistakeValueText"), std::to_string(e.mistakes));
  EXPECT_EQ(hudText(screen, "mistakeText"), e.mistakesLabel ? "Mistakes" : "Mistake");
  const std::string success = e.successes == 0 ? ""
                                               : std::to_string(e.successes) +
                                                     (e.successes < 2 ? " success" : " successes");
  EXPECT_EQ(hudText(screen, "successText"), success);
  EXPECT_EQ(starsOn(screen), e.stars());
  const int clock = 600 - static_cast<int>(std::floor(e.seconds));
  EXPECT_EQ(hudText(screen, "bonusText"), "x " + std::to_string(clock));
}

class LevelScriptRun : public SessionRun {
 protected:
  // The store of a player who finished level 1 and unlocked level 2, with
  // the focus on it.
  void writeUnlockedStore() {
    app_test::removeFolder(dir + "/data");
    platform::DesktopActivity store(dir + "/data");
    store.setBooleanPreference("rirarir_appState", true);
    store.setStringPreference("rirarir_resetTimeStamp", "0");
    store.setStringPreference("rirarir_focusChapter", "0");
    store.setStringPreference("rirarir_focusArticle", "1");
    for (int chapter = 1; chapter <= 2; ++chapter) {
      for (int article = 1; article <= 3; ++article) {
        const bool open = chapter == 1 && article <= 2;
        store.setBooleanPreference(
            "rirarir_chapter#" + std::to_string(chapter) + "_article#" + std::to_string(article),
            !open);
      }
    }
  }

  // Plays `script` on the level the progress record names, from the home
  // screen, and returns the screens it printed.
  std::vector<std::string> play(const std::string& script) {
    writeUnlockedStore();
    engine::Director::getInstance()->reset();
    app::SessionConfig config;
    config.resourceRoot = QX_RES;
    config.writable = dir + "/data";
    config.seeded = true;
    config.seed = kSeed;
    app::Session session(config);
    if (!session.start()) return {};
    session.stepFrames(3 * app::kFramesPerSecond);  // welcome, then home
    GameApplication* game = GameApplication::getInstance();
    if (game == nullptr || game->dataCollection == nullptr) return {};
    // The welcome screen copied the saved focus: level 2 of chapter 1.
    EXPECT_EQ(game->dataCollection->chapterIndex, 0);
    EXPECT_EQ(game->dataCollection->levelIndex, 1);
    // What the level selection's start does: a fade to the level player.
    frame::fadeToScene(LevelPlayerScene::createScene());
    session.stepFrames(61);
    std::istringstream in(script);
    const app::ScriptResult parsed = app::parseScript(in);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    std::ostringstream out;
    app::runScript(session, parsed.commands, out);
    return app_test::splitScreens(out.str());
  }

  // The answering of the question the last printed screen shows.
  const Answering* current(const std::vector<std::string>& screens) {
    if (screens.size() < 2) return nullptr;
    const std::string question = hudText(screens[screens.size() - 2], "questionText");
    const auto found = level2().find(question);
    EXPECT_NE(found, level2().end()) << question;
    return found == level2().end() ? nullptr : &found->second;
  }
};

TEST_F(LevelScriptRun, EachWidgetKindWrongOnceThenRight) {
  std::string script = "show\n";
  Expected e;
  std::vector<Expected> expected{e};
  std::vector<std::string> steps{"start"};
  bool wrongDone[3] = {false, false, false};
  for (int question = 0; question < 5; ++question) {
    const Answering* a = current(play(script));
    ASSERT_NE(a, nullptr) << "question " << question;
    if (!wrongDone[a->widget]) {
      wrongDone[a->widget] = true;
      script += a->wrong + std::string(kWait) + "show\n";
      e.seconds += kWaitSeconds;
      e.wrong();
      expected.push_back(e);
      steps.push_back("wrong on question " + std::to_string(question + 1));
      script += a->right + std::string(kWait) + "show\n";
    } else {
      script += a->rightFirst + std::string(kWait) + "show\n";
    }
    e.seconds += kWaitSeconds;
    e.right(*a);
    expected.push_back(e);
    steps.push_back("right on question " + std::to_string(question + 1));
  }
  const std::vector<std::string> screens = play(script);
  ASSERT_EQ(screens.size(), expected.size() + 1) << script;  // and the final print
  // The last answer ends the level: its screen is the end of the level.
  const size_t last = expected.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    EXPECT_NE(screens[i].find("screen LevelPlayerScene"), std::string::npos) << screens[i];
    // One answer layer shows, with one question text.
    size_t questions = 0;
    for (size_t at = screens[i].find("text questionText "); at != std::string::npos;
         at = screens[i].find("text questionText ", at + 1)) {
      ++questions;
    }
    EXPECT_EQ(questions, 1u) << screens[i];
    expectHud(screens[i], expected[i], steps[i]);
  }
  // Each kind was met and answered wrong once; no life ran out.
  for (bool done : wrongDone) EXPECT_TRUE(done);
  EXPECT_EQ(expected.back().correct, 5);
  EXPECT_GE(expected.back().lives, 1);
  // The level is over: the end-of-level screen shows its results.
  const Expected& end = expected.back();
  const std::string& note = screens[last];
  EXPECT_NE(note.find("screen FinalNoteScene"), std::string::npos) << note;
  EXPECT_NE(note.find("text resultStatus at 568,330 \"Mistakes: " + std::to_string(end.mistakes) +
                      " out of 5 questions\""),
            std::string::npos)
      << note;
  EXPECT_NE(note.find("text scoreValueText at 650,270 \"" +
                      std::to_string(end.correct - end.mistakes) + "\""),
            std::string::npos)
      << note;
}

TEST_F(LevelScriptRun, LosingEveryLifeRestartsTheLevelInPlace) {
  std::string script = "show\n";
  const Answering* first = current(play(script));
  ASSERT_NE(first, nullptr);
  script += first->rightFirst + std::string(kWait) + "show\n";
  const Answering* second = current(play(script));
  ASSERT_NE(second, nullptr);
  script += second->wrong;
  for (int i = 0; i < 3; ++i) script += second->wrongAgain;
  script += "show\nwait 0.1\nshow\nkey enter\nwait 0.6\nwait 1.1\nshow\n";
  const std::vector<std::string> screens = play(script);
  ASSERT_EQ(screens.size(), 6u) << script;
  // Restarted at once: bonus 0, lives 3, no mistakes, clock 600, question 1.
  // The success text keeps what it said.
  Expected fresh;
  fresh.successes = 1;
  expectHud(screens[2], fresh, "restarted");
  // The game-over screen covers it; its retry pops back into the level.
  EXPECT_EQ(screens[3].rfind("screen GameOverScene\n", 0), 0u) << screens[3];
  // The clock runs again from 600, and the retry costs no life.
  fresh.seconds = 1.1;
  expectHud(screens[4], fresh, "a second after the retry");
}

}  // namespace
