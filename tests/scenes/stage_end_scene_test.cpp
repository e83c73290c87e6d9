// The end-of-chapter screen: snow behind the layout, continue to the next
// chapter's level list or, past the last chapter, to the end-of-game
// screen, the back key, and the design of its one button and focus node.
#include "scenes/stage_end_scene.h"

#include <gtest/gtest.h>

#include "content/design.h"
#include "platform/engine/particles.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/sprite.h"
#include "scenes/game_end_scene.h"
#include "scenes/level_selection_scene.h"
#include "scenes/screen_frame.h"
#include "screens_fixture.h"

namespace {

using engine::ui::Button;

class StageEndSceneTest : public ScreensTest {
 protected:
  // A running end-of-chapter screen with the progress record on chapter
  // `chapterOffset` + the chapter count and on `level`, as the end-of-level
  // screen leaves it.
  StageEndScene* open(int chapterOffset, int level = 0) {
    launch();
    if (HasFatalFailure()) return nullptr;
    app->dataCollection->chapterIndex = chapterCount() + chapterOffset;
    app->dataCollection->levelIndex = level;
    director()->replaceScene(StageEndScene::createScene());
    run(1);
    return running<StageEndScene>();
  }
  int chapterCount() const { return static_cast<int>(content()->chapters.size()); }
};

TEST_F(StageEndSceneTest, SnowFallsBehindTheLayout) {
  StageEndScene* screen = open(-1);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->getChildrenCount(), 2u);
  EXPECT_NE(dynamic_cast<engine::ParticleSnow*>(screen->getChildren()[0]), nullptr);
  EXPECT_EQ(screen->getChildren()[1], screen->layoutRoot);
  EXPECT_NE(screen->continueButton, nullptr);
  EXPECT_NE(screen->tvSelectNode, nullptr);
  EXPECT_TRUE(screen->isKeyboardEnabled());
  // The update is scheduled, and does nothing.
  EXPECT_TRUE(director()->getScheduler()->isUpdateScheduled(screen));
}

TEST_F(StageEndSceneTest, ContinueLeadsOnByTheChapterLeftInTheProgressRecord) {
  struct Case {
    const char* how;
    int chapterOffset;  // from the chapter count
    const char* next;
    int chapterAfter;  // -1: as it was
  };
  const Case cases[] = {
      {"touch", -1, "LevelSelectionScene", -1},
      {"enter", -1, "LevelSelectionScene", -1},
      {"touch", 0, "GameEndScene", 0},
      {"enter", 0, "GameEndScene", 0},
      {"back", -1, "LevelSelectionScene", -1},
      {"back", 0, "LevelSelectionScene", -1},  // back never ends the game
      // GoToGameCompleteScene has no caller; called, it fades to the end
      // of the game without touching the record.
      {"complete", -1, "GameEndScene", -1},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.how) + " " + std::to_string(c.chapterOffset);
    StageEndScene* screen = open(c.chapterOffset, 2);
    ASSERT_NE(screen, nullptr) << what;
    const int chapter = chapterCount() + c.chapterOffset;
    engine::AudioEngine::clearRecords();
    if (std::string(c.how) == "touch") {
      EXPECT_TRUE(screen->continueButton->click()) << what;
    } else if (std::string(c.how) == "complete") {
      screen->GoToGameCompleteScene(nullptr);
    } else {
      press(std::string(c.how) == "enter" ? 164 : 6);
    }
    EXPECT_EQ(app->dataCollection->chapterIndex, c.chapterAfter < 0 ? chapter : c.chapterAfter)
        << what;
    EXPECT_EQ(app->dataCollection->levelIndex, 2) << what;  // only the chapter changes
    run(1);
    EXPECT_TRUE(director()->isInTransition()) << what;
    run(kFadeFrames);
    ASSERT_NE(director()->getRunningScene(), nullptr) << what;
    EXPECT_EQ(director()->getRunningScene()->getName(), c.next) << what;
    EXPECT_TRUE(played().empty()) << what << ": no click sound";
    director()->reset();
    app.reset();
  }
}

// Continue has no guard: two in one frame queue two fades, which end on
// one screen with the director running. After the last chapter the first
// has already set chapterIndex to 0, so the second leads to the level list.
TEST_F(StageEndSceneTest, TwoContinuesInOneFrameEndOnOneScreen) {
  for (int offset : {-1, 0}) {
    SCOPED_TRACE(offset);
    StageEndScene* screen = open(offset);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->continueButton->click());
    press(164);
    run(1 + 2 * kFadeFrames);
    EXPECT_NE(running<LevelSelectionScene>(), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_FALSE(director()->hasEnded());
    if (offset == 0) {
      EXPECT_EQ(app->dataCollection->chapterIndex, 0);
    }
    director()->reset();
    app.reset();
  }
}

TEST_F(StageEndSceneTest, ArrowsDoNothing) {
  StageEndScene* screen = open(-1);
  ASSERT_NE(screen, nullptr);
  for (int key : {26, 27, 28, 29, 159, 160, 1, 165, 65}) press(key);
  run(1 + kFadeFrames);
  EXPECT_EQ(running<StageEndScene>(), screen);
}

TEST_F(StageEndSceneTest, TheDesignDressesTheBoardTheButtonAndTheFocusNode) {
  launch();
  LorvaneRuntime::LorvaneDesignSprites& s = content()->design->sprites;
  s.HUDNext = "Design/Sprites/star_on.png";
  s.buttonDefaultFocus = "Design/Sprites/lock.png";
  s.buttonDefaultFocusEffect.clear();
  StageEndScene* screen = StageEndScene::create();
  ASSERT_NE(screen, nullptr);
  const std::string assets = "Apps/Rirarir/Assets/";
  Button* next = screen->continueButton;
  EXPECT_EQ(next->getNormalTextureFile(), assets + s.squaredButton);
  EXPECT_EQ(next->getPressedTextureFile(), assets + s.squaredButtonPressed);
  EXPECT_EQ(next->getDisabledTextureFile(), assets + s.squaredButtonDesabled);
  EXPECT_EQ(frame::child<engine::ui::ImageView>(next, "nextImage")->getTextureFile(),
            assets + s.HUDNext);
  EXPECT_EQ(frame::child<engine::ui::ImageView>(screen->layoutRoot, "greatBoard")->getTextureFile(),
            assets + s.greatBoard);
  EXPECT_EQ(
      frame::child<engine::Sprite>(screen->tvSelectNode, frame::kFocusFrame)->getTextureFile(),
      assets + s.buttonDefaultFocus);
  // An empty value keeps the layout's picture.
  EXPECT_EQ(
      frame::child<engine::Sprite>(screen->tvSelectNode, frame::kFocusEffect)->getTextureFile(),
      "Sprites/Menu/focus_effect.png");
}

}  // namespace
