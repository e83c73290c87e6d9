// Plays the whole bundled quiz by keys alone, in English and in French, with
// a fixed seed: from the welcome screen through both chapters (every
// question answered by the remote's keys and typing, the viewer and scene
// questions gone past with Enter or a touch, every level unlocked through its ad), the
// end-of-chapter and end-of-game screens, and home again. The script is
// written screen by screen from what the last screen shows, so it holds for
// whatever question order the seed gives. On the way it checks that
// Backspace on a keypad question rubs out a digit and that only "3.14"
// passes the pi question.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "app/session.h"
#include "session_run.h"

namespace {

constexpr unsigned kSeed = 20270105;

// The right answer of each bundled question, by its text: the title of the
// right button, the text to type, or "" for a question only to look at.
const std::map<std::string, std::string>& answers() {
  static const std::map<std::string, std::string> table = {
      {"What is the capital of France?", "Paris"},
      {"Which city is the capital of Japan?", "Tokyo"},
      {"What is the capital of Canada?", "Ottawa"},
      {"Type the capital of Italy.", "Rome"},
      {"What is the capital of the United Kingdom?", "London"},
      {"Which is the largest ocean on Earth?", "Pacific"},
      {"Which two continents does the Ural mountain range separate?", "Europe, Asia"},
      {"How many continents are there?", "7"},
      {"How many oceans are there on Earth?", "5"},
      {"Australia is both a country and a continent.", "True"},
      {"Which is the longest river in Africa?", "Nile"},
      {"In which mountain range is Mount Everest?", "Himalayas"},
      {"Which river flows through Paris?", "the Seine"},
      {"Look at the map: the Equator divides the Earth into a northern and a southern "
       "hemisphere.",
       ""},
      {"Type the result: 7 x 8", "56"},
      {"Type the result: 144 / 12", "12"},
      {"Type the result: 1.5 + 2.25", "3.75"},
      {"What is 15% of 200?", "30"},
      {"Round pi to two decimal places.", "3.14"},
      {"Write the chemical formula of water (mind the capitals).", "H2O"},
      {"Name the three primary colours of paint.", "red, yellow, blue"},
      {"At what temperature does water boil at sea level?", "100 °C"},
      {"Sound travels faster in water than in air.", "True"},
      {"Which gas do plants take in to make their food?", "carbon dioxide"},
      {"Which planet is famous for its bright rings?", "Saturn"},
      {"How many planets are in the solar system?", "8"},
      {"Which star is the closest to the Earth?", "The Sun"},
      {"Which planet do we live on?", "Earth"},
      {"Quelle est la capitale de la France ?", "Paris"},
      {"Quelle ville est la capitale du Japon ?", "Tokyo"},
      {"Quelle est la capitale du Canada ?", "Ottawa"},
      {"Écris la capitale de l’Italie.", "Rome"},
      {"Quelle est la capitale du Royaume-Uni ?", "Londres"},
      {"Quel est le plus grand océan de la Terre ?", "Pacifique"},
      {"Quels deux continents l’Oural sépare-t-il ?", "Europe, Asie"},
      {"Combien y a-t-il de continents ?", "7"},
      {"Combien y a-t-il d’océans sur la Terre ?", "5"},
      {"L’Australie est à la fois un pays et un continent.", "Vrai"},
      {"Quel est le plus long fleuve d’Afrique ?", "Le Nil"},
      {"Dans quelle chaîne de montagnes se trouve l’Everest ?", "L’Himalaya"},
      {"Quel fleuve traverse Paris ?", "la Seine"},
      {"Regarde la carte : l’équateur partage la Terre en un hémisphère nord et un "
       "hémisphère sud.",
       ""},
      {"Tape le résultat : 7 x 8", "56"},
      {"Tape le résultat : 144 / 12", "12"},
      {"Tape le résultat : 1.5 + 2.25", "3.75"},
      {"Combien font 15 % de 200 ?", "30"},
      {"Arrondis pi au centième (avec un point).", "3.14"},
      {"Écris la formule chimique de l’eau (attention aux majuscules).", "H2O"},
      {"Cite les trois couleurs primaires de la peinture.", "rouge, jaune, bleu"},
      {"À quelle température l’eau bout-elle au niveau de la mer ?", "100 °C"},
      {"Le son va plus vite dans l’eau que dans l’air.", "Vrai"},
      {"Quel gaz les plantes absorbent-elles pour fabriquer leur nourriture ?",
       "dioxyde de carbone"},
      {"Quelle planète est célèbre pour ses anneaux brillants ?", "Saturne"},
      {"Combien de planètes compte le système solaire ?", "8"},
      {"Quelle étoile est la plus proche de la Terre ?", "Le Soleil"},
      {"Sur quelle planète vivons-nous ?", "Terre"},
  };
  return table;
}

// The quoted text of the first line of `screen` that starts with `head`
// (after its indent); "" when there is none.
std::string quoted(const std::string& screen, const std::string& head) {
  std::istringstream lines(screen);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, head.size(), head) != 0) continue;
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    if (open != std::string::npos && close > open) return line.substr(open + 1, close - open - 1);
  }
  return "";
}

bool has(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

// The running screen's class, "" during a fade.
std::string screenName(const std::string& screen) {
  if (screen.compare(0, 7, "screen ") != 0) return "";
  return screen.substr(7, screen.find('\n') - 7);
}

class BundledQuizRun : public SessionRun {
 protected:
  // Keys that answer the question on `screen`, and the checks on the way.
  std::string answer(const std::string& screen) {
    if (has(screen, "layer SceneActivityLayer ")) {
      // A scene shows no question text: only to watch, then go on.
      ++answered["the scene question"];
      return goOnByTouch ? "click 300 300\n" : "key enter\n";
    }
    const std::string question = quoted(screen, "text questionText ");
    const auto found = answers().find(question);
    EXPECT_NE(found, answers().end()) << "unknown question '" << question << "'\n" << screen;
    if (found == answers().end()) return "key back\n";
    const std::string& right = found->second;
    ++answered[question];
    if (right.empty()) return goOnByTouch ? "click 568 320\n" : "key enter\n";  // a viewer
    if (has(screen, "text currentInputText ")) {
      // A keypad: Backspace rubs out the first digit, which is typed again.
      if (right.size() < 2) return "type " + right + "\n";
      return "type " + right.substr(0, 1) + "\nkey backspace\ntype " + right + "\n";
    }
    if (has(screen, "textfield answerTextField ")) {
      if (right == "3.14" && answered[question] == 1) {
        // The answer is plain text, not a pattern: "3x14" is a mistake.
        piTried = true;
        piMistakes = quoted(screen, "text mistakeValueText ");
        return "type 3x14\nkey enter\n";
      }
      return "type " + right + "\nkey enter\n";
    }
    // A clicker: up three times and left bring the focus to the first
    // answer in both forms; right steps through the answers in order.
    std::string keys = "key up\nkey up\nkey up\nkey left\n";
    const char* const names[] = {"answerA", "answerB", "answerC", "answerD"};
    for (int k = 0; k < 4; ++k) {
      if (quoted(screen, std::string("button ") + names[k] + " ") == right)
        return keys + "key enter\n";
      keys += "key right\n";
    }
    ADD_FAILURE() << "no button holds '" << right << "'\n" << screen;
    return "key back\n";
  }

  // What a player does on `screen`.
  std::string next(const std::string& screen) {
    const std::string name = screenName(screen);
    if (name == "LevelPlayerScene") {
      return answer(screen) + "wait 0.6\n";
    }
    if (name == "FinalNoteScene") {
      ++levelEnds;
      return "key enter\nwait 0.1\n";  // next, the ad, then OK in turn
    }
    if (name == "StageEndScene") {
      ++chapterEnds;
      return "key enter\nwait 1.2\n";
    }
    if (name == "GameEndScene") {
      ++gameEnds;
      return "key enter\nwait 1.2\n";
    }
    if (name == "HomeScene" && gameEnds > 0) {
      home = true;
      return "";
    }
    if (name == "HomeScene" || name == "LevelSelectionScene") return "key enter\nwait 1.2\n";
    return "wait 0.5\n";  // the welcome screen, a fade
  }

  void playAll(const std::string& language) {
    engine::Director::getInstance()->reset();
    app::SessionConfig config;
    config.resourceRoot = QX_RES;
    config.writable = dir + "/data-" + language;
    config.languageIndex = app::languageIndexForCode(language);
    config.seeded = true;
    config.seed = kSeed;
    app::Session session(config);
    ASSERT_TRUE(session.start());
    // Far more steps than the game needs: a stuck screen fails the test.
    for (int step = 0; step < 400 && !home; ++step) {
      const std::string screen = session.describe();
      if (piTried && !piChecked && screenName(screen) == "LevelPlayerScene") {
        piChecked = true;
        EXPECT_EQ(quoted(screen, "text mistakeValueText "),
                  std::to_string(std::stoi(piMistakes) + 1))
            << screen;
        EXPECT_TRUE(has(quoted(screen, "text questionText "), "pi")) << screen;
      }
      std::istringstream in(next(screen));
      const app::ScriptResult parsed = app::parseScript(in);
      ASSERT_TRUE(parsed.ok) << parsed.error;
      std::ostringstream out;
      ASSERT_EQ(app::runCommands(session, parsed.commands, out), 0);
      ASSERT_FALSE(session.ended()) << screen;
    }
    EXPECT_TRUE(home) << "stopped on\n" << session.describe();
    session.exit();
  }

  std::map<std::string, int> answered;
  int levelEnds = 0;
  int chapterEnds = 0;
  int gameEnds = 0;
  bool home = false;
  // Every question met, both chapters ended, each level ended with the next
  // one opened (the three steps of its panel), the pi mistake seen.
  void expectWholeGame() const {
    EXPECT_EQ(answered.size(), 29u);
    EXPECT_EQ(chapterEnds, 1);
    EXPECT_EQ(gameEnds, 1);
    EXPECT_TRUE(piChecked);
    EXPECT_EQ(levelEnds, 6 * 3);
  }

  // Past the viewer and scene questions by a touch on their layer, not Enter.
  bool goOnByTouch = false;
  bool piTried = false;
  std::string piMistakes;  // the HUD's count before the mistake
  bool piChecked = false;
};

TEST_F(BundledQuizRun, EnglishFromHomeToTheEndOfTheGameAndHome) {
  playAll("en");
  expectWholeGame();
}

TEST_F(BundledQuizRun, FrenchFromHomeToTheEndOfTheGameAndHome) {
  goOnByTouch = true;
  playAll("fr");
  expectWholeGame();
}

}  // namespace
