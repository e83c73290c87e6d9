// What the game-over and pause screens share: both are boards pushed over
// the level player, built from the layout of their own name with rain in
// front of it, the waiting mascot, a level-list button and a retry button
// dressed by the same design rows, focus marks of the squared pair walked by
// the plain step, and the loading animation of the ad they await. Once a way
// out has begun their keys do nothing. A board owns nothing; the nodes
// belong to its layout tree. Engine thread only.
#pragma once

#include <vector>

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/scene.h"
#include "scenes/screen_frame.h"

class GameApplication;

namespace LorvaneRuntime {
class LorvaneApplication;
}  // namespace LorvaneRuntime

namespace engine {
class Ref;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class PushedBoard : public engine::Layer {
 public:
  // Stops the loading animation.
  ~PushedBoard() override;

  // Loads the layout, finds and binds the buttons, adds the rain, listens
  // to the keys, applies the design and shows the focus.
  bool init() override;

  // The level-list and retry buttons' ways out.
  virtual void GoToLevelSelectionScene(engine::Ref* sender, bool moveFocus) = 0;
  virtual void Retry(engine::Ref* sender, bool moveFocus) = 0;

  void UpdateTVNodeSelector();
  // The focus steps, without the click sound the keys add.
  void receiveKeyUpRelease() { receiveKeyLeftRelease(); }
  void receiveKeyLeftRelease();
  void receiveKeyDownRelease() { receiveKeyRightRelease(); }
  void receiveKeyRightRelease();
  // The remote's back and activate keys.
  virtual void receiveKeyBackRelease() = 0;
  virtual void receiveKeyEnterRelease() = 0;

  // "greatBoard" and "wobbitWaiting_1" under the layout, the level-list
  // button (menuButton pictures) and the retry button (reloadButton
  // pictures), by the design rule. Nothing without a design.
  virtual void ApplyDesign();
  // The focus pairs from squaredButtonFocus and squaredButtonFocusEffect.
  void ApplyTVNodeSelectorDesign();
  void InitLoadingAnimation();
  frame::FrameList getAnimation(const char* format, int count) const;

  GameApplication* application = nullptr;
  LorvaneRuntime::LorvaneApplication* currentApplication = nullptr;
  engine::Node* layoutRoot = nullptr;
  engine::ui::Button* gotoMenuButton = nullptr;
  engine::ui::Button* restartButton = nullptr;
  engine::Node* loadingAdAnimation = nullptr;
  int focusIndex;
  bool busy = false;     // the board's ad is awaited (game over: or it is leaving)
  bool leaving = false;  // the screen has gone or is going: nothing acts

 protected:
  // Takes the application object and its content; the screen and its
  // layout are both named `name`, the focus starts on `firstFocus`.
  PushedBoard(const char* name, int firstFocus);

  // Runs in init once the layout is loaded and the shared buttons are found
  // and bound, before the design: finds and binds the board's own buttons
  // and fills focusOrder (and rockingButton).
  virtual void initButtons() = 0;

  void focusOn(int position);
  void setButtonsEnabled(bool enabled);  // every button of focusOrder

  std::vector<engine::ui::Button*> focusOrder;  // null for a button the layout lacks
  engine::ui::Button* rockingButton = nullptr;  // rocks while it holds the focus

 private:
  void onKeyReleased(engine::EventKeyboard::KeyCode code);
  void previousWithClick();
  void nextWithClick();

  const char* layoutName;
};
