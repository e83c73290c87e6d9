/*
 * Parses design XML into a LorvaneDesign and checks which fields are filled, left empty or kept
 * from an earlier load. The fixture loads design.xml afresh for each of its tests, while the last
 * test feeds short inline documents to a bare design.
 */
#include "content/design.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using LorvaneRuntime::LorvaneDesign;

namespace {

// A file that can't be opened gives an empty string, which SetUp turns into a fatal failure before
// parsing.
std::string readFixture(const char* name) {
  std::ifstream in(std::string(QX_FIXTURES) + "/content/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DesignFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string xml = readFixture("design.xml");
    ASSERT_FALSE(xml.empty());
    design.Load(xml.data(), xml.size());
  }
  LorvaneDesign design;
};

TEST_F(DesignFixture, RootAttributesAndMissingOnes) {
  EXPECT_EQ(design.id, 2);
  EXPECT_EQ(design.versionCode, 5);
  EXPECT_EQ(design.version, "1.1");
  EXPECT_EQ(design.developerName, "Maker & Co");
  EXPECT_EQ(design.developerCopyright, "");
}

TEST_F(DesignFixture, SectionsMatchTheirExactNames) {
  EXPECT_EQ(design.sprites.button, "Sprites/button.png");
  EXPECT_EQ(design.sprites.squaredButtonDesabled, "Sprites/squaredOff.png");
  EXPECT_EQ(design.sprites.websiteIconPressed, "Sprites/webOn.png");
  EXPECT_EQ(design.sprites.menuButton, "");
  EXPECT_EQ(design.gamification.hudCoins, "Hud/coins.png");  // "Gamification" is skipped
  EXPECT_EQ(design.gamification.hudKeyRed, "Hud/keyRed.png");
  EXPECT_EQ(design.loading.loadingTexturePlist, "Sprites/loading.plist");
  EXPECT_EQ(design.progressionManagement.flagBlue2, "Hud/flag.png");
  EXPECT_EQ(design.wobbit.wobbit, "Mascot/w.png");
  EXPECT_EQ(design.wobbit.wobbitIconLittle, "Mascot/little.png");
}

// When a section occurs twice, the later one replaces only the attributes it carries: frame_3
// changes to f3b.png while frame_0 keeps its value.
TEST_F(DesignFixture, SecondSectionOverwritesOnlyItsAttributes) {
  EXPECT_EQ(design.parallax.frame_0, "Bg/f0.png");
  EXPECT_EQ(design.parallax.frame_3, "Bg/f3b.png");
  EXPECT_EQ(design.parallax.direction, "left");
}

// A rejected name reads as an empty string, just like an attribute that was never given.
TEST_F(DesignFixture, NamesThatLeaveTheAssetsFolderAreAbsent) {
  EXPECT_EQ(design.sprites.nextDesabled, "");
  EXPECT_EQ(design.sprites.favicon, "");
}

// A chapter is a LorvaneDesign of its own and inherits nothing: its versionCode is 0 although the
// root has 5, and its hudCoins is empty although the root sets one.
TEST_F(DesignFixture, ChapterRecordsAreSeparate) {
  ASSERT_EQ(design.chapters.size(), 1u);
  const LorvaneDesign& chapter = *design.chapters[0];
  EXPECT_EQ(chapter.id, 2);
  EXPECT_EQ(chapter.version, "1.1");
  EXPECT_EQ(chapter.versionCode, 0);
  EXPECT_EQ(chapter.developerName, "Chapter maker");
  EXPECT_EQ(chapter.sprites.button, "Sprites/chapterButton.png");
  EXPECT_EQ(chapter.gamification.hudCoins, "");
}

TEST(Design, EmptySpritesAndBadBuffers) {
  LorvaneDesign design;
  const std::string empty = "<Design><Sprites/></Design>";
  design.Load(empty.data(), empty.size());
  EXPECT_EQ(design.sprites.button, "");
  EXPECT_EQ(design.sprites.squaredButtonFocus, "");

  // A load that fails must leave earlier values alone. The buffers are empty, without a root
  // element, and cut off inside a tag; the last already carries developerName, so a partly applied
  // parse would show as "lost".
  const std::string first = "<D developerName='kept'/>";
  design.Load(first.data(), first.size());
  for (const char* xml : {"", "<?xml version='1.0'?>", "<D developerName='lost'"}) {
    design.Load(xml, std::char_traits<char>::length(xml));
    EXPECT_EQ(design.developerName, "kept") << xml;
  }
}

}  // namespace
