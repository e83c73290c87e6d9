/*
 * Runs the start screen: builds its helpers and buttons from the layout, scrolls the background
 * and sends touches and remote keys to shared handlers. homeFocusOrder is the table behind focus
 * movement, focus marks and Enter, so init fills it before anything is styled or marked. The busy
 * flag ties the handlers together: those that leave the screen take it and do not give it back,
 * and the others refuse to act once it is set. While the warning dialog is visible it takes Enter,
 * and closing it leaves the screen.
 */
#include "scenes/home_scene.h"

#include <cctype>
#include <new>

#include "content/application.h"
#include "content/audio_manager.h"
#include "content/design.h"
#include "content/market_data.h"
#include "content/settings.h"
#include "platform/engine/audio_engine.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"
#include "scenes/about_scene.h"
#include "scenes/default_background.h"
#include "scenes/exit_scene.h"
#include "scenes/game_application.h"
#include "scenes/home_dialogs.h"
#include "scenes/level_selection_scene.h"
#include "scenes/screen_frame.h"
#include "scenes/settings_scene.h"

using engine::ui::Button;
using frame::Texture;

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    // The cast is needed because std::tolower is undefined for negative values other than EOF,
    // which a plain char above 0x7f may become.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The listener keeps a bare pointer to the screen, so it must only be bound to buttons that do not
// outlive it, such as those of its own layout.
void bindClick(Button* button, HomeScene* screen, void (HomeScene::*handler)(engine::Ref*)) {
  if (button == nullptr) return;
  button->addClickEventListener(
      [screen, handler](engine::Ref* sender) { (screen->*handler)(sender); });
}

}  // namespace

engine::Scene* HomeScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<HomeScene>();
  if (scene != nullptr) scene->setName("HomeScene");
  return scene;
}

HomeScene* HomeScene::create() { return frame::createScreen<HomeScene>(); }

HomeScene::HomeScene() : application(frame::gameApplication()) {
  setName("HomeScene");
  if (application != nullptr && application->audioManager != nullptr) {
    application->audioManager->playGameMusic();
  }
  currentApplication = frame::currentApplication();
  uiTexts = frame::uiTexts();
  if (application != nullptr && application->dataCollection != nullptr) {
    // Counts constructed home screens, so each return to home adds one, before init has run.
    ++application->dataCollection->homeVisitCount;
  }
  focusIndex = kStartPosition;
}

HomeScene::~HomeScene() {
  // The three helpers are plain objects outside the layout tree, so nothing else frees them.
  // Deleting null does nothing, which covers a helper that could not be allocated.
  delete background;
  delete soundOption;
  delete warningDialog;
  if (loadingNode != nullptr) loadingNode->stopAllActions();
}

// Accepts http and https links with at least one host character and no blanks or control
// characters. It checks the form only, not whether the host exists.
bool HomeScene::isWebAddress(const std::string& link) {
  size_t hostStart;
  if (startsWithNoCase(link, "https://")) {
    hostStart = 8;
  } else if (startsWithNoCase(link, "http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  if (link.size() <= hostStart || link[hostStart] == '/') return false;
  // Reading the bytes as unsigned matters: as signed values, UTF-8 bytes from 0x80 up would be
  // negative and fall under the 0x20 limit.
  for (unsigned char c : link) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

// Read again at each call: init uses it to decide whether the button shows, and the click handler
// to get the address to open.
std::string HomeScene::privacyPolicyLink() const {
  if (currentApplication == nullptr || currentApplication->marketData == nullptr) return "";
  return currentApplication->marketData->properties.PrivacyPolicyLink;
}

bool HomeScene::init() {
  if (!Layer::init()) return false;
  layoutRoot = frame::loadLayout(this, "HomeScene");

  // The non-throwing new gives null on failure, which is why each later use of a helper checks it
  // first.
  background =
      new (std::nothrow) DefaultBackground(frame::child(layoutRoot, frame::kBackgroundNode));
  soundOption = new (std::nothrow) SoundOptionNode(frame::child(layoutRoot, "soundButton"));
  warningDialog =
      new (std::nothrow) DebugWarnMessageLeyer(frame::child(layoutRoot, "DebugWarnMessageLeyer"));
  if (warningDialog != nullptr) {
    // front() is valid because the dialog's constructor always stores one entry; bindClick skips
    // it when it is null.
    bindClick(warningDialog->buttons.front(), this, &HomeScene::CloseDebugWarnMessageDialog);
  }

  startButton = frame::child<Button>(layoutRoot, "startButton");
  exitButton = frame::child<Button>(layoutRoot, "exitButton");
  websiteButton = frame::child<Button>(layoutRoot, "websiteButton");
  facebookButton = frame::child<Button>(layoutRoot, "facebookButton");
  aboutButton = frame::child<Button>(layoutRoot, "aboutButton");
  privacyPolicyButton = frame::child<Button>(layoutRoot, "privacyPolicyButton");
  settingsButton = frame::child<Button>(layoutRoot, "settingsButton");
  twitterButton = frame::child<Button>(layoutRoot, "twitterButton");
  appTitleLabel = frame::child<engine::ui::Text>(layoutRoot, "appTitleLabel");
  loadingNode = frame::child(layoutRoot, frame::kLoadingNode);
  // Slots are filled by enum position, so the order of these lines is free, but Enter and the
  // focus marks rely on each button sitting in its own slot. The settings and share buttons have
  // no slot and are reached by touch only.
  homeFocusOrder[kExitPosition] = exitButton;
  homeFocusOrder[kStartPosition] = startButton;
  homeFocusOrder[kPrivacyPolicyPosition] = privacyPolicyButton;
  homeFocusOrder[kFacebookPosition] = facebookButton;
  homeFocusOrder[kWebsitePosition] = websiteButton;
  homeFocusOrder[kSoundPosition] = soundOption != nullptr ? soundOption->soundButton : nullptr;
  homeFocusOrder[kAboutPosition] = aboutButton;

  // Content decides the link; only a web address reaches the browser, and
  // without one the button goes, so the focus search skips it.
  if (privacyPolicyButton != nullptr && !isWebAddress(privacyPolicyLink())) {
    privacyPolicyButton->setVisible(false);
  }

  bindClick(startButton, this, &HomeScene::GoToLevelSelectionScene);
  bindClick(exitButton, this, &HomeScene::ExitApplication);
  bindClick(websiteButton, this, &HomeScene::GoToOfficialWebsite);
  bindClick(facebookButton, this, &HomeScene::GoToFacebookPage);
  bindClick(aboutButton, this, &HomeScene::GoToAboutScene);
  bindClick(privacyPolicyButton, this, &HomeScene::GoToPrivacyPolicyPage);
  bindClick(settingsButton, this, &HomeScene::GoToSettingsScene);
  bindClick(twitterButton, this, &HomeScene::GoToTwitterPage);
  bindClick(homeFocusOrder[kSoundPosition], this, &HomeScene::SoundButtonClicked);

  if (appTitleLabel != nullptr) {
    if (currentApplication != nullptr && currentApplication->manifest != nullptr) {
      appTitleLabel->setString(currentApplication->manifest->displayName);
    } else {
      appTitleLabel->setString(kNoApplicationTitle);
    }
  }

  frame::listenKeyReleases(this, &HomeScene::onKeyReleased);
  keyboardEnabled = true;

  // The toggle follows the audio manager's state, so a home screen opened with the music off shows
  // the mute picture from the start.
  if (application != nullptr && application->audioManager != nullptr &&
      !application->audioManager->isMusicActive && soundOption != nullptr) {
    soundOption->setMuted(true);
  }

  ApplyDesign();
  ApplyTVNodeSelectorDesign();
  InitLoadingAnimation();
  UpdateTVNodeSelector();

  // The dialog needs both the setting and the collected data to ask for it. The focus goes to the
  // exit button first, because closing the dialog ends in ExitApplication.
  if (application != nullptr && application->dataCollection != nullptr &&
      application->settings.debugWarningEnabled && application->dataCollection->showDebugWarning) {
    focusIndex = kExitPosition;
    UpdateTVNodeSelector();
    if (warningDialog != nullptr) {
      warningDialog->setVisible(true);
      warningDialog->updateTVNodePosition();
    }
  }

  // Starts the calls to update that move the background. The exit, about and settings handlers
  // stop them again.
  scheduleUpdate();
  return true;
}

void HomeScene::update(float dt) {
  if (background != nullptr) background->goLeft(dt);
}

// ---- design

void HomeScene::ApplyDesign() {
  // Without a design the screen keeps the layout's own pictures, and the background and dialog are
  // not styled either.
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesign& design = *currentApplication->design;
  const LorvaneRuntime::LorvaneDesignSprites& s = design.sprites;
  const std::string folder = frame::packageFolder(currentApplication);
  // Taken from the focus table, where it is already null if the toggle could not be created.
  Button* soundButton = homeFocusOrder[kSoundPosition];
  frame::applyDesign(folder, {
                                 {startButton, s.startButton, Texture::kNormal},
                                 {startButton, s.startButtonPressed, Texture::kPressed},
                                 {startButton, s.startButtonDisabled, Texture::kDisabled},
                                 {exitButton, s.closeApp, Texture::kNormal},
                                 {exitButton, s.closeAppPressed, Texture::kPressed},
                                 {exitButton, s.closeAppDesabled, Texture::kDisabled},
                                 {websiteButton, s.websiteIcon, Texture::kNormal},
                                 {websiteButton, s.websiteIconPressed, Texture::kPressed},
                                 {websiteButton, s.websiteIconDisabled, Texture::kDisabled},
                                 {facebookButton, s.facebookIcon, Texture::kNormal},
                                 {facebookButton, s.facebookIconPressed, Texture::kPressed},
                                 {facebookButton, s.facebookIconDisabled, Texture::kDisabled},
                                 {aboutButton, s.candyBullJaune, Texture::kNormal},
                                 {aboutButton, s.candyBullBleu, Texture::kPressed},
                                 {soundButton, s.soundIcon, Texture::kNormal},
                                 {soundButton, s.soundIcon, Texture::kPressed},
                             });
  // These are single images without button states, so they go in a table of their own.
  frame::applyDesign(
      folder,
      {{soundOption != nullptr ? soundOption->muteButton : nullptr, s.muteIcon, Texture::kImage},
       {frame::child(layoutRoot, "titleBoard"), s.titleBoard, Texture::kImage},
       {frame::child(layoutRoot, "marlo"), design.wobbit.wobbit, Texture::kImage}});
  if (background != nullptr) background->ApplyDesign(currentApplication, folder);
  if (warningDialog != nullptr) warningDialog->ApplyDesign(currentApplication, folder);
}

void HomeScene::ApplyTVNodeSelectorDesign() {
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = currentApplication->design->sprites;
  const std::string folder = frame::packageFolder(currentApplication);
  // Covers the buttons in the focus table only; settings and share get no focus pictures.
  frame::applyFocusMarkDesign(homeFocusOrder, folder, s.squaredButtonFocus,
                              s.squaredButtonFocusEffect);
  if (background != nullptr) background->ApplyTVNodeSelectorDesign(currentApplication, folder);
  if (warningDialog != nullptr)
    warningDialog->ApplyTVNodeSelectorDesign(currentApplication, folder);
}

void HomeScene::InitLoadingAnimation() {
  // The moving pictures come from the current content's package, so this screen hands over a sheet
  // along with the node.
  frame::initLoadingAnimation(
      loadingNode,
      frame::loadingSheet(currentApplication, frame::packageFolder(currentApplication)));
}

// ---- focus and keys

void HomeScene::UpdateTVNodeSelector() {
  frame::updateFocusMarks(homeFocusOrder, focusIndex, startButton);
}

void HomeScene::focusOn(int position) {
  focusIndex = position;
  UpdateTVNodeSelector();
}

// Handlers go in the order back, left, right, enter, and are matched by that position.
void HomeScene::onKeyReleased(engine::EventKeyboard::KeyCode code) {
  frame::onRemoteKey(this, code,
                     {&HomeScene::receiveKeyBackRelease, &HomeScene::receiveKeyLeftRelease,
                      &HomeScene::receiveKeyRightRelease, &HomeScene::receiveKeyEnterRelease});
}

void HomeScene::receiveKeyBackRelease() { ExitApplication(this); }

void HomeScene::receiveKeyLeftRelease() {
  // The search gives back the current index when it finds no other button that way, and then
  // nothing is redrawn. Hidden buttons are passed over, so one step can cross several positions.
  const int found = frame::searchFocus(homeFocusOrder, focusIndex, -1);
  if (found != focusIndex) focusOn(found);
}

void HomeScene::receiveKeyRightRelease() {
  const int found = frame::searchFocus(homeFocusOrder, focusIndex, 1);
  if (found != focusIndex) focusOn(found);
}

void HomeScene::receiveKeyEnterRelease() {
  // An open dialog takes the key whether or not it acts on it; without the return, Enter would
  // also start the home button behind it.
  if (warningDialog != nullptr && warningDialog->isVisible()) {
    if (warningDialog->focusIndex == 0) CloseDebugWarnMessageDialog(this);
    return;
  }
  // The range check must come before the table is indexed in the next test.
  if (focusIndex < 0 || focusIndex >= kFocusCount) return;
  // Enter calls the handler directly and not through the button, so the button's own state has to
  // be asked here.
  if (!frame::isUsable(homeFocusOrder[focusIndex])) return;
  switch (focusIndex) {
    case kExitPosition:
      ExitApplication(this);
      break;
    case kStartPosition:
      GoToLevelSelectionScene(this);
      break;
    case kPrivacyPolicyPosition:
      GoToPrivacyPolicyPage(this);
      break;
    case kFacebookPosition:
      GoToFacebookPage(this);
      break;
    case kWebsitePosition:
      GoToOfficialWebsite(this);
      break;
    case kSoundPosition:
      SoundButtonClicked(this);
      break;
    case kAboutPosition:
      GoToAboutScene(this);
      break;
    default:
      break;
  }
}

// ---- handlers

void HomeScene::GoToLevelSelectionScene(engine::Ref*) {
  // Taking the flag first means that two quick presses start one fade, not two.
  if (!frame::takeBusy(&busy)) return;
  focusOn(kStartPosition);
  frame::beginLeaving(this, loadingNode);
  frame::playClickSound();
  frame::fadeToScene(LevelSelectionScene::createScene());
}

// Every path takes the flag, moves the focus and stops the background before it chooses between
// closing the application and showing the splash screen.
void HomeScene::ExitApplication(engine::Ref*) {
  if (!frame::takeBusy(&busy)) return;
  focusOn(kExitPosition);
  frame::playClickSound();
  unscheduleUpdate();
  // With no application object there are no settings to ask and nothing to close, so the splash
  // screen is the only way out.
  if (application == nullptr) {
    frame::replaceScene(SplashScreenScene::createScene());
    return;
  }
  // The player's chapter and level are copied into the current content before the screen goes, so
  // the position is stored whichever exit follows. Both objects must exist for this.
  if (application->dataCollection != nullptr && currentApplication != nullptr) {
    currentApplication->focusChapter = application->dataCollection->chapterIndex;
    currentApplication->focusArticle = application->dataCollection->levelIndex;
  }
  // The setting chooses the exit: true closes the application at once, false goes to the splash
  // screen.
  if (application->settings.exitDirectly) {
    application->exitApplication();
  } else {
    frame::replaceScene(SplashScreenScene::createScene());
  }
}

void HomeScene::openLink(const std::string& link) {
  if (application != nullptr) application->openURL(link);
}

void HomeScene::GoToOfficialWebsite(engine::Ref*) {
  // The link handlers test the flag without taking it, because the screen stays and another link
  // may be opened afterwards.
  if (busy) return;
  focusOn(kWebsitePosition);
  frame::playClickSound();
  openLink(kOfficialWebsiteUrl);
}

void HomeScene::GoToFacebookPage(engine::Ref*) {
  if (busy) return;
  focusOn(kFacebookPosition);
  frame::playClickSound();
  openLink(kFacebookPageUrl);
}

// Leaves the focus where it is, as this button has no place in the focus table.
void HomeScene::GoToTwitterPage(engine::Ref*) {
  if (busy) return;
  frame::playClickSound();
  openLink(kTwitterShareUrl);
}

void HomeScene::GoToPrivacyPolicyPage(engine::Ref*) {
  if (busy) return;
  const std::string link = privacyPolicyLink();
  // The link is tested before the focus moves or the sound plays, so a refused one has no effect
  // at all.
  if (!isWebAddress(link)) return;
  focusOn(kPrivacyPolicyPosition);
  frame::playClickSound();
  openLink(link);
}

void HomeScene::GoToAboutScene(engine::Ref*) {
  if (!frame::takeBusy(&busy)) return;
  focusOn(kAboutPosition);
  // Shown before the fade starts, so the loading picture is visible while the next screen comes
  // in.
  if (loadingNode != nullptr) loadingNode->setVisible(true);
  frame::playClickSound();
  frame::fadeToScene(AboutScene::createScene());
  unscheduleUpdate();
}

// Works like the way to the about screen, but moves no focus because the settings button is
// outside the focus table.
void HomeScene::GoToSettingsScene(engine::Ref*) {
  if (!frame::takeBusy(&busy)) return;
  if (loadingNode != nullptr) loadingNode->setVisible(true);
  frame::playClickSound();
  unscheduleUpdate();
  frame::fadeToScene(SettingsScene::createScene());
}

// Handles three cases: music on is switched off, music that never started is started, and music
// that was switched off is resumed. The mute picture follows in each.
void HomeScene::SoundButtonClicked(engine::Ref*) {
  if (busy) return;
  focusOn(kSoundPosition);
  LorvaneEngine::LorvaneAudioManager* audio =
      application != nullptr ? application->audioManager : nullptr;
  if (audio == nullptr) return;
  // Switching off returns before the click sound at the end, so only switching on is heard as a
  // click.
  if (audio->isMusicActive) {
    audio->DesactivateMusicSound();
    if (soundOption != nullptr) soundOption->setMuted(true);
    return;
  }
  // An example: with the music off at launch the id is still invalid, so the first press starts
  // it. After that press the id should be valid, and a later off and on goes through the resume
  // branch.
  if (audio->gameMusicId == engine::AudioEngine::kInvalidAudioId) {
    // The music never started (it was off from the start): there is nothing
    // to resume, so start it now.
    audio->isMusicActive = true;
    audio->playGameMusic();
  } else {
    audio->ActivateMusicSound();
  }
  if (soundOption != nullptr) soundOption->setMuted(false);
  frame::playClickSound();
}

void HomeScene::CloseDebugWarnMessageDialog(engine::Ref* sender) {
  // The flag is only tested here. Taking it would make ExitApplication refuse, and the dialog
  // would close with the screen still open.
  if (busy) return;
  if (warningDialog != nullptr) warningDialog->setVisible(false);
  ExitApplication(sender);
}

// Opens the dialog the way init does, with the home focus on exit first, so that the focus already
// fits when closing the dialog leads to the exit.
void HomeScene::GoToDebugWarnMessageDialog(engine::Ref*) {
  if (busy) return;
  focusOn(kExitPosition);
  if (warningDialog == nullptr) return;
  warningDialog->setVisible(true);
  warningDialog->updateTVNodePosition();
}
