// The level selection over a small application of its own: keys and paging
// across a chapter longer than a row, a short one, one longer than the
// board, an empty one and a last one, with locked levels; the board fill,
// the selection's marks and focus fields, and the way home with its
// interstitial.
#include "scenes/level_selection_scene.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "content/design.h"
#include "content/mobile_platform.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tree_text.h"
#include "scenes/home_scene.h"
#include "scenes/level_player_scene.h"
#include "scenes/screen_frame.h"
#include "screens_fixture.h"

namespace {

using engine::AudioEngine;
using engine::ui::Button;
using engine::ui::Text;

constexpr int kBack = 6;
constexpr int kLeft = 26;
constexpr int kRight = 27;
constexpr int kUp = 28;
constexpr int kDown = 29;
constexpr int kEnter = 164;

// Levels per chapter of the fixture, and the ones locked.
struct ChapterSpec {
  int levels;
  std::vector<int> locked;
};
const ChapterSpec kChapters[] = {
    {7, {3}},     // 0: longer than a row of five
    {3, {2}},     // 1: short
    {18, {}},     // 2: longer than the board
    {0, {}},      // 3: empty
    {2, {0, 1}},  // 4: the last, all locked
};
constexpr int kChapterCount = 5;

std::string levelName(int chapter, int level) {
  return "c" + std::to_string(chapter) + "l" + std::to_string(level);
}

class LevelSelectionTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    launch();
    if (HasFatalFailure()) return;
    LorvaneRuntime::LorvaneApplication* a = content();
    for (LorvaneRuntime::LorvaneChapter* chapter : a->chapters) delete chapter;
    a->chapters.clear();
    for (int c = 0; c < kChapterCount; ++c) {
      auto* chapter = new LorvaneRuntime::LorvaneChapter();
      chapter->name = "Chapter " + std::to_string(c);
      for (int l = 0; l < kChapters[c].levels; ++l) {
        auto* article = new LorvaneRuntime::LorvaneArticle();
        article->name = levelName(c, l);
        article->id = 100 + l;  // the board numbers slots, not ids
        for (int locked : kChapters[c].locked) {
          if (locked == l) article->locked = 1;
        }
        chapter->articles.push_back(article);
      }
      a->chapters.push_back(chapter);
    }
  }

  // A new level selection on chapter `c`, level `l`, running at once.
  LevelSelectionScene* open(int c, int l) {
    app->dataCollection->chapterIndex = c;
    app->dataCollection->levelIndex = l;
    director()->replaceScene(LevelSelectionScene::createScene());
    run(1);
    return running<LevelSelectionScene>();
  }

  static int shownSlots(const LevelSelectionScene* s) {
    int shown = 0;
    for (const Button* b : s->slotButtons) shown += b->isVisible() ? 1 : 0;
    return shown;
  }
  bool clicked() const {
    for (const std::string& file : played()) {
      if (file == clickFile()) return true;
    }
    return false;
  }
};

TEST_F(LevelSelectionTest, KeysAndPagingWalkTheBoardAndTheChapters) {
  struct Case {
    int chapter, level, key;
    int toChapter, toLevel, slots;
    bool previous, next;  // chapter buttons enabled
    bool start, click, frame;
  };
  const Case cases[] = {
      // within a chapter longer than a row
      {0, 2, kRight, 0, 3, 7, true, true, false, true, true},  // onto the locked level
      {0, 1, kDown, 0, 6, 7, true, true, true, true, true},
      {0, 6, kUp, 0, 1, 7, true, true, true, true, true},
      {0, 4, kLeft, 0, 3, 7, true, true, false, true, true},
      // off the ends of a chapter
      {0, 6, kRight, 1, 0, 3, true, true, true, true, true},
      {0, 2, kDown, 1, 0, 3, true, true, true, true, true},
      {1, 0, kLeft, 0, 6, 7, false, true, true, true, true},  // the last level behind
      {1, 2, kUp, 0, 6, 7, false, true, true, true, true},
      // at the first chapter: only the previous button goes
      {0, 0, kLeft, 0, 0, 7, false, true, true, true, true},
      {0, 3, kUp, 0, 0, 7, false, true, true, true, true},
      // at the last chapter nothing at all, not even a click
      {4, 1, kRight, 4, 1, 2, true, true, false, false, true},
      {4, 0, kDown, 4, 0, 2, true, true, false, false, true},
      // a chapter longer than the board stays on its fifteen slots
      {2, 9, kDown, 2, 14, 15, true, true, true, true, true},
      {2, 14, kRight, 3, 0, 0, true, true, true, true, true},
      {2, 13, kDown, 3, 0, 0, true, true, true, true, true},
      {2, 16, kLeft, 2, 14, 15, true, true, true, true, true},
      {2, 17, kUp, 2, 12, 15, true, true, true, true, true},
      {2, 16, kRight, 3, 0, 0, true, true, true, true, true},
      // paging back from it lands on its last slot, not beyond the board
      {3, 0, kLeft, 2, 14, 15, true, true, true, true, true},
      // an empty chapter: level 0, which names nothing, never -1
      {4, 0, kUp, 3, 0, 0, true, true, false, true, true},
      {3, 0, kRight, 4, 0, 2, true, false, false, true, true},
      // saved positions at the ends of the int range move without overflowing
      {2, INT_MAX, kLeft, 2, 14, 15, true, true, true, true, true},
      {2, INT_MAX, kDown, 3, 0, 0, true, true, false, true, true},
      {INT_MIN, 0, kLeft, 0, 0, 7, false, true, true, true, true},
      {INT_MAX, 0, kRight, INT_MAX, 0, 0, true, true, false, false, true},
      // the activate key on a locked level does nothing
      {0, 3, kEnter, 0, 3, 7, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    const std::string what = "from " + std::to_string(c.chapter) + "/" + std::to_string(c.level) +
                             " key " + std::to_string(c.key);
    LevelSelectionScene* s = open(c.chapter, c.level);
    ASSERT_NE(s, nullptr) << what;
    AudioEngine::clearRecords();
    press(c.key);
    EXPECT_EQ(app->dataCollection->chapterIndex, c.toChapter) << what;
    EXPECT_EQ(app->dataCollection->levelIndex, c.toLevel) << what;
    EXPECT_EQ(shownSlots(s), c.slots) << what;
    EXPECT_EQ(s->previousChapterButton->isEnabled(), c.previous) << what;
    EXPECT_EQ(s->nextChapterButton->isEnabled(), c.next) << what;
    EXPECT_EQ(s->startButton->isEnabled(), c.start) << what;
    EXPECT_EQ(clicked(), c.click) << what;
    // The focus frame sits on the selected slot; the focus fields follow.
    EXPECT_EQ(s->focusFrame->isVisible(), c.frame) << what;
    EXPECT_EQ(s->focusFrame->getPosition().x, s->slots[c.toLevel]->getPosition().x) << what;
    EXPECT_EQ(s->focusFrame->getPosition().y, s->slots[c.toLevel]->getPosition().y) << what;
    EXPECT_EQ(content()->focusChapter, c.toChapter) << what;
    EXPECT_EQ(content()->focusArticle, c.toLevel) << what;
  }
}

TEST_F(LevelSelectionTest, BoardShowsSlotNumbersLocksAndTheSelectedLevel) {
  LevelSelectionScene* s = open(0, 2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->chapterTitle->getString(), "Chapter 0");
  EXPECT_EQ(s->levelInfos->getString(), "c0l2");
  for (int i = 0; i < LevelSelectionScene::kSlotCount; ++i) {
    Button* button = s->slotButtons[i];
    ASSERT_NE(button, nullptr) << i;
    EXPECT_EQ(button->getTag(), i + 1) << i;  // the slot node's tag
    EXPECT_EQ(button->isVisible(), i < 7) << i;
    if (i >= 7) continue;
    const bool locked = i == 3;
    auto* label = frame::child<Text>(button, "label");
    EXPECT_EQ(frame::child(button, "lockStateImage")->isVisible(), locked) << i;
    EXPECT_EQ(label->isVisible(), !locked) << i;
    EXPECT_EQ(button->isEnabled(), !locked) << i;
    if (!locked) {
      EXPECT_EQ(label->getString(), std::to_string(i + 1)) << i;
    }
    // The stars keep the layout's state.
    EXPECT_FALSE(frame::child(button, "star_1")->isVisible()) << i;
  }
  EXPECT_FALSE(s->loadingNode->isVisible());
  EXPECT_EQ(s->loadingNode->getChildrenCount(), 2u);
  EXPECT_GT(s->focusEffect->getNumberOfRunningActions(), 0u);

  // A touch selects, with a click; a locked slot's button refuses it.
  AudioEngine::clearRecords();
  EXPECT_TRUE(s->slotButtons[6]->click());
  EXPECT_EQ(app->dataCollection->levelIndex, 6);
  EXPECT_EQ(s->levelInfos->getString(), "c0l6");
  EXPECT_TRUE(clicked());
  EXPECT_FALSE(s->slotButtons[3]->click());
  EXPECT_EQ(app->dataCollection->levelIndex, 6);

  // The picture names the chapter, the level and the focus frame's place.
  const std::string picture = engine::describeRunningScene();
  EXPECT_NE(picture.find("screen LevelSelectionScene"), std::string::npos) << picture;
  EXPECT_NE(picture.find("text appTitleLabel at 568,590 \"Chapter 0\""), std::string::npos);
  EXPECT_NE(picture.find("text levelInfos at 568,70 \"c0l6\""), std::string::npos);
  EXPECT_NE(picture.find("node tvSelectNode at -150,0"), std::string::npos) << picture;
}

TEST_F(LevelSelectionTest, StartButtonFollowsTheLockAndRocksForAnOpenLevel) {
  LevelSelectionScene* s = open(0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->startButton->isEnabled());
  EXPECT_GT(s->startButton->getNumberOfRunningActions(), 0u);
  EXPECT_TRUE(s->selectionPlayable());
  s->InitializedClickedLevel(nullptr, 3, true);
  EXPECT_EQ(s->levelInfos->getString(), "c0l3");  // a locked level still shows its name
  EXPECT_FALSE(s->startButton->isEnabled());
  EXPECT_EQ(s->startButton->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(s->selectionPlayable());
  s->InitializedClickedLevel(nullptr, 4, false);
  EXPECT_TRUE(s->startButton->isEnabled());
  EXPECT_GT(s->startButton->getNumberOfRunningActions(), 0u);
}

TEST_F(LevelSelectionTest, SelectionsThatNameNoLevelChangeOnlyTheFocus) {
  struct Case {
    int chapter, level;
    bool frame;  // the focus frame shows: the index names a slot
  };
  const Case cases[] = {
      {1, 3, true},                    // n..14: the frame still moves to that slot's place
      {1, 14, true},  {1, -1, false},  // never article -1
      {1, 15, false},                  // beyond the board
      {3, 0, true},                    // an empty chapter
      {9, 0, true},                    // no chapter at all
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.chapter) + "/" + std::to_string(c.level);
    LevelSelectionScene* s = open(c.chapter, c.level);
    ASSERT_NE(s, nullptr) << what;
    EXPECT_EQ(s->levelInfos->getString(), "-") << what;
    EXPECT_FALSE(s->startButton->isEnabled()) << what;  // as the layout has it
    EXPECT_FALSE(s->selectionPlayable()) << what;
    EXPECT_EQ(s->focusFrame->isVisible(), c.frame) << what;
    if (c.frame) {
      EXPECT_EQ(s->focusFrame->getPosition().x, s->slots[c.level]->getPosition().x) << what;
    }
    EXPECT_EQ(content()->focusArticle, c.level) << what;
    AudioEngine::clearRecords();
    press(kEnter);
    EXPECT_TRUE(played().empty()) << what;
  }
  // A level beyond the board is still a level: its name shows, the frame does not.
  LevelSelectionScene* s = open(2, 16);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->levelInfos->getString(), "c2l16");
  EXPECT_FALSE(s->focusFrame->isVisible());
  EXPECT_TRUE(s->selectionPlayable());
}

TEST_F(LevelSelectionTest, RefillingTheBoardForgetsTheLevelNameOfTheChapterBefore) {
  LevelSelectionScene* s = open(2, 14);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->levelInfos->getString(), "c2l14");
  press(kRight);  // onto the empty chapter
  EXPECT_EQ(s->chapterTitle->getString(), "Chapter 3");
  EXPECT_EQ(s->levelInfos->getString(), "-");
}

TEST_F(LevelSelectionTest, ChapterButtonsAtTheEndsOnlyDisableThemselves) {
  LevelSelectionScene* s = open(4, 1);
  ASSERT_NE(s, nullptr);
  AudioEngine::clearRecords();
  EXPECT_TRUE(s->nextChapterButton->click());
  EXPECT_FALSE(s->nextChapterButton->isEnabled());
  EXPECT_EQ(app->dataCollection->chapterIndex, 4);
  EXPECT_EQ(app->dataCollection->levelIndex, 0);
  EXPECT_TRUE(clicked());
  EXPECT_TRUE(s->previousChapterButton->click());
  EXPECT_EQ(app->dataCollection->chapterIndex, 3);

  // Saved past the last chapter: paging lands on a chapter and shows it.
  s = open(7, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(shownSlots(s), 0);
  EXPECT_TRUE(s->nextChapterButton->click());
  EXPECT_EQ(app->dataCollection->chapterIndex, 4);
  EXPECT_EQ(shownSlots(s), 2);
  EXPECT_EQ(s->chapterTitle->getString(), "Chapter 4");
  s = open(-2, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->previousChapterButton->click());
  EXPECT_EQ(app->dataCollection->chapterIndex, 0);
  EXPECT_EQ(shownSlots(s), 7);
}

TEST_F(LevelSelectionTest, OneChapterDisablesBothChapterButtons) {
  LorvaneRuntime::LorvaneApplication* a = content();
  for (size_t i = 1; i < a->chapters.size(); ++i) delete a->chapters[i];
  a->chapters.resize(1);
  LevelSelectionScene* s = open(0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->previousChapterButton->isEnabled());
  EXPECT_FALSE(s->nextChapterButton->isEnabled());
  press(kRight);
  press(kRight);
  EXPECT_EQ(app->dataCollection->levelIndex, 2);
}

TEST_F(LevelSelectionTest, WithoutChaptersTheBoardIsEmptyAndPagingDoesNothing) {
  LorvaneRuntime::LorvaneApplication* a = content();
  for (LorvaneRuntime::LorvaneChapter* chapter : a->chapters) delete chapter;
  a->chapters.clear();
  LevelSelectionScene* s = open(0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(shownSlots(s), 0);
  EXPECT_EQ(s->chapterTitle->getString(), "Levels");  // the layout's text
  for (int key : {kLeft, kUp, kRight, kDown}) press(key);
  s->ViewNextChapters(nullptr);
  s->ViewPreviewChapters(nullptr);
  EXPECT_EQ(app->dataCollection->chapterIndex, 0);
  EXPECT_EQ(app->dataCollection->levelIndex, 0);
}

TEST_F(LevelSelectionTest, DesignReskinsTheBoardAndItsButtons) {
  LorvaneRuntime::LorvaneDesignSprites& d = content()->design->sprites;
  d.left = "Design/Sprites/squared.png";
  d.squaredButtonFocus = "Design/Sprites/board.png";
  LevelSelectionScene* s = open(0, 0);
  ASSERT_NE(s, nullptr);
  const std::string assets = frame::packageFolder(content()) + "/Assets/";
  EXPECT_EQ(s->slotButtons[0]->getNormalTextureFile(), assets + d.squaredButton);
  EXPECT_EQ(s->slotButtons[14]->getDisabledTextureFile(), assets + d.squaredButtonDesabled);
  EXPECT_EQ(
      frame::child<engine::ui::ImageView>(s->slotButtons[3], "lockStateImage")->getTextureFile(),
      assets + d.defaultLock32x32);
  auto* star = frame::child<engine::Sprite>(s->slotButtons[0], "star_2");
  EXPECT_EQ(star->getTextureFile(), assets + d.littleUnfilledStar);
  EXPECT_EQ(frame::child<engine::Sprite>(star, "starOn")->getTextureFile(),
            assets + d.littleFilledStar);
  EXPECT_EQ(frame::child<engine::Sprite>(s->board, "greatImage")->getTextureFile(),
            assets + d.greatBoard);
  EXPECT_EQ(frame::child<engine::Sprite>(s->layoutRoot, "wobbit_cotation_47")->getTextureFile(),
            assets + content()->design->wobbit.wobbitCotation);
  EXPECT_EQ(s->previousChapterButton->getNormalTextureFile(), assets + d.left);
  // An empty value keeps the layout's picture.
  EXPECT_EQ(s->nextChapterButton->getNormalTextureFile(), "Sprites/Menu/button.png");
  for (engine::Node* marked : {s->focusFrame, static_cast<engine::Node*>(s->homeButton),
                               static_cast<engine::Node*>(s->startButton)}) {
    EXPECT_EQ(frame::child<engine::Sprite>(marked, frame::kFocusFrame)->getTextureFile(),
              assets + d.squaredButtonFocus);
    EXPECT_EQ(frame::child<engine::Sprite>(marked, frame::kFocusEffect)->getTextureFile(),
              "Sprites/Menu/focus_effect.png");
  }
}

TEST_F(LevelSelectionTest, GoingHomeAsksForTheInterstitialOnceAndLeavesNoEntry) {
  runToHome();  // the home screen counts the first visit
  ASSERT_EQ(app->dataCollection->homeVisitCount, 1);
  app->dataCollection->chapterIndex = 0;
  app->dataCollection->levelIndex = 0;
  press(kEnter);
  runFade();
  LevelSelectionScene* s = running<LevelSelectionScene>();
  ASSERT_NE(s, nullptr);
  activity.calls.clear();
  AudioEngine::clearRecords();

  press(kBack);
  EXPECT_TRUE(s->busy);
  EXPECT_TRUE(s->loadingNode->isVisible());
  EXPECT_FALSE(s->focusFrame->isVisible());
  EXPECT_TRUE(frame::child(s->homeButton, frame::kFocusFrame)->isVisible());
  // Reset to 0, then counted by the new home screen, built at once.
  EXPECT_EQ(app->dataCollection->homeVisitCount, 1);
  for (const Button* b : s->slotButtons) EXPECT_FALSE(b->isEnabled());
  for (const Button* b :
       {s->homeButton, s->startButton, s->previousChapterButton, s->nextChapterButton}) {
    EXPECT_FALSE(b->isEnabled()) << b->getName();
  }
  // A second way home in the same frame, by key or call, does nothing.
  press(kBack);
  s->GoToHomeScene(nullptr);
  EXPECT_EQ(activity.calls, std::vector<std::string>{"onSecondHomeVisit"});
  EXPECT_EQ(played(), std::vector<std::string>{clickFile()});
  EXPECT_EQ(MobilePlatform::getCurrentLevelSelectionScene(), nullptr);

  runFade();
  EXPECT_NE(running<HomeScene>(), nullptr);
  EXPECT_EQ(app->dataCollection->homeVisitCount, 1);
  EXPECT_EQ(activity.calls, std::vector<std::string>{"onSecondHomeVisit"});
}

TEST_F(LevelSelectionTest, AFirstVisitGoesHomeWithoutAnAd) {
  LevelSelectionScene* s = open(0, 0);
  ASSERT_NE(s, nullptr);
  app->dataCollection->homeVisitCount = 0;
  activity.calls.clear();
  EXPECT_TRUE(s->homeButton->click());
  EXPECT_EQ(app->dataCollection->homeVisitCount, 2);  // this screen's count, then the home's
  EXPECT_TRUE(activity.calls.empty());
  EXPECT_TRUE(s->homeButton->isEnabled());
  runFade();
  EXPECT_NE(running<HomeScene>(), nullptr);
}

TEST_F(LevelSelectionTest, AdHandlersEndTheWaitAndTheRegistryNeverOutlivesTheScreen) {
  LevelSelectionScene* s = open(0, 0);
  ASSERT_NE(s, nullptr);
  using Handler = void (LevelSelectionScene::*)();
  for (Handler h : {&LevelSelectionScene::onSecondHomeVisitAdDismissed,
                    &LevelSelectionScene::onSecondHomeVisitAdFailedToLoad,
                    &LevelSelectionScene::onSecondHomeVisitAdFailedToShow}) {
    s->busy = true;
    s->loadingNode->setVisible(true);
    (s->*h)();
    EXPECT_FALSE(s->busy);
    EXPECT_FALSE(s->loadingNode->isVisible());
  }
  // Registered by someone else, the entry goes with the screen.
  MobilePlatform::setCurrentLevelSelectionScene(s);
  director()->replaceScene(engine::Scene::create());
  run(1);
  EXPECT_EQ(MobilePlatform::getCurrentLevelSelectionScene(), nullptr);
}

TEST_F(LevelSelectionTest, StartOpensTheLevelPlayerOnceAndNothingOnceHomeHasBegun) {
  LevelSelectionScene* s = open(2, 4);
  ASSERT_NE(s, nullptr);
  AudioEngine::clearRecords();
  EXPECT_TRUE(s->startButton->click());
  EXPECT_TRUE(s->busy);
  EXPECT_TRUE(s->loadingNode->isVisible());
  EXPECT_FALSE(s->focusFrame->isVisible());
  EXPECT_TRUE(clicked());
  EXPECT_EQ(content()->focusChapter, 2);
  EXPECT_EQ(content()->focusArticle, 4);
  // A second start in the same frame asks for nothing more.
  const size_t sounds = played().size();
  press(kEnter);
  EXPECT_EQ(played().size(), sounds);
  runFade();
  EXPECT_NE(running<LevelPlayerScene>(), nullptr);

  // A locked level starts nothing, without a sound.
  s = open(0, 3);
  ASSERT_NE(s, nullptr);
  AudioEngine::clearRecords();
  s->GoToLevelPlayerScene(nullptr);
  EXPECT_FALSE(s->busy);
  EXPECT_TRUE(played().empty());

  // Once home has begun, start does nothing.
  s = open(0, 0);
  ASSERT_NE(s, nullptr);
  press(kBack);
  s->GoToLevelPlayerScene(nullptr);
  runFade();
  EXPECT_NE(running<HomeScene>(), nullptr);
}

}  // namespace
