/*
 * Turns constant tables of node names and speeds into layers of sprite pointers, then shifts and
 * wraps those sprites each frame. The constructor looks every sprite up once, and later calls work
 * on the stored pointers without searching the tree again. Movement walks only the five sliding
 * layers, while the gradient is kept apart and is only retextured. Movement and retexturing both
 * stop at filledCount, so a gap in a layer hides the slots after it.
 */
#include "scenes/default_background.h"

#include <iterator>

#include "content/application.h"
#include "platform/engine/director.h"
#include "platform/engine/sprite.h"
#include "scenes/screen_frame.h"

using engine::Sprite;

namespace {

constexpr int kSlots = 3;

struct LayerPlan {
  const char* node;
  const char* sprites[kSlots];
  float speed;
};

const LayerPlan kGradient = {"GradientLayer", {"Sprite_1", "Sprite_2", "Sprite_3"}, 0.0f};
// Four layers can share the cloud names because buildLayer searches under each layer's own node,
// not under the whole background.
const LayerPlan kLayers[] = {
    {"LayerLevel_1", {"MountainsSprite_1", "MountainsSprite_2", "MountainsSprite_3"}, 0.05f},
    {"LayerLevel_2", {"CloudSprite_1", "CloudSprite_2", "CloudSprite_3"}, 0.06f},
    {"LayerLevel_3", {"CloudSprite_1", "CloudSprite_2", "CloudSprite_3"}, 0.07f},
    {"LayerLevel_4", {"CloudSprite_1", "CloudSprite_2", "CloudSprite_3"}, 0.08f},
    {"LayerLevel_5", {"CloudSprite_1", "CloudSprite_2", "CloudSprite_3"}, 0.09f},
};

ParallaxLayer buildLayer(engine::Node* background, const LayerPlan& plan) {
  ParallaxLayer layer;
  layer.speed = plan.speed;
  engine::Node* node = frame::child(background, plan.node);
  for (int j = 0; j < kSlots; ++j) layer.sprites[j] = frame::child<Sprite>(node, plan.sprites[j]);
  return layer;
}

// Like the moves, walks the slots up to the first empty one.
void retexture(ParallaxLayer& layer, const std::string& folder, const std::string& value) {
  std::string file;
  if (!frame::designFile(folder, value, &file)) return;
  const int filled = layer.filledCount();
  for (int j = 0; j < filled; ++j) layer.sprites[j]->setTexture(file);
}

}  // namespace

int ParallaxLayer::filledCount() const {
  // Slots holding A, null, C count as 1, so C neither moves nor changes its picture.
  int n = 0;
  while (n < kSlots && sprites[n] != nullptr) ++n;
  return n;
}

DefaultBackground::DefaultBackground(engine::Node* background) {
  gradient = buildLayer(background, kGradient);
  layers.reserve(std::size(kLayers));
  for (const LayerPlan& plan : kLayers) layers.push_back(buildLayer(background, plan));
}

void DefaultBackground::update(float dt) {
  // FinalNoteScene calls goRight directly, so this field has no effect on that screen.
  if (scrollDirection == 2) {
    goLeft(dt);
  } else if (scrollDirection == 3) {
    goRight(dt);
  }
}

void DefaultBackground::goLeft(float dt) {
  engine::Director* director = engine::Director::getInstance();
  const float width = director->getVisibleSize().width;
  const float originX = director->getVisibleOrigin().x;
  for (ParallaxLayer& layer : layers) {
    const int filled = layer.filledCount();
    // Speed 0.05 on a visible width of 1000 with dt 0.02 gives a step of 1, so the pace follows
    // elapsed time and not the frame rate.
    const float step = layer.speed * width * dt;
    for (int j = 0; j < filled; ++j) {
      Sprite* sprite = layer.sprites[j];
      sprite->setPosition(sprite->getPositionX() + step, sprite->getPositionY());
      const float w = sprite->getContentSize().width;
      if (sprite->getPositionX() >= originX + width + w) {
        const Sprite* reference = j + 1 < filled ? layer.sprites[j + 1] : layer.sprites[0];
        // A later slot has not moved yet in this frame, so adding step anticipates its move. With
        // w 100, that slot at 0 and a step of 1, this sprite lands at -99; the other then moves to
        // 1, exactly 100 apart.
        sprite->setPosition(reference->getPositionX() - w + step, sprite->getPositionY());
      }
    }
  }
}

void DefaultBackground::goRight(float dt) {
  engine::Director* director = engine::Director::getInstance();
  const float width = director->getVisibleSize().width;
  const float originX = director->getVisibleOrigin().x;
  for (ParallaxLayer& layer : layers) {
    const int filled = layer.filledCount();
    const float step = layer.speed * width * dt;
    for (int j = 0; j < filled; ++j) {
      Sprite* sprite = layer.sprites[j];
      sprite->setPosition(sprite->getPositionX() - step, sprite->getPositionY());
      const float w = sprite->getContentSize().width;
      if (sprite->getPositionX() <= originX - w) {
        // The far end of the row is the last filled slot, which is slot 2
        // in a full layer; a shorter layer wraps on what it has.
        const Sprite* reference = j >= 1 ? layer.sprites[j - 1] : layer.sprites[filled - 1];
        // In a layer of several sprites, slot 0 wraps onto the last slot, which has yet to move
        // this frame. With w 100, that slot at 300 and a step of 1, slot 0 lands at 399 and the
        // other then moves to 299.
        sprite->setPosition(reference->getPositionX() + w - step, sprite->getPositionY());
      }
    }
  }
}

void DefaultBackground::setLayerSpeed(int index, float speed) {
  if (index < 0 || index >= static_cast<int>(layers.size())) return;
  // Takes effect at the next goLeft or goRight, which work out their step afresh from this value.
  layers[static_cast<size_t>(index)].speed = speed;
}

float DefaultBackground::getLayerSpeed(int index) const {
  if (index < 0 || index >= static_cast<int>(layers.size())) return 0.0f;
  return layers[static_cast<size_t>(index)].speed;
}

void DefaultBackground::ApplyDesign(LorvaneRuntime::LorvaneApplication* application,
                                    std::string folder) {
  if (application == nullptr || application->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignParallax& p = application->design->parallax;
  retexture(gradient, folder, p.frame_0);
  // The order pairs with `layers`: index 0 takes frame_3 and index 4 takes frame_7. The loop also
  // stops at the end of this array, since `layers` is public and could grow longer.
  const std::string* values[] = {&p.frame_3, &p.frame_4, &p.frame_5, &p.frame_6, &p.frame_7};
  for (size_t i = 0; i < layers.size() && i < std::size(values); ++i) {
    retexture(layers[i], folder, *values[i]);
  }
}

void DefaultBackground::ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication*,
                                                  std::string) {}
