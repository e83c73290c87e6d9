/*
 * Writes quiz packages with QX_Archive, loads them through LorvaneDataProvider and checks the
 * resulting application and the files extracted to the writable folder. A bundled quiz loaded from
 * its folder serves as the reference for the package form. Each test gets its own temporary root
 * holding the packages and the writable area, and the search paths point there. The language is
 * chosen by setting currentLanguage on the shared manager before a load. Preference writes land in
 * the fixture's RecordingActivity, which lets a later load pick up saved progress.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
#include "content/package_form_test_util.h"
#include "content/services_recording_activity.h"
#include "engine/zip_test_util.h"
#include "platform/engine/file_utils.h"
#include "qxapi/foundation/string_key.h"
#include "qxapi/library/archive.h"

namespace fs = std::filesystem;

namespace {

using LorvaneEngine::LorvaneDataProvider;
using LorvaneEngine::LorvaneLanguageManager;
using package_form_test::describe;
using package_form_test::kManifest;
using package_form_test::mainDocument;
using package_form_test::table;
using qxapi::archive::QX_Archive;
using zip_test::tree;

struct PackageFile {
  std::string path;  // entry path, backslashes
  std::string data;
};

class ReleaseLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    updateStringKey();
    // mkdtemp replaces the six X characters in place, so it needs the string's own buffer, and
    // root can be taken only afterwards.
    std::string templ = std::string(QX_BINARY_DIR) + "/release_loader_XXXXXX";
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root = templ;
    writable = root / "writable";
    fs::create_directories(writable);
    fs::create_directories(root / "packages");
    // The resources folder resolves "Apps/Rirarir" for the folder form, and the packages folder
    // resolves a bare package name.
    engine::FileUtils::getInstance().setSearchPaths({QX_RES, (root / "packages").string()});
    engine::FileUtils::getInstance().setWritablePath(writable.string());
    // The reader gives no text, so no language tables load; the tests use this manager for its
    // currentLanguage.
    languages = std::make_unique<LorvaneLanguageManager>([](const std::string&) { return ""; });
  }
  void TearDown() override {
    engine::FileUtils::getInstance().setSearchPaths({});
    fs::remove_all(root);
  }

  // A package holding `files`, written through the archive as an editor would.
  std::string pack(const std::vector<PackageFile>& files, const char* name = "quiz.qxl") {
    // Stdout stays captured until the archive has been destroyed, so output from closing it is
    // hidden too. The inner block also ends the archive's life before its source files are removed
    // and before a caller loads the package.
    const fs::path p = root / "packages" / name;
    const fs::path sources = root / "sources";
    fs::create_directories(sources);
    testing::internal::CaptureStdout();
    {
      QX_Archive archive;
      EXPECT_EQ(archive.open(p.string(), qxapi::library::LIBRARY_CREATE_MODE), 1);
      int i = 0;
      for (const PackageFile& f : files) {
        // Sources get plain numbers as names, so an entry path with backslashes never has to exist
        // as a file name on disk.
        const fs::path src = sources / std::to_string(i++);
        zip_test::writeFile(src, f.data);
        EXPECT_EQ(archive.addFileAs(src.string(), f.path, f.path), 1) << f.path;
      }
    }
    testing::internal::GetCapturedStdout();
    fs::remove_all(sources);
    return p.string();
  }

  // Loads through the provider, the package's meter output hidden.
  void load(LorvaneDataProvider& provider, const std::string& path) {
    testing::internal::CaptureStdout();
    provider.createLocalReleaseApplicationInstance(path);
    testing::internal::GetCapturedStdout();
  }

  fs::path root, writable;
  RecordingActivity activity;
  std::unique_ptr<LorvaneLanguageManager> languages;
};

// The package form of a folder: every file under its relative path, with
// backslashes.
std::vector<PackageFile> filesOf(const fs::path& folder) {
  std::vector<PackageFile> files;
  for (const auto& [name, bytes] : tree(folder)) {
    // Names ending in '/' are folders; the package lists files alone.
    if (name.back() == '/') continue;
    std::string entry = name;
    for (char& c : entry) c = c == '/' ? '\\' : c;
    files.push_back({entry, bytes});
  }
  return files;
}

TEST_F(ReleaseLoaderTest, BundledQuizLoadsAsTheFolderForm) {
  const fs::path folder = fs::path(QX_RES) / "Apps/Rirarir";
  pack(filesOf(folder), "Rirarir.qxl");
  zip_test::Tree assets;
  for (const auto& [name, bytes] : tree(folder)) {
    // The expected extraction is the set of files under Assets/ without MarketData.xml, which is
    // read but must not be written out.
    if (name.rfind("Assets/", 0) == 0 && name.back() != '/' && name != "Assets/MarketData.xml") {
      assets[name] = bytes;
    }
  }
  // Without this guard, a folder with no assets would let the comparison below succeed on two
  // empty trees.
  ASSERT_FALSE(assets.empty());
  for (const char* language : {"fr", "en", "de", "--"}) {
    languages->currentLanguage = language;
    LorvaneDataProvider fromFolder(languages.get());
    fromFolder.createLocalApplicationInstanceFromFolder("Apps/Rirarir");
    // Empties the writable folder in each round, so the files compared afterwards come from this
    // language's package load alone.
    fs::remove_all(writable);
    fs::create_directories(writable);
    LorvaneDataProvider fromPackage(languages.get());
    load(fromPackage, "Rirarir.qxl");  // found through the search paths
    const LorvaneRuntime::LorvaneApplication& app = *fromPackage.currentApplication;
    EXPECT_EQ(describe(app), describe(*fromFolder.currentApplication)) << language;
    EXPECT_EQ(app.chapters.size(), 2u) << language;
    // Extraction goes to a folder named after the manifest's id, and both manifest paths must name
    // it with a trailing slash.
    const fs::path w = writable / app.manifest->id;
    EXPECT_EQ(app.manifest->packagePath, w.string() + "/");
    EXPECT_EQ(app.manifest->dataPath, w.string() + "/");
    zip_test::Tree extracted;
    for (const auto& [name, bytes] : tree(w)) {
      if (name.back() != '/') extracted[name] = bytes;
    }
    // Compared by name first: the pictures make a long message.
    EXPECT_EQ(extracted.size(), assets.size()) << language;
    EXPECT_TRUE(extracted == assets) << language;
    EXPECT_FALSE(fs::exists(w / "Assets/MarketData.xml"));
  }
}

TEST_F(ReleaseLoaderTest, LanguageFallbacks) {
  struct Case {
    const char* language;
    std::vector<PackageFile> files;
    const char* main;   // title of the chosen main document
    const char* table;  // the chosen table's "which"
  };
  // The main document and the string table are chosen separately: in the second case the cut-off
  // Quiz-fr.xml gives way to Quiz-en.xml, while the French table is still used. For "--" no
  // suffixed name is built from the code: Quiz.xml wins over Quiz---.xml and over the English one,
  // and the table falls to English because no plain one exists. An empty language does build a
  // name, "Quiz-.xml".
  const Case kCases[] = {
      {"fr",
       {{"Quiz.xml", mainDocument("plain")}, {"Values\\StringsTable.xml", table("plain")}},
       "plain",
       "plain"},
      {"fr",
       {{"Quiz-en.xml", mainDocument("en")},
        {"Quiz-fr.xml", "<application"},
        {"Values\\StringsTable-fr.xml", table("fr")},
        {"Values\\StringsTable.xml", table("plain")}},
       "en",
       "fr"},
      {"--",
       {{"Quiz-en.xml", mainDocument("en")},
        {"Quiz.xml", mainDocument("plain")},
        {"Quiz---.xml", mainDocument("dashes")},
        {"Values\\StringsTable-en.xml", table("en")},
        {"Values\\StringsTable---.xml", table("dashes")}},
       "plain",
       "en"},
      {"--", {{"Quiz-en.xml", mainDocument("en")}}, "en", ""},
      {"", {{"Quiz-.xml", mainDocument("dash")}, {"Quiz.xml", mainDocument("plain")}}, "dash", ""},
      // Forward slashes are other names: the package form uses backslashes.
      {"fr",
       {{"Quiz.xml", mainDocument("plain")}, {"Values/StringsTable.xml", table("slash")}},
       "plain",
       ""},
  };
  for (const Case& c : kCases) {
    std::vector<PackageFile> files = {{"LorvaneManifest.xml", kManifest}};
    files.insert(files.end(), c.files.begin(), c.files.end());
    // Each round writes the same quiz.qxl, so the expectations rely on create mode starting a new
    // package instead of adding to the last one.
    const std::string path = pack(files);
    languages->currentLanguage = c.language;
    LorvaneDataProvider provider(languages.get());
    load(provider, path);
    LorvaneRuntime::LorvaneApplication& app = *provider.currentApplication;
    // The manifest itself says "Quiz"; displayName takes the title of the main document that was
    // chosen, which makes the choice visible.
    EXPECT_EQ(app.manifest->displayName, c.main) << c.language << " " << c.main;
    EXPECT_EQ(app.getStringFromTable("which"), c.table) << c.language << " " << c.main;
    // The first article is named "@string/which". With a table it shows that table's value, and
    // without one the reference stays as literal text.
    ASSERT_EQ(app.chapters.size(), 1u) << c.language;
    // The table is in place before the main document refers to it.
    EXPECT_EQ(app.chapters[0]->articles[0]->name, *c.table ? c.table : "@string/which");
  }
}

TEST_F(ReleaseLoaderTest, WithoutAUsableIdNothingIsExtracted) {
  // The null entry packs no manifest at all. The others lack an id, have an empty one, or have one
  // that could not name a single folder below the writable path.
  const char* manifests[] = {
      nullptr,
      "<LorvaneManifest name=\"Quiz\"/>",
      "<LorvaneManifest name=\"Quiz\" id=\"\"/>",
      "<LorvaneManifest name=\"Quiz\" id=\"../up\"/>",
      "<LorvaneManifest name=\"Quiz\" id=\"a\\b\"/>",
      "<LorvaneManifest name=\"Quiz\" id=\"..\"/>",
  };
  for (const char* manifest : manifests) {
    const std::string label = manifest ? manifest : "no manifest";
    std::vector<PackageFile> files = {
        {"Quiz.xml", mainDocument("plain")},
        {".xml", mainDocument("unnamed")},
        {"Assets\\MediasData.xml", "<MediasData><Settings musicVolume=\"0.25\"/></MediasData>"},
        {"Assets\\a.png", "png"}};
    if (manifest) files.push_back({"LorvaneManifest.xml", manifest});
    const std::string path = pack(files);
    // With "--" the unsuffixed Quiz.xml is the one looked for.
    languages->currentLanguage = "--";
    LorvaneDataProvider provider(languages.get());
    load(provider, path);
    const LorvaneRuntime::LorvaneApplication& app = *provider.currentApplication;
    EXPECT_EQ(app.manifest->packagePath, "") << label;
    EXPECT_EQ(app.manifest->dataPath, "") << label;
    // 0.25 differs from the default 0.5, so MediasData.xml was read from the package even though
    // nothing was extracted.
    EXPECT_FLOAT_EQ(app.mediasData->settings.musicVolume, 0.25f) << label;
    // Without a manifest the names are built with an empty N: ".xml".
    EXPECT_EQ(app.manifest->displayName, manifest ? "plain" : "unnamed") << label;
    EXPECT_TRUE(tree(writable).empty()) << label;
    // An id of "../up" appended to the writable path would end at root/up, so that spot is checked
    // separately.
    EXPECT_FALSE(fs::exists(root / "up")) << label;
  }
}

TEST_F(ReleaseLoaderTest, WhatIsNotAPackageLeavesAnEmptyApplication) {
  zip_test::writeFile(root / "packages/text.qxl", "not a package");
  // Three kinds of failure: a file with other content, a name found nowhere, and an empty path.
  for (const std::string& path :
       {(root / "packages/text.qxl").string(), std::string("missing.qxl"), std::string()}) {
    LorvaneDataProvider provider(languages.get());
    load(provider, path);
    // A failed load still yields an application object, so callers can look into its empty
    // chapters.
    ASSERT_NE(provider.currentApplication, nullptr) << path;
    EXPECT_TRUE(provider.currentApplication->chapters.empty()) << path;
    EXPECT_TRUE(tree(writable).empty()) << path;
  }
  // Trying to open the file as a package must not alter it.
  EXPECT_EQ(zip_test::readFile(root / "packages/text.qxl"), "not a package");
}

TEST_F(ReleaseLoaderTest, AReplacedApplicationSavesItsProgressFirst) {
  const std::string path =
      pack({{"LorvaneManifest.xml", kManifest}, {"Quiz.xml", mainDocument("plain")}});
  languages->currentLanguage = "--";
  LorvaneDataProvider provider(languages.get());
  load(provider, path);
  // Establishes that the second article starts locked, so a 0 after the reload cannot come from
  // the package itself.
  ASSERT_EQ(provider.currentApplication->chapters[0]->articles[1]->locked, 1);
  provider.currentApplication->chapters[0]->articles[1]->locked = 0;
  // The second load on the same provider replaces the application, and the outgoing one has to
  // store its progress before the new one reads it. The key joins the manifest id, chapter id and
  // article id: "org.q", 1 and 2 give "org.q_chapter#1_article#2".
  load(provider, path);
  ASSERT_EQ(activity.bools.count("org.q_chapter#1_article#2"), 1u);
  EXPECT_FALSE(activity.bools["org.q_chapter#1_article#2"]);
  // The package text is unchanged and would give 1 again, so this 0 was taken from the stored
  // preference.
  EXPECT_EQ(provider.currentApplication->chapters[0]->articles[1]->locked, 0);
}

}  // namespace
