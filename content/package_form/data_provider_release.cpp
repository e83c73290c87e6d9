// The data provider's content-package form: the application is read from the
// archive entries of one package, and its assets are extracted into a folder
// of the writable path named by the manifest id, which then stands as both
// its package folder and its data folder.
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "content/application.h"
#include "content/application_manifest.h"
#include "content/data_provider.h"
#include "content/design.h"
#include "content/market_data.h"
#include "content/medias_data.h"
#include "content/package_documents.h"
#include "platform/engine/file_utils.h"
#include "qxapi/guard/path_guard.h"
#include "qxapi/library/archive.h"

namespace LorvaneEngine {
namespace {

using qxapi::archive::QX_Archive;

// The result of a candidate the package does not hold (or holds empty).
constexpr int kNoEntry = 7;

int parseEntry(QX_Archive& archive, const std::string& name, tinyxml2::XMLDocument* document) {
  const std::string text = archive.getFileDataFromSecretString(name);
  if (text.empty()) return kNoEntry;
  return parsePackageDocument(text.data(), text.size(), document);
}

bool parseFirstEntry(QX_Archive& archive, const std::vector<std::string>& names,
                     tinyxml2::XMLDocument* document) {
  for (const std::string& name : names) {
    if (parseEntry(archive, name, document) == 0) return true;
  }
  return false;
}

template <typename Record>
void loadEntry(QX_Archive& archive, const std::string& name, Record* record) {
  const std::string text = archive.getFileDataFromSecretString(name);
  if (!text.empty()) record->Load(text.data(), text.size());
}

}  // namespace

void LorvaneDataProvider::createLocalReleaseApplicationInstance(const std::string& packagePath) {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  const std::string fullPath = files.fullPathForFilename(packagePath);
  tinyxml2::XMLDocument mainDocument(true, tinyxml2::PRESERVE_WHITESPACE);
  tinyxml2::XMLDocument tableDocument(true, tinyxml2::PRESERVE_WHITESPACE);
  LorvaneRuntime::LorvaneApplication* app = replaceCurrentApplication();
  LorvaneRuntime::LorvaneApplicationManifest* manifest = app->manifest;

  // The archive owns the package and closes it when it goes.
  auto* package = new qxapi::library::QX_Library;
  package->init(fullPath, qxapi::library::LIBRARY_READ_MODE, -1);
  QX_Archive archive(package);

  const std::string manifestText = archive.getFileDataFromSecretString("LorvaneManifest.xml");
  if (!manifestText.empty()) {
    manifest->Load(manifestText.data(), manifestText.size());
    // Extracting into the writable path itself is never right: without an id
    // that can name a folder of its own nothing is extracted.
    if (qxapi::guard::isSafeId(manifest->id)) {
      const std::string dataFolder = files.getWritablePath() + "/" + manifest->id;
      if (!files.isDirectoryExist(dataFolder)) files.createDirectory(dataFolder);
      manifest->packagePath = dataFolder + "/";
      manifest->dataPath = dataFolder + "/";
      archive.extract("Assets", dataFolder + "/");
    }
  }

  loadEntry(archive, "Assets\\MarketData.xml", app->marketData);
  loadEntry(archive, "Assets\\MediasData.xml", app->mediasData);
  loadEntry(archive, "Assets\\Design.xml", app->design);

  const PackageDocumentCandidates candidates =
      packageDocumentCandidates(currentLanguage(), manifest->name, manifest->language, '\\');
  const bool haveMain = parseFirstEntry(archive, candidates.mainDocuments, &mainDocument);
  const bool haveTable = parseFirstEntry(archive, candidates.stringTables, &tableDocument);
  if (haveTable) app->LoadStringTable(&tableDocument);
  if (haveMain) loadMainDocument(&mainDocument);
}

}  // namespace LorvaneEngine
