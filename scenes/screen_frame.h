// The frame every screen is built on: the two-step create, the layout load,
// the design rule that re-skins nodes from the quiz application's design
// record, the focus marks and the three rules that move them, the remote's
// key sets, the loading animation, the rocking button and the ways a screen
// leaves. Screens own their nodes through the scene graph; nothing here
// keeps a node. Engine thread only, like every screen.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/node.h"
#include "platform/engine/scene.h"
#include "platform/engine/widgets.h"

class GameApplication;

namespace LorvaneRuntime {
class LorvaneApplication;
}  // namespace LorvaneRuntime

namespace LorvaneLanguage {
class LanguageManager;
}  // namespace LorvaneLanguage

namespace engine {
class Action;
class SpriteFrame;
}  // namespace engine

namespace frame {

using engine::EventKeyboard;

constexpr float kFadeSeconds = 1.0f;
constexpr const char* kFocusFrame = "squaredButtonFocus";
constexpr const char* kFocusEffect = "squaredButtonFocusEffect";
constexpr const char* kBackgroundNode = "Background";
constexpr const char* kLoadingNode = "loadingAdAnimation";
constexpr const char* kLoadingSheet = "Sprites/Loading/loadingTexture.plist";
constexpr const char* kLoadingFrameFormat = "loading_frame_%02d.png";
constexpr int kLoadingFrameCount = 5;
constexpr float kLoadingFrameDelay = 1.0f / 30.0f;

// ---- the application and its services, as a screen takes them when built

// The engine's application as ours; null when it is some other application.
GameApplication* gameApplication();
// The data provider's current application; null before launch or after exit.
LorvaneRuntime::LorvaneApplication* currentApplication();
// The language manager's UI texts; null before launch or after exit.
LorvaneLanguage::LanguageManager* uiTexts();
// Plays the click sound when there is an audio manager.
void playClickSound();

// ---- create

// Allocates a screen without throwing and runs its initialisation; on
// success the screen is autoreleased, on failure deleted and null returned.
template <class T>
T* createScreen() {
  return engine::createAutoreleased<T>();
}

// A new autoreleased scene holding a new screen of type T as its only child.
// A screen that cannot be built leaves the scene empty. Null only when the
// scene itself cannot be allocated.
template <class T>
engine::Scene* createScreenScene() {
  engine::Scene* scene = engine::Scene::create();
  if (scene == nullptr) return nullptr;
  if (T* screen = createScreen<T>()) scene->addChild(screen);
  return scene;
}

// ---- layout and lookups

// Loads the layout `name` and adds its root under `screen`. Null when the
// layout cannot be read; the screen then finds none of its nodes.
engine::Node* loadLayout(engine::Node* screen, const std::string& name);

// The direct child `name` of `parent` when it is a T; null otherwise (and
// for a null parent).
template <class T = engine::Node>
T* child(const engine::Node* parent, const std::string& name) {
  if (parent == nullptr) return nullptr;
  return dynamic_cast<T*>(parent->getChildByName(name));
}

// ---- design rule

// The folder the quiz application was loaded from (its manifest's package
// path); "" without an application.
std::string packageFolder(const LorvaneRuntime::LorvaneApplication* application);

// The file of design value `value`: `folder` + "/Assets/" + value. False for
// an empty value and for one that would leave the "Assets" folder (".." or a
// leading separator): such a value counts as empty and the node keeps the
// layout's picture.
bool designFile(const std::string& folder, const std::string& value, std::string* file);

// Which picture of a node a design value replaces.
enum class Texture { kNormal, kPressed, kDisabled, kImage };

// One row of a screen's design list. `kImage` is the texture of an image
// view or a sprite; the three others are a button's pictures.
struct DesignEntry {
  engine::Node* node;
  const std::string& value;
  Texture texture;
};

// Applies one row: when the value gives a file, loads it into the node as a
// plain image file. A null node, a node of another kind or an empty value
// changes nothing.
void applyDesign(const std::string& folder, const DesignEntry& entry);
void applyDesign(const std::string& folder, std::initializer_list<DesignEntry> entries);

// ---- focus

// The buttons the remote focus walks, in focus order. Views a fixed array or
// a vector; null entries (nodes the layout lacks) are never focused.
class ButtonList {
 public:
  template <size_t N>
  ButtonList(engine::ui::Button* const (&buttons)[N]) : data(buttons), count(N) {}
  ButtonList(const std::vector<engine::ui::Button*>& buttons)
      : data(buttons.data()), count(buttons.size()) {}
  ButtonList(engine::ui::Button* const* buttons, size_t n) : data(buttons), count(n) {}

  size_t size() const { return count; }
  engine::ui::Button* operator[](size_t i) const { return data[i]; }

 private:
  engine::ui::Button* const* data;
  size_t count;
};

// Re-textures the focus pair of every button from `frameValue` and
// `effectValue` (the design's squaredButtonFocus / squaredButtonFocusEffect,
// or the buttonDefaultFocus pair), following the design rule. Buttons
// without the children are skipped.
void applyFocusMarkDesign(const ButtonList& buttons, const std::string& folder,
                          const std::string& frameValue, const std::string& effectValue);

// Shows or hides a button's "squaredButtonFocus" and
// "squaredButtonFocusEffect" children (those it has).
void showFocusMarks(engine::Node* button, bool shown);

// Shows the marks on the focused button only. With a rocking button: first
// stops its actions, then starts the rocking again when the focus is on it
// (from its current angle).
void updateFocusMarks(const ButtonList& buttons, int focusIndex,
                      engine::Node* rockingButton = nullptr);

// True when the button may take the focus or act: present, visible, enabled.
bool isUsable(const engine::ui::Button* button);

// Search rule (home screen): from the focus, one way (`step` -1 or +1), the
// first usable button. Its index, or `focusIndex` when there is none.
int searchFocus(const ButtonList& buttons, int focusIndex, int step);
// Guarded step (dialogs): moves by `step` only onto an index within the
// list whose button is present and enabled. True when it moved.
bool guardedStep(const ButtonList& buttons, int* focusIndex, int step);
// Plain step (game-over, end-of-game, pause): moves by `step` when the new
// index stays within `count` buttons; the button is not tested.
bool plainStep(size_t count, int* focusIndex, int step);

// ---- keys

enum class RemoteKey { kNone, kBack, kPrevious, kNext, kActivate };
enum class BoardKey { kNone, kBack, kLeft, kUp, kRight, kDown, kActivate };

// The undivided sets: back 6; previous 26 28 37 39 159 161; next 27 29 41 43
// 160 162; activate 35 163 164. Any other code is kNone.
RemoteKey remoteKey(EventKeyboard::KeyCode code);
// The split sets of boards and the level player: left 26 39 159, up 28 37
// 161, right 27 41 160, down 29 43 162; back and activate as above.
BoardKey boardKey(EventKeyboard::KeyCode code);
// The level player's pause set: 1, 6, 165.
bool isPauseKey(EventKeyboard::KeyCode code);

// What a screen does on each remote key: members of T that take nothing. A
// null member ignores its key.
template <class T>
struct RemoteHandlers {
  void (T::*back)();
  void (T::*previous)();
  void (T::*next)();
  void (T::*activate)();
};

// Calls on `screen` the handler of the remote key `code` belongs to
// (remoteKey's sets). Any other code, a key without a handler and a null
// screen do nothing.
template <class T>
void onRemoteKey(T* screen, EventKeyboard::KeyCode code, const RemoteHandlers<T>& handlers) {
  void (T::*handler)() = nullptr;
  switch (remoteKey(code)) {
    case RemoteKey::kBack:
      handler = handlers.back;
      break;
    case RemoteKey::kPrevious:
      handler = handlers.previous;
      break;
    case RemoteKey::kNext:
      handler = handlers.next;
      break;
    case RemoteKey::kActivate:
      handler = handlers.activate;
      break;
    case RemoteKey::kNone:
      break;
  }
  if (screen != nullptr && handler != nullptr) (screen->*handler)();
}

// Registers on `screen`, at its scene-graph priority, a key listener whose
// key-released callback finds the screen as the event's current target and
// calls `onRelease` on it with the key code. The callback holds no screen.
// The screen sets its own keyboard-enabled flag. False when the listener
// cannot be made.
template <class T>
bool listenKeyReleases(T* screen, void (T::*onRelease)(EventKeyboard::KeyCode)) {
  engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
  if (listener == nullptr || screen == nullptr) return false;
  listener->onKeyReleased = [onRelease](EventKeyboard::KeyCode code, engine::Event* event) {
    if (event == nullptr) return;
    if (T* target = dynamic_cast<T*>(event->getCurrentTarget())) (target->*onRelease)(code);
  };
  screen->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
  return true;
}

// ---- loading animation

// Sprite frames taken from the cache, each retained while the list lives.
class FrameList {
 public:
  FrameList() = default;
  ~FrameList();
  FrameList(FrameList&& other) noexcept;
  FrameList& operator=(FrameList&& other) noexcept;
  FrameList(const FrameList&) = delete;
  FrameList& operator=(const FrameList&) = delete;

  void add(engine::SpriteFrame* frame);  // retained; null is ignored
  const std::vector<engine::SpriteFrame*>& frames() const { return items; }
  size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }

 private:
  std::vector<engine::SpriteFrame*> items;
};

// The frames named by printf `format` for `first` to `count` (names of at
// most 99 characters), in order; names the cache does not know are left out.
FrameList getAnimation(const char* format, int count, int first = 1);

// The loading sheet of the welcome and home screens: the design's
// loadingTexturePlist under the package's "Assets" folder when set, else
// kLoadingSheet.
std::string loadingSheet(const LorvaneRuntime::LorvaneApplication* application,
                         const std::string& folder);

// Adds `sheet` to the sprite-frame cache and starts the loading animation
// under `loadingNode`: two sprites at (-100, 80) and (100, 80), each looping
// frames 01 to 05 at 1/30 s a frame. Without frames no sprite is made.
// Returns the number of sprites added (0 or 2).
int initLoadingAnimation(engine::Node* loadingNode, const std::string& sheet = kLoadingSheet);
// The same with frames the screen collected itself.
int runLoadingAnimation(engine::Node* loadingNode, const FrameList& frames);

// ---- rocking button

// Rotate to -10 then +10 degrees, 1.2 s each, eased in and out at rate 2,
// forever. Autoreleased; null when allocation fails.
engine::Action* createRockingAction();
void startRocking(engine::Node* button);

// ---- waiting for an ad

// An ad request with no outcome after this much engine time counts as one
// that failed to load: no screen waits for an ad network for ever.
constexpr float kAdWaitSeconds = 10.0f;
constexpr const char* kAdWaitKey = "adOutcomeWait";

// Starts the wait on `screen`: `onTimeOut` runs once, kAdWaitSeconds from
// now, unless endAdWait comes first (or the screen goes).
void beginAdWait(engine::Node* screen, std::function<void()> onTimeOut);
void endAdWait(engine::Node* screen);

// ---- busy flag and leaving

// The busy test of departures and ad requests: false when `busy` is already
// set; otherwise sets it and returns true.
bool takeBusy(bool* busy);

// The start of a departure: shows the loading node (when there is one) and
// stops the screen's per-frame update.
void beginLeaving(engine::Node* screen, engine::Node* loadingNode);

// Replaces the running scene with `next` inside the 1.0 s fade.
void fadeToScene(engine::Scene* next);
// Replaces the running scene with `next` at once (no fade).
void replaceScene(engine::Scene* next);
// Covers the running scene with `next`, without a transition.
void pushScene(engine::Scene* next);
// Pops the pushed screen; with `next`, the scene beneath is then replaced
// through the 1.0 s fade, so both go.
void popScene(engine::Scene* next = nullptr);

}  // namespace frame
