/*
 * Shows the result of the level just played and leads the player on. The constructor copies the
 * counters, init builds the panel and dialogs, and rateLevel decides whether the next button
 * opens. That button shows the unlock dialog, where an ad request sets adPending; a reward unlocks
 * the next level and sets rewardEarned, after which requestGoToNextLevel shows the confirmation. A
 * failed or dismissed ad gives the dialog back instead. The ways out end in leaveFor, which sets
 * `leaving`, and the handlers test that flag so that late clicks, keys and ad results do nothing.
 */
#include "scenes/final_note_scene.h"

#include <climits>
#include <cmath>
#include <ctime>
#include <new>

#include "content/application.h"
#include "content/audio_manager.h"
#include "content/data_provider.h"
#include "content/design.h"
#include "content/language_tables.h"
#include "content/mobile_platform.h"
#include "content/settings.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_frame_cache.h"
#include "platform/engine/widgets.h"
#include "scenes/default_background.h"
#include "scenes/final_note_layers.h"
#include "scenes/game_application.h"
#include "scenes/game_end_scene.h"
#include "scenes/level_player_scene.h"
#include "scenes/level_rating.h"
#include "scenes/level_selection_scene.h"
#include "scenes/stage_end_scene.h"

using engine::ui::Button;
using frame::Texture;

namespace {

// This helper and the two below accept null, because a node the layout lacks is kept as a null
// pointer.
void setEnabled(Button* button, bool enabled) {
  if (button != nullptr) button->setEnabled(enabled);
}

void showNode(engine::Node* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void setText(engine::ui::Text* text, const std::string& value) {
  if (text != nullptr) text->setString(value);
}

// A float of the progress record as the integer it shows: truncated toward
// zero, NaN as 0, and held within int so the conversion is defined.
int truncated(float value) {
  // NaN has to be caught first: it fails both comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  // The bound is 2 to the 31st, one above INT_MAX, which a float cannot hold exactly. Inside the
  // bounds 7.9 becomes 7 and -7.9 becomes -7.
  if (value >= 2147483648.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

// The screens after a chapter's last level and after the game's.
engine::Scene* stageEndScene() { return StageEndScene::createScene(); }
engine::Scene* gameEndScene() { return GameEndScene::createScene(); }

}  // namespace

engine::Scene* FinalNoteScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<FinalNoteScene>();
  if (scene != nullptr) scene->setName("FinalNoteScene");
  return scene;
}

FinalNoteScene* FinalNoteScene::create() { return frame::createScreen<FinalNoteScene>(); }

FinalNoteScene::FinalNoteScene()
    : gameApplication(frame::gameApplication()),
      application(frame::currentApplication()),
      uiTexts(frame::uiTexts()) {
  setName("FinalNoteScene");
  const LorvaneEngine::LorvaneDataCollection* progress =
      gameApplication != nullptr ? gameApplication->dataCollection : nullptr;
  if (progress == nullptr) return;
  // The next-level lookups read these copies, so they go on naming the level that was played even
  // after GoToNextLevelScene moves the record.
  chapterIndex = progress->chapterIndex;
  levelIndex = progress->levelIndex;
  correctCount = progress->lastCorrectCount;
  mistakeCount = progress->lastMistakeCount;
  questionCount = progress->lastQuestionCount;
  // The level just finished is the focus that is saved.
  if (application != nullptr) {
    application->focusChapter = progress->chapterIndex;
    application->focusArticle = progress->levelIndex;
  }
}

FinalNoteScene::~FinalNoteScene() {
  // The animated node is reached through menusLayer, so its actions are stopped before that object
  // is deleted.
  if (menusLayer != nullptr && menusLayer->loadingAdAnimation != nullptr) {
    menusLayer->loadingAdAnimation->stopAllActions();
  }
  // These four are plain objects outside the node tree, so nothing else frees them. The nodes they
  // point to are left to the tree.
  delete background;
  delete menusLayer;
  delete unlockLevelLayer;
  delete unlockLevelLayerConfirm;
  // Unregisters only itself: if another screen has registered since, its entry must stay.
  if (MobilePlatform::getCurrentFinalNoteScene() == this) {
    MobilePlatform::setCurrentFinalNoteScene(nullptr);
  }
}

bool FinalNoteScene::init() {
  if (!Layer::init()) return false;
  rootNode = frame::loadLayout(this, "FinalNoteScene");
  background = new (std::nothrow) DefaultBackground(frame::child(rootNode, frame::kBackgroundNode));
  unlockLevelLayer =
      new (std::nothrow) UnlockLevelLayer(frame::child(rootNode, "unlockLevelLayer"));
  unlockLevelLayerConfirm =
      new (std::nothrow) UnlockLevelLayerConfirm(frame::child(rootNode, "unlockLevelLayerConfirm"));
  menusLayer = new (std::nothrow) FinalNoteMenusLayer(rootNode);
  // The nothrow allocations report failure as null, and this one check covers them all. The code
  // that runs after it uses the panel and the dialogs without testing them again.
  if (background == nullptr || unlockLevelLayer == nullptr || unlockLevelLayerConfirm == nullptr ||
      menusLayer == nullptr) {
    return false;
  }

  ApplyDesign();
  ApplyTVNodeSelectorDesign();
  bindHandlers();
  fillTexts();
  // Must come before the focus is chosen below, because it may enable the next button that the
  // choice depends on.
  rateLevel();

  frame::listenKeyReleases(this, &FinalNoteScene::onKeyReleased);
  keyboardEnabled = true;

  InitLoadingAnimation();
  // The focus starts on the way on, or on the replay when the rating kept
  // the way on closed: Enter must not reach a button that refused it.
  if (frame::isUsable(menusLayer->nextButton)) {
    menusLayer->updateTVNodePosition();
  } else {
    menusLayer->updateTVNodePositionFor(FinalNoteMenusLayer::kReplayIndex);
  }
  scheduleUpdate();
  return true;
}

void FinalNoteScene::update(float dt) {
  if (background != nullptr) background->goRight(dt);
}

void FinalNoteScene::bindHandlers() {
  using Handler = void (FinalNoteScene::*)(engine::Ref*, bool);
  // The skip button and the confirmation's button share one handler, since both simply go on to
  // the next level.
  const struct {
    Button* button;
    Handler handler;
  } bindings[] = {
      {menusLayer->homeButton, &FinalNoteScene::GoToLevelSelectionScene},
      {menusLayer->replayButton, &FinalNoteScene::Replay},
      {menusLayer->nextButton, &FinalNoteScene::GoToUnlockLevelLayer},
      {unlockLevelLayer->xButton, &FinalNoteScene::CloseUnlockLevelLayer},
      {unlockLevelLayer->playAdButton, &FinalNoteScene::RequestUnlockNextLevel},
      {unlockLevelLayer->skipButton, &FinalNoteScene::GoToNextLevelScene},
      {unlockLevelLayerConfirm->okButton, &FinalNoteScene::GoToNextLevelScene},
  };
  for (const auto& b : bindings) {
    if (b.button == nullptr) continue;
    // Copied to a local so that the listener captures the value itself; the bindings table is gone
    // once this function returns, while the listener stays with its button.
    const Handler handler = b.handler;
    // Clicks pass true so that the focus follows the button that was pressed. Enter passes false,
    // as the focus is already there.
    b.button->addClickEventListener(
        [this, handler](engine::Ref* sender) { (this->*handler)(sender, true); });
  }
}

// ---- texts and rating

std::string FinalNoteScene::finalResultText(const std::string& key) const {
  // An empty string keeps the callers simple: the result line is still put together, only without
  // its words.
  if (uiTexts == nullptr || uiTexts->finalResultMenu == nullptr) return "";
  return uiTexts->finalResultMenu->getStringValue(key);
}

void FinalNoteScene::fillTexts() {
  const LorvaneEngine::LorvaneDataCollection* progress =
      gameApplication != nullptr ? gameApplication->dataCollection : nullptr;
  const float score = progress != nullptr ? progress->lastScore : 0.0f;
  setText(menusLayer->scoreValueText, std::to_string(truncated(score)));
  const int mistakes = truncated(mistakeCount);
  // A mistakeCount of -1 with a questionCount of 10 shows 0 and 10. The clamp affects this text
  // only, and rateLevel is given the raw count.
  setText(menusLayer->resultStatus,
          finalResultText("mistakeLength") + " " + std::to_string(mistakes < 0 ? 0 : mistakes) +
              " " + finalResultText("on") + " " + std::to_string(truncated(questionCount)) + " " +
              finalResultText("questions"));
  setText(menusLayer->appTitleText, finalResultText("results"));
  setText(menusLayer->scoreText,
          uiTexts != nullptr ? uiTexts->getStringValue("gameOverMenu", "score") : "");
}

void FinalNoteScene::rateLevel() {
  using level_rating::Grade;
  const Grade grade = level_rating::levelGrade(questionCount, correctCount, mistakeCount);
  const int stars = level_rating::gradeStars(grade);
  std::string compliment;
  switch (grade) {
    case Grade::kFlawless:
      compliment = finalResultText("max");
      break;
    case Grade::kSuper:
      compliment = finalResultText("super");
      break;
    case Grade::kExcellent:
      compliment = finalResultText("excellent");
      break;
    case Grade::kTwoStars:
      compliment = kTwoStarsText;
      break;
    // The compliment stays empty for these two grades, which clears whatever text the layout had
    // there.
    case Grade::kOneStar:
    case Grade::kNone:
      break;
  }
  engine::Node* const filled[] = {menusLayer->starOn_1, menusLayer->starOn_2, menusLayer->starOn_3};
  // Two stars show starOn_1 and starOn_2 and leave starOn_3 as the layout set it. The array has
  // three entries, so gradeStars must not return more than 3.
  for (int i = 0; i < stars; ++i) showNode(filled[i], true);
  setText(menusLayer->complimentText, compliment);

  const bool opensTheWayOn = stars >= 2;
  LorvaneEngine::LorvaneAudioManager* audio =
      gameApplication != nullptr ? gameApplication->audioManager : nullptr;
  if (audio != nullptr) {
    if (opensTheWayOn) {
      audio->playLightEnd();
    } else {
      audio->playNormalEnd();
    }
  }
  if (opensTheWayOn) {
    // The button is enabled here but never disabled for a low rating, when it keeps the state the
    // layout gave it.
    setEnabled(menusLayer->nextButton, true);
    showNode(menusLayer->wobbitCotationComment, true);
  } else {
    showNode(menusLayer->wobbitCotationComment, false);
    showNode(menusLayer->wobbitWaiting, true);
  }
}

// ---- the next level

LorvaneRuntime::LorvaneChapter* FinalNoteScene::playedChapter() const {
  // The index came from the progress record and may not fit the loaded content, so it is checked
  // against the chapters before use.
  if (application == nullptr || chapterIndex < 0 ||
      static_cast<size_t>(chapterIndex) >= application->chapters.size()) {
    return nullptr;
  }
  return application->chapters[static_cast<size_t>(chapterIndex)];
}

FinalNoteScene::NextKind FinalNoteScene::nextLevelKind() const {
  // With two chapters of ten articles, level 3 gives kSameChapter, level 9 of chapter 0 gives
  // kNextChapter and level 9 of chapter 1 gives kNone.
  const LorvaneRuntime::LorvaneChapter* chapter = playedChapter();
  if (chapter == nullptr || levelIndex < 0 ||
      static_cast<size_t>(levelIndex) >= chapter->articles.size()) {
    return NextKind::kNone;
  }
  if (static_cast<size_t>(levelIndex) + 1 < chapter->articles.size()) return NextKind::kSameChapter;
  // `application` needs no test here, because playedChapter returns null without one and that case
  // has already left.
  if (static_cast<size_t>(chapterIndex) + 1 < application->chapters.size()) {
    return NextKind::kNextChapter;
  }
  return NextKind::kNone;
}

LorvaneRuntime::LorvaneChapter* FinalNoteScene::nextChapter() const {
  if (nextLevelKind() != NextKind::kNextChapter) return nullptr;
  // The kind tested above already proves that this index exists.
  return application->chapters[static_cast<size_t>(chapterIndex) + 1];
}

LorvaneRuntime::LorvaneArticle* FinalNoteScene::nextArticle() const {
  switch (nextLevelKind()) {
    case NextKind::kSameChapter:
      return playedChapter()->articles[static_cast<size_t>(levelIndex) + 1];
    case NextKind::kNextChapter: {
      const LorvaneRuntime::LorvaneChapter* chapter = nextChapter();
      // The next chapter may hold no articles; the result is then null although the kind is
      // kNextChapter, so callers must check both.
      return chapter != nullptr && !chapter->articles.empty() ? chapter->articles.front() : nullptr;
    }
    case NextKind::kNone:
      break;
  }
  return nullptr;
}

bool FinalNoteScene::skipAllowed() const {
  const LorvaneRuntime::LorvaneArticle* article = nextArticle();
  switch (nextLevelKind()) {
    case NextKind::kSameChapter:
      return article != nullptr && article->locked == 0;
    case NextKind::kNextChapter: {
      const LorvaneRuntime::LorvaneChapter* chapter = nextChapter();
      // Across a chapter border two locks count: an open first article behind a locked chapter
      // does not allow the skip.
      return chapter != nullptr && chapter->locked == 0 && article != nullptr &&
             article->locked == 0;
    }
    case NextKind::kNone:
      break;
  }
  return false;
}

void FinalNoteScene::UnlockNextLevel() {
  LorvaneRuntime::LorvaneArticle* article = nextArticle();
  bool cleared = false;
  switch (nextLevelKind()) {
    case NextKind::kSameChapter:
      break;
    case NextKind::kNextChapter: {
      LorvaneRuntime::LorvaneChapter* chapter = nextChapter();
      // Read before the lock is overwritten, so that `cleared` records a real change. With chapter
      // and article both open already, nothing is saved.
      cleared = chapter->locked != 0;
      chapter->locked = 0;
      break;
    }
    case NextKind::kNone:
      return;
  }
  if (article != nullptr) {
    // Keeps a change already noted for the chapter: a locked chapter with an open first article
    // must still be saved.
    cleared = cleared || article->locked != 0;
    article->locked = 0;
  }
  // A phone app in the background is killed without an exit: the unlock is
  // saved now, not only when the game ends.
  if (cleared && gameApplication != nullptr && gameApplication->dataProvider != nullptr) {
    gameApplication->dataProvider->saveApplicationState();
  }
}

// ---- the ways on

void FinalNoteScene::leaveFor(engine::Scene* next) {
  // Set before anything else, so that a key or an ad result arriving during the change of scene is
  // dropped by the handlers.
  leaving = true;
  frame::endAdWait(this);
  // From here on the platform side no longer finds this screen as the one to report ad outcomes
  // to.
  MobilePlatform::setCurrentFinalNoteScene(nullptr);
  frame::beginLeaving(this, menusLayer->loadingAdAnimation);
  frame::popScene(next);
}

void FinalNoteScene::GoToLevelSelectionScene(engine::Ref*, bool moveFocus) {
  // `busy` is shared with Replay and the ad request, so while an ad is pending neither home nor
  // replay can leave the screen. `leaving` is tested first so that a departing screen does not
  // take the flag.
  if (leaving || !frame::takeBusy(&busy)) return;
  if (moveFocus) menusLayer->updateTVNodePositionFor(FinalNoteMenusLayer::kHomeIndex);
  leaveFor(LevelSelectionScene::createScene());
}

void FinalNoteScene::Replay(engine::Ref*, bool moveFocus) {
  if (leaving || !frame::takeBusy(&busy)) return;
  if (moveFocus) menusLayer->updateTVNodePositionFor(FinalNoteMenusLayer::kReplayIndex);
  // The progress record is left as it is, so it still names the level just played.
  leaveFor(LevelPlayerScene::createScene());
}

void FinalNoteScene::GoToUnlockLevelLayer(engine::Ref*, bool moveFocus) {
  if (leaving) return;
  if (moveFocus) menusLayer->updateTVNodePositionFor(FinalNoteMenusLayer::kNextIndex);
  unlockLevelLayer->setVisible(true);
  unlockLevelLayer->updateTVNodePosition();
  // With no next level there is no lock to judge by, and the skip button keeps the state it had.
  if (nextLevelKind() != NextKind::kNone) setEnabled(unlockLevelLayer->skipButton, skipAllowed());
}

void FinalNoteScene::CloseUnlockLevelLayer(engine::Ref*, bool) {
  if (leaving) return;
  // No busy test is needed for clicks, because the ad request disables the close button while it
  // runs.
  unlockLevelLayer->setVisible(false);
}

void FinalNoteScene::RequestUnlockNextLevel(engine::Ref*, bool moveFocus) {
  if (leaving || !frame::takeBusy(&busy)) return;
  if (moveFocus) unlockLevelLayer->updateTVNodePositionFor(UnlockLevelLayer::kPlayAdIndex);
  // The scenery stands still from here on, whatever the ad's outcome.
  unscheduleUpdate();
  // All three buttons are shut so that the dialog cannot be left or the request repeated while the
  // ad is pending. The Back key is held off separately, through `busy`.
  setEnabled(unlockLevelLayer->playAdButton, false);
  setEnabled(unlockLevelLayer->xButton, false);
  setEnabled(unlockLevelLayer->skipButton, false);
  showNode(menusLayer->loadingAdAnimation, true);
  // Set before the wait and the platform call, because the outcome handlers ignore results while
  // it is false; one delivered from inside onLevelEnd would otherwise be lost.
  adPending = true;
  // The wait's callback takes the same path as a failed load, so the dialog comes back either way.
  frame::beginAdWait(this, [this] { onUnlockLevelAdFailedToLoad(); });
  // Registered before onLevelEnd, so that the platform side already has a screen to report to when
  // the request starts.
  MobilePlatform::setCurrentFinalNoteScene(this);
  MobilePlatform::onLevelEnd();
}

void FinalNoteScene::GoToNextLevelScene(engine::Ref*, bool moveFocus) {
  // Two presses in one frame would pop twice, the second time the level
  // player beneath, and read the chapter the first one moved on.
  if (leaving) return;
  // The confirmation's button arrives here too; the focus then moved is that of the unlock dialog,
  // which is hidden by that time.
  if (moveFocus) unlockLevelLayer->updateTVNodePositionFor(UnlockLevelLayer::kSkipIndex);
  frame::playClickSound();
  showNode(menusLayer->loadingAdAnimation, true);

  LorvaneEngine::LorvaneDataCollection* progress =
      gameApplication != nullptr ? gameApplication->dataCollection : nullptr;
  // Without a record, -1 fails the range test below and leaves `chapter` null. The later branches,
  // which write through `progress`, are therefore reached only when it exists.
  const int c = progress != nullptr ? progress->chapterIndex : -1;
  const int level = levelIndex;
  const int chapterCount =
      application != nullptr ? static_cast<int>(application->chapters.size()) : 0;
  const LorvaneRuntime::LorvaneChapter* chapter =
      c >= 0 && c < chapterCount ? application->chapters[static_cast<size_t>(c)] : nullptr;
  const int articleCount = chapter != nullptr ? static_cast<int>(chapter->articles.size()) : 0;

  // With ten articles, level 3 moves the record to 4 and opens the level list. Level 9 moves it to
  // level 0 of the next chapter and opens the stage end screen. In the last chapter, level 9 puts
  // both indexes back to 0 and opens the game end screen.
  engine::Scene* next = nullptr;
  if (chapter == nullptr || level < 0 || level >= articleCount) {
    // The record names no level of this content: there is no next one.
    next = LevelSelectionScene::createScene();
  } else if (level < articleCount - 1) {
    progress->levelIndex = level + 1;
    next = LevelSelectionScene::createScene();
  } else if (c < chapterCount - 1) {
    progress->chapterIndex = c + 1;
    progress->levelIndex = 0;
    next = stageEndScene();
  } else {
    progress->chapterIndex = 0;
    progress->levelIndex = 0;
    if (application->manifest != nullptr) {
      // The time is widened to 64 bits before the addition, so the sum does not depend on the
      // width of time_t.
      application->manifest->resetTimeStamp =
          static_cast<int64_t>(std::time(nullptr)) + kProgressKeptSeconds;
    }
    next = gameEndScene();
  }
  leaveFor(next);
}

// ---- outcomes of the rewarded ad

void FinalNoteScene::onUserEarnRewardAd(int, const std::string&) {
  // One request yields at most one outcome: a repeated reward, or one that nobody is waiting for,
  // is dropped here.
  if (leaving || rewardEarned || !adPending) return;
  // Clearing this also makes a dismissal that follows the reward harmless, since giveDialogBack
  // returns when no ad is pending.
  adPending = false;
  frame::endAdWait(this);
  // The buttons come back, but `busy` stays taken until requestGoToNextLevel, so a press on the
  // watch-ad button does not start a second request in between.
  setEnabled(unlockLevelLayer->playAdButton, true);
  setEnabled(unlockLevelLayer->xButton, true);
  UnlockNextLevel();
  rewardEarned = true;
}

void FinalNoteScene::giveDialogBack() {
  if (leaving || !adPending) return;
  adPending = false;
  frame::endAdWait(this);
  // Releasing the flag lets the player ask for another ad, go home or replay.
  busy = false;
  setEnabled(unlockLevelLayer->playAdButton, true);
  setEnabled(unlockLevelLayer->xButton, true);
  showNode(menusLayer->loadingAdAnimation, false);
  // The request disabled the skip button whatever its state was, so it is given back only when the
  // next level is open by itself.
  if (nextLevelKind() != NextKind::kNone && skipAllowed()) {
    setEnabled(unlockLevelLayer->skipButton, true);
  }
}

void FinalNoteScene::onUnlockLevelAdFailedToShow() { giveDialogBack(); }
void FinalNoteScene::onUnlockLevelAdFailedToLoad() { giveDialogBack(); }
// Closed before the reward: the player may try again, as after a failure.
void FinalNoteScene::onUnlockLevelAdDismissed() { giveDialogBack(); }

void FinalNoteScene::requestGoToNextLevel() {
  // Without an earned reward the confirmation must not appear, as its button leads straight to the
  // next level.
  if (leaving || !rewardEarned) return;
  busy = false;
  showNode(menusLayer->loadingAdAnimation, false);
  unlockLevelLayer->setVisible(false);
  unlockLevelLayerConfirm->setVisible(true);
  unlockLevelLayerConfirm->updateTVNodePosition();
}

// ---- keys

void FinalNoteScene::onKeyReleased(engine::EventKeyboard::KeyCode code) {
  frame::onRemoteKey(
      this, code,
      {&FinalNoteScene::receiveKeyBackRelease, &FinalNoteScene::receiveKeyLeftRelease,
       &FinalNoteScene::receiveKeyRightRelease, &FinalNoteScene::receiveKeyEnterRelease});
}

void FinalNoteScene::receiveKeyBackRelease() {
  // Back is swallowed while the confirmation shows, so its button is the way on from there.
  if (leaving || unlockLevelLayerConfirm->isVisible()) return;
  if (unlockLevelLayer->isVisible()) {
    // During an ad request the dialog stays open, but the key still counts as handled and does not
    // leave the screen.
    if (!busy) unlockLevelLayer->setVisible(false);
    return;
  }
  GoToLevelSelectionScene(this, true);
}

void FinalNoteScene::receiveKeyUpRelease() { receiveKeyLeftRelease(); }
void FinalNoteScene::receiveKeyDownRelease() { receiveKeyRightRelease(); }

FinalNoteFocus* FinalNoteScene::keyTarget() const {
  // Tested before the unlock dialog, so the confirmation takes the keys whenever it is visible.
  if (unlockLevelLayerConfirm->isVisible()) return unlockLevelLayerConfirm;
  if (unlockLevelLayer->isVisible()) return unlockLevelLayer;
  return menusLayer;
}

void FinalNoteScene::receiveKeyLeftRelease() {
  if (!leaving) keyTarget()->receiveKeyLeftRelease();
}

void FinalNoteScene::receiveKeyRightRelease() {
  if (!leaving) keyTarget()->receiveKeyRightRelease();
}

void FinalNoteScene::receiveKeyEnterRelease() {
  if (leaving) return;
  if (unlockLevelLayerConfirm->isVisible()) {
    if (unlockLevelLayerConfirm->focusIndex == UnlockLevelLayerConfirm::kOkIndex &&
        frame::isUsable(unlockLevelLayerConfirm->focusedButton())) {
      GoToNextLevelScene(this, false);
    }
    // Returns even when the button refused, so that Enter never falls through to the dialog or
    // panel beneath.
    return;
  }
  if (unlockLevelLayer->isVisible()) {
    // Enter calls the handlers directly, past the button's own enabled state, so that state has to
    // be checked here.
    if (!frame::isUsable(unlockLevelLayer->focusedButton())) return;
    switch (unlockLevelLayer->focusIndex) {
      case UnlockLevelLayer::kSkipIndex:
        GoToNextLevelScene(this, false);
        break;
      case UnlockLevelLayer::kPlayAdIndex:
        RequestUnlockNextLevel(this, false);
        break;
      case UnlockLevelLayer::kCloseIndex:
        unlockLevelLayer->setVisible(false);
        break;
      default:
        break;
    }
    return;
  }
  if (!frame::isUsable(menusLayer->focusedButton())) return;
  switch (menusLayer->focusIndex) {
    case FinalNoteMenusLayer::kHomeIndex:
      GoToLevelSelectionScene(this, false);
      break;
    case FinalNoteMenusLayer::kReplayIndex:
      Replay(this, false);
      break;
    case FinalNoteMenusLayer::kNextIndex:
      GoToUnlockLevelLayer(this, false);
      break;
    default:
      break;
  }
}

// ---- design and animation

void FinalNoteScene::ApplyDesign() {
  const std::string folder = frame::packageFolder(application);
  if (application != nullptr && application->design != nullptr) {
    frame::applyDesign(folder, {frame::child<engine::ui::ImageView>(rootNode, "greatBoard"),
                                application->design->sprites.greatBoard, Texture::kImage});
  }
  // These calls need no design check around them, since each one returns by itself when the
  // application or its design is null.
  background->ApplyDesign(application, folder);
  menusLayer->ApplyDesign(application, folder);
  unlockLevelLayer->ApplyDesign(application, folder);
  unlockLevelLayerConfirm->ApplyDesign(application, folder);
}

void FinalNoteScene::ApplyTVNodeSelectorDesign() {
  const std::string folder = frame::packageFolder(application);
  background->ApplyTVNodeSelectorDesign(application, folder);
  menusLayer->ApplyTVNodeSelectorDesign(application, folder);
  unlockLevelLayer->ApplyTVNodeSelectorDesign(application, folder);
  unlockLevelLayerConfirm->ApplyTVNodeSelectorDesign(application, folder);
}

void FinalNoteScene::InitLoadingAnimation() {
  // The sheet's frames go into the shared cache before getAnimation asks for them by name pattern.
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(frame::kLoadingSheet);
  // Started once here; the ad handling later only shows or hides the node.
  frame::runLoadingAnimation(menusLayer->loadingAdAnimation,
                             getAnimation(frame::kLoadingFrameFormat, frame::kLoadingFrameCount));
}

frame::FrameList FinalNoteScene::getAnimation(const char* format, int count) const {
  return frame::getAnimation(format, count, 0);
}
