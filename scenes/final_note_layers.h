// The three parts of the end-of-level layout: the panel (FinalNoteMenusLayer: results, stars,
// the level-list, replay and next buttons, the mascots and the ad-wait node), the unlock
// dialog (UnlockLevelLayer) and the confirmation dialog shown after the reward
// (UnlockLevelLayerConfirm). Each keeps pointers to its named nodes and a remote focus over its
// buttons; the nodes belong to the layout tree, the objects to the
// end-of-level screen, which writes their texts, shows them and binds their
// buttons. They take no game decision. Engine thread only.
#pragma once

#include <string>
#include <vector>

#include "scenes/screen_frame.h"

namespace engine {
class Node;
class Sprite;
namespace ui {
class Button;
class ImageView;
class Text;
}  // namespace ui
}  // namespace engine

namespace LorvaneRuntime {
class LorvaneApplication;
}  // namespace LorvaneRuntime

// The remote focus the three parts share: guarded steps over their buttons
// in focus order, and the focus marks on the focused one.
class FinalNoteFocus {
 public:
  FinalNoteFocus(const FinalNoteFocus&) = delete;
  FinalNoteFocus& operator=(const FinalNoteFocus&) = delete;

  // Up and left step back, down and right step on; true when the focus
  // moved (never onto a disabled button).
  bool receiveKeyUpRelease() { return moveFocus(-1); }
  bool receiveKeyLeftRelease() { return moveFocus(-1); }
  bool receiveKeyDownRelease() { return moveFocus(1); }
  bool receiveKeyRightRelease() { return moveFocus(1); }
  // The screen acts on Enter itself.
  bool receiveKeyEnterRelease() { return true; }
  // The focus marks on the focused button only. A rocking button (the
  // panel's next button) rocks while it holds the focus and keeps its angle
  // when it loses it.
  void updateTVNodePosition();
  void updateTVNodePositionFor(int index);
  // One guarded step of `delta`, redrawn when it moved.
  bool moveFocus(int delta);
  // The focused button; null for an index outside the buttons.
  engine::ui::Button* focusedButton() const;

  std::vector<engine::ui::Button*> buttons;  // in focus order; absent nodes are null
  int focusIndex;

 protected:
  FinalNoteFocus(std::vector<engine::ui::Button*> focusOrder, int startIndex,
                 engine::ui::Button* rocking = nullptr);
  ~FinalNoteFocus() = default;

 private:
  engine::ui::Button* rockingButton;
};

// What the two dialogs add: their root, which shows or hides them, and the
// message the layout writes.
class FinalNoteDialog : public FinalNoteFocus {
 public:
  bool isVisible() const;
  void setVisible(bool visible);

  engine::Node* root;
  engine::ui::Text* messageText;  // kept; its text comes from the layout

 protected:
  // Looks "messageText" up under `root` (which may be null).
  FinalNoteDialog(engine::Node* root, std::vector<engine::ui::Button*> focusOrder, int startIndex);
  ~FinalNoteDialog() = default;
};

// The panel, built on the layout's root.
class FinalNoteMenusLayer : public FinalNoteFocus {
 public:
  static constexpr int kHomeIndex = 0;
  static constexpr int kReplayIndex = 1;
  static constexpr int kNextIndex = 2;

  // Looks the nodes up under `root` (which may be null), each "StarOn"
  // under its star; the focus starts on the next button.
  explicit FinalNoteMenusLayer(engine::Node* root);
  virtual ~FinalNoteMenusLayer() = default;

  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string packagePath);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication* application,
                                 std::string packagePath);

  engine::Node* root;
  engine::ui::Text* appTitleText;
  engine::ui::ImageView* starOff_1;
  engine::ui::ImageView* starOn_1;
  engine::ui::ImageView* starOff_2;
  engine::ui::ImageView* starOn_2;
  engine::ui::ImageView* starOff_3;
  engine::ui::ImageView* starOn_3;
  engine::ui::Text* resultStatus;
  engine::ui::Text* complimentText;
  engine::ui::Text* scoreValueText;
  engine::ui::Text* scoreText;
  engine::ui::Button* homeButton;
  engine::ui::Button* replayButton;
  engine::ui::Button* nextButton;
  engine::Sprite* wobbitCotationComment;
  engine::Sprite* wobbitWaiting;
  engine::Node* loadingAdAnimation;
};

// The unlock dialog, built on "unlockLevelLayer".
class UnlockLevelLayer : public FinalNoteDialog {
 public:
  static constexpr int kCloseIndex = 0;
  static constexpr int kPlayAdIndex = 1;
  static constexpr int kSkipIndex = 2;

  // Looks the nodes up under `root` (which may be null); the focus starts on
  // the watch-ad button.
  explicit UnlockLevelLayer(engine::Node* root);
  virtual ~UnlockLevelLayer() = default;

  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string packagePath);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication* application,
                                 std::string packagePath);

  engine::ui::Button* xButton;
  engine::ui::Button* playAdButton;
  engine::ui::Button* skipButton;
};

// The confirmation dialog, built on "unlockLevelLayerConfirm". Its one
// button never loses the focus.
class UnlockLevelLayerConfirm : public FinalNoteDialog {
 public:
  static constexpr int kOkIndex = 0;

  explicit UnlockLevelLayerConfirm(engine::Node* root);
  virtual ~UnlockLevelLayerConfirm() = default;

  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string packagePath);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication* application,
                                 std::string packagePath);

  engine::ui::Button* okButton;
};
