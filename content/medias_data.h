// The sound set-up of a quiz application, read from "Assets/MediasData.xml":
// nine sound file names (relative to the package's "Assets" folder) and five
// sound settings. The application owns the record; a record owns its nested
// chapter records. Loaded once on the engine thread, then read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

namespace LorvaneRuntime {

// Element "Sounds", in the audio manager's slot order. A name that would
// leave the "Assets" folder is treated as absent.
class LorvaneMediasDataSounds {
 public:
  LorvaneMediasDataSounds() = default;
  void Load(tinyxml2::XMLElement* element);

  std::string gameMusicPath;
  std::string clickSoundPath;
  std::string correctSoundPath;
  std::string wrongSoundPath;
  std::string bonusSoundPath;
  std::string lightEndPath;
  std::string normalEndPath;
  std::string fireworkPath;
  std::string chapterEndPath;
};

// Element "Settings".
class LorvaneMediasDataSettings {
 public:
  LorvaneMediasDataSettings() = default;
  void Load(tinyxml2::XMLElement* element);

  float musicVolume = 0.5f;
  float effectVolume = 0.4f;
  bool isNoiseActive = true;
  bool isClickSoundActive = true;
  bool isMusicActive = true;
};

class LorvaneMediasData {
 public:
  // Nested "Chapter" elements deeper than this are skipped.
  static constexpr int kMaxChapterDepth = 32;

  LorvaneMediasData() = default;
  virtual ~LorvaneMediasData();
  LorvaneMediasData(const LorvaneMediasData&) = delete;
  LorvaneMediasData& operator=(const LorvaneMediasData&) = delete;

  // Parses `size` bytes of `buffer` (no terminating zero needed) and fills
  // the record. A buffer that does not parse or holds no element changes
  // nothing.
  void Load(const char* buffer, size_t size);
  void LoadNodeAttributes(tinyxml2::XMLElement* root);
  void LoadNodeContent(tinyxml2::XMLElement* root);

  int32_t id = 0;
  int32_t versionCode = 0;
  std::string version;
  LorvaneMediasDataSounds sounds;
  LorvaneMediasDataSettings settings;
  std::vector<LorvaneMediasData*> chapters;  // owned

 private:
  void loadContent(tinyxml2::XMLElement* root, int depth);
};

}  // namespace LorvaneRuntime
