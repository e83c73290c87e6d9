// The content service: builds the quiz application the game plays from its
// package folder (with the language fallbacks of the main document and the
// string table), owns it and the applications list, and saves the player's
// progress. Owned by the application object; the language manager it reads
// is not owned. Engine thread only.
#pragma once

#include <string>

#include "content/zip_archive.h"

namespace tinyxml2 {
class XMLDocument;
}  // namespace tinyxml2

namespace LorvaneRuntime {
class LorvaneApplication;
class LorvaneApplicationMap;
class LorvaneApplicationsList;
}  // namespace LorvaneRuntime

namespace LorvaneResources {

// Nothing creates it.
class ResourcesManager {
 public:
  std::string getAssetFileAsText(const std::string& name);
};

}  // namespace LorvaneResources

namespace LorvaneEngine {

class LorvaneLanguageManager;

// Kept for the provider's layout; nothing calls it.
class LorvaneLevelProgressionManager {
 public:
  void initializeProgressionState(LorvaneRuntime::LorvaneApplication* application);
  void resetProgressionState();
  // Always "unlocked".
  std::string getLevelLockState(LorvaneRuntime::LorvaneApplication* application, int chapter,
                                int article);
};

class LorvaneDataProvider {
 public:
  // `languageManager` must outlive the provider; the loaders read its
  // `currentLanguage`.
  explicit LorvaneDataProvider(LorvaneLanguageManager* languageManager);
  // Saves the current application's progress (when it was restored from a
  // main document), then deletes it and the list.
  virtual ~LorvaneDataProvider();
  LorvaneDataProvider(const LorvaneDataProvider&) = delete;
  LorvaneDataProvider& operator=(const LorvaneDataProvider&) = delete;

  // Folder form: manifest, descriptors, then the string table and the main
  // document of the best language among the candidates. A new current
  // application replaces any earlier one (whose progress is saved first).
  // A failure leaves a usable, possibly empty, one; a file that is there but
  // cannot be used (not a regular file, empty, a link out of the content,
  // not valid XML) gives one line in the engine's log naming it and why.
  void createLocalApplicationInstanceFromFolder(const std::string& folder);

  // Applications-list form: "Apps/" + the entry's name, no manifest or
  // descriptors, no default-language candidate.
  void createApplicationInstance(LorvaneRuntime::LorvaneApplicationMap* entry);
  void createLocalApplicationInstance(LorvaneRuntime::LorvaneApplicationMap* entry);

  // Zip form: the same files as the folder form, read from the archive's
  // entries. With a manifest whose id can name a folder of its own, the
  // whole archive is also unpacked into writable path + "/" + id, which
  // becomes both `packagePath` and `dataPath` (with a trailing '/'). An
  // archive that does not open, or a manifest without a usable id, gives one
  // line in the engine's log.
  void createLocalApplicationInstance(const std::string& zipPath);
  // Content-package form; defined with the content packages.
  void createLocalReleaseApplicationInstance(const std::string& packagePath);

  // Hands `document` to the current application's Load; nothing without a
  // current application.
  void LoadApplication(tinyxml2::XMLDocument* document);
  void basicAppInstanceCommands();

  // Writes the current application's progress to the preferences now, so
  // that it survives a process that is killed in the background. Does
  // nothing when no progress was restored (no main document loaded), so
  // defaults never overwrite a saved focus or reset time.
  void saveApplicationState();

  // Applications list: "/OS/appsList.xml" below the writable path, then
  // every entry unlocked.
  void LoadApplicationsList();
  // The list file at `path`, without the unlock.
  void LoadApplicationsList(const std::string& path);
  void basicAppCommands();
  bool isApplicationInMapList(const std::string& id);
  // Replaces "appsList.xml" in the writable path by the empty list.
  void SaveAppsList();

  LorvaneRuntime::LorvaneApplicationsList* applicationsList;         // owned
  LorvaneRuntime::LorvaneApplication* currentApplication = nullptr;  // owned
  LorvaneLevelProgressionManager* progressionManager;                // owned
  std::string runtimeName = "system.lorvane.runtime";
  LorvaneLanguageManager* languageManager;  // not owned
  // The zip form's unpacker; a caller may lower its caps (the fuzz target does).
  ZipArchive zipArchive;

 private:
  // Saves and deletes the current application, then installs a new one.
  LorvaneRuntime::LorvaneApplication* replaceCurrentApplication();
  void loadMainDocument(tinyxml2::XMLDocument* document);
  std::string currentLanguage() const;

  bool stateLoaded = false;  // the current application's saved state was read
};

}  // namespace LorvaneEngine
