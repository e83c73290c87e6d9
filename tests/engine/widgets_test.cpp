/*
 * Checks buttons, pictures, text input, sliders and particle presets, and how resource names lead
 * to files. A failed load returns false or nullptr and leaves the earlier picture in place. Names
 * can be found through search roots, the file utilities' search paths or an installed resolver.
 * These settings are shared across the process, so the search path test saves the paths and
 * current folder, strips the other ways of finding a file, and puts both back.
 */
#include "platform/engine/widgets.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/particles.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"

namespace {

using namespace engine;

using Widgets = EngineTest;

const char kPicture[] = "Sprites/favicon.png";

TEST_F(Widgets, ClickCallsTheLastBoundListenerOnlyWhenEnabledAndShown) {
  ui::Button* b = ui::Button::create();
  Node* parent = Node::create();
  parent->addChild(b);
  int first = 0, second = 0;
  Ref* sender = nullptr;
  b->addClickEventListener([&first](Ref*) { ++first; });
  b->addClickEventListener([&second, &sender](Ref* s) {
    ++second;
    sender = s;
  });
  EXPECT_TRUE(b->click());
  // A second listener replaces the first; it is not added to it.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(sender, b);
  b->setEnabled(false);
  EXPECT_FALSE(b->click());
  b->setEnabled(true);
  // The button itself is still shown and enabled, so a hidden ancestor alone is enough to refuse
  // the click.
  parent->setVisible(false);
  EXPECT_FALSE(b->click());
  EXPECT_EQ(second, 1);
}

TEST_F(Widgets, ListenerMayRemoveItsOwnButton) {
  Node* parent = Node::create();
  // The drain below would otherwise free the parent along with the pool's other objects.
  parent->retain();
  ui::Button* b = ui::Button::create();
  parent->addChild(b);
  director()->step(0);  // drain: only the parent holds the button
  b->addClickEventListener([b](Ref*) { b->removeFromParent(); });
  // The button loses its last owner while click() is still running, and the click must still
  // report success. Afterwards b dangles, so only the parent is used.
  EXPECT_TRUE(b->click());
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  parent->release();
}

TEST_F(Widgets, TexturesLoadFromFilesAndAMissingFileKeepsThePicture) {
  ui::Button* b = ui::Button::create();
  EXPECT_TRUE(b->loadTextureNormal(kPicture));
  EXPECT_FALSE(b->loadTextureNormal("Sprites/none.png"));
  EXPECT_EQ(b->getNormalTextureFile(), kPicture);
  EXPECT_EQ(b->getContentSize(), Size(64, 64));
  b->loadTextures(kPicture, kPicture, kPicture);
  EXPECT_EQ(b->getDisabledTextureFile(), kPicture);

  ui::ImageView* v = ui::ImageView::create();
  EXPECT_TRUE(v->loadTexture(kPicture));
  // An empty name counts as a failed load, not as a way to clear the picture.
  EXPECT_FALSE(v->loadTexture(""));
  EXPECT_EQ(v->getTextureFile(), kPicture);
  EXPECT_EQ(ui::ImageView::create("Sprites/none.png"), nullptr);

  Sprite* s = Sprite::create(kPicture);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getImageName(), kPicture);
  EXPECT_FALSE(s->setTexture("Sprites/none.png"));
  EXPECT_EQ(s->getImageName(), kPicture);
  EXPECT_EQ(Sprite::create("Sprites/none.png"), nullptr);
}

TEST_F(Widgets, NamesThatCarryTheResFolderResolveToo) {
  EXPECT_NE(Sprite::create("res/Sprites/Parallax/stage_2/Background-3.png"), nullptr);
  EXPECT_NE(Sprite::create("res/Sprites/Parallax/stage_3/Background-7.png"), nullptr);
}

// The host points the file utilities at its resources and may run from any
// folder: layouts, sheets and pictures are found there as sounds are.
TEST_F(Widgets, ResourcesAreFoundThroughTheFileUtilitiesSearchPaths) {
  FileUtils& files = FileUtils::getInstance();
  const std::vector<std::string> savedPaths = files.getSearchPaths();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // Leaving the current folder and emptying the roots removes the other ways to find a relative
  // name, so a hit below must come from the search paths.
  ASSERT_EQ(chdir("/"), 0);
  setResourceSearchRoots({});
  // The first folder does not exist, so a hit also proves that the search goes on to the next
  // entry.
  files.setSearchPaths({"/nonexistent-qx-folder", QX_RES});

  EXPECT_NE(Sprite::create(kPicture), nullptr);
  // The same search path serves names with and without the leading "res/".
  EXPECT_NE(Sprite::create("res/Sprites/Parallax/stage_2/Background-3.png"), nullptr);
  EXPECT_NE(LayoutLoader::createNode("Common/Background"), nullptr);
  EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
      "Sprites/Loading/loadingTexture.plist"));
  EXPECT_EQ(Sprite::create("Sprites/none.png"), nullptr);
  EXPECT_EQ(Sprite::create("Sprites"), nullptr);  // a folder is no picture

  files.setSearchPaths(savedPaths);
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(Sprite::create(kPicture), nullptr);  // no root, no search path
}

TEST_F(Widgets, InstalledResolverDecidesWhatExists) {
  std::string asked;
  // The empty answer means not found and wins even though the picture exists on disk.
  setResourceResolver([&asked](const std::string& name) {
    asked = name;
    return std::string();
  });
  EXPECT_EQ(Sprite::create(kPicture), nullptr);
  EXPECT_EQ(asked, kPicture);
}

TEST_F(Widgets, TextTextFieldAndSlider) {
  ui::Text* t = ui::Text::create("x 3", "", 30);
  t->setFontSize(45);
  EXPECT_EQ(t->getString(), "x 3");
  EXPECT_FLOAT_EQ(t->getFontSize(), 45);

  ui::TextField* f = ui::TextField::create();
  f->insertText("a");  // not focused: typing goes nowhere
  EXPECT_EQ(f->getString(), "");
  f->attachWithIME();
  EXPECT_TRUE(f->isFocused());
  f->insertText("d\xC3\xA9");
  // The last character is the bytes C3 A9. Removing just one byte would leave a broken sequence
  // after the "d".
  f->deleteBackward();  // the two bytes of one character
  EXPECT_EQ(f->getString(), "d");
  f->setString("");
  f->deleteBackward();
  EXPECT_EQ(f->getString(), "");

  ui::Slider* s = ui::Slider::create();
  // Pairs of the value set and the value read back: 0 to 100 is kept, 101 becomes 100 and -1
  // becomes 0.
  const int kSet[][2] = {{0, 0}, {40, 40}, {100, 100}, {101, 100}, {-1, 0}};
  for (const auto& c : kSet) {
    s->setPercent(c[0]);
    EXPECT_EQ(s->getPercent(), c[1]) << c[0];
  }
}

TEST_F(Widgets, ParticlePresetsRecordTheirSettings) {
  ParticleRain* rain = ParticleRain::create();
  ParticleSnow* snow = ParticleSnow::create();
  ASSERT_TRUE(rain && snow);
  EXPECT_EQ(rain->getPresetName(), "rain");
  EXPECT_EQ(snow->getPresetName(), "snow");
  EXPECT_LT(rain->getSettings().gravity.y, 0);
  EXPECT_FLOAT_EQ(rain->getSettings().duration, -1);
  EXPECT_GT(rain->getSettings().speed, snow->getSettings().speed);
  // The emitter sits above the top edge; y grows upwards, so the negative gravity pulls the rain
  // down into view.
  EXPECT_GT(rain->getPositionY(), director()->getVisibleSize().height);
}

}  // namespace
