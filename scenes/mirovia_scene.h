// The reader of scene descriptions (the XML files that scene questions name)
// and the node classes of the Mirovia namespace. A scene is an engine node
// that the level player hangs in its scene widget; the reader recognises the
// file's sections, adds one placeholder sprite per canvas sprite and only
// walks the rest. Scenes and sprites are reference counted like every engine
// node; `create` hands them out autoreleased. Engine thread only.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/sprite.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace Mirovia {

// The common base of the namespace's node classes. Its list is never
// filled; its entries own nothing.
class MRNode {
 public:
  MRNode() = default;
  virtual ~MRNode() = default;

  std::vector<MRNode*> entries;
};

class MRScene : public engine::Node, public MRNode {
 public:
  // A scene file is a small description; a larger file is not read.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;
  // tinyxml2 refuses documents nested deeper than this, which bounds the
  // walk of the "gui" section; the walk checks it too.
  static constexpr int kMaxGuiDepth = 100;
  // The picture of every canvas sprite, and where it stands.
  static constexpr const char* kPlaceholderImage = "Sprites/favicon.png";
  static constexpr float kPlaceholderX = 300.0f;
  static constexpr float kPlaceholderY = 300.0f;

  // The scene described by the file `path` (a resource name, resolved
  // through the file utilities and read whole), autoreleased; null when the
  // file is missing, empty, too large or not well-formed XML.
  static MRScene* create(std::string path);
  // The same from `size` bytes of a description.
  static MRScene* createFromBuffer(const char* data, size_t size);
  ~MRScene() override;

  // Fills the scene from a parsed document; always true.
  bool Load(tinyxml2::XMLDocument* document);
  // "versionCode" of the element's attributes, read as atoi does.
  void LoadSceneAttributes(tinyxml2::XMLElement* element);
  // Dispatches the root's children by name, in document order.
  void LoadSceneNodes(tinyxml2::XMLElement* root);
  // One placeholder sprite per "sprite" child; other children are skipped.
  void ParseCanvasElements(tinyxml2::XMLElement* canvas);
  // Enters the children with widget names, to any depth, creating nothing.
  void ParseGUIElements(tinyxml2::XMLElement* element);
  // Visits the children and does nothing.
  void ParseAdvancedElements(tinyxml2::XMLElement* element);

  int versionCode = 0;

 private:
  void parseGui(tinyxml2::XMLElement* element, int depth);
};

class MRSprite : public engine::Sprite, public MRNode {
 public:
  // A new sprite showing the image `file`, autoreleased; null when the
  // image cannot be loaded.
  static MRSprite* create(std::string file);
  ~MRSprite() override;
};

// Holders of the other kinds of scene element. Nothing creates them yet;
// both texts are copied in and never read.
#define MIROVIA_TEXT_PAIR(Name)                                       \
  Name() = default;                                                   \
  Name(std::string first, std::string second)                         \
      : firstText(std::move(first)), secondText(std::move(second)) {} \
  std::string firstText;                                              \
  std::string secondText

class MRAnimation {
 public:
  MIROVIA_TEXT_PAIR(MRAnimation);
};
class MRAnimator {
 public:
  MIROVIA_TEXT_PAIR(MRAnimator);
};
class MRBitmapFont : public engine::Node, public MRNode {
 public:
  MIROVIA_TEXT_PAIR(MRBitmapFont);
  ~MRBitmapFont() override;
};
class MRCharacter : public engine::Node, public MRNode {
 public:
  MIROVIA_TEXT_PAIR(MRCharacter);
  ~MRCharacter() override;
};
class MRCollisionShape {
 public:
  MIROVIA_TEXT_PAIR(MRCollisionShape);
};
class MRParticleElement : public engine::Node, public MRNode {
 public:
  MIROVIA_TEXT_PAIR(MRParticleElement);
  ~MRParticleElement() override;
};
class MRParticlesGenerator : public engine::Node, public MRNode {
 public:
  MIROVIA_TEXT_PAIR(MRParticlesGenerator);
  ~MRParticlesGenerator() override;
};
class MRScript {
 public:
  MIROVIA_TEXT_PAIR(MRScript);
};
class MRSkeleton {
 public:
  MIROVIA_TEXT_PAIR(MRSkeleton);
};
class MRSpriteSheet {
 public:
  MIROVIA_TEXT_PAIR(MRSpriteSheet);
};
class MRTileMap : public engine::Node, public MRNode {
 public:
  MIROVIA_TEXT_PAIR(MRTileMap);
  ~MRTileMap() override;
};
class MRTileSet {
 public:
  MIROVIA_TEXT_PAIR(MRTileSet);
};
class MRWorldMap : public engine::Node, public MRNode {
 public:
  MIROVIA_TEXT_PAIR(MRWorldMap);
  ~MRWorldMap() override;
};

#undef MIROVIA_TEXT_PAIR

}  // namespace Mirovia
