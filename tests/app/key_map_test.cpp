/*
 * Checks how script names, typed characters and terminal input turn into key codes or a
 * HostAction. Terminal input maps differently when a text field has the focus or a keypad question
 * is showing. The kind of a HostAction tells whether its code or its text matters.
 */
#include "app/key_map.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(KeyMap, ScriptNamesGiveTheRemoteCodes) {
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {
      {"left", 26},  {"right", 27}, {"up", 28}, {"down", 29}, {"enter", 164}, {"back", 6},
      {"pause", 1},  {"backspace", 7}, {"0", 76},     {"5", 81},  {"9", 85},    {"comma", 72},  {"dot", 74},
      {"Enter", -1}, {"10", -1},    {"a", -1},  {"", -1},     {"esc", -1},    {"period", -1},
  };
  // Names match exactly, case included, and -1 marks an unknown one.
  for (const Case& c : cases) EXPECT_EQ(keyCodeForName(c.name), c.code) << c.name;
}

TEST(KeyMap, TypedCharactersWithKeysOfTheirOwn) {
  // Digit codes run on from 76, so '5' gives 76 + 5 = 81, as the script name "5" does.
  for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(keyCodeForChar(d), 76 + (d - '0'));
  EXPECT_EQ(keyCodeForChar(','), 72);
  EXPECT_EQ(keyCodeForChar('.'), 74);
  EXPECT_EQ(keyCodeForChar('a'), -1);
  EXPECT_EQ(keyCodeForChar(' '), -1);
}

TEST(KeyMap, TerminalSpecialKeys) {
  struct Case {
    SpecialKey key;
    bool field;
    HostAction::Kind kind;
    int code;
  };
  using K = HostAction::Kind;
  const Case cases[] = {
      {SpecialKey::kLeft, false, K::kKey, 26},
      {SpecialKey::kRight, true, K::kKey, 27},
      {SpecialKey::kUp, false, K::kKey, 28},
      {SpecialKey::kDown, false, K::kKey, 29},
      {SpecialKey::kEnter, true, K::kKey, 164},
      {SpecialKey::kEscape, true, K::kKey, 6},
      {SpecialKey::kBackspace, false, K::kKey, 6},
      {SpecialKey::kBackspace, true, K::kDeleteBackward, 0},
  };
  for (const Case& c : cases) {
    const HostAction a = mapSpecialKey(c.key, c.field);
    EXPECT_EQ(a.kind, c.kind) << static_cast<int>(c.key) << " field " << c.field;
    // A delete carries no key code, so its row expects 0.
    EXPECT_EQ(a.code, c.code) << static_cast<int>(c.key) << " field " << c.field;
  }
  // On a keypad question Backspace is the keypad's '<', the engine's
  // backspace key; the other keys keep their meaning.
  EXPECT_EQ(mapSpecialKey(SpecialKey::kBackspace, false, true).code, 7);
  // Terminals commonly send the byte 0x7f for Backspace, so it has to follow the same rule as the
  // special key.
  EXPECT_EQ(mapCharKey("\x7f", false, true).code, 7);
  EXPECT_EQ(mapSpecialKey(SpecialKey::kEscape, false, true).code, 6);
}

TEST(KeyMap, TerminalCharactersWithoutAField) {
  EXPECT_EQ(mapCharKey("p", false).code, 1);
  EXPECT_EQ(mapCharKey("4", false).code, 80);
  EXPECT_EQ(mapCharKey(".", false).code, 74);
  EXPECT_EQ(mapCharKey("\n", false).code, 164);
  EXPECT_EQ(mapCharKey("\r", false).code, 164);
  EXPECT_EQ(mapCharKey("\x1b", false).code, 6);
  EXPECT_EQ(mapCharKey("\x7f", false).code, 6);
  // Case matters: "p" is the pause key above, while "P" does nothing.
  for (const char* ignored : {"a", "P", " ", "\t", "\xc3\xa9", ""}) {
    EXPECT_EQ(mapCharKey(ignored, false).kind, HostAction::Kind::kNone) << ignored;
  }
}

TEST(KeyMap, AFocusedFieldTakesEveryPrintableCharacter) {
  // The last two are single characters of two and three UTF-8 bytes and must be inserted whole.
  // "p", "7" and "," lose their key meaning while a field has the focus.
  for (const char* typed : {"p", "a", "7", ",", " ", "\xc3\xa9", "\xe4\xb8\xad"}) {
    const HostAction a = mapCharKey(typed, true);
    EXPECT_EQ(a.kind, HostAction::Kind::kInsertText) << typed;
    EXPECT_EQ(a.text, typed);
  }
  EXPECT_EQ(mapCharKey("\x7f", true).kind, HostAction::Kind::kDeleteBackward);
  EXPECT_EQ(mapCharKey("\n", true).code, 164);
  EXPECT_EQ(mapCharKey("\x1b", true).code, 6);
  // A control byte that is no known key is dropped, not inserted.
  EXPECT_EQ(mapCharKey("\x01", true).kind, HostAction::Kind::kNone);
}

}  // namespace
}  // namespace app
