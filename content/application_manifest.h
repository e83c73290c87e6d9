// The identity record of one quiz application (from "LorvaneManifest.xml",
// completed by the main document and the package loader) and the catalogue
// of installed applications. The application owns its manifest; the list
// owns its maps. Single-threaded: loaded and read on the engine thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace LorvaneRuntime {

class LorvaneApplicationManifest {
 public:
  LorvaneApplicationManifest();

  // Parses `size` bytes of `data` (no terminating zero needed) and reads the
  // root element's attributes. A buffer that does not parse, or has no root,
  // leaves every field as it was.
  void Load(const char* data, size_t size);
  // Reads the manifest attributes of `root`, in document order.
  void LoadNodeList(tinyxml2::XMLElement* root);

  std::string dataType;
  int32_t chapterLength = 0;
  std::string displayName = "Error 0x00002";
  std::string version;
  std::string versionCode;  // decimal text of the number
  std::string language;
  std::string keyboard;
  std::string id;    // names the writable data folder: a safe id or empty
  std::string name;  // base name of the main document: a safe relative name or empty
  std::string packagePath;
  std::string dataPath;
  std::string music = "A";
  int64_t resetTimeStamp = 0;  // seconds since the epoch, 0 = none
};

class LorvaneInstanceMap {
 public:
  LorvaneInstanceMap() = default;

  std::string name;
  std::string language = "--";
  std::string id;
  int32_t chapterLength = 0;
  std::string versionName;
  int32_t versionNumber = 0;
  std::string music = "A";
};

class LorvaneApplicationMap : public LorvaneInstanceMap {
 public:
  LorvaneApplicationMap() = default;

  // "unlocked" sets `unlocked` to 1, "locked" to 0; any other command is ignored.
  void applyCommand(const std::string& command);

  int32_t unlocked = 1;
};

class LorvaneApplicationsList {
 public:
  LorvaneApplicationsList() = default;
  virtual ~LorvaneApplicationsList();
  LorvaneApplicationsList(const LorvaneApplicationsList&) = delete;
  LorvaneApplicationsList& operator=(const LorvaneApplicationsList&) = delete;

  // Appends one map per "app" child of the root, in document order.
  void Load(tinyxml2::XMLDocument* doc);
  void LoadAppsNodeList(tinyxml2::XMLElement* root);

  // Loads the list file at `path` and appends its maps. False (list
  // unchanged) when the file is missing or does not parse.
  bool loadFile(const std::string& path);
  // Gives every map `command` (see LorvaneApplicationMap::applyCommand).
  void applyCommandToAll(const std::string& command);
  // True when a map has exactly this id, case included.
  bool containsId(const std::string& id) const;

  // Replaces the file at `path` with a document holding only the empty root
  // element "appsList", through a temporary file and a rename. False, with
  // one line in the engine's log, when it could not be written (a link,
  // FIFO or folder in its place is refused).
  static bool writeEmptyList(const std::string& path);

  std::vector<LorvaneApplicationMap*> maps;  // owned
};

}  // namespace LorvaneRuntime
