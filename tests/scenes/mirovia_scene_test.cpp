// The scene-description reader: version codes read as atoi reads them, the
// canvas placeholders in document order, the gui and advanced walks that
// create nothing, and the files that give no scene.
#include "scenes/mirovia_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/ref.h"
#include "scenes_fixture.h"

namespace {

using Mirovia::MRScene;

// Each test hands XML to one of MRScene's two factories, a path to create or text to
// createFromBuffer, and judges the pointer that comes back before looking at the version code and
// the children. A null pointer means the input was refused, while a scene with no children means
// it was read and held nothing to draw. The inherited setup matters: placeholders need the
// resource root it sets, and the search paths it empties decide how names resolve.
class MiroviaSceneTest : public ScenesTest {
 protected:
  static MRScene* fromText(const std::string& text) {
    return MRScene::createFromBuffer(text.data(), text.size());
  }
  static std::string fixture(const std::string& name) {
    return std::string(QX_FIXTURES) + "/Scenes/" + name;
  }
};

TEST_F(MiroviaSceneTest, VersionCodeReadsLikeAtoi) {
  struct Case {
    const char* document;
    int versionCode;
  };
  // Reading stops at the first character that is not a decimal digit, so "12abc" gives 12 and
  // "0x1F" gives 0. A missing attribute also gives 0 and can't be told from unreadable text. The
  // last row shows that the root may have any name.
  const Case cases[] = {
      {"<scene versionCode=\"7\"/>", 7},
      {"<scene versionCode=\"12abc\"/>", 12},
      {"<scene versionCode=\"  -3\"/>", -3},
      {"<scene versionCode=\"0x1F\"/>", 0},
      {"<scene versionCode=\"abc\"/>", 0},
      {"<scene/>", 0},
      {"<anyRoot other=\"5\" versionCode=\"+4\"/>", 4},
  };
  for (const Case& c : cases) {
    MRScene* scene = fromText(c.document);
    // The assertion ends the test on null, because the next lines dereference the scene.
    ASSERT_NE(scene, nullptr) << c.document;
    EXPECT_EQ(scene->versionCode, c.versionCode) << c.document;
    EXPECT_EQ(scene->getChildrenCount(), 0u) << c.document;
  }
}

TEST_F(MiroviaSceneTest, CanvasSpritesBecomePlaceholdersInDocumentOrder) {
  MRScene* scene = MRScene::create(fixture("sections.xml"));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->versionCode, 7);
  // Two from the first canvas, one from the second; none from the tile map,
  // the gui, the advanced section or the root itself.
  ASSERT_EQ(scene->getChildrenCount(), 3u);
  for (engine::Node* child : scene->getChildren()) {
    auto* sprite = dynamic_cast<Mirovia::MRSprite*>(child);
    ASSERT_NE(sprite, nullptr);
    // All the placeholders share one image and one position, so nothing here tells one sprite from
    // another.
    EXPECT_EQ(sprite->getTextureFile(), MRScene::kPlaceholderImage);
    EXPECT_EQ(sprite->getPositionX(), 300.0f);
    EXPECT_EQ(sprite->getPositionY(), 300.0f);
  }
  // The pool holds the scene, so the caller gets a pointer it must not delete.
  EXPECT_EQ(engine::AutoreleasePool::getInstance()->contains(scene), true);
}

TEST_F(MiroviaSceneTest, SectionsThatCreateNothing) {
  // A canvas counts only directly under the root: inside gui or advanced its sprites are ignored.
  // The last document has no root element, yet it still gives an empty scene and not null.
  const char* const documents[] = {
      "<scene><gui><panel><listview><pageview><scrollview><button><checkbox><image><label>"
      "<atlaslabel><bitmaplabel><progressbar><slider><textfield><sprite/></textfield></slider>"
      "</progressbar></bitmaplabel></atlaslabel></label></image></checkbox></button></scrollview>"
      "</pageview></listview></panel></gui></scene>",
      "<scene><gui><other><canvas><sprite/></canvas></other></gui></scene>",
      "<scene><advanced><canvas><sprite/></canvas></advanced></scene>",
      "<scene><sprite/><tilemap/></scene>",
      "<scene></scene>",
      "<?xml version=\"1.0\"?><!-- no root -->",
  };
  for (const char* document : documents) {
    MRScene* scene = fromText(document);
    ASSERT_NE(scene, nullptr) << document;
    EXPECT_EQ(scene->getChildrenCount(), 0u) << document;
  }
}

TEST_F(MiroviaSceneTest, GuiNestedToTheParserLimitIsWalked) {
  // tinyxml2 refuses deeper documents; the walk reaches the bottom of the
  // deepest it accepts without recursing further.
  std::string deep = "<scene><gui>";
  // With scene and gui around them, 95 panels make 97 nested elements. The canvas after the gui
  // must still yield its one sprite, which shows that the walk came back out and went on.
  for (int i = 0; i < 95; ++i) deep += "<panel>";
  for (int i = 0; i < 95; ++i) deep += "</panel>";
  deep += "</gui><canvas><sprite/></canvas></scene>";
  MRScene* scene = fromText(deep);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getChildrenCount(), 1u);

  std::string tooDeep = "<scene><gui>";
  for (int i = 0; i < 200; ++i) tooDeep += "<panel>";
  for (int i = 0; i < 200; ++i) tooDeep += "</panel>";
  tooDeep += "</gui></scene>";
  EXPECT_EQ(fromText(tooDeep), nullptr);
}

TEST_F(MiroviaSceneTest, FilesThatGiveNoScene) {
  const std::string huge = scratch + "/huge.xml";
  {
    // The two tags add 15 bytes to kMaxFileBytes spaces, so the file is well-formed XML and only
    // its size can get it refused.
    std::string text = "<scene>";
    text.append(MRScene::kMaxFileBytes, ' ');
    text += "</scene>";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before create reads it.
    std::ofstream(huge, std::ios::binary) << text;
  }
  const std::string paths[] = {
      fixture("missing.xml"), fixture("empty.xml"), fixture("truncated.xml"), huge, "", fixture(""),
  };
  for (const std::string& path : paths) EXPECT_EQ(MRScene::create(path), nullptr) << path;
  EXPECT_EQ(MRScene::createFromBuffer(nullptr, 0), nullptr);
  // An unclosed root fails the whole parse, and the version code already read does not save the
  // scene.
  EXPECT_EQ(fromText("<scene versionCode=\"1\">"), nullptr);
  EXPECT_EQ(fromText("not xml at all"), nullptr);
}

TEST_F(MiroviaSceneTest, NamesResolveThroughTheSearchPaths) {
  // The level player names scenes after the content folder, which only the
  // search paths resolve.
  files().setSearchPaths({std::string(QX_FIXTURES)});
  // This relative name is found only by joining it to the search path set above.
  MRScene* scene = MRScene::create("PlayerApp/Scenes/two_sprites.xml");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->versionCode, 2);
  EXPECT_EQ(scene->getChildrenCount(), 2u);
}

TEST_F(MiroviaSceneTest, PlaceholderWithoutItsImageIsSkipped) {
  EXPECT_EQ(Mirovia::MRSprite::create("Sprites/none.png"), nullptr);
  // The scratch folder is empty, so the placeholder image can't be found. The scene must survive
  // with the sprite left out, and the next test's SetUp restores the root.
  engine::setResourceSearchRoots({scratch});
  MRScene* scene = fromText("<scene><canvas><sprite/></canvas></scene>");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MiroviaSceneTest, HoldersKeepTheirTwoTexts) {
  Mirovia::MRTileSet set("a", "b");
  EXPECT_EQ(set.firstText, "a");
  EXPECT_EQ(set.secondText, "b");
  Mirovia::MRWorldMap map;
  EXPECT_EQ(map.firstText, "");
  EXPECT_EQ(map.entries.size(), 0u);
}

}  // namespace
