// Reads the engine's scene description (engine/scene_description.h) back
// into items and turns them into the lines the terminal draws: the screen's
// texts, its buttons (focused marked, disabled dimmed) and any open dialog.
// Pure text in, text out; no terminal calls here.
#pragma once

#include <string>
#include <vector>

namespace app {

struct DescribedNode {
  size_t depth = 0;
  std::string kind;  // button, text, textfield, slider, layer, sprite, ...
  std::string name;
  bool hasText = false;
  std::string text;  // the quoted string, unescaped
  bool enabled = true;
  bool pressed = false;
  bool focused = false;
  int percent = -1;  // slider
};

struct ParsedDescription {
  std::string screen;  // the screen's class, "" when the text had no screen line
  bool fading = false;
  std::vector<DescribedNode> nodes;
};

// Lines it cannot read are skipped.
ParsedDescription parseDescription(const std::string& description);

struct ViewLine {
  enum class Style { kHeading, kText, kButton, kField };
  Style style = Style::kText;
  size_t indent = 0;  // in levels of nested layers
  std::string text;
  bool focused = false;
  bool disabled = false;
};

// The lines to draw for one screen: a heading with the screen's name, then
// every text, field, slider and button in tree order; a layer inside the
// screen (a dialog, a panel) opens a heading of its own and indents what it
// holds. Empty texts and buttons without a title or name are left out.
std::vector<ViewLine> buildView(const ParsedDescription& description);

}  // namespace app
