// The main menu: the quiz's title over the scrolling scenery, with start,
// exit, the outside links, the about and settings screens and the music
// toggle. The screen owns its background and its two small objects; the
// nodes belong to its layout tree. Once a departure has begun the screen
// ignores every handler, so nothing runs twice or on services the exit has
// deleted. Engine thread only.
#pragma once

#include <string>

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/scene.h"

class DebugWarnMessageLeyer;
class DefaultBackground;
class GameApplication;
class SoundOptionNode;

namespace LorvaneRuntime {
class LorvaneApplication;
}  // namespace LorvaneRuntime

namespace LorvaneLanguage {
class LanguageManager;
}  // namespace LorvaneLanguage

namespace engine {
class Ref;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class HomeScene : public engine::Layer {
 public:
  // The fixed outside addresses; the end-of-game screen opens the same three.
  static constexpr const char* kOfficialWebsiteUrl = "https://quizteam.example.invalid/";
  static constexpr const char* kFacebookPageUrl = "https://social.example.invalid/rirarir.quiz";
  static constexpr const char* kTwitterShareUrl =
      "https://share.example.invalid/intent/post?text=Download+This+Quiz+Game"
      "&url=https%3A%2F%2Fstore.example.invalid%2Fapps%2Frirarir&via=quizteam";
  static constexpr const char* kNoApplicationTitle = "Error x00001";

  // Positions of the focus order.
  enum FocusPosition {
    kExitPosition = 0,
    kStartPosition,
    kPrivacyPolicyPosition,
    kFacebookPosition,
    kWebsitePosition,
    kSoundPosition,
    kAboutPosition,
    kFocusCount
  };

  // A new autoreleased scene named "HomeScene" holding a new screen.
  static engine::Scene* createScene();
  // Autoreleased; null when the screen cannot be built.
  static HomeScene* create();

  // Takes the application object and its services, starts the game music
  // (only the first time) and counts a home visit.
  HomeScene();
  ~HomeScene() override;

  bool init() override;
  // Moves the background left.
  void update(float dt) override;

  void ApplyDesign();
  void ApplyTVNodeSelectorDesign();
  void InitLoadingAnimation();
  void UpdateTVNodeSelector();

  void receiveKeyBackRelease();
  void receiveKeyUpRelease() { receiveKeyLeftRelease(); }
  void receiveKeyDownRelease() { receiveKeyRightRelease(); }
  void receiveKeyLeftRelease();
  void receiveKeyRightRelease();
  void receiveKeyEnterRelease();

  void GoToLevelSelectionScene(engine::Ref* sender);
  void ExitApplication(engine::Ref* sender);
  void GoToOfficialWebsite(engine::Ref* sender);
  void GoToFacebookPage(engine::Ref* sender);
  void GoToTwitterPage(engine::Ref* sender);
  void GoToPrivacyPolicyPage(engine::Ref* sender);
  void GoToAboutScene(engine::Ref* sender);
  void GoToSettingsScene(engine::Ref* sender);
  void SoundButtonClicked(engine::Ref* sender);
  void CloseDebugWarnMessageDialog(engine::Ref* sender);
  void GoToDebugWarnMessageDialog(engine::Ref* sender);

  // True for an address the system browser may be handed: "http://" or
  // "https://" (any case) followed by a host, with no space or control
  // character anywhere.
  static bool isWebAddress(const std::string& link);

  DefaultBackground* background = nullptr;  // owned
  GameApplication* application = nullptr;
  SoundOptionNode* soundOption = nullptr;  // owned
  engine::ui::Button* homeFocusOrder[kFocusCount] = {};
  int focusIndex = kStartPosition;
  DebugWarnMessageLeyer* warningDialog = nullptr;  // owned
  engine::Node* layoutRoot = nullptr;
  engine::Node* loadingNode = nullptr;
  LorvaneRuntime::LorvaneApplication* currentApplication = nullptr;
  LorvaneLanguage::LanguageManager* uiTexts = nullptr;  // taken, not read
  bool busy = false;                                    // set by the first departure

  engine::ui::Button* startButton = nullptr;
  engine::ui::Button* exitButton = nullptr;
  engine::ui::Button* websiteButton = nullptr;
  engine::ui::Button* facebookButton = nullptr;
  engine::ui::Button* aboutButton = nullptr;
  engine::ui::Button* privacyPolicyButton = nullptr;
  engine::ui::Button* settingsButton = nullptr;
  engine::ui::Button* twitterButton = nullptr;
  engine::ui::Text* appTitleLabel = nullptr;

 private:
  void onKeyReleased(engine::EventKeyboard::KeyCode code);
  void focusOn(int position);
  void openLink(const std::string& link);
  std::string privacyPolicyLink() const;
};
