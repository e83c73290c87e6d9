/*
 * Stateless helpers that screens call to build, skin, drive and leave themselves. Design values go
 * from a package folder through designFile into applyDesign, which picks the load call by the
 * node's real class. Key codes pass through boardKey, whose result remoteKey folds into previous
 * and next. Focus indexes, busy flags and nodes stay with the caller, while services are fetched
 * from GameApplication on each call. FrameList holds cached sprite frames retained while an
 * animation is built from them.
 */
#include "scenes/screen_frame.h"

#include <cstdio>
#include <utility>

#include "content/application.h"
#include "content/audio_manager.h"
#include "content/data_provider.h"
#include "content/language_manager.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_frame_cache.h"
#include "qxapi/guard/path_guard.h"
#include "scenes/game_application.h"

namespace frame {

using engine::Director;
using engine::Node;
using engine::ui::Button;

namespace {

constexpr float kRockAngle = 10.0f;
constexpr float kRockSeconds = 1.2f;
constexpr float kRockEaseRate = 2.0f;
constexpr size_t kMaxFrameName = 99;  // the longest frame name formatted

// Leaves visibility out, unlike isUsable, so guardedStep accepts a hidden button as long as it is
// enabled.
bool isFocusable(const Button* button) { return button != nullptr && button->isEnabled(); }

}  // namespace

// ---- application and services

GameApplication* gameApplication() { return GameApplication::getInstance(); }

LorvaneRuntime::LorvaneApplication* currentApplication() {
  GameApplication* app = gameApplication();
  if (app == nullptr || app->dataProvider == nullptr) return nullptr;
  return app->dataProvider->currentApplication;
}

// The pointer comes from get(), so the language manager keeps ownership and the caller must not
// delete it.
LorvaneLanguage::LanguageManager* uiTexts() {
  GameApplication* app = gameApplication();
  if (app == nullptr || app->languageManager == nullptr) return nullptr;
  return app->languageManager->uiTexts.get();
}

void playClickSound() {
  GameApplication* app = gameApplication();
  if (app != nullptr && app->audioManager != nullptr) app->audioManager->playClickSound();
}

// ---- layout

Node* loadLayout(Node* screen, const std::string& name) {
  // Tested before the load, so that no root is created without a parent to hold it.
  if (screen == nullptr) return nullptr;
  Node* root = engine::LayoutLoader::createNode(name);
  if (root != nullptr) screen->addChild(root);
  return root;
}

// ---- design rule

std::string packageFolder(const LorvaneRuntime::LorvaneApplication* application) {
  if (application == nullptr || application->manifest == nullptr) return "";
  return application->manifest->packagePath;
}

bool designFile(const std::string& folder, const std::string& value, std::string* file) {
  if (value.empty()) return false;
  return qxapi::guard::resolveUnder(folder + "/Assets", value, file);
}

// The node's class decides first and entry.texture second: only a button looks at it, and there
// kImage means the same as kNormal. An image view or a sprite has one picture, so the field is
// ignored for them. A refused value returns before any load, which leaves the layout's picture in
// place.
void applyDesign(const std::string& folder, const DesignEntry& entry) {
  if (entry.node == nullptr) return;
  std::string file;
  if (!designFile(folder, entry.value, &file)) return;
  if (Button* button = dynamic_cast<Button*>(entry.node)) {
    switch (entry.texture) {
      case Texture::kNormal:
      case Texture::kImage:
        button->loadTextureNormal(file);
        break;
      case Texture::kPressed:
        button->loadTexturePressed(file);
        break;
      case Texture::kDisabled:
        button->loadTextureDisabled(file);
        break;
    }
  } else if (auto* image = dynamic_cast<engine::ui::ImageView*>(entry.node)) {
    image->loadTexture(file);
  } else if (auto* sprite = dynamic_cast<engine::Sprite*>(entry.node)) {
    sprite->setTexture(file);
  }
}

void applyDesign(const std::string& folder, std::initializer_list<DesignEntry> entries) {
  for (const DesignEntry& entry : entries) applyDesign(folder, entry);
}

// ---- focus

void applyFocusMarkDesign(const ButtonList& buttons, const std::string& folder,
                          const std::string& frameValue, const std::string& effectValue) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    Button* button = buttons[i];
    // A null button needs no test here, because child returns null for a null parent and
    // applyDesign skips a null node.
    applyDesign(folder, {child<engine::Sprite>(button, kFocusFrame), frameValue, Texture::kImage});
    applyDesign(folder,
                {child<engine::Sprite>(button, kFocusEffect), effectValue, Texture::kImage});
  }
}

void showFocusMarks(Node* button, bool shown) {
  if (button == nullptr) return;
  if (Node* mark = button->getChildByName(kFocusFrame)) mark->setVisible(shown);
  if (Node* mark = button->getChildByName(kFocusEffect)) mark->setVisible(shown);
}

// An index outside the list matches no button, so all marks are hidden.
void updateFocusMarks(const ButtonList& buttons, int focusIndex, Node* rockingButton) {
  // Stops every action on the button, not just the rocking, and does so even when the focus stays
  // on it. Without this, each refresh would stack another endless rotation on the last.
  if (rockingButton != nullptr) rockingButton->stopAllActions();
  for (size_t i = 0; i < buttons.size(); ++i) {
    Button* button = buttons[i];
    const bool focused = static_cast<int>(i) == focusIndex;
    showFocusMarks(button, focused);
    if (focused && button != nullptr && button == rockingButton) startRocking(button);
  }
}

bool isUsable(const Button* button) {
  return button != nullptr && button->isVisible() && button->isEnabled();
}

int searchFocus(const ButtonList& buttons, int focusIndex, int step) {
  // A zero step would never move i, and the loop below would not end on an unusable button.
  if (step == 0) return focusIndex;
  const int count = static_cast<int>(buttons.size());
  // Walks past unusable buttons and does not wrap. With usable, hidden, usable and the focus on 0,
  // step +1 skips 1 and returns 2; from 2 the next index is 3, the loop ends and 2 is returned.
  for (int i = focusIndex + step; i >= 0 && i < count; i += step) {
    if (isUsable(buttons[static_cast<size_t>(i)])) return i;
  }
  return focusIndex;
}

// Tests only the neighbouring index and does not look beyond it. With the focus on 0 and button 1
// disabled, step +1 returns false and leaves the index at 0, even if button 2 is enabled.
bool guardedStep(const ButtonList& buttons, int* focusIndex, int step) {
  const int next = *focusIndex + step;
  if (next < 0 || next >= static_cast<int>(buttons.size())) return false;
  if (!isFocusable(buttons[static_cast<size_t>(next)])) return false;
  *focusIndex = next;
  return true;
}

// Only the range is checked, so the focus may rest on a null or disabled entry and the caller must
// test the button before using it. With count 2 and the focus on 1, step +1 gives 2, which is
// refused.
bool plainStep(size_t count, int* focusIndex, int step) {
  const int next = *focusIndex + step;
  if (next < 0 || next >= static_cast<int>(count)) return false;
  *focusIndex = next;
  return true;
}

// ---- keys

RemoteKey remoteKey(EventKeyboard::KeyCode code) {
  switch (boardKey(code)) {
    case BoardKey::kBack:
      return RemoteKey::kBack;
    case BoardKey::kLeft:
    case BoardKey::kUp:
      return RemoteKey::kPrevious;
    case BoardKey::kRight:
    case BoardKey::kDown:
      return RemoteKey::kNext;
    case BoardKey::kActivate:
      return RemoteKey::kActivate;
    case BoardKey::kNone:
      break;
  }
  return RemoteKey::kNone;
}

BoardKey boardKey(EventKeyboard::KeyCode code) {
  using K = EventKeyboard::KeyCode;
  switch (code) {
    case K::KEY_ESCAPE:
      return BoardKey::kBack;
    case K::KEY_LEFT_ARROW:
    case K::KEY_KP_LEFT:
    case K::KEY_DPAD_LEFT:
      return BoardKey::kLeft;
    case K::KEY_UP_ARROW:
    case K::KEY_KP_UP:
    case K::KEY_DPAD_UP:
      return BoardKey::kUp;
    case K::KEY_RIGHT_ARROW:
    case K::KEY_KP_RIGHT:
    case K::KEY_DPAD_RIGHT:
      return BoardKey::kRight;
    case K::KEY_DOWN_ARROW:
    case K::KEY_KP_DOWN:
    case K::KEY_DPAD_DOWN:
      return BoardKey::kDown;
    case K::KEY_KP_ENTER:
    case K::KEY_DPAD_CENTER:
    case K::KEY_ENTER:
      return BoardKey::kActivate;
    default:
      return BoardKey::kNone;
  }
}

// Escape is in this set and is also boardKey's back key, so a caller that uses both must decide
// which one it asks first.
bool isPauseKey(EventKeyboard::KeyCode code) {
  using K = EventKeyboard::KeyCode;
  return code == K::KEY_PAUSE || code == K::KEY_ESCAPE || code == K::KEY_PLAY;
}

// ---- loading animation

FrameList::~FrameList() {
  // Balances the retain that add took for each entry.
  for (engine::SpriteFrame* frame : items) frame->release();
}

FrameList::FrameList(FrameList&& other) noexcept : items(std::move(other.items)) {
  // The references have moved along with the pointers, so the source must end up empty or its
  // destructor would release them a second time.
  other.items.clear();
}

FrameList& FrameList::operator=(FrameList&& other) noexcept {
  // On self-assignment the loop would release the very frames that are about to be kept.
  if (this != &other) {
    for (engine::SpriteFrame* frame : items) frame->release();
    items = std::move(other.items);
    other.items.clear();
  }
  return *this;
}

void FrameList::add(engine::SpriteFrame* frame) {
  if (frame == nullptr) return;
  frame->retain();
  items.push_back(frame);
}

// `count` is the last frame number, not a quantity: first 3 and count 5 give frames 3, 4 and 5,
// and a first above count gives an empty list. The format must take exactly one int;
// "loading_frame_%02d.png" with 1 gives "loading_frame_01.png".
FrameList getAnimation(const char* format, int count, int first) {
  FrameList list;
  if (format == nullptr) return list;
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  char name[kMaxFrameName + 1];
  for (int i = first; i <= count; ++i) {
    // A longer name is cut to fit the buffer and would then be looked up in its cut form.
    std::snprintf(name, sizeof name, format, i);
    list.add(cache->getSpriteFrameByName(name));
  }
  return list;
}

std::string loadingSheet(const LorvaneRuntime::LorvaneApplication* application,
                         const std::string& folder) {
  std::string file;
  if (application != nullptr && application->design != nullptr &&
      designFile(folder, application->design->loading.loadingTexturePlist, &file)) {
    return file;
  }
  return kLoadingSheet;
}

int initLoadingAnimation(Node* loadingNode, const std::string& sheet) {
  // The sheet has to be in the cache before getAnimation looks its frames up by name.
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  return runLoadingAnimation(loadingNode, getAnimation(kLoadingFrameFormat, kLoadingFrameCount));
}

int runLoadingAnimation(Node* loadingNode, const FrameList& frames) {
  // A sheet without the frames gives nothing to show: no sprite rather
  // than one made from a frame that does not exist.
  if (loadingNode == nullptr || frames.empty()) return 0;
  // The final 1 plays the frames once per run, and RepeatForever below does the looping. Five
  // frames at 1/30 s make a cycle of 1/6 s.
  engine::Animation* animation =
      engine::Animation::createWithSpriteFrames(frames.frames(), kLoadingFrameDelay, 1);
  if (animation == nullptr) return 0;
  const float xs[] = {-100.0f, 100.0f};
  int added = 0;
  for (float x : xs) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frames.frames().front());
    if (sprite == nullptr) continue;
    sprite->setPosition(x, 80.0f);
    loadingNode->addChild(sprite);
    ++added;
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
  }
  return added;
}

// ---- rocking

engine::Action* createRockingAction() {
  // RotateTo aims at an absolute angle, so the swing cannot drift and may start from any angle.
  // From 0 the first move covers 10 degrees, and each later one 20 in the same 1.2 s, so a full
  // cycle takes 2.4 s.
  auto* left =
      engine::EaseInOut::create(engine::RotateTo::create(kRockSeconds, -kRockAngle), kRockEaseRate);
  auto* right =
      engine::EaseInOut::create(engine::RotateTo::create(kRockSeconds, kRockAngle), kRockEaseRate);
  if (left == nullptr || right == nullptr) return nullptr;
  return engine::RepeatForever::create(engine::Sequence::create(left, right));
}

void startRocking(Node* button) {
  if (button != nullptr) button->runAction(createRockingAction());
}

// ---- busy and leaving

void beginAdWait(Node* screen, std::function<void()> onTimeOut) {
  // `onTimeOut` must hold a callable, since calling an empty std::function throws.
  if (screen == nullptr) return;
  screen->schedule(
      [screen, onTimeOut = std::move(onTimeOut)](float) {
        const std::function<void()> then = onTimeOut;  // outlives its schedule
        // The schedule repeats at its interval, so it has to be removed by hand. Removing it can
        // destroy this closure and its captures, so only the local copy is used afterwards. Doing
        // it before the call also lets the callback begin a new wait under the same key without
        // losing it.
        screen->unschedule(kAdWaitKey);                // runs once
        then();
      },
      kAdWaitSeconds, kAdWaitKey);
}

void endAdWait(Node* screen) {
  if (screen != nullptr) screen->unschedule(kAdWaitKey);
}

// Nothing here clears the flag again; a caller that may act a second time must reset it itself.
bool takeBusy(bool* busy) {
  if (*busy) return false;
  *busy = true;
  return true;
}

void beginLeaving(Node* screen, Node* loadingNode) {
  if (loadingNode != nullptr) loadingNode->setVisible(true);
  if (screen != nullptr) screen->unscheduleUpdate();
}

void fadeToScene(engine::Scene* next) {
  if (next == nullptr) return;
  Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, next));
}

void replaceScene(engine::Scene* next) {
  if (next != nullptr) Director::getInstance()->replaceScene(next);
}

void pushScene(engine::Scene* next) {
  if (next != nullptr) Director::getInstance()->pushScene(next);
}

// The pop comes first so that the replacement hits the scene beneath. In the other order `next`
// would take the pushed screen's place and be popped itself. A null `next` makes this a plain pop,
// because fadeToScene ignores it.
void popScene(engine::Scene* next) {
  Director::getInstance()->popScene();
  fadeToScene(next);
}

}  // namespace frame
