// The end-of-game screen: the board after the last level of the last
// chapter, the share, website and social page links (the home screen's
// addresses) and continue, which goes home at once. The remote walks the
// social page, website and continue buttons; the share button is for touch
// only. The screen owns nothing; the nodes belong to its layout tree.
// Engine thread only.
#pragma once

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

class GameEndScene : public engine::Layer {
 public:
  // Positions of the focus order.
  enum FocusPosition { kFacebookPosition = 0, kWebsitePosition, kContinuePosition, kFocusCount };

  // A new autoreleased scene named "GameEndScene" holding a new screen.
  static engine::Scene* createScene();
  static GameEndScene* create();

  // Takes the application object and its content and starts the game
  // music (only the first time).
  GameEndScene();
  // Stops the loading animation.
  ~GameEndScene() override;

  bool init() override;
  // Nothing moves on this screen; the update is never scheduled.
  void update(float dt) override;

  // The links: the click sound, then the address opens. With `moveFocus`
  // the website and social page buttons take the focus first; the share
  // button is outside the focus order.
  void GoToTwitterPage(engine::Ref* sender, bool moveFocus);
  void GoToOfficialWebsite(engine::Ref* sender, bool moveFocus);
  void GoToFacebookPage(engine::Ref* sender, bool moveFocus);
  // Continue: once only, straight to a new home screen without a fade or a
  // sound; the buttons are disabled behind it.
  void GoToHomeScene(engine::Ref* sender, bool moveFocus);

  void UpdateTVNodeSelector();
  // The remote's back: continue, with the focus moved onto it.
  void receiveKeyBackRelease() { GoToHomeScene(this, true); }
  void receiveKeyUpRelease() { receiveKeyLeftRelease(); }
  void receiveKeyLeftRelease();
  void receiveKeyDownRelease() { receiveKeyRightRelease(); }
  void receiveKeyRightRelease();
  void receiveKeyEnterRelease();

  frame::FrameList getAnimation(const char* format, int count) const;
  void InitLoadingAnimation();
  void ApplyDesign();
  void ApplyTVNodeSelectorDesign();

  GameApplication* application = nullptr;
  LorvaneRuntime::LorvaneApplication* currentApplication = nullptr;
  engine::Node* layoutRoot = nullptr;
  engine::Node* loadingNode = nullptr;
  engine::ui::Button* twitterButton = nullptr;
  engine::ui::Button* buttons[kFocusCount] = {};  // in focus order
  int focusIndex = kContinuePosition;
  bool busy = false;  // set by continue

 private:
  void onKeyReleased(engine::EventKeyboard::KeyCode code);
  void focusOn(int position);
  void openLink(const char* link);
};
