// The data provider's zip form: the application is read from the archive's
// entries and the whole archive is unpacked into its writable folder, which
// then stands as its package folder.
#include <strings.h>
#include <tinyxml2.h>

#include <memory>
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
#include "platform/engine/log.h"
#include "platform/engine/zip_file.h"
#include "qxapi/guard/path_guard.h"

namespace LorvaneEngine {
namespace {

// The result of a candidate the archive does not hold.
constexpr int kNoEntry = 7;

// The writable path's own folder (the applications list lives there): no
// application may unpack into it, whatever the case of its id.
bool isUsableDataFolderId(const std::string& id) {
  return qxapi::guard::isSafeId(id) && strcasecmp(id.c_str(), "OS") != 0;
}

int parseEntry(const engine::ZipFile& zip, const std::string& name,
               tinyxml2::XMLDocument* document) {
  std::vector<unsigned char> data;
  if (!zip.getFileData(name, &data)) return kNoEntry;
  return parsePackageDocument(reinterpret_cast<const char*>(data.data()), data.size(), document);
}

bool parseFirstEntry(const engine::ZipFile& zip, const std::vector<std::string>& names,
                     tinyxml2::XMLDocument* document) {
  for (const std::string& name : names) {
    if (parseEntry(zip, name, document) == 0) return true;
  }
  return false;
}

// Hands the entry `name` whole to the record's Load when the archive holds
// it; an empty entry would load nothing.
template <typename Record>
void loadEntry(const engine::ZipFile& zip, const std::string& name, Record* record) {
  std::vector<unsigned char> data;
  if (zip.getFileData(name, &data) && !data.empty()) {
    record->Load(reinterpret_cast<const char*>(data.data()), data.size());
  }
}

}  // namespace

void LorvaneDataProvider::createLocalApplicationInstance(const std::string& zipPath) {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  const std::string fullPath = files.fullPathForFilename(zipPath);
  tinyxml2::XMLDocument mainDocument(true, tinyxml2::PRESERVE_WHITESPACE);
  tinyxml2::XMLDocument tableDocument(true, tinyxml2::PRESERVE_WHITESPACE);
  LorvaneRuntime::LorvaneApplication* app = replaceCurrentApplication();
  const std::unique_ptr<engine::ZipFile> zip = engine::ZipFile::open(fullPath);
  if (!zip) {
    // Missing, not a regular file, or not an archive that can be read.
    engine::log("Unzip : can not open downloaded zip file %s", zipPath.c_str());
    return;
  }
  LorvaneRuntime::LorvaneApplicationManifest* manifest = app->manifest;

  if (zip->fileExists("LorvaneManifest.xml")) {
    loadEntry(*zip, "LorvaneManifest.xml", manifest);
    // The unpack writes the archive's own names into W: without a folder of
    // the application's own there is nowhere safe to put them.
    if (isUsableDataFolderId(manifest->id)) {
      const std::string dataFolder = files.getWritablePath() + "/" + manifest->id;
      if (!files.isDirectoryExist(dataFolder)) files.createDirectory(dataFolder);
      manifest->packagePath = dataFolder + "/";
      manifest->dataPath = dataFolder + "/";
      // The file the entries come from; the result shows only in the log.
      zipArchive.decompress(fullPath, manifest->packagePath);
    } else {
      // The manifest reader keeps no id that is not a safe folder name.
      engine::log("Unzip : %s has no usable application id ('%s'); nothing unpacked",
                  zipPath.c_str(), manifest->id.c_str());
    }
  }

  loadEntry(*zip, "Assets/MarketData.xml", app->marketData);
  loadEntry(*zip, "Assets/MediasData.xml", app->mediasData);
  loadEntry(*zip, "Assets/Design.xml", app->design);

  const PackageDocumentCandidates candidates =
      packageDocumentCandidates(currentLanguage(), manifest->name, manifest->language, '/');
  const bool haveMain = parseFirstEntry(*zip, candidates.mainDocuments, &mainDocument);
  const bool haveTable = parseFirstEntry(*zip, candidates.stringTables, &tableDocument);
  if (haveTable) app->LoadStringTable(&tableDocument);
  if (haveMain) loadMainDocument(&mainDocument);
}

}  // namespace LorvaneEngine
