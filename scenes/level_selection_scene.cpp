/*
 * Shows the levels of one chapter as a board of numbered or locked buttons, lets clicks and keys
 * move the selection and turn chapters, and leaves for the level player or the home screen. The
 * chosen chapter and level live in the progress record, not in the screen: paging and selecting
 * write them there, and the board, the focus frame and the start check read them back. A chapter
 * change therefore writes the record, redraws the board, then selects a level, in that order.
 * Leaving goes through the busy flag, so that one scene change is under way at a time.
 */
#include "scenes/level_selection_scene.h"

#include <algorithm>
#include <new>
#include <string>

#include "content/application.h"
#include "content/design.h"
#include "content/mobile_platform.h"
#include "content/settings.h"
#include "platform/engine/action.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"
#include "scenes/default_background.h"
#include "scenes/game_application.h"
#include "scenes/home_scene.h"
#include "scenes/level_player_scene.h"
#include "scenes/screen_frame.h"

using engine::ui::Button;
using frame::Texture;

namespace {

constexpr float kFocusEffectSeconds = 0.5f;

// The listener holds the bare screen pointer and does not keep the screen alive, so the button
// must not deliver a click after the screen is gone. A widget the layout lacks is skipped.
void bindClick(Button* button, LevelSelectionScene* screen,
               void (LevelSelectionScene::*handler)(engine::Ref*)) {
  if (button == nullptr) return;
  button->addClickEventListener(
      [screen, handler](engine::Ref* sender) { (screen->*handler)(sender); });
}

// Like showNode, accepts a null pointer, so callers need not test each widget that the layout may
// not have.
void setEnabled(Button* button, bool enabled) {
  if (button != nullptr) button->setEnabled(enabled);
}

void showNode(engine::Node* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

}  // namespace

engine::Scene* LevelSelectionScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<LevelSelectionScene>();
  if (scene != nullptr) scene->setName("LevelSelectionScene");
  return scene;
}

LevelSelectionScene* LevelSelectionScene::create() {
  return frame::createScreen<LevelSelectionScene>();
}

// Either pointer may turn out null; the methods below test them before use, and the screen then
// opens with an empty board.
LevelSelectionScene::LevelSelectionScene()
    : application(frame::gameApplication()), currentApplication(frame::currentApplication()) {
  setName("LevelSelectionScene");
}

// The background is a plain owned object, not a node of the layout, so it is deleted by hand. The
// platform's pointer is cleared only if it still names this screen; another selection screen
// registered in the meantime keeps its place.
LevelSelectionScene::~LevelSelectionScene() {
  delete background;
  if (loadingNode != nullptr) loadingNode->stopAllActions();
  if (MobilePlatform::getCurrentLevelSelectionScene() == this) {
    MobilePlatform::setCurrentLevelSelectionScene(nullptr);
  }
}

// Looks up the widgets first, because the design, the board and the selection all work on the
// pointers stored here. A missing background or widget does not make it fail; only the base
// layer's init does.
bool LevelSelectionScene::init() {
  if (!Layer::init()) return false;
  layoutRoot = frame::loadLayout(this, "LevelSelectionScene");
  background =
      new (std::nothrow) DefaultBackground(frame::child(layoutRoot, frame::kBackgroundNode));

  board = frame::child(layoutRoot, "levelsButtonsBoard");
  // The layout numbers its slots from 1 and the code from 0: "levelButton_1" is slot 0, which
  // stands for level index 0. The listener captures i by value, so each button reports its own
  // index.
  for (int i = 0; i < kSlotCount; ++i) {
    slots[i] = frame::child(board, "levelButton_" + std::to_string(i + 1));
    Button* button = frame::child<Button>(slots[i], "button");
    slotButtons[i] = button;
    if (button == nullptr) continue;
    button->setTag(slots[i]->getTag());
    button->addClickEventListener(
        [this, i](engine::Ref* sender) { InitializedClickedLevel(sender, i, true); });
  }

  homeButton = frame::child<Button>(layoutRoot, "previewButton");
  startButton = frame::child<Button>(layoutRoot, "nextButton");
  previousChapterButton = frame::child<Button>(layoutRoot, "viewPreviewChaptersButton");
  nextChapterButton = frame::child<Button>(layoutRoot, "viewNextChaptersButton");
  bindClick(homeButton, this, &LevelSelectionScene::GoToHomeScene);
  bindClick(startButton, this, &LevelSelectionScene::GoToLevelPlayerScene);
  bindClick(previousChapterButton, this, &LevelSelectionScene::ViewPreviewChapters);
  bindClick(nextChapterButton, this, &LevelSelectionScene::ViewNextChapters);

  chapterTitle = frame::child<engine::ui::Text>(layoutRoot, "appTitleLabel");
  levelInfos = frame::child<engine::ui::Text>(layoutRoot, "levelInfos");
  if (levelInfos != nullptr) levelInfos->setString(kNoLevelText);

  loadingNode = frame::child(layoutRoot, frame::kLoadingNode);
  focusFrame = frame::child(board, "tvSelectNode");
  focusEffect = frame::child(focusFrame, frame::kFocusEffect);

  ApplyDesign();
  ApplyTVNodeSelectorDesign();
  UpdateLevelSelectionBoard();

  if (focusEffect != nullptr) {
    // One pulse lasts a second, half fading in and half fading out, and repeats for as long as the
    // node runs its actions.
    focusEffect->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(kFocusEffectSeconds),
                                 engine::FadeOut::create(kFocusEffectSeconds))));
  }

  // With at most one chapter there is nowhere to page. With more, the arrows are left as they are
  // here, and the paging handlers disable one when they reach its end.
  if (currentApplication == nullptr || currentApplication->chapters.size() <= 1) {
    setEnabled(previousChapterButton, false);
    setEnabled(nextChapterButton, false);
  }

  frame::listenKeyReleases(this, &LevelSelectionScene::onKeyReleased);
  keyboardEnabled = true;

  InitLoadingAnimation();
  // Restores the level held in the progress record, without the click sound since nobody clicked.
  // It has to follow UpdateLevelSelectionBoard, which resets the level name that this call fills
  // in.
  InitializedClickedLevel(nullptr, levelIndex(), false);

  // Asks the engine to call update every frame; without it the scenery would stand still.
  scheduleUpdate();
  return true;
}

void LevelSelectionScene::update(float dt) {
  if (background != nullptr) background->goRight(dt);
}

// ---- the progress record and the chapter shown

int LevelSelectionScene::chapterIndex() const {
  if (application == nullptr || application->dataCollection == nullptr) return 0;
  return application->dataCollection->chapterIndex;
}

int LevelSelectionScene::levelIndex() const {
  if (application == nullptr || application->dataCollection == nullptr) return 0;
  return application->dataCollection->levelIndex;
}

int LevelSelectionScene::chapterCount() const {
  return currentApplication != nullptr ? static_cast<int>(currentApplication->chapters.size()) : 0;
}

// Null when there is no content or the recorded index fits no chapter. The index comes from the
// record and is not corrected here, so callers have to handle null.
LorvaneRuntime::LorvaneChapter* LevelSelectionScene::shownChapter() const {
  if (currentApplication == nullptr) return nullptr;
  const int c = chapterIndex();
  if (c < 0 || static_cast<size_t>(c) >= currentApplication->chapters.size()) return nullptr;
  return currentApplication->chapters[static_cast<size_t>(c)];
}

int LevelSelectionScene::levelCount() const {
  const LorvaneRuntime::LorvaneChapter* chapter = shownChapter();
  return chapter != nullptr ? static_cast<int>(chapter->articles.size()) : 0;
}

// The number of levels that have a button: a chapter of 20 levels on the fifteen slots gives 15, a
// chapter of 8 gives 8. Key moves and backward paging stay within it.
int LevelSelectionScene::boardLevelCount() const { return std::min(levelCount(), kSlotCount); }

// The range test also covers a missing chapter: levelCount is then 0, no index passes, and
// shownChapter is not dereferenced. It compares with the whole chapter rather than the board, so a
// recorded level beyond the last slot can still be started.
bool LevelSelectionScene::selectionPlayable() const {
  const int index = levelIndex();
  if (index < 0 || index >= levelCount()) return false;
  const LorvaneRuntime::LorvaneArticle* article =
      shownChapter()->articles[static_cast<size_t>(index)];
  return article != nullptr && article->locked == 0;
}

// ---- board and selection

void LevelSelectionScene::UpdateLevelSelectionBoard() {
  if (currentApplication == nullptr) return;
  const LorvaneRuntime::LorvaneChapter* chapter = shownChapter();
  if (chapter != nullptr && chapterTitle != nullptr) chapterTitle->setString(chapter->name);
  // A name left from the chapter shown before would describe no level here.
  if (levelInfos != nullptr) levelInfos->setString(kNoLevelText);
  // With no chapter the count is 0, so the loop hides every slot button and never reaches
  // chapter->articles.
  const int n = levelCount();
  for (int i = 0; i < kSlotCount; ++i) {
    Button* button = slotButtons[i];
    if (button == nullptr) continue;
    button->setVisible(i < n);
    if (i >= n) continue;
    const LorvaneRuntime::LorvaneArticle* article = chapter->articles[static_cast<size_t>(i)];
    // A null article counts as locked, which keeps its slot visible but not clickable. A locked
    // slot shows the lock picture in place of its number.
    const bool locked = article == nullptr || article->locked != 0;
    showNode(frame::child(button, "lockStateImage"), locked);
    auto* label = frame::child<engine::ui::Text>(button, "label");
    if (label != nullptr) {
      if (!locked) label->setString(std::to_string(i + 1));
      label->setVisible(!locked);
    }
    button->setEnabled(!locked);
  }
}

// The one place where a level becomes selected, whether by click, key, paging or at set-up. It
// records the index as given, without clamping, so callers working from a key move go through
// selectOnBoard. An index outside the chapter leaves the level name and the start button
// untouched.
void LevelSelectionScene::InitializedClickedLevel(engine::Ref*, int index, bool playClick) {
  if (playClick) frame::playClickSound();
  if (application != nullptr && application->dataCollection != nullptr) {
    application->dataCollection->levelIndex = index;
  }
  const LorvaneRuntime::LorvaneChapter* chapter = shownChapter();
  if (chapter != nullptr && index >= 0 && index < levelCount()) {
    const LorvaneRuntime::LorvaneArticle* article = chapter->articles[static_cast<size_t>(index)];
    const bool locked = article == nullptr || article->locked != 0;
    if (levelInfos != nullptr && article != nullptr) levelInfos->setString(article->name);
    if (startButton != nullptr) {
      if (locked) {
        startButton->stopAllActions();
        startButton->setEnabled(false);
      } else if (!startButton->isEnabled()) {
        startButton->setEnabled(true);
        bindClick(startButton, this, &LevelSelectionScene::GoToLevelPlayerScene);
        frame::startRocking(startButton);
      }
    }
  }
  // Copies the selection into the content object as well, so that its focus fields agree with the
  // progress record.
  if (currentApplication != nullptr) {
    currentApplication->focusChapter = chapterIndex();
    currentApplication->focusArticle = index;
  }
  if (focusFrame == nullptr) return;
  // The board has fifteen slots: a level beyond them has no place to mark.
  if (index >= 0 && index < kSlotCount && slots[index] != nullptr) {
    focusFrame->setPosition(slots[index]->getPosition());
    focusFrame->setVisible(true);
  } else {
    focusFrame->setVisible(false);
  }
}

// Clamps to the levels shown: with 15 on the board, a recorded level 20 moved left asks for 19 and
// gets 14. On an empty board last is -1 and the outer max still yields 0.
void LevelSelectionScene::selectOnBoard(int index) {
  const int last = boardLevelCount() - 1;
  InitializedClickedLevel(nullptr, std::max(0, std::min(index, last)), true);
}

// ---- paging

void LevelSelectionScene::ViewPreviewChapters(engine::Ref*) {
  if (currentApplication == nullptr || currentApplication->chapters.empty()) return;
  if (application == nullptr || application->dataCollection == nullptr) return;
  // A reference into the progress record: assigning c changes the chapter that shownChapter
  // returns, so it must be set before the board is redrawn.
  int& c = application->dataCollection->chapterIndex;
  const int before = c;
  if (before <= 0) {
    c = 0;
    // Coming from no chapter at all, the board must show the one selected.
    if (before != 0) UpdateLevelSelectionBoard();
    setEnabled(previousChapterButton, false);
    InitializedClickedLevel(nullptr, 0, true);
    return;
  }
  c = before - 1;
  UpdateLevelSelectionBoard();
  setEnabled(nextChapterButton, true);
  if (c == 0) setEnabled(previousChapterButton, false);
  // The last level the board shows; level 0 of a chapter without levels.
  InitializedClickedLevel(nullptr, std::max(boardLevelCount() - 1, 0), true);
}

// Turns one chapter forward and selects its first level. From the last of three chapters, index 2,
// it stays there, disables the arrow and selects level 0; a recorded index past the end is pulled
// back to 2 and the board redrawn.
void LevelSelectionScene::ViewNextChapters(engine::Ref*) {
  if (currentApplication == nullptr || currentApplication->chapters.empty()) return;
  if (application == nullptr || application->dataCollection == nullptr) return;
  const int last = static_cast<int>(currentApplication->chapters.size()) - 1;
  int& c = application->dataCollection->chapterIndex;
  const int before = c;
  if (before < last) {
    c = before + 1;
    UpdateLevelSelectionBoard();
    setEnabled(previousChapterButton, true);
    if (c == last) setEnabled(nextChapterButton, false);
    InitializedClickedLevel(nullptr, 0, true);
    return;
  }
  c = last;
  // Coming from no chapter at all, the board must show the one selected.
  if (before != last) UpdateLevelSelectionBoard();
  setEnabled(nextChapterButton, false);
  InitializedClickedLevel(nullptr, 0, true);
}

// ---- leaving

void LevelSelectionScene::GoToLevelPlayerScene(engine::Ref*) {
  if (busy || !selectionPlayable()) return;
  // A second start in the same frame would queue a second scene change.
  if (!frame::takeBusy(&busy)) return;
  frame::showFocusMarks(startButton, true);
  showNode(focusFrame, false);
  frame::beginLeaving(this, loadingNode);
  frame::playClickSound();
  if (application != nullptr && application->dataCollection != nullptr &&
      currentApplication != nullptr) {
    currentApplication->focusChapter = application->dataCollection->chapterIndex;
    currentApplication->focusArticle = application->dataCollection->levelIndex;
  }
  // The player screen copies its chapter and level from the progress record when it is
  // constructed, so the selection must be final before this call.
  frame::fadeToScene(LevelPlayerScene::createScene());
}

// Handles the home button and the back key. Both kinds of visit end in the fade to the home
// screen; they differ in what happens before it.
void LevelSelectionScene::GoToHomeScene(engine::Ref*) {
  if (!frame::takeBusy(&busy)) return;
  frame::beginLeaving(this, loadingNode);
  frame::playClickSound();
  frame::showFocusMarks(homeButton, true);
  showNode(focusFrame, false);

  LorvaneEngine::LorvaneDataCollection* progress =
      application != nullptr ? application->dataCollection : nullptr;
  // Counts departures for home in pairs: the first finds 0 and stores 1, the second finds 1, runs
  // the second-visit call and resets the count to 0. Without a progress record each departure
  // counts as a first one.
  const int visits = progress != nullptr ? progress->homeVisitCount : 0;
  if (progress != nullptr) progress->homeVisitCount = visits + 1;
  if (visits < 1) {
    MobilePlatform::setCurrentLevelSelectionScene(nullptr);
  } else {
    for (Button* button : slotButtons) setEnabled(button, false);
    setEnabled(homeButton, false);
    setEnabled(startButton, false);
    setEnabled(previousChapterButton, false);
    setEnabled(nextChapterButton, false);
    // No null test is needed: visits can be 1 or more only when it was read from a record.
    progress->homeVisitCount = 0;
    MobilePlatform::setCurrentLevelSelectionScene(nullptr);
    MobilePlatform::onSecondHomeVisit();
  }
  frame::fadeToScene(HomeScene::createScene());
}

// Shared end of the three ad outcomes below. Clearing busy lets the leaving handlers take the flag
// again.
void LevelSelectionScene::endAdWait() {
  busy = false;
  showNode(loadingNode, false);
}

void LevelSelectionScene::onSecondHomeVisitAdDismissed() { endAdWait(); }
void LevelSelectionScene::onSecondHomeVisitAdFailedToLoad() { endAdWait(); }
void LevelSelectionScene::onSecondHomeVisitAdFailedToShow() { endAdWait(); }

// ---- design

void LevelSelectionScene::ApplyDesign() {
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesign& design = *currentApplication->design;
  const LorvaneRuntime::LorvaneDesignSprites& s = design.sprites;
  const std::string folder = frame::packageFolder(currentApplication);
  frame::applyDesign(folder, {
                                 {homeButton, s.previewButton, Texture::kNormal},
                                 {homeButton, s.previewButtonPressed, Texture::kPressed},
                                 {homeButton, s.previewButtonDisabled, Texture::kDisabled},
                                 {startButton, s.nextButton, Texture::kNormal},
                                 {startButton, s.nextPressed, Texture::kPressed},
                                 {startButton, s.nextDesabled, Texture::kDisabled},
                                 {previousChapterButton, s.left, Texture::kNormal},
                                 {previousChapterButton, s.leftPressed, Texture::kPressed},
                                 {previousChapterButton, s.leftDesabled, Texture::kDisabled},
                                 {nextChapterButton, s.right, Texture::kNormal},
                                 {nextChapterButton, s.rightPressed, Texture::kPressed},
                                 {nextChapterButton, s.rightDisabled, Texture::kDisabled},
                                 {frame::child(board, "greatImage"), s.greatBoard, Texture::kImage},
                                 {frame::child(layoutRoot, "wobbit_cotation_47"),
                                  design.wobbit.wobbitCotation, Texture::kImage},
                             });
  for (Button* button : slotButtons) {
    if (button == nullptr) continue;
    frame::applyDesign(
        folder, {{button, s.squaredButton, Texture::kNormal},
                 {button, s.squaredButtonPressed, Texture::kPressed},
                 {button, s.squaredButtonDesabled, Texture::kDisabled},
                 {frame::child(button, "lockStateImage"), s.defaultLock32x32, Texture::kImage}});
    // Each star is an unfilled picture with a filled one on its "starOn" child. Only the pictures
    // are set here, not which stars are shown.
    for (const char* name : {"star_1", "star_2", "star_3"}) {
      engine::Node* star = frame::child(button, name);
      frame::applyDesign(folder,
                         {{star, s.littleUnfilledStar, Texture::kImage},
                          {frame::child(star, "starOn"), s.littleFilledStar, Texture::kImage}});
    }
  }
  if (background != nullptr) background->ApplyDesign(currentApplication, folder);
}

void LevelSelectionScene::ApplyTVNodeSelectorDesign() {
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = currentApplication->design->sprites;
  const std::string folder = frame::packageFolder(currentApplication);
  // The casts give the list a single element type; a mix of Node and Button pointers would not
  // compile in this loop.
  for (engine::Node* marked : {focusFrame, static_cast<engine::Node*>(homeButton),
                               static_cast<engine::Node*>(startButton)}) {
    frame::applyDesign(
        folder,
        {{frame::child(marked, frame::kFocusFrame), s.squaredButtonFocus, Texture::kImage},
         {frame::child(marked, frame::kFocusEffect), s.squaredButtonFocusEffect, Texture::kImage}});
  }
  if (background != nullptr) background->ApplyTVNodeSelectorDesign(currentApplication, folder);
}

void LevelSelectionScene::InitLoadingAnimation() { frame::initLoadingAnimation(loadingNode); }

// ---- keys

void LevelSelectionScene::onKeyReleased(engine::EventKeyboard::KeyCode code) {
  switch (frame::boardKey(code)) {
    case frame::BoardKey::kBack:
      receiveKeyBackRelease();
      break;
    case frame::BoardKey::kLeft:
      receiveKeyLeftRelease();
      break;
    case frame::BoardKey::kUp:
      receiveKeyUpRelease();
      break;
    case frame::BoardKey::kRight:
      receiveKeyRightRelease();
      break;
    case frame::BoardKey::kDown:
      receiveKeyDownRelease();
      break;
    case frame::BoardKey::kActivate:
      receiveKeyEnterRelease();
      break;
    case frame::BoardKey::kNone:
      break;
  }
}

void LevelSelectionScene::receiveKeyBackRelease() { GoToHomeScene(this); }

// Steps back one level, or turns to the previous chapter from level 0 or an empty board.
void LevelSelectionScene::receiveKeyLeftRelease() {
  if (levelIndex() >= 1 && boardLevelCount() > 0) {
    selectOnBoard(levelIndex() - 1);
  } else {
    ViewPreviewChapters(this);
  }
}

// From anywhere in the first row this turns a chapter back; in the first chapter, where there is
// none, the selection goes to level 0.
void LevelSelectionScene::receiveKeyUpRelease() {
  if (levelIndex() >= kRowLength && boardLevelCount() > 0) {
    selectOnBoard(levelIndex() - kRowLength);
  } else {
    ViewPreviewChapters(this);
  }
}

// The chapter test matters at the very end: ViewNextChapters in the last chapter would throw the
// selection back to level 0, whereas here the key does nothing.
void LevelSelectionScene::receiveKeyRightRelease() {
  if (levelIndex() < boardLevelCount() - 1) {
    selectOnBoard(levelIndex() + 1);
  } else if (chapterIndex() < chapterCount() - 1) {
    ViewNextChapters(this);
  }
}

// Moves down only if a level lies directly below. Otherwise it turns to the next chapter, even
// when a shorter row still follows on this board.
void LevelSelectionScene::receiveKeyDownRelease() {
  if (levelIndex() < boardLevelCount() - kRowLength) {
    selectOnBoard(levelIndex() + kRowLength);
  } else if (chapterIndex() < chapterCount() - 1) {
    ViewNextChapters(this);
  }
}

void LevelSelectionScene::receiveKeyEnterRelease() { GoToLevelPlayerScene(this); }
