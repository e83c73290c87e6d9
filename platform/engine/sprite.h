// Sprites and sprite frames. A texture is the name of the image file it was
// loaded from (nothing is decoded; PNG sizes are read from the header). A
// sprite retains its current frame. Single-threaded.
#pragma once

#include <string>

#include "platform/engine/geometry.h"
#include "platform/engine/node.h"

namespace engine {

// A named region of a sheet's image.
class SpriteFrame : public Ref {
 public:
  // Autoreleased; null when allocation fails.
  static SpriteFrame* create(const std::string& name, const std::string& textureFile,
                             const Rect& rect);
  const std::string& getName() const { return name_; }
  const std::string& getTextureFile() const { return textureFile_; }
  const Rect& getRect() const { return rect_; }

  SpriteFrame() = default;

 private:
  std::string name_;
  std::string textureFile_;
  Rect rect_;
};

class Sprite : public Node {
 public:
  static Sprite* create();
  // Null when the file cannot be found.
  static Sprite* create(const std::string& file);
  // Null when `frame` is null.
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // Null when the cache has no frame of that name.
  static Sprite* createWithSpriteFrameName(const std::string& name);
  ~Sprite() override;

  // Shows the image file; a file that cannot be found leaves the sprite as
  // it was and returns false. The content size becomes the image's size
  // when it can be read.
  bool setTexture(const std::string& file);
  void setSpriteFrame(SpriteFrame* frame);
  // False (nothing changes) when the cache has no frame of that name.
  bool setSpriteFrame(const std::string& name);

  // The image file shown ("" when none).
  const std::string& getTextureFile() const { return textureFile_; }
  SpriteFrame* getSpriteFrame() const { return frame_; }
  // What the sprite shows: its frame's name, else its image file.
  const std::string& getImageName() const;

  Sprite() = default;

 private:
  std::string textureFile_;
  SpriteFrame* frame_ = nullptr;
};

}  // namespace engine
