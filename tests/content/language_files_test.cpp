// The bundled UI language files: each parses as its own language and holds
// every text the English file holds, including all those the screens read.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/language_manager.h"
#include "platform/engine/device_language.h"

using LorvaneEngine::LorvaneLanguageManager;
using LorvaneLanguage::LanguageManager;
using LorvaneLanguage::LanguageMenuGroup;

namespace {

// A code's position is the index given to setDeviceLanguageOverride, with English at 0. The codes
// only label failures, but a changed order would label the wrong language.
const char* const kCodes[] = {"en", "zh", "fr", "it", "de", "es", "nl", "ru", "ko", "ja",
                              "hu", "pt", "ar", "nb", "pl", "tr", "uk", "ro", "bg"};

// Loads the bundled file of language `index`; `reads` counts the files asked
// for, so a fallback to English shows.
std::unique_ptr<LorvaneLanguageManager> loadBundled(int index, int* reads) {
  // The override has to be in place before the manager is constructed, as the language is chosen
  // and its file read there. It is reset to -1 straight after, so it does not leak into later
  // tests.
  engine::setDeviceLanguageOverride(index);
  auto m = std::make_unique<LorvaneLanguageManager>([reads](const std::string& path) {
    ++*reads;
    // A missing file reads as an empty string, which the manager treats like one that does not
    // parse.
    std::ifstream in(std::string(QX_RES) + "/" + path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  });
  engine::setDeviceLanguageOverride(-1);
  return m;
}

// These menus are members of their own, apart from the groups list. Two results are compared index
// by index, so the order must stay fixed; the pointers are borrowed and last only as long as the
// manager.
std::vector<const LanguageMenuGroup*> fixedGroups(const LanguageManager& t) {
  return {t.finalResultMenu.get(), t.gameLevelMenu.get(), t.levelSelectionMenu.get(),
          t.loadingMenu.get(),     t.mainMenu.get(),      t.settingsMenu.get()};
}

TEST(BundledLanguageFiles, EnglishHoldsEveryTextTheScreensRead) {
  int reads = 0;
  auto en = loadBundled(0, &reads);
  const LanguageManager& t = *en->uiTexts;
  for (const char* key :
       {"mistakeLength", "on", "questions", "results", "super", "excellent", "max"}) {
    EXPECT_NE(t.finalResultMenu->getStringValue(key), "") << key;
  }
  for (const char* key : {"mistake", "mistakes", "dash"}) {
    EXPECT_NE(t.gameLevelMenu->getStringValue(key), "") << key;
  }
  EXPECT_NE(t.getStringValue("gameOverMenu", "score"), "");
  EXPECT_NE(t.getStringValue("scoreMenu", "succes"), "");
  // "succes" and "success" are separate keys, and both must hold text.
  EXPECT_NE(t.getStringValue("scoreMenu", "success"), "");
}

TEST(BundledLanguageFiles, EveryLanguageHoldsEveryEnglishKey) {
  int reads = 0;
  auto en = loadBundled(0, &reads);
  const LanguageManager& english = *en->uiTexts;
  const auto englishFixed = fixedGroups(english);

  // Starts at 1 because English is the reference, and ends at the length of kCodes.
  for (int i = 1; i < 19; ++i) {
    int langReads = 0;
    auto m = loadBundled(i, &langReads);
    const LanguageManager& t = *m->uiTexts;
    // One read means the language's own file was accepted. A fallback to English would ask for a
    // second file and make the count 2.
    ASSERT_EQ(langReads, 1) << kCodes[i] << ": file missing or does not parse";
    EXPECT_NE(t.name, "") << kCodes[i];
    // Catches a file that still carries the English name.
    EXPECT_NE(t.name, english.name) << kCodes[i];

    // Keys are compared in three passes: top-level items, the fixed menus, then the groups found
    // by name. A key that is absent and one with blank text fail alike.
    for (const auto& item : english.items) {
      EXPECT_NE(t.getStringValue(item.name), "") << kCodes[i] << ": " << item.name;
    }
    const auto fixed = fixedGroups(t);
    for (size_t g = 0; g < fixed.size(); ++g) {
      for (const auto& item : englishFixed[g]->items) {
        EXPECT_NE(fixed[g]->getStringValue(item.name), "")
            << kCodes[i] << ": " << englishFixed[g]->name << "/" << item.name;
      }
    }
    for (const auto& group : english.groups) {
      for (const auto& item : group->items) {
        EXPECT_NE(t.getStringValue(group->name, item.name), "")
            << kCodes[i] << ": " << group->name << "/" << item.name;
      }
    }
  }
}

}  // namespace
