// The three parts of the end-of-level layout: the panel (results, stars,
// the level-list, replay and next buttons, the mascots and the ad-wait
// node), the unlock dialog and the confirmation dialog shown after the
// reward. Each keeps pointers to its named nodes and a remote focus over its
// buttons; the nodes belong to the layout tree, the objects to the
// end-of-level screen, which writes their texts, shows them and binds their
// buttons. They take no game decision. Engine thread only.
#pragma once

#include <string>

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

// The panel, built on the layout's root.
class FinalNoteMenusLayer {
 public:
  static constexpr int kHomeIndex = 0;
  static constexpr int kReplayIndex = 1;
  static constexpr int kNextIndex = 2;

  // Looks the nodes up under `root` (which may be null), each "StarOn"
  // under its star; the focus starts on the next button.
  explicit FinalNoteMenusLayer(engine::Node* root);
  virtual ~FinalNoteMenusLayer() = default;
  FinalNoteMenusLayer(const FinalNoteMenusLayer&) = delete;
  FinalNoteMenusLayer& operator=(const FinalNoteMenusLayer&) = delete;

  // Guarded steps over the three buttons; true when the focus moved.
  bool receiveKeyUpRelease();
  bool receiveKeyLeftRelease();
  bool receiveKeyDownRelease();
  bool receiveKeyRightRelease();
  // The screen acts on Enter itself.
  bool receiveKeyEnterRelease() { return true; }
  // The focus marks on the focused button only; the next button rocks
  // while it holds the focus and keeps its angle when it loses it.
  void updateTVNodePosition();
  void updateTVNodePositionFor(int index);

  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string packagePath);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication* application,
                                 std::string packagePath);

  frame::ButtonList buttonList() const { return buttons; }
  // The focused button; null for an index outside the buttons.
  engine::ui::Button* focusedButton() const;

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
  engine::ui::Button* buttons[3];  // in focus order
  int focusIndex = kNextIndex;
  engine::Sprite* wobbitCotationComment;
  engine::Sprite* wobbitWaiting;
  engine::Node* loadingAdAnimation;

 private:
  bool step(int delta);
};

// The unlock dialog, built on "unlockLevelLayer".
class UnlockLevelLayer {
 public:
  static constexpr int kCloseIndex = 0;
  static constexpr int kPlayAdIndex = 1;
  static constexpr int kSkipIndex = 2;

  // Looks the nodes up under `root` (which may be null); the focus starts on
  // the watch-ad button.
  explicit UnlockLevelLayer(engine::Node* root);
  virtual ~UnlockLevelLayer() = default;
  UnlockLevelLayer(const UnlockLevelLayer&) = delete;
  UnlockLevelLayer& operator=(const UnlockLevelLayer&) = delete;

  bool receiveKeyUpRelease();
  bool receiveKeyLeftRelease();
  bool receiveKeyDownRelease();
  bool receiveKeyRightRelease();
  bool receiveKeyEnterRelease() { return true; }
  void updateTVNodePosition();
  void updateTVNodePositionFor(int index);

  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string packagePath);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication* application,
                                 std::string packagePath);

  bool isVisible() const;
  void setVisible(bool visible);
  engine::ui::Button* focusedButton() const;

  engine::Node* root;
  engine::ui::Text* messageText;  // kept; its text comes from the layout
  engine::ui::Button* xButton;
  engine::ui::Button* playAdButton;
  engine::ui::Button* skipButton;
  engine::ui::Button* buttons[3];  // in focus order
  int focusIndex = kPlayAdIndex;

 private:
  bool step(int delta);
};

// The confirmation dialog, built on "unlockLevelLayerConfirm".
class UnlockLevelLayerConfirm {
 public:
  static constexpr int kOkIndex = 0;

  explicit UnlockLevelLayerConfirm(engine::Node* root);
  virtual ~UnlockLevelLayerConfirm() = default;
  UnlockLevelLayerConfirm(const UnlockLevelLayerConfirm&) = delete;
  UnlockLevelLayerConfirm& operator=(const UnlockLevelLayerConfirm&) = delete;

  // One button: no move ever succeeds.
  bool receiveKeyUpRelease();
  bool receiveKeyLeftRelease();
  bool receiveKeyDownRelease();
  bool receiveKeyRightRelease();
  bool receiveKeyEnterRelease() { return true; }
  void updateTVNodePosition();
  void updateTVNodePositionFor(int index);

  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string packagePath);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication* application,
                                 std::string packagePath);

  bool isVisible() const;
  void setVisible(bool visible);
  engine::ui::Button* focusedButton() const;

  engine::Node* root;
  engine::ui::Text* messageText;  // kept; its text comes from the layout
  engine::ui::Button* okButton;
  engine::ui::Button* buttons[1];
  int focusIndex = kOkIndex;

 private:
  bool step(int delta);
};
