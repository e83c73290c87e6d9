/*
 * Translates script key names, characters and special terminal keys into engine key codes or text
 * edits. mapCharKey hands control characters on to mapSpecialKey and looks up the rest through
 * keyCodeForChar, which keyCodeForName also uses for digits.
 */
#include "app/key_map.h"

namespace app {

namespace {

struct Named {
  const char* name;
  int code;
};

const Named kNames[] = {
    {"left", kKeyLeft},   {"right", kKeyRight}, {"up", kKeyUp},
    {"down", kKeyDown},   {"enter", kKeyEnter}, {"back", kKeyBack},
    {"pause", kKeyPause}, {"comma", kKeyComma}, {"dot", kKeyFullStop},
    {"backspace", kKeyBackspace},
};

}  // namespace

int keyCodeForName(const std::string& name) {
  for (const Named& n : kNames) {
    if (name == n.name) return n.code;
  }
  // Only digits pass as one-character names; "," gives -1 because a script must write "comma".
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= '0' && c <= '9') return keyCodeForChar(c);
  }
  return -1;
}

int keyCodeForChar(char c) {
  // For example '7' gives 76 + 7 = 83.
  if (c >= '0' && c <= '9') return kKeyDigit0 + (c - '0');
  if (c == ',') return kKeyComma;
  if (c == '.') return kKeyFullStop;
  return -1;
}

HostAction mapSpecialKey(SpecialKey key, bool fieldFocused, bool keypadShown) {
  switch (key) {
    case SpecialKey::kLeft:
      return HostAction::key(kKeyLeft);
    case SpecialKey::kRight:
      return HostAction::key(kKeyRight);
    case SpecialKey::kUp:
      return HostAction::key(kKeyUp);
    case SpecialKey::kDown:
      return HostAction::key(kKeyDown);
    case SpecialKey::kEnter:
      return HostAction::key(kKeyEnter);
    case SpecialKey::kEscape:
      return HostAction::key(kKeyBack);
    case SpecialKey::kBackspace:
      if (fieldFocused) return HostAction::deleteBackward();
      // Reached only without a focused field, so an open field wins over the keypad.
      return HostAction::key(keypadShown ? kKeyBackspace : kKeyBack);
  }
  return HostAction::none();
}

HostAction mapCharKey(const std::string& utf8, bool fieldFocused, bool keypadShown) {
  if (utf8.empty()) return HostAction::none();
  if (utf8.size() == 1) {
    // Unsigned, so that a byte above 127 is not taken for a control character by the test against
    // 32.
    const unsigned char c = static_cast<unsigned char>(utf8[0]);
    if (c == '\n' || c == '\r') return mapSpecialKey(SpecialKey::kEnter, fieldFocused);
    if (c == 27) return mapSpecialKey(SpecialKey::kEscape, fieldFocused);
    if (c == 127 || c == 8) {
      return mapSpecialKey(SpecialKey::kBackspace, fieldFocused, keypadShown);
    }
    if (c < 32) return HostAction::none();
    // Must come before the test for 'p', or that letter could not be typed into a field.
    if (fieldFocused) return HostAction::insert(utf8);
    if (c == 'p') return HostAction::key(kKeyPause);
    const int code = keyCodeForChar(static_cast<char>(c));
    return code >= 0 ? HostAction::key(code) : HostAction::none();
  }
  // A multi-byte character is a letter of some script: only a field takes it.
  return fieldFocused ? HostAction::insert(utf8) : HostAction::none();
}

}  // namespace app
