/*
 * Turns XML attributes into the fields of an application's identity record, and keeps a list of
 * applications that is loaded from, or written empty to, a list file. The readers compare
 * attribute names one by one, so an unknown attribute is skipped and an absent one leaves the
 * field as it was. Values checked by the path guard are stored when accepted or empty, otherwise
 * dropped. loadFile parses first, then goes through Load to LoadAppsNodeList, which appends, so
 * loading the same file twice doubles its maps.
 */
#include "content/application_manifest.h"

#include <tinyxml2.h>

#include <cstring>

#include "content/reader_rules.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/log.h"
#include "platform/engine/xml_parse.h"
#include "platform/files/safe_write.h"
#include "qxapi/guard/path_guard.h"

namespace LorvaneRuntime {

LorvaneApplicationManifest::LorvaneApplicationManifest() = default;

void LorvaneApplicationManifest::Load(const char* data, size_t size) {
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!rules::parseBuffer(data, size, &doc)) return;
  // The document ends with this call; the fields are std::string copies, so none points into it
  // afterwards.
  LoadNodeList(doc.RootElement());
}

void LorvaneApplicationManifest::LoadNodeList(tinyxml2::XMLElement* root) {
  if (root == nullptr) return;
  for (const tinyxml2::XMLAttribute* a = root->FirstAttribute(); a != nullptr; a = a->Next()) {
    const char* key = a->Name();
    const char* value = a->Value();
    // An empty name clears the field, while one the guard refuses changes nothing, so an earlier
    // name survives.
    if (std::strcmp(key, "name") == 0) {
      // The name becomes a file name inside the package folder.
      if (*value == '\0' || qxapi::guard::isSafeRelativePath(value)) name = value;
    } else if (std::strcmp(key, "id") == 0) {
      // The id names a folder in the writable path.
      if (*value == '\0' || qxapi::guard::isSafeId(value)) id = value;
    } else if (std::strcmp(key, "chapterLength") == 0) {
      chapterLength = rules::readInt(value);
    } else if (std::strcmp(key, "versionName") == 0) {
      version = value;
    } else if (std::strcmp(key, "versionNumber") == 0) {
      // Holds the parsed number written out again as decimal text, not the attribute's own
      // spelling.
      versionCode = std::to_string(rules::readInt(value));
    } else if (std::strcmp(key, "defaultLanguage") == 0) {
      language = value;
    } else if (std::strcmp(key, "music") == 0) {
      music = value;
    }
  }
}

// The match is exact and minds case, so "Unlocked" changes nothing.
void LorvaneApplicationMap::applyCommand(const std::string& command) {
  if (command == "unlocked") {
    unlocked = 1;
  } else if (command == "locked") {
    unlocked = 0;
  }
}

LorvaneApplicationsList::~LorvaneApplicationsList() {
  // The map types have no virtual destructor, so the pointers must be of exactly this type, as
  // LoadAppsNodeList makes them.
  for (LorvaneApplicationMap* map : maps) delete map;
}

void LorvaneApplicationsList::Load(tinyxml2::XMLDocument* doc) {
  if (doc == nullptr) return;
  LoadAppsNodeList(doc->RootElement());
}

void LorvaneApplicationsList::LoadAppsNodeList(tinyxml2::XMLElement* root) {
  if (root == nullptr) return;
  for (tinyxml2::XMLElement* app = root->FirstChildElement("app"); app != nullptr;
       app = app->NextSiblingElement("app")) {
    // Made before any attribute is read: an "app" without attributes still adds a map, with music
    // "A" and unlocked 1.
    auto* map = new LorvaneApplicationMap();
    for (const tinyxml2::XMLAttribute* a = app->FirstAttribute(); a != nullptr; a = a->Next()) {
      const char* key = a->Name();
      const char* value = a->Value();
      if (std::strcmp(key, "name") == 0) {
        // The name names the application's folder under "Apps/".
        if (*value == '\0' || qxapi::guard::isSafeId(value)) map->name = value;
      } else if (std::strcmp(key, "id") == 0) {
        map->id = value;
      } else if (std::strcmp(key, "defaultState") == 0) {
        // Unlike applyCommand, an unknown word counts as locked here: "open" gives 0, while an
        // absent attribute keeps the default 1.
        map->unlocked = std::strcmp(value, "unlocked") == 0 ? 1 : 0;
      } else if (std::strcmp(key, "chapterLength") == 0) {
        map->chapterLength = rules::readInt(value);
      } else if (std::strcmp(key, "versionName") == 0) {
        map->versionName = value;
      } else if (std::strcmp(key, "versionNumber") == 0) {
        map->versionNumber = rules::readInt(value);
      } else if (std::strcmp(key, "music") == 0) {
        map->music = value;
      }
    }
    maps.push_back(map);
  }
}

bool LorvaneApplicationsList::loadFile(const std::string& path) {
  // Through the file utilities: a link leading out of the writable folder
  // counts as missing.
  const std::string data =
      engine::FileUtils::getInstance().getStringFromFile(qxapi::guard::toSystemPath(path));
  // An empty file is treated like a missing one, and neither is logged.
  if (data.empty()) return false;
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  std::string why;
  // Parsing is complete before Load touches the list, so a broken file adds no maps.
  if (!engine::parseXml(&doc, data.data(), data.size(), &why)) {
    engine::log("applications list %s: %s; skipped", path.c_str(), why.c_str());
    return false;
  }
  Load(&doc);
  return true;
}

void LorvaneApplicationsList::applyCommandToAll(const std::string& command) {
  for (LorvaneApplicationMap* map : maps) map->applyCommand(command);
}

// Compares in list order; an empty id matches a map that was given none.
bool LorvaneApplicationsList::containsId(const std::string& id) const {
  for (const LorvaneApplicationMap* map : maps) {
    if (map->id == id) return true;
  }
  return false;
}

bool LorvaneApplicationsList::writeEmptyList(const std::string& path) {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewElement("appsList"));
  tinyxml2::XMLPrinter printer;
  doc.Print(&printer);
  // Replaced whole: a link or FIFO planted under the name is refused, never
  // written through or waited on.
  const std::string file = qxapi::guard::toSystemPath(path);
  std::string why;
  // The text belongs to the printer, which must live until this call returns.
  if (platform::replaceFile(file, printer.CStr(), true, &why)) return true;
  engine::log("applications list %s: not written (%s)", path.c_str(), why.c_str());
  return false;
}

}  // namespace LorvaneRuntime
