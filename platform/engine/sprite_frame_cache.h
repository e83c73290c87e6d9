// The cache of named sprite frames read from .plist sheets (XML property
// lists: a "frames" dictionary of frame names, each with a "frame" rect
// "{{x,y},{w,h}}", and "metadata" naming the image). The cache retains its
// frames until they are removed. Single-threaded.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/engine/sprite.h"

namespace engine {

class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();

  SpriteFrameCache(const SpriteFrameCache&) = delete;
  SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

  // Adds the frames of the sheet file `plist` (a resource name). A frame
  // name already cached keeps its first frame. False when the file is
  // missing or is not a sheet; each refusal gives one log line (engine::log),
  // as does a metadata image name that would leave the sheet's folder.
  bool addSpriteFramesWithFile(const std::string& plist);
  // The same from the sheet's text; `textureFile` is the image the frames
  // belong to when the sheet names none.
  bool addSpriteFramesWithText(const std::string& text, const std::string& textureFile);

  // Null when no frame has that name.
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  size_t getFrameCount() const { return frames_.size(); }
  void removeSpriteFrames();

 private:
  SpriteFrameCache() = default;
  // `sheet` names the source in log lines.
  bool addFrames(const std::string& text, const std::string& textureFile, const std::string& sheet);
  std::unordered_map<std::string, SpriteFrame*> frames_;
};

}  // namespace engine
