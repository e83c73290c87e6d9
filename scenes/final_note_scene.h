// FinalNoteScene is the end-of-level screen, pushed over the level player when a level is
// done: it rates the level with stars, a compliment and a jingle, shows the
// score and the mistakes, and offers the level list, a replay, or the way
// on through the unlock dialog, where a rewarded ad unlocks the next level.
// The screen owns its background, panel and two dialogs; the nodes belong to
// its layout tree; the content and the progress record belong to the
// application object. While it waits for the ad it is the registry's
// end-of-level entry, which every way of leaving clears. Every departure
// pops it and replaces the level player beneath, so both go.
// Engine thread only; the ad events arrive on it too.
#pragma once

#include <string>

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/scene.h"
#include "scenes/screen_frame.h"

class DefaultBackground;
class FinalNoteFocus;
class FinalNoteMenusLayer;
class GameApplication;
class UnlockLevelLayer;
class UnlockLevelLayerConfirm;

namespace LorvaneRuntime {
class LorvaneApplication;
class LorvaneArticle;
class LorvaneChapter;
}  // namespace LorvaneRuntime

namespace LorvaneLanguage {
class LanguageManager;
}  // namespace LorvaneLanguage

namespace engine {
class Ref;
}  // namespace engine

class FinalNoteScene : public engine::Layer {
 public:
  // Added to the manifest's reset time at the end of the game: the unlocked
  // levels are kept for 30 days.
  static constexpr long long kProgressKeptSeconds = 2592000;
  // The compliment of a two-star rating, the same in every language.
  static constexpr const char* kTwoStarsText = "CONGRATULATION";

  // A new autoreleased scene named "FinalNoteScene" holding a new screen.
  static engine::Scene* createScene();
  static FinalNoteScene* create();

  // Takes the application object, its content and UI texts, copies the
  // level's results from the progress record and makes the level just
  // finished the application's focus.
  FinalNoteScene();
  // Deletes the background, the panel and the dialogs, stops the ad-wait
  // animation and clears the registry entry should it still name this
  // screen.
  ~FinalNoteScene() override;

  // Layout, parts, design, bindings, texts and rating, keys, animation and
  // focus. False only when the layer or a part cannot be made.
  bool init() override;
  // Moves the background right.
  void update(float dt) override;

  // ---- the ways on. `moveFocus` first moves the focus onto the control
  // that stands for the operation (touch and back pass true, Enter false).

  // Leave for the level list / a new level player of the same level. Only
  // the first departure acts, and neither while an ad is awaited.
  void GoToLevelSelectionScene(engine::Ref* sender, bool moveFocus);
  void Replay(engine::Ref* sender, bool moveFocus);
  // Open / hide the unlock dialog; opening sets the skip button by the skip
  // rule.
  void GoToUnlockLevelLayer(engine::Ref* sender, bool moveFocus);
  void CloseUnlockLevelLayer(engine::Ref* sender, bool moveFocus);
  // Asks the Java activity for the rewarded ad; this screen is registered
  // for its outcome until it leaves.
  void RequestUnlockNextLevel(engine::Ref* sender, bool moveFocus);
  // Moves the progress record on and leaves for the level list, the end of
  // the chapter or the end of the game. Only the first departure acts.
  void GoToNextLevelScene(engine::Ref* sender, bool moveFocus);
  // Clears the next level's lock (and its chapter's) and saves the progress
  // at once, so an unlock paid for survives a process that is killed.
  void UnlockNextLevel();

  // ---- outcomes of the rewarded ad (Java events)

  // The reward of this screen's pending request: unlocks once. A reward
  // with no request pending changes nothing.
  void onUserEarnRewardAd(int amount, const std::string& type);
  // The request failed, or the ad was closed before its reward, or no
  // outcome came within frame::kAdWaitSeconds (counted as failed to load):
  // the dialog is given back to the player.
  void onUnlockLevelAdFailedToShow();
  void onUnlockLevelAdFailedToLoad();
  void onUnlockLevelAdDismissed();
  // After the reward: the unlock dialog gives way to the confirmation.
  // Without an applied reward it changes nothing.
  void requestGoToNextLevel();

  // ---- keys
  void receiveKeyBackRelease();
  void receiveKeyUpRelease();
  void receiveKeyLeftRelease();
  void receiveKeyDownRelease();
  void receiveKeyRightRelease();
  // Acts on the focused button of the dialog shown (or the panel) when that
  // button is visible and enabled.
  void receiveKeyEnterRelease();

  void ApplyDesign();
  void ApplyTVNodeSelectorDesign();
  void InitLoadingAnimation();
  // The loading frames for the indexes 0 to `count` (this screen's sheet
  // starts at 00).
  frame::FrameList getAnimation(const char* format, int count) const;

  // ---- the level after the one just played (chapter and level copies)

  enum class NextKind { kNone, kSameChapter, kNextChapter };
  // Where the next level lies. kNone also when the copies name no level of
  // the loaded content.
  NextKind nextLevelKind() const;
  // True when the skip button may be used; unset for kNone.
  bool skipAllowed() const;

  GameApplication* gameApplication = nullptr;
  LorvaneRuntime::LorvaneApplication* application = nullptr;
  LorvaneLanguage::LanguageManager* uiTexts = nullptr;
  engine::Node* rootNode = nullptr;
  DefaultBackground* background = nullptr;                     // owned
  FinalNoteMenusLayer* menusLayer = nullptr;                   // owned
  UnlockLevelLayer* unlockLevelLayer = nullptr;                // owned
  UnlockLevelLayerConfirm* unlockLevelLayerConfirm = nullptr;  // owned
  bool busy = false;          // a departure or an ad request has started
  bool rewardEarned = false;  // the reward has been applied
  // Copies of the progress record taken at construction.
  int chapterIndex = 0;
  int levelIndex = 0;
  float correctCount = 0.0f;
  float mistakeCount = 0.0f;
  float questionCount = 0.0f;
  // From the ad request until its first outcome: only then is a reward
  // this screen's.
  bool adPending = false;
  // Set by the first departure; from then on nothing acts, so nothing can
  // register the screen again or queue a second change of scene.
  bool leaving = false;

 private:
  void onKeyReleased(engine::EventKeyboard::KeyCode code);
  // Where the moves go: the confirmation, else the unlock dialog when
  // shown, else the panel.
  FinalNoteFocus* keyTarget() const;
  void bindHandlers();
  void fillTexts();
  // Stars, compliment, jingle, mascots; two or three stars open the way on.
  void rateLevel();
  // The failure outcomes: the pending request ends and the dialog's buttons
  // come back.
  void giveDialogBack();
  // The chapter of the copies and its next level, null when there is none.
  LorvaneRuntime::LorvaneChapter* playedChapter() const;
  LorvaneRuntime::LorvaneChapter* nextChapter() const;
  LorvaneRuntime::LorvaneArticle* nextArticle() const;
  std::string finalResultText(const std::string& key) const;
  // The common end of every departure: the leaving latch, the registry, the
  // pop and the faded replacement of the level player.
  void leaveFor(engine::Scene* next);
};
