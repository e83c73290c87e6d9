/*
 * Drives LorvaneLanguageManager through its constructor, ParseLanguageFile and ChangeLanguage,
 * then reads the loaded texts back through uiTexts. The device index picks a language code, the
 * code picks a path, and a file reader turns that path into text. Many tests pass in a FakeFiles
 * reader, so the paths requested can be checked along with the texts. The device override and the
 * static file reader outlive a single manager, so both are put back in TearDown. The override has
 * to be set before a manager is built, because construction already picks the language and loads
 * its file.
 */
#include "content/language_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/device_language.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/log.h"

using LorvaneEngine::LorvaneLanguageManager;

namespace {

const std::string kDir = "OS/Language/Xml/";

// Binary mode keeps the fixture's bytes unchanged. A name that cannot be opened gives an empty
// string, which a manager cannot tell from an absent file.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(QX_FIXTURES) + "/lang/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A reader over a set of present files (path -> fixture name) that records
// every path it is asked for.
struct FakeFiles {
  std::map<std::string, std::string> present;
  std::vector<std::string> asked;

  // The returned function holds a pointer to this object, so the FakeFiles must stay in place for
  // as long as a manager may read. The path is recorded before the lookup, so requests that find
  // nothing show up in asked too.
  LorvaneLanguageManager::FileReader reader() {
    return [this](const std::string& path) {
      asked.push_back(path);
      auto it = present.find(path);
      return it == present.end() ? std::string() : fixture(it->second);
    };
  }
};

class LanguageManagerTest : public ::testing::Test {
 protected:
  // A reader set by a test may point at a FakeFiles local to that test, so it must not stay set
  // for the next one.
  void TearDown() override {
    engine::setDeviceLanguageOverride(-1);
    LorvaneLanguageManager::setFileReader(nullptr);
  }
};

TEST_F(LanguageManagerTest, CodesAndFilePathsFollowTheDeviceIndex) {
  // The position in this array is the device index: 2 must give "fr" and 8 must give "ko".
  // Reordering the entries changes what is expected of the manager.
  const char* kCodes[] = {"en", "zh", "fr", "it", "de", "es", "nl", "ru", "ko", "ja",
                          "hu", "pt", "ar", "nb", "pl", "tr", "uk", "ro", "bg"};
  FakeFiles files;
  for (int i = 0; i < 19; ++i) {
    engine::setDeviceLanguageOverride(i);
    LorvaneLanguageManager m(files.reader());
    EXPECT_EQ(m.currentLanguage, kCodes[i]) << i;
    EXPECT_EQ(m.getDefaultLanguage(), kCodes[i]) << i;
  }
  // The table ends at index 18, so 19 is the first value past it; larger ones also give "en".
  for (int outside : {19, 20, 1000}) {
    engine::setDeviceLanguageOverride(outside);
    LorvaneLanguageManager m(files.reader());
    EXPECT_EQ(m.currentLanguage, "en") << outside;
  }
  EXPECT_EQ(LorvaneLanguageManager::languageFilePath("en"), kDir + "Lang.xml");
  EXPECT_EQ(LorvaneLanguageManager::languageFilePath("fr"), kDir + "Lang-fr.xml");
  // Only the exact lower-case "en" maps to the plain Lang.xml. "EN" is handled like another code
  // and gets a suffix.
  EXPECT_EQ(LorvaneLanguageManager::languageFilePath("EN"), kDir + "Lang-EN.xml");
}

TEST_F(LanguageManagerTest, ChoosesTheFileAndFallsBackToEnglish) {
  struct Case {
    int device;
    std::map<std::string, std::string> present;
    const char* language;
    std::vector<std::string> asked;
    const char* max;  // the text the screens would show
  };
  const std::string en = kDir + "Lang.xml", fr = kDir + "Lang-fr.xml", ko = kDir + "Lang-ko.xml";
  // With device 8 and only English present, the reader is asked for Lang-ko.xml and then Lang.xml,
  // and currentLanguage stays "ko" although English texts are shown. With device 0 the first file
  // is already the English one, so a failure there brings no second request.
  const Case kCases[] = {
      {2, {{en, "Lang.xml"}, {fr, "Lang-fr.xml"}}, "fr", {fr}, "Parfait !"},
      {0, {{en, "Lang.xml"}, {fr, "Lang-fr.xml"}}, "en", {en}, "Perfect!"},
      {25, {{en, "Lang.xml"}}, "en", {en}, "Perfect!"},
      {2, {{fr, "Lang-fr.xml"}}, "fr", {fr}, "Parfait !"},
      // No usable file for the device language: English instead of blanks.
      {8, {{en, "Lang.xml"}}, "ko", {ko, en}, "Perfect!"},
      {2, {{en, "Lang.xml"}, {fr, "malformed.xml"}}, "fr", {fr, en}, "Perfect!"},
      {2, {{en, "Lang.xml"}, {fr, "empty.xml"}}, "fr", {fr, en}, "Perfect!"},
      {2, {{en, "Lang.xml"}, {fr, "no-root.xml"}}, "fr", {fr, en}, "Perfect!"},
      {8, {}, "ko", {ko, en}, ""},
      {0, {}, "en", {en}, ""},
      {0, {{en, "malformed.xml"}}, "en", {en}, ""},
  };
  for (const Case& c : kCases) {
    engine::setDeviceLanguageOverride(c.device);
    FakeFiles files;
    // Filled before the manager is built, since the constructor does the reading.
    files.present = c.present;
    LorvaneLanguageManager m(files.reader());
    EXPECT_EQ(m.currentLanguage, c.language) << c.device;
    // Comparing the whole list catches a needless extra read as well as a wrong order.
    EXPECT_EQ(files.asked, c.asked) << c.device;
    EXPECT_EQ(m.uiTexts->finalResultMenu->getStringValue("max"), c.max) << c.device;
  }
}

TEST_F(LanguageManagerTest, BadFilesLeaveTheTablesAsTheyWere) {
  engine::setDeviceLanguageOverride(0);
  FakeFiles files;
  files.present = {{kDir + "Lang.xml", "Lang.xml"},
                   {"bad", "malformed.xml"},
                   {"empty", "empty.xml"},
                   {"noroot", "no-root.xml"}};
  LorvaneLanguageManager m(files.reader());
  std::vector<std::string> lines;
  // Installed after the constructor has loaded Lang.xml, so the lines collected come from the
  // ParseLanguageFile calls below.
  engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  for (const char* path : {"bad", "empty", "noroot", "missing"}) {
    lines.clear();
    m.ParseLanguageFile(path);
    // A file that is there but does not parse says so; a missing one is quiet.
    const bool present = std::string(path) == "bad" || std::string(path) == "noroot";
    EXPECT_EQ(lines.size(), present ? 1u : 0u) << path;
    EXPECT_EQ(m.uiTexts->name, "English") << path;
    // Loading appends, so one entry taken from a bad file would raise this count from 1 to 2.
    EXPECT_EQ(m.uiTexts->finalResultMenu->items.size(), 1u) << path;
    EXPECT_TRUE(m.uiTexts->groups.empty()) << path;
  }
  // The sink refers to the local lines vector and must be taken out before that vector goes away.
  engine::setLogSink(std::move(old));
}

// Read through the file utilities, a language file that is there but gives
// nothing says why, on one line, and English is used.
TEST_F(LanguageManagerTest, RefusedLanguageFilesSayWhy) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(QX_BINARY_DIR) / "language_refused";
  // Clears what an earlier run may have left behind if it stopped at a failed assertion.
  fs::remove_all(root);
  fs::create_directories(root / kDir);
  { std::ofstream(root / kDir / "Lang.xml") << fixture("Lang.xml"); }
  std::string crowded = "<language";
  for (int i = 0; i < 1100; ++i) crowded += " a" + std::to_string(i) + "=\"\"";
  crowded += "/>";
  engine::FileUtils& files = engine::FileUtils::getInstance();
  // The manager asks for a relative path, which resolves under this root.
  files.setSearchPaths({root.string()});
  engine::setDeviceLanguageOverride(2);  // fr
  const fs::path fr = root / kDir / "Lang-fr.xml";
  // Each text is both the expected reason and the switch that decides what is created at the
  // French path.
  const struct {
    const char* why;
  } kCases[] = {{"a FIFO"}, {"a folder"}, {"more than 1024 attributes on one element (line 1)"}};
  for (const auto& c : kCases) {
    // The same path becomes a FIFO, a folder and a regular file in turn, so the previous one has
    // to go first.
    fs::remove_all(fr);
    const std::string why = c.why;
    if (why == "a FIFO") {
      // A plain blocking open of a FIFO without a writer would wait forever, so the reader has to
      // notice the kind of file to get past this round.
      ASSERT_EQ(mkfifo(fr.c_str(), 0600), 0);
    }
    if (why == "a folder") fs::create_directory(fr);
    // Of the three reasons only "more than..." begins with 'm'.
    if (why[0] == 'm') std::ofstream(fr) << crowded;
    std::vector<std::string> lines;
    engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    LorvaneLanguageManager m;
    engine::setLogSink(std::move(old));
    // Stops here on a wrong count, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << c.why;
    EXPECT_EQ(lines[0], "language file " + kDir + "Lang-fr.xml: " + why + "; skipped");
    EXPECT_EQ(m.uiTexts->finalResultMenu->getStringValue("max"), "Perfect!") << c.why;
  }
  files.setSearchPaths({});
  fs::remove_all(root);
}

TEST_F(LanguageManagerTest, InvalidUtf8BecomesTheReplacementCharacter) {
  engine::setDeviceLanguageOverride(0);
  // The byte FF can never occur in UTF-8, and C3 opens a two-byte sequence that the following '<'
  // does not complete. The literal is split after \xff because a 'b' right behind it would be read
  // as another hex digit.
  LorvaneLanguageManager m([](const std::string&) {
    return std::string(
        "<language name=\"a\xff"
        "b\"><finalResultMenu><max>c\xc3</max>"
        "<min>\xe2\x82\xac ok</min></finalResultMenu></language>");
  });
  // EF BF BD is U+FFFD in UTF-8. One bad byte becomes one such character, and the text around it
  // stays.
  EXPECT_EQ(m.uiTexts->name,
            "a\xef\xbf\xbd"
            "b");
  EXPECT_EQ(m.uiTexts->finalResultMenu->getStringValue("max"), "c\xef\xbf\xbd");
  EXPECT_EQ(m.uiTexts->finalResultMenu->getStringValue("min"), "\xe2\x82\xac ok");
}

TEST_F(LanguageManagerTest, ChangeLanguageAppendsSoEarlierTextsStay) {
  engine::setDeviceLanguageOverride(0);
  FakeFiles files;
  files.present = {{kDir + "Lang.xml", "Lang.xml"}, {kDir + "Lang-fr.xml", "Lang-fr.xml"}};
  LorvaneLanguageManager m(files.reader());
  m.ChangeLanguage("fr");
  EXPECT_EQ(m.currentLanguage, "fr");
  EXPECT_EQ(files.asked.back(), kDir + "Lang-fr.xml");
  EXPECT_EQ(m.uiTexts->name, "Français");
  // The English and the French file each add a "max" entry. The lookup returns the first match, so
  // "Perfect!" stays in front while name is simply overwritten.
  EXPECT_EQ(m.uiTexts->finalResultMenu->items.size(), 2u);
  EXPECT_EQ(m.uiTexts->finalResultMenu->getStringValue("max"), "Perfect!");
}

TEST_F(LanguageManagerTest, DefaultReaderIsSettableAndReadsPlainPaths) {
  engine::setDeviceLanguageOverride(2);
  FakeFiles files;
  files.present = {{kDir + "Lang-fr.xml", "Lang-fr.xml"}};
  // Managers built without a reader argument use this one.
  LorvaneLanguageManager::setFileReader(files.reader());
  LorvaneLanguageManager viaSetReader;
  EXPECT_EQ(viaSetReader.uiTexts->finalResultMenu->getStringValue("max"), "Parfait !");

  // Back to the plain file read: the relative name is not found from the
  // test's folder, while a full path is read as given.
  LorvaneLanguageManager::setFileReader(nullptr);
  LorvaneLanguageManager plain;
  EXPECT_EQ(plain.uiTexts->finalResultMenu->getStringValue("max"), "");
  // Nothing was loaded by the constructor, so the English "max" is the first entry and the lookup
  // finds it.
  plain.ParseLanguageFile(std::string(QX_FIXTURES) + "/lang/Lang.xml");
  EXPECT_EQ(plain.uiTexts->finalResultMenu->getStringValue("max"), "Perfect!");
}

}  // namespace
