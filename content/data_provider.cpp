#include "content/data_provider.h"

#include <tinyxml2.h>

#include <string>
#include <vector>

#include "content/application.h"
#include "content/application_manifest.h"
#include "content/language_manager.h"
#include "content/package_documents.h"
#include "content/reader_rules.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/log.h"
#include "qxapi/guard/path_guard.h"

namespace LorvaneResources {

std::string ResourcesManager::getAssetFileAsText(const std::string&) { return ""; }

}  // namespace LorvaneResources

namespace LorvaneEngine {
namespace {

using LorvaneRuntime::LorvaneApplication;

engine::FileUtils& files() { return engine::FileUtils::getInstance(); }

// The whole file `name` resolves to through the search paths, "" when none;
// a file that is there but gives nothing is reported.
std::string readPackageFile(const std::string& name) {
  std::string data, why;
  if (!files().readFile(name, &data, &why) && !why.empty()) {
    engine::log("content %s: %s; skipped", name.c_str(), why.c_str());
  }
  return data;
}

// One line for a content file that is there but cannot be used.
void reportBadDocument(const std::string& path, const std::string& why) {
  engine::log("content %s: %s; skipped", path.c_str(), why.c_str());
}

// Parses the descriptor `path` once and hands its root to `read`; a file
// that does not parse is reported and read nowhere (its reader keeps its
// defaults). False when the file is missing or empty.
template <class Read>
bool readDescriptor(const std::string& path, Read read) {
  const std::string data = readPackageFile(path);
  if (data.empty()) return false;
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  std::string why;
  if (parsePackageDocument(data.data(), data.size(), &document, &why) != 0) {
    reportBadDocument(path, why);
  } else {
    read(document.RootElement());
  }
  return true;
}

// What a descriptor record's Load(buffer, size) reads once it has parsed.
template <class Descriptor>
auto descriptorReader(Descriptor* descriptor) {
  return [descriptor](tinyxml2::XMLElement* root) {
    LorvaneRuntime::rules::fillDescriptor(descriptor, root);
  };
}

// Reads and parses `path` into `document`: 0 on success, else the code of
// parsePackageDocument. A file that is there but gives no document is reported.
int parseDocumentFile(const std::string& path, tinyxml2::XMLDocument* document) {
  const std::string data = readPackageFile(path);
  std::string why;
  const int result = parsePackageDocument(data.data(), data.size(), document, &why);
  if (result != 0 && result != kNoDocumentData) reportBadDocument(path, why);
  return result;
}

// Tries each name under `folder` until one parses. Names are built from
// content values, so one that would leave the folder is not tried.
bool parseFirstCandidate(const std::string& folder, const std::vector<std::string>& names,
                         tinyxml2::XMLDocument* document) {
  for (const std::string& name : names) {
    std::string path;
    if (!qxapi::guard::resolveUnder(folder, name, &path)) continue;
    if (parseDocumentFile(path, document) == 0) return true;
  }
  return false;
}

// Loads a whole file given by its path (not searched). Read by the file
// utilities rather than the XML reader's own file loading, so that a FIFO
// cannot block it and the buffer is checked before the parse.
bool loadDocumentFile(const std::string& path, tinyxml2::XMLDocument* document) {
  if (path.empty()) return false;
  std::string data, why;
  if (!files().readFile(qxapi::guard::toSystemPath(path), &data, &why)) {
    if (!why.empty()) reportBadDocument(path, why);
    return false;
  }
  if (parsePackageDocument(data.data(), data.size(), document, &why) == 0) return true;
  reportBadDocument(path, why);
  return false;
}

}  // namespace

void LorvaneLevelProgressionManager::initializeProgressionState(LorvaneApplication*) {}
void LorvaneLevelProgressionManager::resetProgressionState() {}
std::string LorvaneLevelProgressionManager::getLevelLockState(LorvaneApplication*, int, int) {
  return "unlocked";
}

LorvaneDataProvider::LorvaneDataProvider(LorvaneLanguageManager* manager)
    : applicationsList(new LorvaneRuntime::LorvaneApplicationsList()),
      progressionManager(new LorvaneLevelProgressionManager()),
      languageManager(manager) {}

LorvaneDataProvider::~LorvaneDataProvider() {
  delete applicationsList;
  delete progressionManager;
  if (currentApplication != nullptr) {
    saveApplicationState();
    delete currentApplication;
  }
}

void LorvaneDataProvider::saveApplicationState() {
  if (currentApplication == nullptr || !stateLoaded) return;
  currentApplication->saveState();
}

LorvaneApplication* LorvaneDataProvider::replaceCurrentApplication() {
  if (currentApplication != nullptr) {
    saveApplicationState();
    delete currentApplication;
  }
  stateLoaded = false;
  currentApplication = new LorvaneApplication();
  return currentApplication;
}

void LorvaneDataProvider::loadMainDocument(tinyxml2::XMLDocument* document) {
  currentApplication->Load(document);
  stateLoaded = true;
}

std::string LorvaneDataProvider::currentLanguage() const {
  return languageManager != nullptr ? languageManager->currentLanguage : "--";
}

void LorvaneDataProvider::createLocalApplicationInstanceFromFolder(const std::string& folder) {
  LorvaneApplication* app = replaceCurrentApplication();
  LorvaneRuntime::LorvaneApplicationManifest* manifest = app->manifest;

  if (readDescriptor(folder + "/LorvaneManifest.xml",
                     [manifest](tinyxml2::XMLElement* root) { manifest->LoadNodeList(root); })) {
    manifest->packagePath = folder;
    // The id names a folder of its own in the writable path; without a
    // usable id there is none rather than a write into the path itself.
    if (qxapi::guard::isSafeId(manifest->id)) {
      const std::string dataFolder = files().getWritablePath() + "/" + manifest->id;
      if (!files().isDirectoryExist(dataFolder)) files().createDirectory(dataFolder);
      manifest->dataPath = dataFolder + "/";
    }
  }

  readDescriptor(folder + "/Assets/MarketData.xml", descriptorReader(app->marketData));
  readDescriptor(folder + "/Assets/MediasData.xml", descriptorReader(app->mediasData));
  readDescriptor(folder + "/Assets/Design.xml", descriptorReader(app->design));

  const PackageDocumentCandidates candidates =
      packageDocumentCandidates(currentLanguage(), manifest->name, manifest->language, '/');
  // The table goes first so the main document's "@string/" references find
  // it. Each document is freed once read: the main document's tree then
  // takes the memory the table's gave back.
  {
    tinyxml2::XMLDocument tableDocument(true, tinyxml2::PRESERVE_WHITESPACE);
    if (parseFirstCandidate(folder, candidates.stringTables, &tableDocument)) {
      app->LoadStringTable(&tableDocument);
    }
  }
  tinyxml2::XMLDocument mainDocument(true, tinyxml2::PRESERVE_WHITESPACE);
  if (parseFirstCandidate(folder, candidates.mainDocuments, &mainDocument)) {
    loadMainDocument(&mainDocument);
  }
}

void LorvaneDataProvider::createApplicationInstance(LorvaneRuntime::LorvaneApplicationMap* entry) {
  createLocalApplicationInstance(entry);
}

void LorvaneDataProvider::createLocalApplicationInstance(
    LorvaneRuntime::LorvaneApplicationMap* entry) {
  tinyxml2::XMLDocument mainDocument(true, tinyxml2::PRESERVE_WHITESPACE);
  tinyxml2::XMLDocument tableDocument(true, tinyxml2::PRESERVE_WHITESPACE);
  LorvaneApplication* app = replaceCurrentApplication();
  if (entry == nullptr) return;
  app->manifest->name = entry->name;
  app->manifest->music = entry->music;

  // The name comes from the list file: it must stay a name under "Apps".
  const std::string& name = entry->name;
  const std::string language = currentLanguage();
  auto under = [](const std::string& rel) {
    std::string path;
    return qxapi::guard::resolveUnder("Apps", rel, &path) ? path : std::string();
  };
  const std::string base = name + "/";
  bool haveMain = false;
  bool haveTable = false;
  if (language != "--") {
    auto full = [](const std::string& path) {
      return path.empty() ? path : files().fullPathForFilename(path);
    };
    haveMain =
        loadDocumentFile(full(under(base + name + "-" + language + ".xml")), &mainDocument) ||
        loadDocumentFile(full(under(base + name + ".xml")), &mainDocument);
    haveTable = loadDocumentFile(full(under(base + "Values/StringsTable-" + language + ".xml")),
                                 &tableDocument) ||
                loadDocumentFile(full(under(base + "Values/StringsTable.xml")), &tableDocument);
  } else {
    haveMain = loadDocumentFile(under(base + name + ".xml"), &mainDocument);
    haveTable = loadDocumentFile(under(base + "Values/StringsTable.xml"), &tableDocument);
  }
  if (haveTable) app->LoadStringTable(&tableDocument);
  if (haveMain) loadMainDocument(&mainDocument);
}

void LorvaneDataProvider::LoadApplication(tinyxml2::XMLDocument* document) {
  if (currentApplication == nullptr) return;
  loadMainDocument(document);
}

void LorvaneDataProvider::basicAppInstanceCommands() {}

void LorvaneDataProvider::LoadApplicationsList() {
  applicationsList->loadFile(files().getWritablePath() + "/OS/appsList.xml");
  basicAppCommands();
}

void LorvaneDataProvider::LoadApplicationsList(const std::string& path) {
  applicationsList->loadFile(path);
}

void LorvaneDataProvider::basicAppCommands() { applicationsList->applyCommandToAll("unlocked"); }

bool LorvaneDataProvider::isApplicationInMapList(const std::string& id) {
  return applicationsList->containsId(id);
}

void LorvaneDataProvider::SaveAppsList() {
  LorvaneRuntime::LorvaneApplicationsList::writeEmptyList(files().getWritablePath() +
                                                          "/appsList.xml");
}

}  // namespace LorvaneEngine
