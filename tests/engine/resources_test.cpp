// Preloaded images: found once, then served from memory (even when the file
// goes) until the last unload; images that cannot be found are not kept.
#include "platform/engine/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine_fixture.h"
#include "platform/engine/widgets.h"

namespace {

// Gives each test its own folder with a copy of a picture, so a test can delete the file and leave
// the resources alone.
class ResourcesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string pattern = std::string(QX_BINARY_DIR) + "/resources_test_XXXXXX";
    // mkdtemp overwrites the six X's in place, so pattern holds the real folder name only after
    // this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch = pattern;
    image = scratch + "/picture.png";
    std::filesystem::copy_file(std::string(QX_RES) + "/Sprites/favicon.png", image);
  }
  void TearDown() override {
    // With an error code remove_all reports failure there and does not throw for it.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    EngineTest::TearDown();
  }
  std::string scratch;
  std::string image;
};

TEST_F(ResourcesTest, PreloadedImageOutlivesItsFileUntilTheLastUnload) {
  engine::Size size;
  ASSERT_TRUE(engine::readImageSize(image, &size));
  // Compared against later, so images preloaded before this test do not matter.
  const size_t before = engine::preloadedImageCount();
  EXPECT_TRUE(engine::preloadImage(image));
  EXPECT_TRUE(engine::preloadImage(image));
  // Two preloads share one entry, yet each needs its own unload.
  EXPECT_EQ(engine::preloadedImageCount(), before + 1);
  std::filesystem::remove(image);
  engine::ui::ImageView* view = engine::ui::ImageView::create();
  ASSERT_NE(view, nullptr);
  // The file is already gone, so only the copy in memory can satisfy this.
  EXPECT_TRUE(view->loadTexture(image));
  EXPECT_EQ(view->getContentSize().width, size.width);
  engine::unloadImage(image);
  EXPECT_EQ(engine::resolveResource(image), image);  // one preload left
  engine::unloadImage(image);
  EXPECT_EQ(engine::resolveResource(image), "");
  EXPECT_EQ(engine::preloadedImageCount(), before);
  engine::unloadImage(image);  // one too many changes nothing
  EXPECT_FALSE(engine::preloadImage(scratch + "/missing.png"));
  EXPECT_EQ(engine::preloadedImageCount(), before);
}

}  // namespace
