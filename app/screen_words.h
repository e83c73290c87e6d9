// The host's words for the running screen, as a player reads the map: the
// heading, the button labels, the level HUD's numbers and effects, and the
// keys that act. A button's word comes from the UI language file when it
// holds that button's text for that screen (so it follows --lang and the
// device language); otherwise from the host's own English table of what the
// button does there. Reads the running game; owns nothing. Engine thread only.
#pragma once

#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace app {

// What the screen is, in a player's words: "Home", "Levels of Around the
// world", "Level 2 of Around the world", "Level complete". `screen` is the
// screen's class name; "" for none.
std::string screenHeading(const engine::Scene* shown, const std::string& screen);

// The label of `button` on `screen`: the UI text or the host's word; ""
// when neither knows the button.
std::string buttonWord(const std::string& screen, const engine::Node* button);

// A level HUD text with what its number is ("Question 1 / 5", "Time left
// 599 s", "Lives 3", "Points 0"); other texts as they are.
std::string hudText(const std::string& nodeName, const std::string& text);

// The word for a level player effect picture while it shows ("Right!",
// "Wrong!", "+1 life"); null for any other node.
const char* effectWord(const std::string& nodeName);

// The keys that do something on the running screen, and what.
struct KeyHelp {
  bool arrows = false;           // the arrows move a focus
  std::string enter;             // what Enter does, "" nothing
  std::string back;              // what Esc (and Backspace, unless it erases) does
  bool backspaceErases = false;  // Backspace edits what is typed
  bool pause = false;            // 'p' pauses
  std::string typing;            // what typing does, "" nothing
};

KeyHelp keysThatAct(const engine::Scene* shown, const std::string& screen);

// The bottom line: the keys of `keys`, the mouse when there is one, and
// Ctrl-C.
std::string keyLine(const KeyHelp& keys, bool mouse);

}  // namespace app
