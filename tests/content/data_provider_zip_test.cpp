/*
 * Packs small archives into a temporary directory, loads them through LorvaneDataProvider and
 * checks the application in memory, the files unpacked under the writable path and the captured
 * log lines. Loading and unpacking are checked separately, because an archive can load while its
 * unpack is refused or stops partway. Search paths, writable path and log sink belong to the whole
 * process, so the fixture sets them before a test builds a provider. The language must be set
 * before the load, since it steers which documents are chosen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/application.h"
#include "content/application_manifest.h"
#include "content/data_provider.h"
#include "content/design.h"
#include "content/language_manager.h"
#include "content/market_data.h"
#include "content/medias_data.h"
#include "engine/zip_test_util.h"
#include "package_form_test_util.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/log.h"
#include "services_recording_activity.h"

namespace fs = std::filesystem;

namespace {

using LorvaneEngine::LorvaneDataProvider;
using LorvaneEngine::LorvaneLanguageManager;
using package_form_test::describe;
using package_form_test::kManifest;
using package_form_test::mainDocument;
using package_form_test::table;
using zip_test::makeZip;
using zip_test::readFile;
using zip_test::tree;
using zip_test::ZipEntry;

// The archive form of a package folder: a folder entry for each folder,
// then its files, every name relative to the folder.
std::vector<ZipEntry> entriesOf(const fs::path& folder) {
  std::vector<ZipEntry> entries;
  for (const auto& [name, bytes] : tree(folder)) {
    // Folders come out of tree() with a trailing slash, so "Assets/" is stored with false and
    // "Quiz.xml" with true. Names must not be empty, or back() is undefined.
    entries.push_back({name, bytes, name.back() != '/'});
  }
  return entries;
}

class DataProviderZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six trailing X characters in place, which is why it gets the string's
    // own writable buffer.
    std::string templ = std::string(QX_BINARY_DIR) + "/data_provider_zip_XXXXXX";
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root = templ;
    writable = root / "writable";
    fs::create_directories(writable);
    // The zips folder is a search path too, so a test can name an archive by its bare file name as
    // well as by its full path.
    engine::FileUtils::getInstance().setSearchPaths({QX_RES, (root / "zips").string()});
    engine::FileUtils::getInstance().setWritablePath(writable.string());
    // The sink captures this fixture, so TearDown has to put the previous one back before the
    // fixture is destroyed; a later log line would otherwise write into a dead vector.
    previous = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    // The reader returns no text for any path, so no language file takes part; tests assign
    // currentLanguage directly.
    languages = std::make_unique<LorvaneLanguageManager>([](const std::string&) { return ""; });
    fs::create_directories(root / "zips");
  }
  void TearDown() override {
    engine::setLogSink(previous);
    engine::FileUtils::getInstance().setSearchPaths({});
    fs::remove_all(root);
  }
  // Returns the full path. Cases in a loop reuse the default name, so the zips folder holds one
  // archive at a time, and the count of three tree entries in the unusable id test relies on that.
  std::string zip(const std::vector<ZipEntry>& entries, const char* name = "quiz.zip") {
    const fs::path p = root / "zips" / name;
    EXPECT_TRUE(makeZip(p, entries));
    return p.string();
  }

  fs::path root, writable;
  RecordingActivity activity;
  std::vector<std::string> lines;
  engine::LogSink previous;
  // Providers receive this as a raw pointer. They are locals of the test body and so are gone
  // before the fixture releases it.
  std::unique_ptr<LorvaneLanguageManager> languages;
};

TEST_F(DataProviderZipTest, BundledQuizLoadsAsTheFolderFormAndUnpacksWhole) {
  const fs::path folder = fs::path(QX_RES) / "Apps/Rirarir";
  // Named only through the search paths: the unpack opens the same file.
  zip(entriesOf(folder), "Rirarir.zip");
  // The bundled folder is the reference: the unpacked copy has to match it in names and bytes.
  const auto original = tree(folder);
  for (const char* language : {"fr", "en", "de", "--"}) {
    languages->currentLanguage = language;
    LorvaneDataProvider fromFolder(languages.get());
    fromFolder.createLocalApplicationInstanceFromFolder("Apps/Rirarir");
    // Removes the copy unpacked for the previous language. Left in place, it would satisfy the
    // tree comparison below even if this pass unpacked nothing.
    fs::remove_all(writable / "rirarir");
    LorvaneDataProvider fromZip(languages.get());
    fromZip.createLocalApplicationInstance("Rirarir.zip");
    const LorvaneRuntime::LorvaneApplication& app = *fromZip.currentApplication;
    EXPECT_EQ(describe(app), describe(*fromFolder.currentApplication)) << language;
    EXPECT_EQ(app.chapters.size(), 2u) << language;
    // Both paths are expected with a trailing slash, which fs::path does not add here.
    const std::string w = (writable / "rirarir").string() + "/";
    EXPECT_EQ(app.manifest->packagePath, w);
    EXPECT_EQ(app.manifest->dataPath, w);
    EXPECT_EQ(tree(writable / "rirarir"), original) << language;
    // Lines are not cleared between languages, so one message in any pass fails here. lines[0] is
    // evaluated only when the check fails, that is, when a line exists.
    EXPECT_TRUE(lines.empty()) << lines[0];
  }
}

TEST_F(DataProviderZipTest, CandidatesFollowTheFolderFormByEntryName) {
  struct Case {
    const char* language;
    std::vector<ZipEntry> entries;
    const char* main;   // title of the chosen main document
    // An empty string means that no table applies, and the article name then keeps its unresolved
    // "@string/which".
    const char* table;  // the chosen table's "which"
  };
  const std::string noRoot = "<?xml version=\"1.0\"?><!-- nothing -->";
  // The order is the current language, then English, then the plain name, and a candidate that
  // does not parse or is empty gives way to the next. In the second case Quiz-fr.xml has no root
  // and Quiz-en.xml is cut off, so Quiz.xml wins, while the empty French table yields to the
  // English one. With "--" the English document is passed over for the plain one, and an empty
  // language still forms the name "Quiz-.xml".
  const Case kCases[] = {
      {"fr",
       {{"Quiz-en.xml", mainDocument("en")},
        {"Values/StringsTable-fr.xml", table("fr")},
        {"Values/StringsTable.xml", table("plain")}},
       "en",
       "fr"},
      {"fr",
       {{"Quiz-fr.xml", noRoot},
        {"Quiz-en.xml", "<application"},
        {"Quiz.xml", mainDocument("plain")},
        {"Values/StringsTable-fr.xml", ""},
        {"Values/StringsTable-en.xml", table("en")}},
       "plain",
       "en"},
      {"--",
       {{"Quiz-en.xml", mainDocument("en")},
        {"Quiz.xml", mainDocument("plain")},
        {"Values/StringsTable-fr.xml", table("fr")}},
       "plain",
       ""},
      {"", {{"Quiz-.xml", mainDocument("dash")}, {"Quiz.xml", mainDocument("plain")}}, "dash", ""},
  };
  for (const Case& c : kCases) {
    std::vector<ZipEntry> entries = {{"LorvaneManifest.xml", kManifest}};
    entries.insert(entries.end(), c.entries.begin(), c.entries.end());
    const std::string path = zip(entries);
    languages->currentLanguage = c.language;
    LorvaneDataProvider provider(languages.get());
    provider.createLocalApplicationInstance(path);
    LorvaneRuntime::LorvaneApplication& app = *provider.currentApplication;
    EXPECT_EQ(app.manifest->displayName, c.main) << c.language;
    EXPECT_EQ(app.getStringFromTable("which"), c.table) << c.language;
    // Fatal, because the next check indexes chapters[0].
    ASSERT_EQ(app.chapters.size(), 1u) << c.language;
    // The table is applied before the main document refers to it.
    EXPECT_EQ(app.chapters[0]->articles[0]->name, *c.table ? c.table : "@string/which");
  }
}

TEST_F(DataProviderZipTest, WithoutAUsableIdNothingIsUnpackedButTheEntriesLoad) {
  // The null row stands for an archive with no manifest. The others have an id that is absent,
  // empty, "os" in either case, or holds a path separator. The id names the folder under the
  // writable path, so none of these may produce one.
  const char* manifests[] = {
      nullptr,
      "<LorvaneManifest name=\"Quiz\"/>",
      "<LorvaneManifest name=\"Quiz\" id=\"\"/>",
      "<LorvaneManifest name=\"Quiz\" id=\"OS\"/>",
      "<LorvaneManifest name=\"Quiz\" id=\"os\"/>",
      "<LorvaneManifest name=\"Quiz\" id=\"../up\"/>",
      "<LorvaneManifest name=\"Quiz\" id=\"a/b\"/>",
  };
  for (const char* manifest : manifests) {
    const std::string label = manifest ? manifest : "no manifest";
    std::vector<ZipEntry> entries = {
        {"Quiz.xml", mainDocument("plain")},
        {"Assets/MediasData.xml", "<MediasData><Settings musicVolume=\"0.25\"/></MediasData>"}};
    // Here the manifest is the last entry, while other tests put it first; the load must not
    // depend on its position.
    if (manifest) entries.push_back({"LorvaneManifest.xml", manifest});
    const std::string path = zip(entries);
    languages->currentLanguage = "--";
    lines.clear();
    LorvaneDataProvider provider(languages.get());
    provider.createLocalApplicationInstance(path);
    const LorvaneRuntime::LorvaneApplication& app = *provider.currentApplication;
    // A manifest whose id gives no folder says so; no manifest, no unpack asked.
    if (manifest) {
      ASSERT_EQ(lines.size(), 1u) << label;
      // rfind with position 0 works as a prefix test: it returns 0 only if the line starts with
      // this text.
      EXPECT_EQ(lines[0].rfind("Unzip : " + path + " has no usable application id", 0), 0u)
          << lines[0];
    } else {
      EXPECT_TRUE(lines.empty()) << label;
    }
    EXPECT_EQ(app.manifest->packagePath, "") << label;
    EXPECT_EQ(app.manifest->dataPath, "") << label;
    EXPECT_FLOAT_EQ(app.mediasData->settings.musicVolume, 0.25f) << label;
    EXPECT_EQ(app.chapters.size(), manifest ? 1u : 0u) << label;  // no name, no main document
    EXPECT_TRUE(tree(writable).empty()) << label;
    // Counts the whole temporary root, not just the writable folder, because an id such as "../up"
    // would land beside it.
    EXPECT_EQ(tree(root).size(), 3u) << label << ": writable, zips and the archive";
  }
}

TEST_F(DataProviderZipTest, WhatIsNotAnArchiveLeavesAnEmptyApplicationAndOneLine) {
  zip_test::writeFile(root / "zips/text.zip", "not an archive");
  const std::string whole =
      readFile(zip({{"LorvaneManifest.xml", kManifest}, {"Quiz.xml", mainDocument("plain")}}));
  // A zip closes with an end of central directory record of at least 22 bytes, so dropping 10
  // bytes leaves that record incomplete.
  zip_test::writeFile(root / "zips/cut.zip", whole.substr(0, whole.size() - 10));
  // A plain open of a FIFO for reading blocks until a writer appears, and none does here. A loader
  // that opened it that way would hang the test instead of failing it.
  ASSERT_EQ(mkfifo((root / "zips/fifo.zip").c_str(), 0600), 0);
  fs::create_directories(root / "zips/folder.zip");
  for (const std::string& path :
       {(root / "zips/text.zip").string(), (root / "zips/cut.zip").string(),
        (root / "zips/fifo.zip").string(), (root / "zips/folder.zip").string(),
        std::string("missing.zip"), std::string()}) {
    lines.clear();
    LorvaneDataProvider provider(languages.get());
    provider.createLocalApplicationInstance(path);
    // A failed open still leaves an application object, only without chapters, so callers can
    // dereference it.
    ASSERT_NE(provider.currentApplication, nullptr) << path;
    EXPECT_TRUE(provider.currentApplication->chapters.empty()) << path;
    EXPECT_TRUE(tree(writable).empty()) << path;
    // Comparing the whole vector also rejects a second message. The path appears as it was passed
    // in, so for the empty path the line ends right after "file ".
    EXPECT_EQ(lines, std::vector<std::string>{"Unzip : can not open downloaded zip file " + path});
  }
}

// minizip walks past a count of exactly 65,535 entries: the archive still
// reads, as the entry cap allows.
TEST_F(DataProviderZipTest, AnArchiveOfExactly65535EntriesLoadsAndUnpacks) {
  // Two files plus 65,533 repeats of the same folder entry reach the count. The repeats unpack to
  // a single folder, so the expected tree has only four rows.
  std::vector<ZipEntry> entries = {{"LorvaneManifest.xml", kManifest},
                                   {"Quiz.xml", mainDocument("plain")}};
  while (entries.size() < 65535) entries.push_back({"Assets/", "", false});
  const std::string path = zip(entries);
  languages->currentLanguage = "--";
  LorvaneDataProvider provider(languages.get());
  provider.createLocalApplicationInstance(path);
  EXPECT_EQ(provider.currentApplication->manifest->displayName, "plain");
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_EQ(tree(writable), (zip_test::Tree{{"org.q/", ""},
                                            {"org.q/Assets/", ""},
                                            {"org.q/LorvaneManifest.xml", kManifest},
                                            {"org.q/Quiz.xml", mainDocument("plain")}}));
}

// A link planted as the application's data folder: the entries load, the
// unpack refuses with one line and writes nothing through it.
TEST_F(DataProviderZipTest, ALinkPlantedAsTheDataFolderIsNotUnpackedInto) {
  fs::create_directories(root / "elsewhere");
  // The link sits exactly where the unpack for this manifest's id would create its folder.
  fs::create_directory_symlink(root / "elsewhere", writable / "org.q");
  const std::string path =
      zip({{"LorvaneManifest.xml", kManifest}, {"Quiz.xml", mainDocument("plain")}});
  languages->currentLanguage = "--";
  LorvaneDataProvider provider(languages.get());
  provider.createLocalApplicationInstance(path);
  EXPECT_EQ(provider.currentApplication->manifest->displayName, "plain");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Unzip : can not create directory " + (writable / "org.q").string(), 0),
            0u)
      << lines[0];
  // Looks at the link's target, where files written through it would appear.
  EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

// Entries are unpacked in archive order. The two files before "../escape.txt" are written and
// stay, the bad name stops the unpack with one line, and "Assets/late.png" behind it is never
// reached.
TEST_F(DataProviderZipTest, AFailedUnpackKeepsTheLoadedApplication) {
  const std::string path = zip({{"LorvaneManifest.xml", kManifest},
                                {"Quiz.xml", mainDocument("plain")},
                                {"../escape.txt", "x"},
                                {"Assets/late.png", "png"}});
  languages->currentLanguage = "--";
  LorvaneDataProvider provider(languages.get());
  provider.createLocalApplicationInstance(path);
  EXPECT_EQ(provider.currentApplication->manifest->displayName, "plain");
  EXPECT_EQ(lines, std::vector<std::string>{"Unzip : can not extract file ../escape.txt"});
  EXPECT_EQ(tree(writable), (zip_test::Tree{{"org.q/", ""},
                                            {"org.q/LorvaneManifest.xml", kManifest},
                                            {"org.q/Quiz.xml", mainDocument("plain")}}));
}

// Loading a second time replaces the current application, whose progress must be recorded before
// the new one is built. The archive itself gives locked as 1, so the 0 at the end comes from the
// saved progress.
TEST_F(DataProviderZipTest, AReplacedApplicationSavesItsProgressFirst) {
  const std::string path =
      zip({{"LorvaneManifest.xml", kManifest}, {"Quiz.xml", mainDocument("plain")}});
  languages->currentLanguage = "--";
  LorvaneDataProvider provider(languages.get());
  provider.createLocalApplicationInstance(path);
  ASSERT_EQ(provider.currentApplication->chapters[0]->articles[1]->locked, 1);
  provider.currentApplication->chapters[0]->articles[1]->locked = 0;
  provider.createLocalApplicationInstance(path);
  // Numbers in the key count from one: chapters[0] and articles[1] become chapter#1 and article#2.
  // The count is asserted first because reading an absent key with [] would also give false.
  ASSERT_EQ(activity.bools.count("org.q_chapter#1_article#2"), 1u);
  EXPECT_FALSE(activity.bools["org.q_chapter#1_article#2"]);
  EXPECT_EQ(provider.currentApplication->chapters[0]->articles[1]->locked, 0);
}

}  // namespace
