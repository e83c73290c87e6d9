/*
 * Supplies the words a player reads for a screen: its heading, its button names, its HUD values
 * and effects, and the line of keys that act on it. Most answers come from constant tables
 * searched by exact screen and node name, so renaming a scene class or a node means changing its
 * rows here. The level and level-end screens depend on state, so their answers are worked out from
 * the live scene on each call. Nothing is remembered between calls.
 */
#include "app/screen_words.h"

#include "content/application.h"
#include "content/language_tables.h"
#include "content/settings.h"
#include "platform/engine/scene.h"
#include "scenes/final_note_layers.h"
#include "scenes/final_note_scene.h"
#include "scenes/game_application.h"
#include "scenes/level_player_scene.h"
#include "scenes/screen_frame.h"

namespace app {

namespace {

// One button of one screen: the UI text that names it (a key of the UI
// file's "mainMenu" group, the home screen's texts; "" for none) and the
// host's word for what it does there.
struct ButtonWord {
  const char* screen;
  const char* node;
  const char* parent;  // "" for any
  // When this key yields a text from the loaded UI file, that text is used in place of `word`.
  const char* uiKey;
  const char* word;
};

// The first matching row wins, so the exitButton row with a parent must stand before the general
// one, or the dialog's button would get the words for leaving the game. The same node name may
// mean different things per screen: nextButton is "Play" in level selection and "Next level" after
// a level.
const ButtonWord kButtonWords[] = {
    {"HomeScene", "exitButton", "DebugWarnMessageLeyer", "", "Close"},
    {"HomeScene", "startButton", "", "start", "Play"},
    {"HomeScene", "exitButton", "", "exit", "Exit"},
    {"HomeScene", "aboutButton", "", "about", "About"},
    {"HomeScene", "settingsButton", "", "settings", "Settings"},
    {"HomeScene", "websiteButton", "", "", "Website"},
    {"HomeScene", "facebookButton", "", "", "Facebook"},
    {"HomeScene", "twitterButton", "", "", "Twitter"},
    {"HomeScene", "privacyPolicyButton", "", "", "Privacy policy"},
    {"HomeScene", "soundButton", "", "", "Sound"},
    {"LevelSelectionScene", "previewButton", "", "", "Home"},
    {"LevelSelectionScene", "nextButton", "", "", "Play"},
    {"LevelSelectionScene", "viewPreviewChaptersButton", "", "", "Previous chapter"},
    {"LevelSelectionScene", "viewNextChaptersButton", "", "", "Next chapter"},
    {"LevelPlayerScene", "pauseButton", "", "", "Pause"},
    {"LevelPlayerScene", "continueButton", "", "", "Continue"},
    {"LevelPlayerScene", "xButton", "", "", "Close"},
    {"LevelPlayerScene", "okButton", "", "", "OK"},
    {"FinalNoteScene", "homeButton", "", "", "Levels"},
    {"FinalNoteScene", "replayButton", "", "", "Replay"},
    {"FinalNoteScene", "nextButton", "", "", "Next level"},
    {"FinalNoteScene", "xButton", "", "", "Close"},
    {"FinalNoteScene", "playAdButton", "", "", "Watch the ad"},
    {"FinalNoteScene", "skipButton", "", "", "Skip"},
    {"FinalNoteScene", "okButton", "", "", "Go on"},
    {"GameOverScene", "gotoMenuButton", "", "", "Levels"},
    {"GameOverScene", "restartButton", "", "", "Retry"},
    {"PauseMenuScene", "gotoMenuButton", "", "", "Levels"},
    {"PauseMenuScene", "resumeButton", "", "", "Resume"},
    {"PauseMenuScene", "restartButton", "", "", "Retry"},
    {"StageEndScene", "continueButton", "", "", "Next chapter"},
    {"GameEndScene", "continueButton", "", "", "Home"},
    {"GameEndScene", "websiteButton", "", "", "Website"},
    {"GameEndScene", "facebookButton", "", "", "Facebook"},
    {"GameEndScene", "twitterButton", "", "", "Twitter"},
    {"AboutScene", "previewButton", "", "", "Back"},
    {"SettingsScene", "previewButton", "", "", "Back"},
    {"SplashScreenScene", "xButton", "", "exit", "Quit"},
};

struct Heading {
  const char* screen;
  const char* words;
};

// The level selection and level player screens have no row because screenHeading() builds theirs
// from the chapter and level.
const Heading kHeadings[] = {
    {"WelcomeScene", "Welcome"},          {"HomeScene", "Home"},
    {"FinalNoteScene", "Level complete"}, {"GameOverScene", "Game over"},
    {"PauseMenuScene", "Paused"},         {"StageEndScene", "Chapter complete"},
    {"GameEndScene", "Game complete"},    {"AboutScene", "About"},
    {"SettingsScene", "Settings"},        {"SplashScreenScene", "Goodbye"},
};

struct Effect {
  const char* node;
  const char* word;
};

const Effect kEffects[] = {
    {"rightWithBlueBlur", "Right!"},
    {"falseWithRedBlur", "Wrong!"},
    {"plusOnelife", "+1 life"},
    {"plusOnePoint", "+1 point"},
    {"lifeGadgetGift", "+1 life if right in time"},
    {"bluePointGadgetGift", "+1 point if right in time"},
    {"blueCheckPointGadgetGift", "Check point"},
};

// Looks at the direct children of the scene and not deeper. The result is null for a null scene or
// when no child has type T, and it still belongs to the scene.
template <class T>
const T* screenOf(const engine::Scene* shown) {
  if (shown == nullptr) return nullptr;
  for (const engine::Node* child : shown->getChildren()) {
    if (const auto* screen = dynamic_cast<const T*>(child)) return screen;
  }
  return nullptr;
}

// Returns "" alike for no application, an index out of range and an empty chapter slot, so the
// caller needs one test to choose a heading without a name.
std::string chapterName(int chapter) {
  const LorvaneRuntime::LorvaneApplication* app = frame::currentApplication();
  if (app == nullptr || chapter < 0 || static_cast<size_t>(chapter) >= app->chapters.size() ||
      app->chapters[static_cast<size_t>(chapter)] == nullptr) {
    return "";
  }
  return app->chapters[static_cast<size_t>(chapter)]->name;
}

// "x 42" as the HUD writes counts: the number alone.
std::string count(const std::string& text) {
  return text.compare(0, 2, "x ") == 0 ? text.substr(2) : text;
}

}  // namespace

std::string screenHeading(const engine::Scene* shown, const std::string& screen) {
  if (screen == "LevelSelectionScene" || screen == "LevelPlayerScene") {
    const GameApplication* game = frame::gameApplication();
    // Start from the indexes in the game's data collection, or 0 when there is none.
    int chapter =
        game != nullptr && game->dataCollection != nullptr ? game->dataCollection->chapterIndex : 0;
    int level =
        game != nullptr && game->dataCollection != nullptr ? game->dataCollection->levelIndex : 0;
    // A level on display knows its own indexes, and these take precedence over the collection's.
    if (const auto* player = screenOf<LevelPlayerScene>(shown)) {
      chapter = player->chapterIndex;
      level = player->levelIndex;
    }
    const std::string name = chapterName(chapter);
    if (screen == "LevelSelectionScene") return name.empty() ? "Levels" : "Levels of " + name;
    // Indexes count from 0 and players from 1: levelIndex 4 gives "Level 5".
    const std::string head = "Level " + std::to_string(level + 1);
    return name.empty() ? head : head + " of " + name;
  }
  for (const Heading& h : kHeadings) {
    if (screen == h.screen) return h.words;
  }
  // A screen without a row is shown under its class name.
  return screen;
}

std::string buttonWord(const std::string& screen, const engine::Node* button) {
  if (button == nullptr) return "";
  const engine::Node* parent = button->getParent();
  // A button without a parent gets "" here, so it can match just the rows that accept any parent.
  const std::string parentName = parent != nullptr ? parent->getName() : "";
  for (const ButtonWord& w : kButtonWords) {
    if (screen != w.screen || button->getName() != w.node) continue;
    if (w.parent[0] != '\0' && parentName != w.parent) continue;
    const LorvaneLanguage::LanguageManager* ui = frame::uiTexts();
    if (w.uiKey[0] != '\0' && ui != nullptr && ui->mainMenu != nullptr) {
      // A missing UI file, a missing group or an empty text all fall through to the built-in word.
      const std::string text = ui->mainMenu->getStringValue(w.uiKey);
      if (!text.empty()) return text;
    }
    return w.word;
  }
  // An empty result means that no row names this button, leaving the choice of a label to the
  // caller.
  return "";
}

std::string hudText(const std::string& nodeName, const std::string& text) {
  // An empty value stays empty, so no label such as "Lives" appears with nothing after it.
  if (text.empty()) return text;
  if (nodeName == "infosText") return "Question " + text;
  if (nodeName == "bonusText") return "Time left " + count(text) + " s";
  // "x 3" becomes "Lives 3"; a text without the "x " prefix is used whole.
  if (nodeName == "lifesValueText") return "Lives " + count(text);
  if (nodeName == "pointsValueText") return "Points " + count(text);
  return text;
}

// Null means the node is not a known effect. Otherwise the result is a string literal, which the
// caller must not free.
const char* effectWord(const std::string& nodeName) {
  for (const Effect& e : kEffects) {
    if (nodeName == e.node) return e.word;
  }
  return nullptr;
}

namespace {

// The keys of the screens whose keys do not depend on their state.
struct ScreenKeys {
  const char* screen;
  bool arrows;
  // An empty string here or in `back` makes keyLine() leave that key out, as for Enter in the
  // settings.
  const char* enter;
  const char* back;
};

const ScreenKeys kScreenKeys[] = {
    {"HomeScene", true, "select", "quit"},
    {"LevelSelectionScene", true, "play", "home"},
    {"GameOverScene", true, "select", "levels"},
    {"PauseMenuScene", true, "select", "resume"},
    {"StageEndScene", false, "next chapter", "levels"},
    {"GameEndScene", true, "select", "home"},
    {"AboutScene", false, "back", "back"},
    {"SettingsScene", false, "", "back"},
};

KeyHelp levelPlayerKeys(const engine::Scene* shown) {
  KeyHelp k;
  k.back = "pause";
  k.pause = true;
  const LevelPlayerScene* player = screenOf<LevelPlayerScene>(shown);
  // With no player scene or no current question the type is -1, which reaches the default case and
  // leaves just the back and pause keys set.
  const int type =
      player != nullptr && player->currentQuestion != nullptr ? player->currentQuestion->type : -1;
  switch (type) {
    case LorvaneRuntime::kClickerQuestion:
    case LorvaneRuntime::kBooleanAnalyzerQuestion:
      k.arrows = true;
      k.enter = "answer";
      break;
    case LorvaneRuntime::kKeyboardReactorQuestion:
      k.arrows = true;
      k.enter = "press the key";
      k.typing = "digits , . type";
      // Backspace edits the answer here, so keyLine() offers Esc alone for the way back.
      k.backspaceErases = true;
      break;
    case LorvaneRuntime::kTextZoneQuestion:
      // The field takes every letter, 'p' too.
      k.enter = "submit";
      k.typing = "type the answer";
      k.backspaceErases = true;
      // Takes back the value set at the top, since the pause key would be typed into the answer.
      k.pause = false;
      break;
    case LorvaneRuntime::kViewerQuestion:
    case LorvaneRuntime::kSceneQuestion:
      k.enter = "continue";
      break;
    default:
      break;
  }
  return k;
}

KeyHelp levelEndKeys(const engine::Scene* shown) {
  KeyHelp k;
  const FinalNoteScene* note = screenOf<FinalNoteScene>(shown);
  // Tested before unlockLevelLayer, so the confirmation decides the keys even if both layers are
  // visible. It offers Enter and sets no back key.
  if (note != nullptr && note->unlockLevelLayerConfirm->isVisible()) {
    k.enter = "go on";
    return k;
  }
  k.arrows = true;
  k.enter = "select";
  if (note != nullptr && note->unlockLevelLayer->isVisible()) {
    // While the note is busy the layer is shown without a back key.
    if (!note->busy) k.back = "close";
  } else {
    k.back = "levels";
  }
  return k;
}

}  // namespace

// The two screens with changing keys are handled first. Any other screen takes its table row, and
// one without a row keeps the defaults of KeyHelp.
KeyHelp keysThatAct(const engine::Scene* shown, const std::string& screen) {
  if (screen == "LevelPlayerScene") return levelPlayerKeys(shown);
  if (screen == "FinalNoteScene") return levelEndKeys(shown);
  KeyHelp k;
  for (const ScreenKeys& s : kScreenKeys) {
    if (screen != s.screen) continue;
    k.arrows = s.arrows;
    k.enter = s.enter;
    k.back = s.back;
  }
  return k;
}

// Parts appear in the order of the calls below. With arrows, Enter "select" and back "quit" set
// and nothing else, the line reads "arrows move  Enter select  Esc/Backspace quit  Ctrl-C quit".
std::string keyLine(const KeyHelp& keys, bool mouse) {
  std::string line;
  const auto add = [&line](const std::string& part) {
    // Two spaces set the parts apart, because the parts hold single spaces themselves.
    if (!line.empty()) line += "  ";
    line += part;
  };
  if (keys.arrows) add("arrows move");
  if (!keys.enter.empty()) add("Enter " + keys.enter);
  if (!keys.typing.empty()) add(keys.typing);
  if (keys.backspaceErases) add("Backspace erase");
  if (!keys.back.empty()) add((keys.backspaceErases ? "Esc " : "Esc/Backspace ") + keys.back);
  if (keys.pause) add("p pause");
  if (mouse) add("click touches");
  // Added without a condition, so the line is never empty.
  add("Ctrl-C quit");
  return line;
}

}  // namespace app
