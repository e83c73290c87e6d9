// The map view in a player's words, on the running game: button labels from
// the UI language files (English and French) or the host's words for what a
// button does, headings, the level HUD's labelled numbers and effects; and,
// screen by screen, the bottom line's keys against the keys that act, each
// key tried on a fresh run that reached the screen.
#include "app/screen_words.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/key_map.h"
#include "app/map_view.h"
#include "app/options.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "app/session.h"
#include "session_run.h"

namespace app {
namespace {

// Runs whole sessions on the real game and looks at the map they end on. The checks run inside
// play(), while the session is alive, because collectRunningMap takes no session and reads
// whatever is running at that moment.
class ScreenWordsRun : public SessionRun {
 protected:
  // Plays `script` on a fresh run of `quiz` ("" = the bundled one) in
  // `language`, then hands the session to `check`.
  void play(const std::string& script, const std::function<void(Session&)>& check,
            const std::string& quiz = "", const std::string& language = "en") {
    // One test calls play() many times, so both the engine's state and the files written by the
    // previous run have to go; otherwise saved progress could change which screen the same script
    // reaches.
    engine::Director::getInstance()->reset();
    app_test::removeFolder(dir + "/data");
    SessionConfig config;
    config.resourceRoot = QX_RES;
    if (!quiz.empty()) config.appFolder = std::string(QX_APP_FIXTURES) + "/" + quiz;
    config.writable = dir + "/data";
    config.languageIndex = languageIndexForCode(language);
    // A fixed seed makes runs of the same script comparable, which the key line test depends on
    // when it replays one script for every key.
    config.seeded = true;
    config.seed = 7;
    Session session(config);
    // A failed assertion here leaves only play(), not the calling test, and `check` is then not
    // called. Callers that copy values out of `check` must notice that they were never set.
    ASSERT_TRUE(session.start());
    std::istringstream in(script);
    const ScriptResult parsed = parseScript(in);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    std::ostringstream out;
    ASSERT_EQ(runCommands(session, parsed.commands, out), 0);
    check(session);
    session.exit();
  }

  static std::vector<std::string> labels(const MapScene& map) {
    std::vector<std::string> out;
    for (const MapItem& item : map.items) out.push_back(item.label);
    return out;
  }
  static bool hasLabel(const MapScene& map, const std::string& label) {
    for (const MapItem& item : map.items) {
      if (item.label == label) return true;
    }
    return false;
  }
  // Looks up by node name, which stays the same in every language, and gives the first match. A
  // missing item yields "?", so a comparison with the expected label fails and shows why.
  static std::string labelOf(const MapScene& map, const std::string& name) {
    for (const MapItem& item : map.items) {
      if (item.name == name) return item.label;
    }
    return "?";
  }
};

// Lists the labels for failure messages; the brackets keep empty labels and labels with spaces
// apart.
std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += "[" + s + "] ";
  return out;
}

TEST_F(ScreenWordsRun, HomeButtonsFollowTheUiLanguage) {
  struct Case {
    const char* language;
    const char* play;
    const char* exit;
    const char* about;
    const char* settings;
  };
  const Case cases[] = {
      {"en", "Play", "Exit", "About", "Settings"},
      {"fr", "Jouer", "Quitter", "À propos", "Paramètres"},
  };
  for (const Case& c : cases) {
    play(
        "wait 3\n",
        [&](Session&) {
          const MapScene map = collectRunningMap();
          EXPECT_EQ(map.heading, "Home");
          EXPECT_EQ(labelOf(map, "startButton"), c.play) << join(labels(map));
          EXPECT_EQ(labelOf(map, "exitButton"), c.exit);
          EXPECT_EQ(labelOf(map, "aboutButton"), c.about);
          EXPECT_EQ(labelOf(map, "settingsButton"), c.settings);
          // No UI text: the host's word for the link.
          EXPECT_EQ(labelOf(map, "privacyPolicyButton"), "Privacy policy");
        },
        "", c.language);
  }
}

TEST_F(ScreenWordsRun, LevelListWordsSayWhatTheButtonsDo) {
  // The 3 s wait gets past the welcome screen to the home screen, and 1.2 s outlasts the fade
  // after Enter. At 0.5 s the fade is still running, as the fading check in the HUD test relies
  // on.
  play("wait 3\nkey enter\nwait 1.2\n", [](Session&) {
    const MapScene map = collectRunningMap();
    EXPECT_EQ(map.heading, "Levels of Around the world");
    // "previewButton" is the way home, not a preview.
    EXPECT_EQ(labelOf(map, "previewButton"), "Home");
    EXPECT_EQ(labelOf(map, "nextButton"), "Play");
    EXPECT_EQ(labelOf(map, "viewNextChaptersButton"), "Next chapter");
    EXPECT_EQ(labelOf(map, "viewPreviewChaptersButton"), "Previous chapter");
    EXPECT_TRUE(hasLabel(map, "1")) << join(labels(map));
  });
}

TEST_F(ScreenWordsRun, TheLevelHudLabelsItsNumbersAndEffects) {
  // Reaches the first level. Each run below adds its own keys to this script, so an answer given
  // in one does not affect the next.
  const std::string level = "wait 3\nkey enter\nwait 1.2\nkey enter\nwait 1.2\n";
  play(
      level,
      [](Session&) {
        const MapScene map = collectRunningMap();
        EXPECT_EQ(map.heading, "Level 1 of Kinds");
        EXPECT_EQ(labelOf(map, "infosText"), "Question 1 / 1");
        // The HUD's own text is only a bare number such as "x 600"; the words and the unit come
        // from the map view.
        EXPECT_EQ(labelOf(map, "bonusText"), "Time left 600 s");
        EXPECT_EQ(labelOf(map, "lifesValueText"), "Lives 3");
        EXPECT_EQ(labelOf(map, "pointsValueText"), "Points 0");
        EXPECT_TRUE(hasLabel(map, "Coin bonus 5")) << join(labels(map));
        EXPECT_EQ(labelOf(map, "pauseButton"), "Pause");
      },
      "KindsQuiz");
  // The focus starts on the right answer, so one step to the right before Enter gives a wrong one.
  // The effect is looked for at once, without a wait.
  play(
      level + "key right\nkey enter\n",
      [](Session&) { EXPECT_TRUE(hasLabel(collectRunningMap(), "Wrong!")); }, "KindsQuiz");
  // Looks 0.1 s after the right answer, while its effect is still up; after 1 s the level end
  // panel has taken over, which a later run checks.
  play(
      level + "key enter\nwait 0.1\n",
      [](Session&) {
        const MapScene map = collectRunningMap();
        EXPECT_TRUE(hasLabel(map, "Right!")) << join(labels(map));
        EXPECT_FALSE(hasLabel(map, "Wrong!"));
      },
      "KindsQuiz");
  play(
      "wait 3\nkey enter\nwait 0.5\n",
      [](Session&) {
        // Nothing but Ctrl-C while the screen changes.
        const MapScene map = collectRunningMap();
        EXPECT_TRUE(map.fading);
        EXPECT_EQ(keyLine(map.keys, false), "Ctrl-C quit");
      },
      "KindsQuiz");
  play(
      level + "key enter\nwait 1\n",
      [](Session&) {
        const MapScene map = collectRunningMap();
        EXPECT_EQ(map.heading, "Level complete");
        EXPECT_EQ(labelOf(map, "homeButton"), "Levels");
        EXPECT_EQ(labelOf(map, "nextButton"), "Next level");
      },
      "KindsQuiz");
  // A viewer says how to go on.
  play(
      "wait 3\nkey enter\nwait 1.2\nkey right\nkey right\nkey right\nkey enter\nwait 1.2\n",
      [](Session&) {
        // Three steps to the right in the level list select the fourth level, whose question is a
        // viewer with a continue button instead of answers.
        const MapScene map = collectRunningMap();
        EXPECT_EQ(labelOf(map, "continueButton"), "Continue");
        EXPECT_TRUE(hasLabel(map, "Look at the sky."));
        EXPECT_NE(keyLine(map.keys, false).find("Enter continue"), std::string::npos);
      },
      "KindsQuiz");
}

// ---- the bottom line against the keys that act

// What a screen shows that a key could change: the screen, its buttons,
// texts and fields with their states, the focus frames, and whether the
// game ended. Scenery,
// animations and the level clock move by themselves and are left out.
std::string state(Session& session) {
  // Ending the game is itself an effect of a key, so it gets a state of its own, different from
  // any description.
  if (session.ended()) return "ended";
  std::istringstream lines(session.describe());
  std::string line;
  std::string out;
  while (std::getline(lines, line)) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) continue;
    // The indentation is cut off, so the prefixes below match at any depth.
    const std::string item = line.substr(at);
    // The progress numbers in a fade line change with every frame, so only the fact that a fade is
    // running is kept.
    if (item.compare(0, 5, "fade ") == 0) {
      out += "fade\n";
      continue;
    }
    // tvSelectNode is the one plain node kept, since it carries the focus frame; other nodes and
    // sprites would report changes that no key caused.
    for (const char* kind :
         {"screen ", "button ", "textfield ", "layer ", "text ", "node tvSelectNode "}) {
      // Matches by prefix. The bonusText line is the level clock, which may tick during the frames
      // stepped after a key and would make an idle key look active.
      if (item.compare(0, std::char_traits<char>::length(kind), kind) == 0 &&
          item.compare(0, 15, "text bonusText ") != 0) {
        out += item + "\n";
      }
    }
  }
  return out;
}

// The values index the `acts` array in the key line test, where 0 to 3 are read as the arrows. A
// new probe needs a larger array and an entry in kProbes, and the arrows must stay first.
enum class Probe { kLeft, kRight, kUp, kDown, kEnter, kEsc, kBackspace, kP, kDigit };

// Sends a key the way a player would. What a key means depends on whether a field has the focus or
// a keypad is shown, so both are read before mapping. Backspace does not go through the key map
// but has its own call on the session.
void press(Session& session, Probe probe) {
  const bool field = session.fieldFocused();
  const bool keypad = session.keypadShown();
  switch (probe) {
    case Probe::kLeft:
      return session.apply(mapSpecialKey(SpecialKey::kLeft, field, keypad));
    case Probe::kRight:
      return session.apply(mapSpecialKey(SpecialKey::kRight, field, keypad));
    case Probe::kUp:
      return session.apply(mapSpecialKey(SpecialKey::kUp, field, keypad));
    case Probe::kDown:
      return session.apply(mapSpecialKey(SpecialKey::kDown, field, keypad));
    case Probe::kEnter:
      return session.apply(mapSpecialKey(SpecialKey::kEnter, field, keypad));
    case Probe::kEsc:
      return session.apply(mapSpecialKey(SpecialKey::kEscape, field, keypad));
    case Probe::kBackspace:
      return session.pressBackspace();
    case Probe::kP:
      return session.apply(mapCharKey("p", field, keypad));
    case Probe::kDigit:
      return session.apply(mapCharKey("5", field, keypad));
  }
}

TEST_F(ScreenWordsRun, TheKeyLineListsExactlyTheKeysThatAct) {
  const std::string levels = "wait 3\nkey enter\nwait 1.2\n";
  const std::string clicker = levels + "key enter\nwait 1.2\n";
  const std::string panel = clicker + "key enter\nwait 1\n";
  // Four steps to the right pick the chapter's fifth level, and Enter answers it. On the panel
  // that follows, one Enter brings up the unlock dialog, the next the confirmation, and the last
  // leaves it, so the script ends on the chapter end screen.
  const std::string lastOfChapter =
      levels +
      "key right\nkey right\nkey right\nkey right\nkey enter\nwait 1.2\n"
      "key enter\nwait 1\nkey enter\nkey enter\nwait 0.1\nkey enter\nwait 1.2\n";
  struct Case {
    const char* what;
    const char* screen;
    std::string script;
  };
  // Several cases share a screen name, so `what` tells them apart in a failure. Game over takes
  // four wrong answers: the level starts with 3 lives, three answers bring them to 0, and the
  // fourth finds none left.
  const Case cases[] = {
      {"welcome", "WelcomeScene", "wait 0.5\n"},
      {"home", "HomeScene", "wait 3\n"},
      {"settings", "SettingsScene", "wait 3\nclick settingsButton\nwait 1.2\n"},
      {"about", "AboutScene", "wait 3\nclick aboutButton\nwait 1.2\n"},
      {"levels", "LevelSelectionScene", levels},
      {"clicker question", "LevelPlayerScene", clicker},
      {"keypad question", "LevelPlayerScene", levels + "key right\nkey enter\nwait 1.2\n"},
      {"text question", "LevelPlayerScene",
       levels + "key right\nkey right\nkey enter\nwait 1.2\ntype R\n"},
      {"viewer question", "LevelPlayerScene",
       levels + "key right\nkey right\nkey right\nkey enter\nwait 1.2\n"},
      {"scene question", "LevelPlayerScene",
       levels + "key right\nkey right\nkey right\nkey right\nkey enter\nwait 1.2\n"},
      {"pause", "PauseMenuScene", clicker + "key pause\nwait 0.1\n"},
      {"game over", "GameOverScene",
       clicker + "key right\nkey enter\nkey enter\nkey enter\nkey enter\nwait 0.1\n"},
      {"level end panel", "FinalNoteScene", panel},
      {"unlock dialog", "FinalNoteScene", panel + "key enter\nwait 0.1\n"},
      {"confirmation", "FinalNoteScene", panel + "key enter\nkey enter\nwait 0.1\n"},
      {"chapter end", "StageEndScene", lastOfChapter},
      {"game end", "GameEndScene",
       lastOfChapter + "key enter\nwait 1.2\nkey enter\nwait 1.2\nkey enter\n"
                       "wait 1\nkey enter\nkey enter\nwait 0.1\nkey enter\n"
                       "wait 1.2\n"},
  };
  const Probe kProbes[] = {Probe::kLeft, Probe::kRight,     Probe::kUp, Probe::kDown, Probe::kEnter,
                           Probe::kEsc,  Probe::kBackspace, Probe::kP,  Probe::kDigit};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled inside `check` and used after the session has ended, so they are copies rather than
    // references into the map.
    KeyHelp keys;
    std::string screen;
    play(
        c.script,
        [&](Session&) {
          const MapScene map = collectRunningMap();
          keys = map.keys;
          screen = map.screen;
        },
        "KindsQuiz");
    // Catches a script that stopped on another screen, and also a run that failed before `check`,
    // which leaves the name empty.
    ASSERT_EQ(screen, c.screen);
    bool acts[9] = {};
    // Every key gets a run of its own, since one that acts may leave the screen and spoil the
    // next. With the run that reads the key line, this makes ten sessions per case, so a longer
    // script costs ten times its length.
    for (Probe probe : kProbes) {
      play(
          c.script,
          [&](Session& session) {
            const std::string before = state(session);
            press(session, probe);
            // Six frames are 0.1 s at 60 frames a second, time for the key's effect to reach the
            // description.
            session.stepFrames(6);
            acts[static_cast<int>(probe)] = state(session) != before;
          },
          "KindsQuiz");
    }
    const std::string line = keyLine(keys, false);
    // The key line has one entry for all four arrows, so it must appear as soon as any one
    // direction does something.
    const bool arrows = acts[0] || acts[1] || acts[2] || acts[3];
    EXPECT_EQ(keys.arrows, arrows) << line;
    EXPECT_EQ(!keys.enter.empty(), acts[static_cast<int>(Probe::kEnter)]) << line;
    EXPECT_EQ(!keys.back.empty(), acts[static_cast<int>(Probe::kEsc)]) << line;
    // Backspace has two roles: it erases in a field and goes back elsewhere. It should act exactly
    // when at least one of them is offered.
    EXPECT_EQ(keys.backspaceErases || !keys.back.empty(), acts[static_cast<int>(Probe::kBackspace)])
        << line;
    // A field takes the letter 'p' as typing.
    EXPECT_EQ(keys.pause || keys.typing == "type the answer", acts[static_cast<int>(Probe::kP)])
        << line;
    // A digit acts on the keypad as well as in a text field, so any typing hint counts here, while
    // 'p' needs the text field's hint.
    EXPECT_EQ(!keys.typing.empty(), acts[static_cast<int>(Probe::kDigit)]) << line;
    // The line says it in words: each key listed once, Ctrl-C always.
    EXPECT_EQ(line.find("arrows") != std::string::npos, keys.arrows) << line;
    // keys.enter holds the words for what Enter does, such as "continue"; when it is empty, the
    // line must not mention Enter at all.
    EXPECT_EQ(line.find("Enter") != std::string::npos, !keys.enter.empty()) << line;
    EXPECT_EQ(line.find("Esc") != std::string::npos, !keys.back.empty()) << line;
    EXPECT_NE(line.find("Ctrl-C quit"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace app
