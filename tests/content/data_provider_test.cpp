/*
 * Drives the data provider against a scratch package on disk and checks what it loads, which
 * fallback files it chooses, what it logs and what it saves. A test writes a manifest and content
 * files, sets the current language, loads the folder and reads currentApplication. Search paths,
 * content roots, the log sink and the current activity belong to the whole process, so they have
 * to be put back for later tests. Saved progress goes through the current activity; replacing or
 * removing it stands for a restart or a killed process. Destroying a provider can save too, which
 * makes scopes matter.
 */
#include "content/data_provider.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/application.h"
#include "content/application_manifest.h"
#include "content/language_manager.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/log.h"
#include "platform/java/desktop_activity.h"
#include "services_recording_activity.h"

namespace {

using LorvaneEngine::LorvaneDataProvider;
using LorvaneEngine::LorvaneLanguageManager;

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// line runs. An existing file is overwritten.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The order is whatever the file system gives, and a folder that cannot be opened looks like an
// empty one. Callers use just the count.
std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") out.push_back(name);
    }
    closedir(dir);
  }
  return out;
}

// A scratch tree: package folder, writable path and preference store.
class DataProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
    // result is read back from the same variable.
    std::string templ = std::string(QX_BINARY_DIR) + "/data_provider_XXXXXX";
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root = templ;
    package = root + "/pkg";
    writable = root + "/writable";
    mkdir(package.c_str(), 0755);
    mkdir((package + "/Values").c_str(), 0755);
    mkdir(writable.c_str(), 0755);
    // The root now holds exactly three entries: pkg, writable and prefs. A later test counts them,
    // so adding one here means changing that number.
    mkdir((root + "/prefs").c_str(), 0755);
    engine::FileUtils::getInstance().setSearchPaths({QX_RES});
    engine::FileUtils::getInstance().setWritablePath(writable);
    restart();
    // The device language is whatever the machine says; each test sets it.
    languages = std::make_unique<LorvaneLanguageManager>([](const std::string&) { return ""; });
  }
  void TearDown() override {
    // Detached first, so that no global pointer to the fixture's activity remains once the fixture
    // is destroyed.
    platform::Activity::setCurrent(nullptr);
    engine::FileUtils::getInstance().setSearchPaths({});
    std::system(("rm -rf '" + root + "'").c_str());
  }
  // Stands for a new process: the activity object is new but reads the same preference folder, so
  // just what reached the disk survives. The current pointer is cleared first because the
  // assignment deletes the old activity.
  void restart() {
    platform::Activity::setCurrent(nullptr);
    activity = std::make_unique<platform::DesktopActivity>(root + "/prefs");
    platform::Activity::setCurrent(activity.get());
  }
  // The name is always "Quiz", which is why the content files are called Quiz.xml or Quiz-en.xml.
  // The id prefixes the stored preference keys and names the data folder.
  void writeManifest(const std::string& defaultLanguage, const std::string& id = "org.q") {
    writeFile(package + "/LorvaneManifest.xml", "<LorvaneManifest name=\"Quiz\" id=\"" + id +
                                                    "\" defaultLanguage=\"" + defaultLanguage +
                                                    "\"/>");
  }

  std::string root, package, writable;
  std::unique_ptr<platform::DesktopActivity> activity;
  std::unique_ptr<LorvaneLanguageManager> languages;
};

// File bodies, by kind. A main document names itself in its title, a string
// table in its "which" entry.
std::string body(const std::string& kind, const std::string& marker, bool table) {
  // A kind not tested for, such as "good", falls through to the valid bodies. The three bad ones
  // differ: no bytes at all, a tag left open, and a well-formed prologue without an element.
  if (kind == "empty") return "";
  if (kind == "malformed") return table ? "<resources><string name=\"which\">" : "<application";
  if (kind == "noroot") return "<?xml version=\"1.0\"?>\n<!-- nothing here -->\n";
  if (table) return "<resources><string name=\"which\">" + marker + "</string></resources>";
  // One chapter with one article, so the chapter count shows whether the document was really read.
  return "<application name=\"" + marker +
         "\"><src><chapter id=\"1\"><article id=\"1\"/>"
         "</chapter></src></application>";
}

TEST_F(DataProviderTest, LanguageFallbacksChooseMainDocumentAndTableApart) {
  struct File {
    const char* name;  // below the package folder
    const char* kind;  // good, empty, malformed, noroot
  };
  struct Case {
    // "--" puts the plain documents first, while an empty language is a suffix like another and
    // gives "Quiz-.xml".
    const char* language;
    const char* defaultLanguage;
    std::vector<File> files;
    const char* main;   // the chosen main document, "" for none
    const char* table;  // the chosen string table, "" for none
  };
  // The usual order is language, default language, plain name. In the second row Quiz-fr.xml is
  // malformed, so Quiz-en.xml wins over Quiz.xml. A file that is empty, malformed or without a
  // root counts as absent. Main document and table go through the order separately: the first row
  // pairs an English document with a French table. With "--" the plain file comes first and the
  // default language second. The last row shows that a file in an unrelated language is never
  // picked.
  const Case cases[] = {
      {"fr",
       "en",
       {{"Quiz-en.xml", "good"},
        {"Values/StringsTable-fr.xml", "good"},
        {"Values/StringsTable.xml", "good"}},
       "Quiz-en.xml",
       "Values/StringsTable-fr.xml"},
      {"fr",
       "en",
       {{"Quiz-fr.xml", "malformed"}, {"Quiz-en.xml", "good"}, {"Quiz.xml", "good"}},
       "Quiz-en.xml",
       ""},
      {"fr",
       "en",
       {{"Quiz-fr.xml", "good"},
        {"Quiz-en.xml", "good"},
        {"Values/StringsTable-fr.xml", "empty"},
        {"Values/StringsTable-en.xml", "good"},
        {"Values/StringsTable.xml", "good"}},
       "Quiz-fr.xml",
       "Values/StringsTable-en.xml"},
      {"fr",
       "en",
       {{"Quiz-fr.xml", "noroot"},
        {"Quiz-en.xml", "noroot"},
        {"Quiz.xml", "good"},
        {"Values/StringsTable-fr.xml", "noroot"},
        {"Values/StringsTable.xml", "good"}},
       "Quiz.xml",
       "Values/StringsTable.xml"},
      {"--",
       "en",
       {{"Quiz.xml", "good"}, {"Quiz-en.xml", "good"}, {"Values/StringsTable-en.xml", "good"}},
       "Quiz.xml",
       "Values/StringsTable-en.xml"},
      {"--", "en", {{"Quiz-fr.xml", "good"}, {"Values/StringsTable-fr.xml", "good"}}, "", ""},
      {"--", "en", {{"Quiz.xml", "malformed"}, {"Quiz-en.xml", "good"}}, "Quiz-en.xml", ""},
      {"",
       "en",
       {{"Quiz-.xml", "good"}, {"Quiz.xml", "good"}, {"Values/StringsTable-.xml", "good"}},
       "Quiz-.xml",
       "Values/StringsTable-.xml"},
      {"de",
       "",
       {{"Quiz-.xml", "good"}, {"Values/StringsTable.xml", "good"}},
       "Quiz-.xml",
       "Values/StringsTable.xml"},
      {"de", "en", {{"Quiz-fr.xml", "good"}}, "", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A folder per row, so that files left by an earlier row cannot satisfy a later one.
    const std::string folder = package + "/case" + std::to_string(n++);
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "/Values").c_str(), 0755);
    writeFile(folder + "/LorvaneManifest.xml",
              std::string("<LorvaneManifest name=\"Quiz\" id=\"org.q\" defaultLanguage=\"") +
                  c.defaultLanguage + "\"/>");
    for (const File& f : c.files) {
      // rfind with position 0 tests for a prefix: names under Values/ get a table body, the others
      // a main document.
      const bool table = std::string(f.name).rfind("Values/", 0) == 0;
      writeFile(folder + "/" + f.name, body(f.kind, f.name, table));
    }
    languages->currentLanguage = c.language;
    LorvaneDataProvider provider(languages.get());
    provider.createLocalApplicationInstanceFromFolder(folder);
    LorvaneRuntime::LorvaneApplication* app = provider.currentApplication;
    ASSERT_NE(app, nullptr);
    const std::string label = std::string("[") + c.language + "/" + c.defaultLanguage + "] ";
    // The body carries its own file name as title, so displayName tells which file won. With none
    // usable it holds the error text.
    EXPECT_EQ(app->manifest->displayName, *c.main ? c.main : "Error 0x00002") << label;
    EXPECT_EQ(app->chapters.size(), *c.main ? 1u : 0u) << label;
    // A name that is not in the table gives an empty string, which also covers the rows without a
    // table.
    EXPECT_EQ(app->getStringFromTable("which"), c.table) << label;
  }
}

TEST_F(DataProviderTest, DefaultLanguageCannotLeadOutOfThePackage) {
  // Without the check, "Quiz-../../evil.xml" would climb through the folder
  // "Quiz-.." to the file beside the package.
  writeManifest("../../evil");
  mkdir((package + "/Quiz-..").c_str(), 0755);
  mkdir((package + "/Values/StringsTable-..").c_str(), 0755);
  writeFile(root + "/evil.xml", body("good", "outside", false));
  writeFile(package + "/evil.xml", body("good", "outside", true));
  // The plain files say "inside" and the planted ones "outside", so the marker shows which were
  // read. No French file exists, so the default language is the next to be tried.
  writeFile(package + "/Quiz.xml", body("good", "inside", false));
  writeFile(package + "/Values/StringsTable.xml", body("good", "inside", true));
  languages->currentLanguage = "fr";
  LorvaneDataProvider provider(languages.get());
  provider.createLocalApplicationInstanceFromFolder(package);
  EXPECT_EQ(provider.currentApplication->manifest->displayName, "inside");
  EXPECT_EQ(provider.currentApplication->getStringFromTable("which"), "inside");
}

TEST_F(DataProviderTest, ManifestGivesPackagePathAndAWritableFolderNamedByItsId) {
  writeManifest("en", "phys");
  languages->currentLanguage = "en";
  // The second pass finds the folder already there, which must not count as a failure.
  for (int run = 0; run < 2; ++run) {  // made once, kept afterwards
    LorvaneDataProvider provider(languages.get());
    provider.createLocalApplicationInstanceFromFolder(package);
    EXPECT_EQ(provider.currentApplication->manifest->packagePath, package);
    // The data path ends in a slash, so names can be appended directly; the package path stays
    // exactly as given.
    EXPECT_EQ(provider.currentApplication->manifest->dataPath, writable + "/phys/");
    EXPECT_TRUE(isDirectory(writable + "/phys"));
  }
}

TEST_F(DataProviderTest, NoFolderForAMissingManifestOrAnUnusableId) {
  // Null stands for no manifest file at all and "" for a file without content. The others parse
  // but have no id, or one that is not a single folder name.
  const char* manifests[] = {nullptr,
                             "",
                             "<LorvaneManifest name=\"Quiz\"/>",
                             "<LorvaneManifest id=\"../up\"/>",
                             "<LorvaneManifest id=\"a/b\"/>",
                             "<LorvaneManifest id=\"..\"/>"};
  for (const char* text : manifests) {
    // Clears the manifest of the previous row. A failure on the first row, when there is nothing
    // to remove, does not matter.
    std::remove((package + "/LorvaneManifest.xml").c_str());
    if (text != nullptr) writeFile(package + "/LorvaneManifest.xml", text);
    LorvaneDataProvider provider(languages.get());
    provider.createLocalApplicationInstanceFromFolder(package);
    ASSERT_NE(provider.currentApplication, nullptr);
    EXPECT_TRUE(provider.currentApplication->chapters.empty());
    EXPECT_EQ(provider.currentApplication->manifest->dataPath, "") << (text ? text : "none");
    // Without a readable manifest not even the package path is filled in.
    if (text == nullptr || *text == '\0') {
      EXPECT_EQ(provider.currentApplication->manifest->packagePath, "");
    }
    EXPECT_TRUE(entries(writable).empty()) << (text ? text : "none");
    // The id "../up" appended to the writable path would create up beside pkg, a fourth entry
    // here.
    EXPECT_TRUE(entries(root).size() == 3u) << "nothing beside the package";
  }
}

TEST_F(DataProviderTest, DescriptorsAreReadFromAssets) {
  writeManifest("en");
  mkdir((package + "/Assets").c_str(), 0755);
  // A quarter is exact in binary, and a value read from the file can be told from the 0.5 the
  // sound manager starts with.
  writeFile(package + "/Assets/MediasData.xml",
            "<MediasData><Settings musicVolume=\"0.25\"/></MediasData>");
  LorvaneDataProvider provider(languages.get());
  provider.createLocalApplicationInstanceFromFolder(package);
  EXPECT_FLOAT_EQ(provider.currentApplication->mediasData->settings.musicVolume, 0.25f);
}

// Damaged content is not skipped silently: one line per file, naming it.
TEST_F(DataProviderTest, EachBrokenContentFileGivesOneLine) {
  writeManifest("en");
  mkdir((package + "/Assets").c_str(), 0755);
  writeFile(package + "/Assets/Design.xml", "<Design><sprites>");
  writeFile(package + "/Assets/MarketData.xml", "<!-- only a comment -->");
  writeFile(package + "/Quiz.xml", "<application name=\"\x1b[2J\"");
  std::vector<std::string> lines;
  // setLogSink hands back the previous sink. It is restored before the checks, since this one
  // refers to the local vector and must not outlive it.
  engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  LorvaneDataProvider provider(languages.get());
  provider.createLocalApplicationInstanceFromFolder(package);
  engine::setLogSink(std::move(old));
  // MediasData.xml and the string table do not exist and add no line: a missing file is silent, a
  // damaged one is reported. The order of the lines is the load order, market data, design, then
  // main document.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("content " + package + "/Assets/MarketData.xml: no root element"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("content " + package + "/Assets/Design.xml: not valid XML"),
            std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find(package + "/Quiz.xml: not valid XML"), std::string::npos) << lines[2];

  // A string table and the manifest that do not parse, each on its own line.
  writeFile(package + "/Quiz.xml", body("good", "main", false));
  writeFile(package + "/Values/StringsTable.xml", body("malformed", "", true));
  writeFile(package + "/Assets/Design.xml", "<Design/>");
  writeFile(package + "/Assets/MarketData.xml", "<MarketData/>");
  // The next sink writes to the same vector, so the lines of the first load have to go or the
  // indexes below would be off.
  lines.clear();
  old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  LorvaneDataProvider tableProvider(languages.get());
  tableProvider.createLocalApplicationInstanceFromFolder(package);
  writeFile(package + "/LorvaneManifest.xml", "<LorvaneManifest name=");
  LorvaneDataProvider manifestProvider(languages.get());
  manifestProvider.createLocalApplicationInstanceFromFolder(package);
  engine::setLogSink(std::move(old));
  // One line from the first load, for the table, and two from the second. The table has a fixed
  // name, so it is tried and reported again even when the manifest cannot be read; the main
  // document is named after the manifest and gives no line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("content " + package + "/Values/StringsTable.xml: not valid XML"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("content " + package + "/LorvaneManifest.xml: not valid XML"),
            std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find("/Values/StringsTable.xml: not valid XML"), std::string::npos)
      << lines[2];
}

// A content file that is there but cannot be used is never skipped without
// a word: one line names it and says why, whatever the file is.
TEST_F(DataProviderTest, EachRefusedContentFileGivesOneLineWithWhy) {
  writeManifest("en");
  mkdir((package + "/Assets").c_str(), 0755);
  // Valid content on purpose: when it is refused through a link, its location is the reason, not
  // its text.
  writeFile(root + "/outside.xml", body("good", "outside", false));
  std::string crowded = "<application";
  // Attributes a0 to a1024 make 1025, one over the limit. The names differ because XML forbids
  // repeating one on an element.
  for (int i = 0; i < 1025; ++i) crowded += " a" + std::to_string(i) + "=\"\"";
  crowded += "/>";
  enum Kind { kFifo, kFolder, kDevice, kLinkOut, kEmpty, kCrowded };
  struct Case {
    const char* file;  // below the package folder
    Kind kind;
    // Compared as the start of the reason, so a row may leave out details such as the line number.
    const char* why;
  };
  // The manifest row has to stay last. Its file is replaced and then deleted, and without it later
  // rows would lose the name that leads to Quiz.xml.
  const Case kCases[] = {
      {"Quiz.xml", kFifo, "a FIFO"},
      {"Quiz.xml", kFolder, "a folder"},
      {"Quiz.xml", kDevice, "a device"},
      {"Quiz.xml", kLinkOut, "a link out of the content folders"},
      {"Quiz.xml", kEmpty, "empty"},
      {"Quiz.xml", kCrowded, "more than 1024 attributes on one element (line 1)"},
      {"Values/StringsTable.xml", kFifo, "a FIFO"},
      {"Values/StringsTable.xml", kEmpty, "empty"},
      {"Values/StringsTable.xml", kCrowded, "more than 1024 attributes"},
      {"Assets/MediasData.xml", kFolder, "a folder"},
      {"Assets/Design.xml", kLinkOut, "a link out of the content folders"},
      {"Assets/MarketData.xml", kCrowded, "more than 1024 attributes"},
      {"LorvaneManifest.xml", kFifo, "a FIFO"},
  };
  languages->currentLanguage = "--";
  // A link is judged against these roots; the scratch package is the only one, so outside.xml
  // beside it lies out of bounds.
  engine::FileUtils::getInstance().setContentRoots({package});
  for (const Case& c : kCases) {
    const std::string path = package + "/" + c.file;
    // Needed for the manifest row, where a good file already stands: mkfifo fails if the name is
    // taken.
    std::remove(path.c_str());
    switch (c.kind) {
      case kFifo:
        // Opening a FIFO for reading normally blocks until a writer appears, and none ever does. A
        // loader that simply opened it would hang this test.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
      case kFolder:
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        break;
      case kDevice:
        // No roots for this one: /dev/null lies outside them.
        engine::FileUtils::getInstance().setContentRoots({});
        ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);
        break;
      case kLinkOut:
        ASSERT_EQ(symlink((root + "/outside.xml").c_str(), path.c_str()), 0);
        break;
      case kEmpty:
        writeFile(path, "");
        break;
      case kCrowded:
        writeFile(path, crowded);
        break;
    }
    std::vector<std::string> lines;
    engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    LorvaneDataProvider provider(languages.get());
    provider.createLocalApplicationInstanceFromFolder(package);
    engine::setLogSink(std::move(old));
    // Puts the roots back after the device row, which had cleared them for its own load.
    engine::FileUtils::getInstance().setContentRoots({package});
    // Handles files, folders, FIFOs and links alike. For a link it removes the link and leaves the
    // target.
    std::system(("rm -rf '" + path + "'").c_str());
    // True in each row, since none provides a usable main document: the rows about other files
    // have no Quiz.xml at all.
    EXPECT_EQ(provider.currentApplication->manifest->displayName, "Error 0x00002") << c.file;
    // Exactly one line: the refused file is neither skipped in silence nor reported twice, and the
    // absent ones add nothing.
    ASSERT_EQ(lines.size(), 1u) << c.file << " " << c.why;
    EXPECT_EQ(lines[0].rfind("content " + path + ": " + c.why, 0), 0u) << lines[0];
  }
  // TearDown does not reset the roots, so they are cleared here; otherwise later tests would be
  // held to a folder that is gone.
  engine::FileUtils::getInstance().setContentRoots({});
}

TEST_F(DataProviderTest, ProviderSavesOnlyStateItRestored) {
  writeManifest("en");
  writeFile(package + "/Quiz.xml", body("good", "main", false));
  RecordingActivity recording;  // replaces the desktop store for this test
  // Keys are the manifest id, an underscore and the name of the value, so they must agree with the
  // "org.q" that writeManifest uses by default.
  recording.strings["org.q_focusChapter"] = "0";
  // Larger than 2147483647, so it survives only if it is never squeezed into a signed 32-bit
  // integer.
  recording.strings["org.q_resetTimeStamp"] = "4000000000";
  languages->currentLanguage = "--";
  {
    LorvaneDataProvider provider(languages.get());  // never loads
  }
  EXPECT_TRUE(recording.writes().empty());
  {
    // The main document is gone: nothing was restored, so nothing is saved
    // over the stored reset time and focus.
    std::remove((package + "/Quiz.xml").c_str());
    LorvaneDataProvider provider(languages.get());
    provider.createLocalApplicationInstanceFromFolder(package);
    // The explicit save and the one at destruction are both covered: the log is checked after the
    // scope closes.
    provider.saveApplicationState();
  }
  EXPECT_TRUE(recording.writes().empty());
  EXPECT_EQ(recording.strings["org.q_resetTimeStamp"], "4000000000");
  {
    writeFile(package + "/Quiz.xml", body("good", "main", false));
    LorvaneDataProvider provider(languages.get());
    provider.createLocalApplicationInstanceFromFolder(package);
    // Loading reads the store but writes nothing; the writes come when the scope ends.
    EXPECT_TRUE(recording.writes().empty());
  }
  // Deleting the provider saves once.
  EXPECT_EQ(recording.writes().front(), "setString org.q_resetTimeStamp=4000000000");
  // Five writes for one chapter with one article. A second save would double the count, and
  // content with more articles may change it.
  EXPECT_EQ(recording.writes().size(), 5u);
}

TEST_F(DataProviderTest, SaveNowKeepsProgressOfAProcessThatIsKilled) {
  writeManifest("en");
  // Two articles are needed: the first starts open, so just the second has a lock whose change can
  // be seen.
  writeFile(package + "/Quiz.xml",
            "<application><src><chapter id=\"1\"><article id=\"1\"/><article id=\"2\"/>"
            "</chapter></src></application>");
  languages->currentLanguage = "en";
  // Held by pointer so that the test decides when the destructor runs.
  auto provider = std::make_unique<LorvaneDataProvider>(languages.get());
  provider->createLocalApplicationInstanceFromFolder(package);
  ASSERT_EQ(provider->currentApplication->chapters[0]->articles[1]->locked, 1);
  provider->currentApplication->chapters[0]->articles[1]->locked = 0;
  provider->saveApplicationState();
  // Killed in the background: whatever it would write at exit never lands.
  platform::Activity::setCurrent(nullptr);
  provider.reset();
  restart();
  LorvaneDataProvider next(languages.get());
  next.createLocalApplicationInstanceFromFolder(package);
  EXPECT_EQ(next.currentApplication->chapters[0]->articles[1]->locked, 0);
}

TEST_F(DataProviderTest, BundledContentLoadsWithItsLanguagesAndKeepsProgressAcrossARestart) {
  // A relative path, found through the resource folder on the search path. packagePath keeps it in
  // this form.
  const std::string folder = "Apps/Rirarir";
  struct Case {
    const char* language;
    const char* title;
  };
  // German has no files of its own and the default English neither: the
  // plain documents are used.
  const Case cases[] = {{"fr", "Quiz Rirarir"},
                        {"en", "Rirarir Quiz"},
                        {"de", "Rirarir Quiz"},
                        {"--", "Rirarir Quiz"}};
  for (const Case& c : cases) {
    languages->currentLanguage = c.language;
    // Lives for one row, so it is destroyed, and may save, before the next language loads. Nothing
    // is unlocked in this loop, so the stored locks do not change.
    LorvaneDataProvider provider(languages.get());
    provider.createLocalApplicationInstanceFromFolder(folder);
    LorvaneRuntime::LorvaneApplication* app = provider.currentApplication;
    EXPECT_EQ(app->manifest->displayName, c.title) << c.language;
    EXPECT_EQ(app->chapters.size(), 2u) << c.language;
    EXPECT_EQ(app->manifest->packagePath, folder);
    // The folder is named by the manifest id "rirarir", in lower case, and not by the package
    // folder "Rirarir".
    EXPECT_EQ(app->manifest->dataPath, writable + "/rirarir/");
  }

  languages->currentLanguage = "fr";
  {
    LorvaneDataProvider provider(languages.get());
    provider.createLocalApplicationInstanceFromFolder(folder);
    LorvaneRuntime::LorvaneApplication* app = provider.currentApplication;
    ASSERT_GE(app->chapters[0]->articles.size(), 2u);
    // Confirms the starting point; without it, the unlocked state after the restart would prove
    // nothing.
    EXPECT_EQ(app->chapters[0]->articles[1]->locked, 1);
    app->chapters[0]->articles[1]->locked = 0;
    app->focusChapter = 0;
    app->focusArticle = 1;
  }  // deleted at exit: saved
  // The new activity has to read the values back from the preference folder, so this checks the
  // disk and not memory.
  restart();
  LorvaneDataProvider provider(languages.get());
  provider.createLocalApplicationInstanceFromFolder(folder);
  LorvaneRuntime::LorvaneApplication* app = provider.currentApplication;
  EXPECT_EQ(app->chapters[0]->articles[1]->locked, 0);
  EXPECT_EQ(app->focusArticle, 1);
  // An article that was not touched stays locked, so restoring does not simply open everything.
  EXPECT_EQ(app->chapters[1]->articles[0]->locked, 1);
}

TEST_F(DataProviderTest, ApplicationsListFormLoadsFromApps) {
  LorvaneRuntime::LorvaneApplicationMap entry;
  entry.name = "Rirarir";
  // Carried over to the manifest unchanged, as checked below.
  entry.music = "B";
  languages->currentLanguage = "fr";
  LorvaneDataProvider provider(languages.get());
  provider.createApplicationInstance(&entry);
  LorvaneRuntime::LorvaneApplication* app = provider.currentApplication;
  EXPECT_EQ(app->manifest->displayName, "Quiz Rirarir");
  EXPECT_EQ(app->manifest->music, "B");
  // Loading through a list entry leaves the package path empty, unlike loading from a folder.
  EXPECT_EQ(app->manifest->packagePath, "");

  entry.name = "../Apps/Rirarir";  // a list entry cannot name another folder
  provider.createLocalApplicationInstance(&entry);
  // Seen from Apps, this name leads back to the real quiz, so following it would have produced
  // chapters. No chapters means that the name was refused.
  EXPECT_TRUE(provider.currentApplication->chapters.empty());
  provider.createLocalApplicationInstance(
      static_cast<LorvaneRuntime::LorvaneApplicationMap*>(nullptr));
  // Even a null entry leaves an application object behind, so callers can use the pointer without
  // a check.
  EXPECT_NE(provider.currentApplication, nullptr);
}

TEST_F(DataProviderTest, ApplicationsListIsReadUnlockedAndWrittenEmpty) {
  mkdir((writable + "/OS").c_str(), 0755);
  writeFile(writable + "/OS/appsList.xml",
            "<list><app name=\"A\" id=\"org.A\" defaultState=\"locked\"/></list>");
  LorvaneDataProvider provider(languages.get());
  provider.LoadApplicationsList();
  ASSERT_EQ(provider.applicationsList->maps.size(), 1u);
  // The default load opens the entry although the file marks it as locked.
  EXPECT_EQ(provider.applicationsList->maps[0]->unlocked, 1);
  EXPECT_TRUE(provider.isApplicationInMapList("org.A"));
  // Ids are compared with case: "org.a" is not "org.A".
  EXPECT_FALSE(provider.isApplicationInMapList("org.a"));
  provider.LoadApplicationsList(writable + "/OS/appsList.xml");
  // Loading with a path appends to the list instead of replacing it, hence index 1, and this time
  // the locked state from the file is kept.
  EXPECT_EQ(provider.applicationsList->maps[1]->unlocked, 0);
  provider.SaveAppsList();
  std::ifstream in(writable + "/appsList.xml");
  // The extra parentheses around the first iterator keep the line from being read as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The list in memory has two entries, yet the file holds just the bare root. It is written
  // directly under the writable path, so the source list in OS is not overwritten.
  EXPECT_EQ(text, "<appsList/>\n");
}

}  // namespace
