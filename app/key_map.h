// Maps the host's input, script key names and terminal keys, to what the
// game hears: the remote's engine key codes, or text for a focused text
// field. Pure functions; no engine state is read here.
#pragma once

#include <string>

namespace app {

// Engine key codes of the remote (platform/engine/event_dispatcher.h).
constexpr int kKeyPause = 1;
constexpr int kKeyBack = 6;
constexpr int kKeyBackspace = 7;  // the keypad's '<' on a keypad question
constexpr int kKeyLeft = 26;
constexpr int kKeyRight = 27;
constexpr int kKeyUp = 28;
constexpr int kKeyDown = 29;
constexpr int kKeyComma = 72;
constexpr int kKeyFullStop = 74;
constexpr int kKeyDigit0 = 76;  // digits 0-9 are 76-85
constexpr int kKeyEnter = 164;

// Engine code of a script key name ("left", "enter", "7", "comma"...), -1
// for a name the script does not know. "backspace" gives kKeyBackspace,
// which the script runner maps as the terminal's Backspace.
int keyCodeForName(const std::string& name);

// Engine code of a typed character that has a key of its own (digits, ','
// and '.'), -1 for any other.
int keyCodeForChar(char c);

// What one input does to the game.
struct HostAction {
  enum class Kind { kNone, kKey, kInsertText, kDeleteBackward };
  Kind kind = Kind::kNone;
  int code = 0;      // kKey: the engine key code, pressed then released
  std::string text;  // kInsertText: UTF-8 for the focused text field

  static HostAction none() { return HostAction{}; }
  static HostAction key(int c) { return HostAction{Kind::kKey, c, {}}; }
  static HostAction insert(std::string t) { return HostAction{Kind::kInsertText, 0, std::move(t)}; }
  static HostAction deleteBackward() { return HostAction{Kind::kDeleteBackward, 0, {}}; }
};

// Terminal keys that are not characters.
enum class SpecialKey { kLeft, kRight, kUp, kDown, kEnter, kEscape, kBackspace };

// While a text field has the input focus, Backspace edits the field; on a
// keypad question it is the keypad's '<' (the engine's backspace key);
// otherwise it is the remote's back key like Esc.
HostAction mapSpecialKey(SpecialKey key, bool fieldFocused, bool keypadShown = false);

// A typed character (one UTF-8 sequence). With a focused text field every
// printable character goes into it; otherwise 'p' pauses and digits, ','
// and '.' press their keys. Enter, Esc and Backspace as control characters
// map like their special keys.
HostAction mapCharKey(const std::string& utf8, bool fieldFocused, bool keypadShown = false);

}  // namespace app
