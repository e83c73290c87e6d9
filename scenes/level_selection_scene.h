// The level list of one chapter: a board of up to fifteen level buttons in
// three rows of five, the chapter's and the selected level's names, a start
// button, paging between chapters and the way home, which asks the Java
// activity for the second-home-visit interstitial. The screen owns its
// background; the nodes belong to its layout tree. It reads and writes the
// progress record's chapter and level and the application's focus fields in
// place. It never leaves an entry in the scene registry. Engine thread only.
#pragma once

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/scene.h"

class DefaultBackground;
class GameApplication;

namespace LorvaneRuntime {
class LorvaneApplication;
class LorvaneChapter;
}  // namespace LorvaneRuntime

namespace engine {
class Ref;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class LevelSelectionScene : public engine::Layer {
 public:
  static constexpr int kSlotCount = 15;
  static constexpr int kRowLength = 5;
  static constexpr const char* kNoLevelText = "-";

  // A new autoreleased scene named "LevelSelectionScene" holding a new screen.
  static engine::Scene* createScene();
  static LevelSelectionScene* create();

  // Takes the application object and the current application.
  LevelSelectionScene();
  // Deletes the background, stops the loading animation and clears the
  // registry entry should it still name this screen.
  ~LevelSelectionScene() override;

  bool init() override;
  // Moves the background right.
  void update(float dt) override;

  // Selects level `index` of the chapter shown: writes it into the progress
  // record and the focus fields, shows its name and sets the start button
  // for it, and moves the focus frame onto its slot. Only 0 <= index < n
  // names a level; an index outside the fifteen slots hides the frame.
  void InitializedClickedLevel(engine::Ref* sender, int index, bool playClick);
  // Starts the selected level when it names an unlocked level of the chapter
  // and no departure has begun.
  void GoToLevelPlayerScene(engine::Ref* sender);
  void ViewPreviewChapters(engine::Ref* sender);
  void ViewNextChapters(engine::Ref* sender);
  // The way home: counts the visit, asks for the interstitial and fades to
  // a new home screen. Only the first call acts.
  void GoToHomeScene(engine::Ref* sender);
  // Fills the board for the progress record's chapter.
  void UpdateLevelSelectionBoard();

  // Each ends an ad wait: clears the busy flag and hides the loading node.
  void onSecondHomeVisitAdDismissed();
  void onSecondHomeVisitAdFailedToLoad();
  void onSecondHomeVisitAdFailedToShow();

  void ApplyDesign();
  void ApplyTVNodeSelectorDesign();
  void InitLoadingAnimation();

  void receiveKeyBackRelease();
  void receiveKeyLeftRelease();
  void receiveKeyUpRelease();
  void receiveKeyRightRelease();
  void receiveKeyDownRelease();
  void receiveKeyEnterRelease();

  // The chapter the progress record names; null when it names none.
  LorvaneRuntime::LorvaneChapter* shownChapter() const;
  // n: the levels of the chapter shown (0 without one).
  int levelCount() const;
  // The levels the board shows: min(n, 15). Keys and paging stay on them.
  int boardLevelCount() const;
  // True when the selection names an unlocked level of the chapter shown.
  bool selectionPlayable() const;

  GameApplication* application = nullptr;
  LorvaneRuntime::LorvaneApplication* currentApplication = nullptr;
  DefaultBackground* background = nullptr;  // owned
  engine::Node* layoutRoot = nullptr;
  engine::Node* board = nullptr;
  engine::Node* slots[kSlotCount] = {};
  engine::ui::Button* slotButtons[kSlotCount] = {};  // each slot's "button"
  engine::ui::Button* homeButton = nullptr;          // "previewButton"
  engine::ui::Button* startButton = nullptr;         // "nextButton"
  engine::ui::Button* previousChapterButton = nullptr;
  engine::ui::Button* nextChapterButton = nullptr;
  engine::ui::Text* chapterTitle = nullptr;  // "appTitleLabel"
  engine::ui::Text* levelInfos = nullptr;
  engine::Node* loadingNode = nullptr;
  engine::Node* focusFrame = nullptr;  // "tvSelectNode"
  engine::Node* focusEffect = nullptr;
  bool busy = false;  // set by the way home

 private:
  void onKeyReleased(engine::EventKeyboard::KeyCode code);
  // The progress record's chapter and level; 0 without a record.
  int chapterIndex() const;
  int levelIndex() const;
  int chapterCount() const;  // K
  // Selects `index` with the click sound, kept on the board's levels.
  void selectOnBoard(int index);
  void endAdWait();
};
