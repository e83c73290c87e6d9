// The two small objects of the home screen: the music toggle (SoundOptionNode) and the debug
// warning dialog (DebugWarnMessageLeyer). Each is built on a node of the home layout and keeps
// pointers to its named children; the nodes belong to the layout tree, the
// objects to the home screen. Engine thread only.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
namespace ui {
class Button;
class ImageView;
class Text;
}  // namespace ui
}  // namespace engine

namespace LorvaneRuntime {
class LorvaneApplication;
}  // namespace LorvaneRuntime

// The music on/off toggle: its button, and the mute image shown while the
// music is off.
class SoundOptionNode {
 public:
  // Looks up "soundButton" and "muteButton" under `root` (which may be null).
  explicit SoundOptionNode(engine::Node* root);
  virtual ~SoundOptionNode() = default;
  SoundOptionNode(const SoundOptionNode&) = delete;
  SoundOptionNode& operator=(const SoundOptionNode&) = delete;

  void setMuted(bool muted);

  engine::Node* root;
  engine::ui::Button* soundButton;
  engine::ui::ImageView* muteButton;
};

// A warning with one exit button; hidden in play.
class DebugWarnMessageLeyer {
 public:
  // Looks up "messageText" and "exitButton" under `root` (which may be null).
  explicit DebugWarnMessageLeyer(engine::Node* root);
  virtual ~DebugWarnMessageLeyer() = default;
  DebugWarnMessageLeyer(const DebugWarnMessageLeyer&) = delete;
  DebugWarnMessageLeyer& operator=(const DebugWarnMessageLeyer&) = delete;

  bool isVisible() const;
  void setVisible(bool visible);

  // Shows the exit button's focus marks while the focus index is 0.
  void updateTVNodePosition();
  // Guarded steps over the buttons; true when the focus moved.
  bool receiveKeyUpRelease();
  bool receiveKeyLeftRelease();
  bool receiveKeyDownRelease();
  bool receiveKeyRightRelease();
  bool receiveKeyEnterRelease() { return true; }

  // The exit button's three pictures from the design's closeApp set.
  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string folder);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication*, std::string) {}

  engine::Node* root;
  engine::ui::Text* messageText;  // looked up, never written
  std::vector<engine::ui::Button*> buttons;
  int focusIndex = 0;

 private:
  bool step(int delta);
};
