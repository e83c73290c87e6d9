// Keyboard events and their dispatch. A listener is bound to a node at
// scene-graph priority and hears keys only while that node hangs under the
// director's running scene; the front-most node hears first. The dispatcher
// retains its listeners and drops them when their node is destroyed.
// Single-threaded: keys are injected on the engine thread, between steps.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/ref.h"

namespace engine {

class Node;

class Event {
 public:
  virtual ~Event() = default;
  // The node of the listener being called right now.
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* node) { currentTarget_ = node; }

 private:
  Node* currentTarget_ = nullptr;
};

class EventKeyboard : public Event {
 public:
  // The engine's numeric key codes; only the keys the game reads are named.
  enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_PAUSE = 1,
    KEY_ESCAPE = 6,  // also the Android back key
    KEY_BACKSPACE = 7,
    KEY_LEFT_ARROW = 26,
    KEY_RIGHT_ARROW = 27,
    KEY_UP_ARROW = 28,
    KEY_DOWN_ARROW = 29,
    KEY_KP_ENTER = 35,
    KEY_KP_UP = 37,
    KEY_KP_LEFT = 39,
    KEY_KP_RIGHT = 41,
    KEY_KP_DOWN = 43,
    KEY_COMMA = 72,
    KEY_PERIOD = 74,
    KEY_0 = 76,
    KEY_1 = 77,
    KEY_2 = 78,
    KEY_3 = 79,
    KEY_4 = 80,
    KEY_5 = 81,
    KEY_6 = 82,
    KEY_7 = 83,
    KEY_8 = 84,
    KEY_9 = 85,
    KEY_DPAD_LEFT = 159,
    KEY_DPAD_RIGHT = 160,
    KEY_DPAD_UP = 161,
    KEY_DPAD_DOWN = 162,
    KEY_DPAD_CENTER = 163,
    KEY_ENTER = 164,
    KEY_PLAY = 165,
  };

  EventKeyboard(KeyCode code, bool pressed) : code_(code), pressed_(pressed) {}
  KeyCode getKeyCode() const { return code_; }
  bool isPressed() const { return pressed_; }

 private:
  KeyCode code_;
  bool pressed_;
};

class EventListenerKeyboard : public Ref {
 public:
  // Autoreleased; null when allocation fails.
  static EventListenerKeyboard* create();

  std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
  std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

  Node* getNode() const { return node_; }
  bool isRegistered() const { return node_ != nullptr; }

  EventListenerKeyboard() = default;

 private:
  friend class EventDispatcher;
  Node* node_ = nullptr;  // not retained; the node removes its listeners when destroyed
};

class EventDispatcher {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  ~EventDispatcher();

  // Binds `listener` (retained) to `node`. A listener already bound is refused.
  void addEventListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* node);
  void removeEventListener(EventListenerKeyboard* listener);
  void removeEventListenersForTarget(const Node* node);
  void removeAllEventListeners();
  size_t getListenerCount() const { return listeners_.size(); }

  // Calls the listeners whose node hangs under `root`, front-most first, with
  // the event's current target set to each listener's node. Listeners added
  // during the dispatch wait for the next event.
  void dispatchKeyboardEvent(EventKeyboard* event, Node* root);

 private:
  std::vector<EventListenerKeyboard*> listeners_;
};

}  // namespace engine
