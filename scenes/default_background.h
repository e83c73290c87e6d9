// The parallax scenery behind most screens, built on the "Background" node
// of a screen's layout: a still gradient layer and five layers of sprites
// that slide sideways and wrap round so the scenery never ends. The sprites
// belong to the screen's node tree: the background neither retains nor
// releases them. Created, moved once per frame and deleted by its screen,
// on the engine thread.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace LorvaneRuntime {
class LorvaneApplication;
}  // namespace LorvaneRuntime

// One layer of the scenery: up to three sprites in slots 0..2 (a sprite the
// layout lacks leaves its slot empty) and the share of the visible width it
// travels per second. Slot 3 always stays empty and ends every walk.
struct ParallaxLayer {
  engine::Sprite* sprites[4] = {nullptr, nullptr, nullptr, nullptr};
  float speed = 0.0f;

  // Slots filled from slot 0 up to the first empty one.
  int filledCount() const;
};

class DefaultBackground {
 public:
  // Looks up "GradientLayer" and "LayerLevel_1".."LayerLevel_5" under
  // `background` (which may be null) and their sprites.
  explicit DefaultBackground(engine::Node* background);
  virtual ~DefaultBackground() = default;
  DefaultBackground(const DefaultBackground&) = delete;
  DefaultBackground& operator=(const DefaultBackground&) = delete;

  // Moves by `scrollDirection`: 2 goLeft, 3 goRight, any other nothing.
  virtual void update(float dt);

  // One frame of `dt` seconds: goLeft slides the scenery towards +x, goRight
  // towards -x; a sprite that leaves the visible area is put back beside the
  // sprite at the far end of its row.
  void goLeft(float dt);
  void goRight(float dt);
  void goUp(float dt) { (void)dt; }
  void goDown(float dt) { (void)dt; }

  // Layer `index` of `layers`; out of range does nothing / reads 0.
  void setLayerSpeed(int index, float speed);
  float getLayerSpeed(int index) const;

  // Re-textures each layer's sprites from the design's Parallax frame_0
  // (gradient) and frame_3..frame_7 (layers 1..5), as folder + "/Assets/" +
  // value; an empty (or unsafe) value keeps the layout's pictures.
  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string folder);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication* application,
                                 std::string folder);

  ParallaxLayer gradient;
  std::vector<ParallaxLayer> layers;  // index 0 = "LayerLevel_1"
  int scrollDirection = 2;
};
