/*
 * Builds the closing screen from its layout and sends touches and remote keys to shared handlers.
 * init looks the buttons up first, because the listeners, pictures and focus marks all read those
 * pointers. A touch calls its handler with true so that the focus follows it, while the Enter key
 * passes false because the focus is already there. The link handlers leave the screen in place;
 * continue takes the busy flag and replaces the scene with a new home screen.
 */
#include "scenes/game_end_scene.h"

#include "content/application.h"
#include "content/audio_manager.h"
#include "content/design.h"
#include "platform/engine/widgets.h"
#include "scenes/game_application.h"
#include "scenes/home_scene.h"

using engine::ui::Button;
using frame::Texture;

engine::Scene* GameEndScene::createScene() {
  engine::Scene* scene = frame::createScreenScene<GameEndScene>();
  if (scene != nullptr) scene->setName("GameEndScene");
  return scene;
}

GameEndScene* GameEndScene::create() { return frame::createScreen<GameEndScene>(); }

GameEndScene::GameEndScene()
    : application(frame::gameApplication()), currentApplication(frame::currentApplication()) {
  setName("GameEndScene");
  if (application != nullptr && application->audioManager != nullptr) {
    application->audioManager->playGameMusic();
  }
}

GameEndScene::~GameEndScene() {
  // This body runs before the Layer base is destroyed. The check covers a screen whose init
  // stopped early and left the pointer null.
  if (loadingNode != nullptr) loadingNode->stopAllActions();
}

// Only a failing base layer makes init fail. The lookups come before the listeners, design and
// focus marks, which all work on the pointers stored here.
bool GameEndScene::init() {
  if (!Layer::init()) return false;
  layoutRoot = frame::loadLayout(this, "GameEndScene");
  twitterButton = frame::child<Button>(layoutRoot, "twitterButton");
  buttons[kWebsitePosition] = frame::child<Button>(layoutRoot, "websiteButton");
  buttons[kFacebookPosition] = frame::child<Button>(layoutRoot, "facebookButton");
  buttons[kContinuePosition] = frame::child<Button>(layoutRoot, "continueButton");
  loadingNode = frame::child(layoutRoot, frame::kLoadingNode);

  using Handler = void (GameEndScene::*)(engine::Ref*, bool);
  // The handlers share one signature, so a single loop can bind them. The share button appears
  // here but not in buttons, which keeps it touchable yet out of the focus walk.
  const std::pair<Button*, Handler> clicks[] = {
      {twitterButton, &GameEndScene::GoToTwitterPage},
      {buttons[kWebsitePosition], &GameEndScene::GoToOfficialWebsite},
      {buttons[kFacebookPosition], &GameEndScene::GoToFacebookPage},
      {buttons[kContinuePosition], &GameEndScene::GoToHomeScene},
  };
  for (const auto& [button, handler] : clicks) {
    if (button == nullptr) continue;
    // The init capture copies the member pointer into the lambda: a structured binding cannot be
    // captured by its plain name before C++20, and the listener outlives this loop.
    button->addClickEventListener(
        [this, handler = handler](engine::Ref* sender) { (this->*handler)(sender, true); });
  }

  frame::listenKeyReleases(this, &GameEndScene::onKeyReleased);
  keyboardEnabled = true;
  ApplyDesign();
  ApplyTVNodeSelectorDesign();
  InitLoadingAnimation();
  UpdateTVNodeSelector();
  return true;
}

void GameEndScene::update(float) {}

// ---- buttons

void GameEndScene::focusOn(int position) {
  // The index is stored before the marks are redrawn, since UpdateTVNodeSelector reads it.
  focusIndex = position;
  UpdateTVNodeSelector();
}

void GameEndScene::openLink(const char* link) {
  frame::playClickSound();
  if (application != nullptr) application->openURL(link);
}

void GameEndScene::GoToTwitterPage(engine::Ref*, bool) { openLink(HomeScene::kTwitterShareUrl); }

// The focus moves before the link opens, so the mark is already on this button when the player
// comes back.
void GameEndScene::GoToOfficialWebsite(engine::Ref*, bool moveFocus) {
  if (moveFocus) focusOn(kWebsitePosition);
  openLink(HomeScene::kOfficialWebsiteUrl);
}

void GameEndScene::GoToFacebookPage(engine::Ref*, bool moveFocus) {
  if (moveFocus) focusOn(kFacebookPosition);
  openLink(HomeScene::kFacebookPageUrl);
}

void GameEndScene::GoToHomeScene(engine::Ref*, bool moveFocus) {
  // The flag is taken before anything else, so a second press, or a touch together with a key,
  // cannot build a second home scene. Nothing here clears it again.
  if (!frame::takeBusy(&busy)) return;
  frame::beginLeaving(this, loadingNode);
  // Back arrives with true: with the focus on the social page button, focusIndex goes from 0 to 2
  // before the scene changes.
  if (moveFocus) focusOn(kContinuePosition);
  for (Button* button : buttons) {
    if (button != nullptr) button->setEnabled(false);
  }
  frame::replaceScene(HomeScene::createScene());
}

// ---- focus and keys

void GameEndScene::UpdateTVNodeSelector() { frame::updateFocusMarks(buttons, focusIndex); }

void GameEndScene::receiveKeyLeftRelease() {
  // The marks are redrawn only when the step reports a move. The focus starts at 2, so the first
  // left step asks for 1, the website button.
  if (frame::plainStep(kFocusCount, &focusIndex, -1)) UpdateTVNodeSelector();
}

void GameEndScene::receiveKeyRightRelease() {
  if (frame::plainStep(kFocusCount, &focusIndex, +1)) UpdateTVNodeSelector();
}

// Calls the handlers directly instead of going through the buttons, and passes false because
// focusIndex already names the chosen one.
void GameEndScene::receiveKeyEnterRelease() {
  switch (focusIndex) {
    case kFacebookPosition:
      GoToFacebookPage(this, false);
      break;
    case kWebsitePosition:
      GoToOfficialWebsite(this, false);
      break;
    case kContinuePosition:
      GoToHomeScene(this, false);
      break;
    default:
      break;
  }
}

void GameEndScene::onKeyReleased(engine::EventKeyboard::KeyCode code) {
  // The handlers are matched by position: back, left, right, enter. Swapping two entries would
  // swap the keys.
  frame::onRemoteKey(
      this, code,
      {&GameEndScene::receiveKeyBackRelease, &GameEndScene::receiveKeyLeftRelease,
       &GameEndScene::receiveKeyRightRelease, &GameEndScene::receiveKeyEnterRelease});
}

// ---- design and loading animation

frame::FrameList GameEndScene::getAnimation(const char* format, int count) const {
  return frame::getAnimation(format, count);
}

void GameEndScene::InitLoadingAnimation() { frame::initLoadingAnimation(loadingNode); }

void GameEndScene::ApplyDesign() {
  // Without a design nothing is applied, and the screen goes on with what the layout loaded.
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = currentApplication->design->sprites;
  Button* website = buttons[kWebsitePosition];
  Button* facebook = buttons[kFacebookPosition];
  Button* next = buttons[kContinuePosition];
  // Each button takes three rows, one for each state, while board and arrow are plain images with
  // one. The arrow is looked up under the continue button, not under the layout root.
  frame::applyDesign(frame::packageFolder(currentApplication),
                     {
                         {frame::child(layoutRoot, "greatBoard"), s.gameEnd, Texture::kImage},
                         {website, s.websiteIcon, Texture::kNormal},
                         {website, s.websiteIconPressed, Texture::kPressed},
                         {website, s.websiteIconDisabled, Texture::kDisabled},
                         {facebook, s.facebookIcon, Texture::kNormal},
                         {facebook, s.facebookIconPressed, Texture::kPressed},
                         {facebook, s.facebookIconDisabled, Texture::kDisabled},
                         {next, s.squaredButton, Texture::kNormal},
                         {next, s.squaredButtonPressed, Texture::kPressed},
                         {next, s.squaredButtonDesabled, Texture::kDisabled},
                         {frame::child(next, "nextImage"), s.HUDNext, Texture::kImage},
                     });
}

void GameEndScene::ApplyTVNodeSelectorDesign() {
  if (currentApplication == nullptr || currentApplication->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesignSprites& s = currentApplication->design->sprites;
  const std::string folder = frame::packageFolder(currentApplication);
  // The two link buttons share the squared focus pictures and continue has its own pair, hence two
  // calls with separate lists.
  Button* const links[] = {buttons[kFacebookPosition], buttons[kWebsitePosition]};
  frame::applyFocusMarkDesign(links, folder, s.squaredButtonFocus, s.squaredButtonFocusEffect);
  Button* const next[] = {buttons[kContinuePosition]};
  frame::applyFocusMarkDesign(next, folder, s.buttonDefaultFocus, s.buttonDefaultFocusEffect);
}
