/*
 * Checks how plist sheets become cached sprite frames: their names, rectangles, picture file and
 * lifetime. A sheet comes from a resource file or from text given along with a picture path, which
 * serves when the sheet names no acceptable picture. The cache is one shared instance, so a frame
 * added in one call is found by name in later ones. Refusals show both in the return value and as
 * captured log lines.
 */
#include "platform/engine/sprite_frame_cache.h"

#include <string>

#include "engine_fixture.h"

namespace {

using namespace engine;

using SpriteFrames = EngineTest;

const char kSheet[] = "Sprites/Loading/loadingTexture.plist";

TEST_F(SpriteFrames, LoadingSheetHoldsFramesZeroToFive) {
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache->addSpriteFramesWithFile(kSheet));
  EXPECT_EQ(cache->getFrameCount(), 6u);
  for (int i = 0; i <= 5; ++i) {
    const std::string name = "loading_frame_0" + std::to_string(i) + ".png";
    SpriteFrame* f = cache->getSpriteFrameByName(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->getName(), name);
    EXPECT_EQ(f->getTextureFile(), "Sprites/Loading/loadingTexture.png");
    // The frames lie side by side in one row, 64 apart, so frame 5 starts at x = 320.
    EXPECT_EQ(f->getRect().origin.x, 64.0f * i);
    EXPECT_EQ(f->getRect().size, Size(64, 64));
  }
  EXPECT_EQ(cache->getSpriteFrameByName("loading_frame_06.png"), nullptr);
  EXPECT_EQ(cache->getSpriteFrameByName(""), nullptr);
}

TEST_F(SpriteFrames, FramesOutliveTheFrameThatCreatedThem) {
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache->addSpriteFramesWithFile(kSheet));
  run(1);  // drains the pool; the cache keeps its reference
  SpriteFrame* f = cache->getSpriteFrameByName("loading_frame_01.png");
  ASSERT_NE(f, nullptr);
  // The single reference is the cache's own; looking a frame up by name adds none.
  EXPECT_EQ(f->getReferenceCount(), 1u);
  Sprite* s = Sprite::createWithSpriteFrameName("loading_frame_01.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getContentSize(), Size(64, 64));
  EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
  ASSERT_TRUE(cache->addSpriteFramesWithFile(kSheet));  // adding again changes nothing
  // Compares pointers, not contents: adding the sheet again must keep the existing object, since
  // others may already point to it.
  EXPECT_EQ(cache->getSpriteFrameByName("loading_frame_01.png"), f);
}

// The sheet's image name is content: it may not lead out of the sheet's folder.
TEST_F(SpriteFrames, ImageNameLeavingTheSheetFolderIsRefused) {
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  // Builds a sheet with one frame that has no rectangle, and with image as its picture name. An
  // accepted name is placed in the folder of the path passed beside the text, so "atlas.png" with
  // "s/x.png" gives "s/atlas.png".
  auto sheet = [](const std::string& frame, const std::string& image) {
    return "<plist><dict><key>frames</key><dict><key>" + frame +
           "</key><dict></dict></dict><key>metadata</key><dict><key>textureFileName</key>"
           "<string>" +
           image + "</string></dict></dict></plist>";
  };
  CapturedLog log;
  EXPECT_TRUE(cache->addSpriteFramesWithText(sheet("a.png", "../../etc/passwd"), "s/x.png"));
  EXPECT_TRUE(cache->addSpriteFramesWithText(sheet("b.png", "/etc/passwd"), "s/x.png"));
  EXPECT_TRUE(cache->addSpriteFramesWithText(sheet("c.png", "atlas.png"), "s/x.png"));
  EXPECT_EQ(cache->getSpriteFrameByName("a.png")->getTextureFile(), "s/x.png");
  EXPECT_EQ(cache->getSpriteFrameByName("b.png")->getTextureFile(), "s/x.png");
  EXPECT_EQ(cache->getSpriteFrameByName("c.png")->getTextureFile(), "s/atlas.png");
  // One line for each refused name. Only the name is refused: the sheet still loads and its frame
  // falls back to the path passed in.
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(SpriteFrames, BadSheetsAreRefusedWithoutHarm) {
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  {
    // The inner block ends this capture before the loop below starts its own.
    CapturedLog log;
    EXPECT_FALSE(cache->addSpriteFramesWithFile("Sprites/none.plist"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "sheet Sprites/none.plist: missing or unreadable");
  }
  // The last row is well-formed XML; it fails because frames holds a string where a dict is
  // needed.
  const char* kBad[] = {
      "",
      "<plist><dict>",
      "<notplist/>",
      "<plist><dict><key>frames</key><string>x</string></dict></plist>",
  };
  for (const char* text : kBad) {
    CapturedLog log;
    EXPECT_FALSE(cache->addSpriteFramesWithText(text, "a.png")) << text;
    EXPECT_EQ(log.lines.size(), 1u) << "one line why: " << text;
  }
  // Entries without a dict or a rect are skipped or kept with an empty rect.
  EXPECT_TRUE(cache->addSpriteFramesWithText(
      "<plist><dict><key>frames</key><dict>"
      "<key>odd.png</key><string>no dict</string>"
      "<key>plain.png</key><dict></dict>"
      "<key>part.png</key><dict><key>frame</key><string>{{1,2}</string></dict>"
      "</dict></dict></plist>",
      "x/sheet.png"));
  EXPECT_EQ(cache->getSpriteFrameByName("odd.png"), nullptr);
  ASSERT_NE(cache->getSpriteFrameByName("plain.png"), nullptr);
  EXPECT_EQ(cache->getSpriteFrameByName("plain.png")->getTextureFile(), "x/sheet.png");
  // "{{1,2}" breaks off before the size, so the origin is read as (1, 2), the size stays zero and
  // the frame is kept.
  EXPECT_EQ(cache->getSpriteFrameByName("part.png")->getRect().origin, Vec2(1, 2));
  EXPECT_EQ(cache->getSpriteFrameByName("part.png")->getRect().size, Size(0, 0));
}

}  // namespace
