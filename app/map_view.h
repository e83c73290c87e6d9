// The terminal's picture of a screen: every visible node placed where the
// design puts it, scaled to the terminal. Two steps, both plain data:
// collectMap() reads the running scene into a MapScene (world positions in
// design units, labels a player can read), renderMap() lays a MapScene out
// on a grid of cells. The grid is what the terminal prints and what tests
// compare; no curses call is made here. Engine thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/screen_words.h"

namespace engine {
class Scene;
}

namespace app {

// The design area every screen is laid out in.
constexpr float kDesignWidth = 1136.0f;
constexpr float kDesignHeight = 640.0f;
// Below this the map is laid out at this size and the view scrolls over it,
// so labels keep their room in a small terminal.
constexpr int kMinMapColumns = 80;
constexpr int kMinMapRows = 24;

struct MapItem {
  enum class Kind { kText, kButton, kField, kSlider, kMarker };
  Kind kind = Kind::kText;
  std::string name;   // the node's name
  std::string label;  // what is drawn, UTF-8, control characters escaped
  float x = 0;        // centre, design units, y up from the bottom edge
  float y = 0;
  int dialog = -1;  // index into MapScene::dialogs, -1 for the screen itself
  bool focused = false;
  bool disabled = false;
  bool hud = false;  // a level HUD value: kept on the top line when scrolled
};

// A visible layer inside the screen: drawn as a box over what lies beneath.
struct MapDialog {
  std::string name;
  float x = 0;  // centre, design units
  float y = 0;
  float width = 0;
  float height = 0;
};

struct MapScene {
  std::string screen;   // the screen's class, "" when none runs
  std::string heading;  // what the screen is, in a player's words ("" = screen)
  KeyHelp keys;         // the keys that act on it
  bool fading = false;
  std::vector<MapDialog> dialogs;
  std::vector<MapItem> items;  // in drawing order: later ones on top
};

// A readable form of a node name: "startButton" gives "Start",
// "privacyPolicyButton" "Privacy Policy", "xButton" "X".
std::string readableName(const std::string& nodeName);

// Display width of a UTF-8 text in terminal cells (wide East Asian
// characters take two, combining marks none), independent of the locale.
int displayWidth(const std::string& utf8);

MapScene collectMap(const engine::Scene* running);
// collectMap() of the director's running scene.
MapScene collectRunningMap();

struct MapCell {
  std::string glyph = " ";  // one character, UTF-8; "" for the second cell of a wide one
  enum Style : uint8_t { kPlain, kHeading, kButton, kFocused, kDisabled, kBorder, kMarker };
  Style style = kPlain;
  int item = -1;  // index of the MapItem drawn here, -1 for none (mouse hits)
};

struct MapGrid {
  int columns = 0;
  int rows = 0;
  std::vector<MapCell> cells;  // row-major
  // Part of the laid-out map shown: the map's size and the top-left corner
  // of the view inside it (non-zero when the terminal is smaller).
  int mapColumns = 0;
  int mapRows = 0;
  int viewColumn = 0;
  int viewRow = 0;

  const MapCell& at(int column, int row) const { return cells[row * columns + column]; }
  // The grid's text, rows joined by '\n' (wide characters once).
  std::string text() const;
  std::string rowText(int row) const;
};

// Lays `scene` out on `columns` x `rows` cells (the part of the terminal
// given to the map). The first row names the screen; a HUD value pinned to
// it when the map had to scroll.
MapGrid renderMap(const MapScene& scene, int columns, int rows);

// Design coordinates of the centre of terminal cell (column, row) of `grid`.
void cellToDesign(const MapGrid& grid, int column, int row, float* x, float* y);

}  // namespace app
