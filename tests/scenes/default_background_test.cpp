// The parallax background: lookups, the move and wrap arithmetic of both
// directions, layer speeds and the design textures.
#include "scenes/default_background.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/application.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/sprite.h"
#include "scenes_fixture.h"

using engine::Node;
using engine::Sprite;

namespace {

// Runs DefaultBackground over hand-built node trees and over the bundled layout, then compares
// sprite positions and texture files. build() makes a tree with the node names the constructor
// looks up; a test hands it to a DefaultBackground, moves or dresses it, and reads slots back
// through x(). The fixture's root pointer holds the reference that keeps the tree alive, so a test
// that makes another tree must release the first. Wrap tests pass a frame time of 0 to show the
// jump without a step.
const char* const kLayerNodes[] = {"LayerLevel_1", "LayerLevel_2", "LayerLevel_3", "LayerLevel_4",
                                   "LayerLevel_5"};

// Visible area without a view: 1136 wide from x = 0.
constexpr float kW = 1136.0f;

class DefaultBackgroundTest : public ScenesTest {
 protected:
  void TearDown() override {
    // Root stays null in tests that pass nullptr or clear it themselves, so the release must be
    // conditional.
    if (root != nullptr) root->release();
    ScenesTest::TearDown();
  }

  // A "Background" node whose five layers hold sprites `width` wide at the
  // given x positions (y = 10); an empty list leaves a layer without sprites.
  Node* build(const std::vector<std::vector<float>>& xs, float width = 100.0f) {
    // Overwrites root without releasing an earlier tree: a loop that builds again has to release
    // root and null it first.
    root = Node::create();
    // Balanced by the release in TearDown, or by the test's own release inside a loop.
    root->retain();
    root->setName("Background");
    Node* gradient = Node::create();
    gradient->setName("GradientLayer");
    root->addChild(gradient);
    for (int g = 1; g <= 3; ++g) addSprite(gradient, "Sprite_" + std::to_string(g), 0.0f, width);
    // Makes five layers even when xs has fewer rows, so a test lists rows only up to the layer it
    // needs.
    for (size_t i = 0; i < 5; ++i) {
      Node* layer = Node::create();
      layer->setName(kLayerNodes[i]);
      root->addChild(layer);
      const std::string prefix = i == 0 ? "MountainsSprite_" : "CloudSprite_";
      // Both branches give a temporary, a copy of xs[i] or an empty row; binding it to the const
      // reference keeps it alive through the loop body.
      const std::vector<float>& row = i < xs.size() ? xs[i] : std::vector<float>{};
      for (size_t j = 0; j < row.size(); ++j) {
        addSprite(layer, prefix + std::to_string(j + 1), row[j], width);
      }
    }
    return root;
  }

  static void addSprite(Node* parent, const std::string& name, float x, float width) {
    Sprite* s = Sprite::create();
    s->setName(name);
    s->setPosition(x, 10.0f);
    s->setContentSize(engine::Size(width, 50.0f));
    parent->addChild(s);
  }

  // Dereferences the slot unchecked, so ask only for slots that hold a sprite.
  static float x(const DefaultBackground& b, int layer, int slot) {
    return b.layers[layer].sprites[slot]->getPositionX();
  }

  Node* root = nullptr;
};

TEST_F(DefaultBackgroundTest, FindsTheBundledLayoutsLayersAndSpeeds) {
  root = engine::LayoutLoader::createNode("Common/Background");
  ASSERT_NE(root, nullptr);
  root->retain();
  DefaultBackground b(root->getChildByName("Background"));
  EXPECT_EQ(b.scrollDirection, 2);
  EXPECT_EQ(b.gradient.speed, 0.0f);
  EXPECT_EQ(b.gradient.filledCount(), 3);
  EXPECT_EQ(b.gradient.sprites[0]->getName(), "Sprite_1");
  ASSERT_EQ(b.layers.size(), 5u);
  const float speeds[] = {0.05f, 0.06f, 0.07f, 0.08f, 0.09f};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(b.layers[i].speed, speeds[i]) << i;
    EXPECT_EQ(b.layers[i].filledCount(), 3) << i;
    // The slot array is longer than the three sprites found; the spare slot stays null.
    EXPECT_EQ(b.layers[i].sprites[3], nullptr);
    EXPECT_EQ(b.layers[i].sprites[0]->getParent()->getName(), kLayerNodes[i]);
  }
  EXPECT_EQ(b.layers[0].sprites[2]->getName(), "MountainsSprite_3");
  EXPECT_EQ(b.layers[4].sprites[1]->getName(), "CloudSprite_2");
}

TEST_F(DefaultBackgroundTest, WithoutNodesEverySlotIsEmptyAndMovesDoNothing) {
  DefaultBackground b(nullptr);
  ASSERT_EQ(b.layers.size(), 5u);
  for (const ParallaxLayer& layer : b.layers) EXPECT_EQ(layer.filledCount(), 0);
  b.goLeft(1.0f);
  b.goRight(1.0f);
  b.ApplyDesign(nullptr, "Apps/Rirarir");
}

TEST_F(DefaultBackgroundTest, GoLeftStepsBySpeedTimesWidthTimesTime) {
  DefaultBackground b(build({{0, 100, 200}}));
  b.goLeft(0.5f);
  // 0.05 * 1136 * 0.5 = 28.4, and goLeft adds it to x: the sprites move towards larger x.
  const float step = 0.05f * kW * 0.5f;
  EXPECT_FLOAT_EQ(x(b, 0, 0), step);
  EXPECT_FLOAT_EQ(x(b, 0, 1), 100 + step);
  EXPECT_FLOAT_EQ(x(b, 0, 2), 200 + step);
  EXPECT_FLOAT_EQ(b.layers[0].sprites[0]->getPositionY(), 10.0f);
  EXPECT_EQ(b.gradient.sprites[0]->getPositionX(), 0.0f);  // the gradient never moves
}

TEST_F(DefaultBackgroundTest, GoRightStepsTheOtherWay) {
  DefaultBackground b(build({{}, {0, 100, 200}}));
  b.goRight(0.25f);
  const float step = 0.06f * kW * 0.25f;
  EXPECT_FLOAT_EQ(x(b, 1, 0), -step);
  EXPECT_FLOAT_EQ(x(b, 1, 2), 200 - step);
}

TEST_F(DefaultBackgroundTest, GoLeftWrapsOnTheEdgeItselfBesideTheNextSlotOrSlotZero) {
  // Edge: X0 + W + w = 1236. Frame time 0: only sprites at the edge move.
  DefaultBackground b(build({{1236, 500, 1300}}));
  b.goLeft(0.0f);
  EXPECT_FLOAT_EQ(x(b, 0, 0), 500 - 100);  // beside slot 1, not yet moved
  EXPECT_FLOAT_EQ(x(b, 0, 1), 500);        // inside: stays
  EXPECT_FLOAT_EQ(x(b, 0, 2), 400 - 100);  // last slot: beside slot 0 as it is now
}

TEST_F(DefaultBackgroundTest, GoLeftJumpKeepsTheStep) {
  // Speed 0.05 and dt 1: step 56.8; slot 2 at 1200 reaches 1256.8 >= 1236.
  DefaultBackground b(build({{0, 100, 1200}}));
  b.goLeft(1.0f);
  const float step = 0.05f * kW;
  // Slot 0 has moved to 56.8 by the time slot 2 wraps, and slot 2 adds its own step as well: 56.8
  // - 100 + 56.8 = 13.6.
  EXPECT_FLOAT_EQ(x(b, 0, 2), (0 + step) - 100 + step);
}

TEST_F(DefaultBackgroundTest, GoRightWrapsOnTheEdgeBesideThePreviousSlotOrSlotTwo) {
  // Edge: X0 - w = -100.
  DefaultBackground b(build({{-100, 300, -150}}));
  b.goRight(0.0f);
  EXPECT_FLOAT_EQ(x(b, 0, 0), -150 + 100);  // slot 0 jumps beside slot 2 (not moved yet)
  EXPECT_FLOAT_EQ(x(b, 0, 1), 300);
  EXPECT_FLOAT_EQ(x(b, 0, 2), 300 + 100);  // beside slot 1
}

TEST_F(DefaultBackgroundTest, ShortLayersWrapOnTheirFilledSlots) {
  // The rows hold two, one and one sprites. The wrap reference has to come from the filled count,
  // since a fixed slot 2 would be null in these layers.
  DefaultBackground b(build({{-100, 500}, {-100}, {2000}}));
  EXPECT_EQ(b.layers[0].filledCount(), 2);
  b.goRight(0.0f);
  EXPECT_FLOAT_EQ(x(b, 0, 0), 600);  // beside slot 1, the last it has
  EXPECT_FLOAT_EQ(x(b, 1, 0), 0);    // alone: beside itself
  // The sprite at 2000 lies beyond the left-going edge of 1236 but is untouched by goRight, which
  // tests the other edge; this call wraps it.
  b.goLeft(0.0f);
  EXPECT_FLOAT_EQ(x(b, 2, 0), 1900);  // alone: beside itself
}

TEST_F(DefaultBackgroundTest, AMissingSpriteEndsTheLayersWalk) {
  Node* background = build({{0, 100, 200}});
  Node* layer = background->getChildByName("LayerLevel_1");
  layer->removeChild(layer->getChildByName("MountainsSprite_2"));
  DefaultBackground b(background);
  // Slots are filled by sprite name, so removing the second leaves slot 2 filled behind a gap. The
  // count stops at the first null slot and gives 1, not 2.
  EXPECT_EQ(b.layers[0].filledCount(), 1);
  ASSERT_NE(b.layers[0].sprites[2], nullptr);
  b.goLeft(1.0f);
  EXPECT_GT(x(b, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(x(b, 0, 2), 200.0f);

  LorvaneRuntime::LorvaneApplication app;
  // frame_3 dresses layers[0], the mountains.
  app.design->parallax.frame_3 = "Design/Parallax/hills.png";
  b.ApplyDesign(&app, "Apps/Rirarir");
  EXPECT_EQ(b.layers[0].sprites[0]->getTextureFile(),
            "Apps/Rirarir/Assets/Design/Parallax/hills.png");
  EXPECT_EQ(b.layers[0].sprites[2]->getTextureFile(), "");  // past the walk's end
}

TEST_F(DefaultBackgroundTest, LayerSpeedsInAndOutOfRange) {
  DefaultBackground b(build({{0, 100, 200}, {0, 100, 200}}));
  for (int bad : {-1, 5}) {
    b.setLayerSpeed(bad, 3.0f);
    EXPECT_EQ(b.getLayerSpeed(bad), 0.0f);
  }
  // The bundled speeds end at 0.09, so a 3.0 written into some layer by a bad index would break
  // this bound.
  for (size_t i = 0; i < 5; ++i) EXPECT_LT(b.layers[i].speed, 0.1f);
  EXPECT_EQ(b.gradient.speed, 0.0f);

  b.setLayerSpeed(1, 0.0f);
  EXPECT_EQ(b.getLayerSpeed(1), 0.0f);
  for (int i = 0; i < 100; ++i) {
    b.goLeft(1.0f / 60.0f);
    b.goRight(1.0f / 60.0f);
  }
  // Exact comparison holds because a speed of 0 makes every step exactly 0, leaving no rounding to
  // build up over the 200 moves.
  EXPECT_EQ(x(b, 1, 0), 0.0f);
  EXPECT_EQ(x(b, 1, 2), 200.0f);
}

TEST_F(DefaultBackgroundTest, UpdateFollowsTheScrollDirection) {
  struct Case {
    int direction;
    float sign;
  };
  // Direction 2 runs goLeft and 3 runs goRight; 0 and 4 leave the sprite still. From 500 a step of
  // 56.8 gives 556.8 or 443.2, far from both wrap edges.
  const Case cases[] = {{2, 1.0f}, {3, -1.0f}, {0, 0.0f}, {4, 0.0f}};
  for (const Case& c : cases) {
    DefaultBackground b(build({{500}}));
    b.scrollDirection = c.direction;
    b.update(1.0f);
    EXPECT_FLOAT_EQ(x(b, 0, 0), 500 + c.sign * 0.05f * kW) << c.direction;
    root->release();
    // Cleared so that neither the next build nor TearDown works with the released tree.
    root = nullptr;
  }
  DefaultBackground b(nullptr);
  b.goUp(1.0f);
  b.goDown(1.0f);
}

TEST_F(DefaultBackgroundTest, ScrollingForAMinuteNeverOpensAHole) {
  // Three centred sprites side by side: at every frame, both ways, they
  // cover the visible width and no two neighbours drift apart (a wrap may
  // overlap them by one step, as the reference is read mid-frame).
  for (int direction : {2, 3}) {
    // At speed 0.05 a frame moves 1136 * 0.05 / 60, about 0.95, so 3600 frames cover 3408, which
    // is three sprite widths: one full cycle in each direction.
    DefaultBackground b(build({{568, 1704, 2840}}, 1136.0f));
    b.scrollDirection = direction;
    for (int frame = 0; frame < 3600; ++frame) {
      b.update(1.0f / 60.0f);
      std::vector<float> xs = {x(b, 0, 0), x(b, 0, 1), x(b, 0, 2)};
      std::sort(xs.begin(), xs.end());
      // Sorting removes the slot order, which changes with each wrap. The extra 0.1 over the
      // sprite width leaves room for accumulated float rounding.
      ASSERT_LE(xs[1] - xs[0], 1136.1f) << direction << " frame " << frame;
      ASSERT_LE(xs[2] - xs[1], 1136.1f) << direction << " frame " << frame;
      // A centred sprite reaches 568 to each side, so the leftmost must start at or before 0 and
      // the rightmost must end at or after 1136.
      ASSERT_LE(xs[0] - 568.0f, 0.0f) << direction << " frame " << frame;
      ASSERT_GE(xs[2] + 568.0f, kW) << direction << " frame " << frame;
    }
    root->release();
    root = nullptr;
  }
}

TEST_F(DefaultBackgroundTest, DesignRetexturesOnlyTheLayersWithAValue) {
  root = engine::LayoutLoader::createNode("Common/Background");
  ASSERT_NE(root, nullptr);
  root->retain();
  DefaultBackground b(root->getChildByName("Background"));
  // Kept to show that a refused path and an empty value both leave the layout's own texture in
  // place.
  const std::string before3 = b.layers[0].sprites[0]->getTextureFile();
  const std::string before4 = b.layers[1].sprites[0]->getTextureFile();

  LorvaneRuntime::LorvaneApplication app;
  app.design->parallax.frame_0 = "Design/Parallax/sky.png";
  app.design->parallax.frame_3 = "../Assets/Design/Parallax/hills.png";  // leaves: empty
  app.design->parallax.frame_4 = "";
  app.design->parallax.frame_5 = "Design/Parallax/houses.png";
  app.design->parallax.frame_1 = "Design/Parallax/grass.png";  // not the background's
  b.ApplyDesign(&app, "Apps/Rirarir");

  // frame_0 goes to the gradient and frame_5 to layers[2], on all three sprites. The file is the
  // package path, then "/Assets/", then the design value.
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(b.gradient.sprites[j]->getTextureFile(),
              "Apps/Rirarir/Assets/Design/Parallax/sky.png");
    EXPECT_EQ(b.layers[2].sprites[j]->getTextureFile(),
              "Apps/Rirarir/Assets/Design/Parallax/houses.png");
    EXPECT_EQ(b.layers[0].sprites[j]->getTextureFile(), before3);
    EXPECT_EQ(b.layers[1].sprites[j]->getTextureFile(), before4);
  }
  EXPECT_NE(b.layers[3].sprites[0]->getTextureFile(),
            "Apps/Rirarir/Assets/Design/Parallax/grass.png");
  b.ApplyTVNodeSelectorDesign(&app, "Apps/Rirarir");
}

}  // namespace
