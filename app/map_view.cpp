/*
 * Draws the running scene as a grid of text cells, in two steps. collectMap walks the node tree
 * into a MapScene, a flat list of items and dialog boxes in design coordinates; renderMap then
 * lays these out on a map of cells and copies the visible window of it under a heading row. Items
 * point to their dialog by index and cells point to their item by index, so a grid's item numbers
 * hold only for the MapScene it was drawn from. cellToDesign goes the other way, from a cell of
 * the view to design coordinates.
 */
#include "app/map_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/engine/director.h"
#include "platform/engine/node.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tree_text.h"
#include "platform/engine/widgets.h"

namespace app {

namespace {

// Decodes the code point at s[*i] and moves past it; a stray byte counts as
// one character of its own.
uint32_t nextCodePoint(const std::string& s, size_t* i) {
  // The lead byte gives the length and the first bits, and each following byte adds six more: C3
  // A9 gives (3 << 6) | 0x29 = 0xE9. A sequence cut off by the end of the string is read as a
  // single byte.
  const unsigned char c = static_cast<unsigned char>(s[*i]);
  size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (*i + n > s.size()) n = 1;
  uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; ++k) {
    const unsigned char cont = static_cast<unsigned char>(s[*i + k]);
    // A broken sequence gives up only its first byte. The index still moves by at least one, which
    // is what ends the loops of the callers.
    if ((cont & 0xC0) != 0x80) {
      n = 1;
      cp = c;
      break;
    }
    cp = (cp << 6) | (cont & 0x3F);
  }
  *i += n;
  return cp;
}

// Cells a character takes on a terminal: 0 for combining marks, zero-width characters and the
// variation selector, 2 for wide East Asian characters and many emoji, otherwise 1. So U+0301
// gives 0 and U+4E2D gives 2.
int codePointWidth(uint32_t cp) {
  if ((cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x200B && cp <= 0x200F) || cp == 0xFE0F) return 0;
  if ((cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF && cp != 0x303F) ||
      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1F64F) ||
      (cp >= 0x20000 && cp <= 0x3FFFD)) {
    return 2;
  }
  return 1;
}

// Pictures whose only meaning is a state: the marker drawn in their place.
struct StateMarker {
  const char* keyword;  // in the node name or texture file, any case
  const char* label;
};
// The first entry that matches wins. Keywords must be lower case, since hasWord folds only the
// text it searches.
const StateMarker kMarkers[] = {
    {"mute", "(muted)"},
    {"lock", "(locked)"},
    {"staron", "*"},
    {"star_on", "*"},
};

std::string lower(const std::string& s) {
  std::string out = s;
  // The cast matters: tolower on a negative char is undefined.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Whether `keyword` (lower case) starts a word of `text`: at its start, after
// a non-letter, or as a capitalised part of a camel-case name ("levelLock"
// but not "systemClock").
bool hasWord(const std::string& text, const std::string& keyword) {
  // Folding goes byte by byte and keeps the length, so a position found in the folded copy is also
  // valid in the original, whose capitals are needed below.
  const std::string folded = lower(text);
  // The search goes on after a rejected match: in "clockLock" the one at 1 fails and the one at 5
  // counts.
  for (size_t at = folded.find(keyword); at != std::string::npos;
       at = folded.find(keyword, at + 1)) {
    if (at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1])) ||
        std::isupper(static_cast<unsigned char>(text[at])) != 0) {
      return true;
    }
  }
  return false;
}

const char* markerFor(const std::string& name, const std::string& texture) {
  std::string file = texture;
  const size_t slash = file.find_last_of('/');
  // Only the file's own name is searched, so a folder called "lock" does not mark every picture in
  // it.
  if (slash != std::string::npos) file.erase(0, slash + 1);
  for (const StateMarker& m : kMarkers) {
    if (hasWord(name, m.keyword) || hasWord(file, m.keyword)) return m.label;
  }
  return nullptr;
}

bool isFocusFrameShown(const engine::Node* button) {
  const engine::Node* frame = button->getChildByName("squaredButtonFocus");
  return frame != nullptr && frame->isVisible();
}

// The label of a button: its title, else the text of a child text node,
// else the word for it on this screen, else its name made readable.
std::string buttonLabel(const engine::ui::Button* b, const std::string& screen) {
  // The order of the sources matters, since walk later compares the result with the last two to
  // learn whether the button has a text of its own.
  if (!b->getTitleText().empty()) return b->getTitleText();
  for (const engine::Node* child : b->getChildren()) {
    const auto* t = dynamic_cast<const engine::ui::Text*>(child);
    if (t != nullptr && t->isVisible() && !t->getString().empty()) return t->getString();
  }
  const std::string word = buttonWord(screen, b);
  return word.empty() ? readableName(b->getName()) : word;
}

std::string sliderLabel(int percent) {
  // The clamp keeps both bar lengths within 0 to 10; a negative length would become a huge string
  // size. For 47 percent, (47 + 5) / 10 gives 5 marks: "[#####-----] 47%".
  const int p = std::clamp(percent, 0, 100);
  const int filled = (p + 5) / 10;
  return "[" + std::string(filled, '#') + std::string(10 - filled, '-') + "] " + std::to_string(p) +
         "%";
}

// A layer drawn as a dialog: nested in the screen, smaller than the design
// area. Full-screen layers (answer layers, the HUD) are part of the screen.
bool isDialogLayer(const engine::Node* node, size_t depth) {
  // Depth 0 is a direct child of the scene, which counts as part of the screen whatever its size.
  if (depth == 0 || dynamic_cast<const engine::Layer*>(node) == nullptr) return false;
  const engine::Size& s = node->getContentSize();
  // A layer without a size only groups nodes, so there is no box to draw for it.
  if (s.width <= 0 || s.height <= 0) return false;
  return s.width < kDesignWidth || s.height < kDesignHeight;
}

// Collects the items of one scene with an explicit stack instead of recursion. levelPlayer must be
// set before walk, and applyFocusFrames must come after it, because a focus frame can be met
// before its button.
struct Walker {
  MapScene* out;
  struct Frame {
    const engine::Node* node;
    size_t depth;
    float x;  // world position of the node's parent
    float y;
    // Index into out->dialogs of the innermost dialog around the node, or -1 for the screen
    // itself.
    int dialog;
    bool hud;
  };
  std::vector<engine::Vec2> focusFrames;  // world positions of visible "tvSelectNode"s
  bool levelPlayer = false;
  int coins = 0;          // visible coin pictures of the question bonus
  // Valid only when coins is above 0.
  size_t coinItem = 0;    // the item that stands for them

  void walk(const engine::Scene* scene) {
    std::vector<Frame> pending;
    const auto& top = scene->getChildren();
    // Pushed in reverse so that the stack gives them back in child order. Items therefore come out
    // parent first and in tree order, which renderMap relies on for what is drawn over what.
    for (auto it = top.rbegin(); it != top.rend(); ++it)
      pending.push_back({*it, 0, 0, 0, -1, false});
    while (!pending.empty()) {
      Frame f = pending.back();
      pending.pop_back();
      const engine::Node* n = f.node;
      // Skipping the node here also leaves out its whole subtree, whatever the flags of its
      // children.
      if (!n->isVisible()) continue;
      // World positions are plain sums of the positions along the path; scale, rotation and anchor
      // points are not taken into account.
      const float x = f.x + n->getPositionX();
      const float y = f.y + n->getPositionY();
      int dialog = f.dialog;
      bool hud = f.hud || n->getName() == "MenusLayer";
      bool descend = true;
      if (isDialogLayer(n, f.depth) && n->getName() != "MenusLayer") {
        MapDialog d;
        d.name = engine::escapeControls(n->getName());
        d.x = x;
        d.y = y;
        d.width = n->getContentSize().width;
        d.height = n->getContentSize().height;
        out->dialogs.push_back(d);
        // The dialog's children inherit this index, and so does any item made from the layer
        // itself. A dialog nested in another gets its own entry.
        dialog = static_cast<int>(out->dialogs.size()) - 1;
      }
      MapItem item;
      item.name = n->getName();
      item.x = x;
      item.y = y;
      item.dialog = dialog;
      item.hud = hud;
      bool add = true;
      // The first cast that succeeds decides the kind, so a class derived from another one in this
      // chain has to be tested before it.
      if (const auto* b = dynamic_cast<const engine::ui::Button*>(n)) {
        item.kind = MapItem::Kind::kButton;
        item.label = buttonLabel(b, out->screen);
        item.focused = b->isFocused() || isFocusFrameShown(b);
        item.disabled = !b->isEnabled();
        descend = false;  // its focus frames and title text are the item itself
        if (b->getTitleText().empty()) {
          // A child marker (a lock on a level button) still shows; on a
          // button known only by its name it is the whole label.
          const bool named = item.label == readableName(b->getName()) ||
                             item.label == buttonWord(out->screen, b);
          for (const engine::Node* c : b->getChildren()) {
            if (!c->isVisible()) continue;
            const auto* v = dynamic_cast<const engine::ui::ImageView*>(c);
            const char* m = v != nullptr ? markerFor(v->getName(), v->getTextureFile()) : nullptr;
            if (m == nullptr) continue;
            // With a child text "3" and a lock picture the label becomes "3 (locked)"; a button
            // labelled only from its name becomes "(locked)".
            item.label = named ? std::string(m) : item.label + " " + m;
            break;
          }
        }
      } else if (const auto* t = dynamic_cast<const engine::ui::TextField*>(n)) {
        item.kind = MapItem::Kind::kField;
        // The placeholder shows only while the field is empty and not focused; a focused empty
        // field shows as "[_]".
        const std::string shown =
            t->getString().empty() && !t->isFocused() ? t->getPlaceHolder() : t->getString();
        item.label = "[" + shown + (t->isFocused() ? "_" : "") + "]";
        item.focused = t->isFocused();
      } else if (const auto* t = dynamic_cast<const engine::ui::Text*>(n)) {
        item.kind = MapItem::Kind::kText;
        item.label = hud ? hudText(n->getName(), t->getString()) : t->getString();
        add = !item.label.empty();
      } else if (const auto* s = dynamic_cast<const engine::ui::Slider*>(n)) {
        item.kind = MapItem::Kind::kSlider;
        item.label = sliderLabel(s->getPercent());
      } else if (const auto* v = dynamic_cast<const engine::ui::ImageView*>(n)) {
        const char* m = markerFor(v->getName(), v->getTextureFile());
        item.kind = MapItem::Kind::kMarker;
        item.label = m != nullptr ? m : "";
        add = m != nullptr;
      } else if (const auto* s = dynamic_cast<const engine::Sprite*>(n)) {
        // Effect words are looked up only on the level player screen, and there they go before the
        // general markers.
        const char* effect = levelPlayer ? effectWord(n->getName()) : nullptr;
        const char* m = effect != nullptr ? effect : markerFor(s->getName(), s->getImageName());
        item.kind = MapItem::Kind::kMarker;
        item.label = m != nullptr ? m : "";
        add = m != nullptr && n->getName() != "squaredButtonFocus";
        if (levelPlayer && n->getName().compare(0, 14, "coinGadgetGift") == 0) {
          // The coins left of the question's bonus: one word for all.
          if (coins++ == 0) coinItem = out->items.size();
          add = false;
          if (coins == 1) {
            item.kind = MapItem::Kind::kMarker;
            out->items.push_back(item);
          }
        }
      } else {
        add = false;
        // These nodes add no item; their positions are kept until all buttons are known.
        if (n->getName() == "tvSelectNode") focusFrames.push_back(engine::Vec2(x, y));
      }
      if (add) {
        item.label = engine::escapeControls(item.label);
        out->items.push_back(std::move(item));
      }
      if (!descend) continue;
      const auto& children = n->getChildren();
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        pending.push_back({*it, f.depth + 1, x, y, dialog, hud});
      }
    }
  }

  // A focus frame node marks the button it sits over.
  void applyFocusFrames() {
    for (const engine::Vec2& p : focusFrames) {
      MapItem* best = nullptr;
      float bestDistance = 0;
      for (MapItem& item : out->items) {
        if (item.kind != MapItem::Kind::kButton) continue;
        const float d = std::hypot(item.x - p.x, item.y - p.y);
        // The nearest button wins, however far away it is, and on equal distance the earlier one.
        if (best == nullptr || d < bestDistance) {
          best = &item;
          bestDistance = d;
        }
      }
      if (best != nullptr) best->focused = true;
    }
  }
};

// Writes one line of text into a row, cut off at both sides of the grid. The row is not checked
// here, so the caller must pass one that exists.
void putText(MapGrid* grid, int column, int row, const std::string& text, MapCell::Style style,
             int item) {
  size_t i = 0;
  int c = column;
  while (i < text.size() && c < grid->mapColumns) {
    const size_t start = i;
    const uint32_t cp = nextCodePoint(text, &i);
    const int w = codePointWidth(cp);
    if (w == 0) {
      // A mark without a width joins the cell to its left, so it stays next to its base character
      // in the row's text; at column 0 it is dropped.
      if (c > 0) grid->cells[row * grid->mapColumns + c - 1].glyph += text.substr(start, i - start);
      continue;
    }
    // A wide character with only one column left is not drawn, and the text ends there.
    if (c + w > grid->mapColumns) break;
    if (c >= 0) {
      MapCell& cell = grid->cells[row * grid->mapColumns + c];
      cell.glyph = text.substr(start, i - start);
      cell.style = style;
      cell.item = item;
      if (w == 2) {
        MapCell& second = grid->cells[row * grid->mapColumns + c + 1];
        // The empty glyph marks the second half of a wide character: rowText then gives the
        // character once, and renderMap can tell when the window cuts it.
        second.glyph = "";
        second.style = style;
        second.item = item;
      }
    }
    c += w;
  }
}

// Columns outside the map are ignored, but a row outside top to bottom is never free. Border cells
// carry no item, so they need the test on style.
bool spanFree(const MapGrid& g, int column, int row, int width, int top, int bottom) {
  if (row < top || row > bottom) return false;
  for (int c = std::max(0, column); c < std::min(g.mapColumns, column + width); ++c) {
    const MapCell& cell = g.cells[row * g.mapColumns + c];
    if (cell.item >= 0 || cell.style == MapCell::kBorder) return false;
  }
  return true;
}

// The left edge maps to column 0 and the right edge to the last one; in 81 columns the middle of
// the design lands on 40.
int toColumn(float x, int columns) {
  return static_cast<int>(std::lround(x / kDesignWidth * static_cast<float>(columns - 1)));
}
// Design y grows upwards and rows grow downwards, hence the flip: the top edge is row 0.
int toRow(float y, int rows) {
  return static_cast<int>(
      std::lround((kDesignHeight - y) / kDesignHeight * static_cast<float>(rows - 1)));
}

// Gives at least one line, even for an empty string, and "a\n" gives "a" and an empty line.
std::vector<std::string> splitLines(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t end = s.find('\n', start);
    out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

std::string decorated(const MapItem& item) {
  if (item.kind != MapItem::Kind::kButton) return item.label;
  // Both forms add four cells, so a label keeps its width when the focus moves.
  return item.focused ? "[>" + item.label + "<]" : "[ " + item.label + " ]";
}

MapCell::Style styleOf(const MapItem& item) {
  // Focus goes before the disabled look when an item has both.
  if (item.focused) return MapCell::kFocused;
  if (item.disabled) return MapCell::kDisabled;
  switch (item.kind) {
    case MapItem::Kind::kButton:
    case MapItem::Kind::kField:
      return MapCell::kButton;
    case MapItem::Kind::kMarker:
      return MapCell::kMarker;
    default:
      return MapCell::kPlain;
  }
}

}  // namespace

std::string readableName(const std::string& nodeName) {
  std::string base = nodeName;
  const std::string suffix = "Button";
  // The size test keeps a node named just "Button" from ending up with no name.
  if (base.size() > suffix.size() &&
      base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0) {
    base.erase(base.size() - suffix.size());
  }
  std::string out;
  for (size_t i = 0; i < base.size(); ++i) {
    const char c = base[i];
    if (c == '_' || c == '-') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
    const bool prevLower = i > 0 && std::islower(static_cast<unsigned char>(base[i - 1])) != 0;
    // A space goes only between a small letter and a capital, so "openTVButton" becomes "Open TV".
    if (upper && prevLower && !out.empty() && out.back() != ' ') out += ' ';
    out += c;
  }
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

int displayWidth(const std::string& utf8) {
  int width = 0;
  size_t i = 0;
  while (i < utf8.size()) width += codePointWidth(nextCodePoint(utf8, &i));
  return width;
}

MapScene collectMap(const engine::Scene* running) {
  MapScene out;
  if (running == nullptr) return out;
  const engine::Scene* shown = running;
  if (const auto* fade = dynamic_cast<const engine::TransitionFade*>(running)) {
    out.fading = true;
    shown = fade->getShownScene();
    if (shown == nullptr) return out;
  }
  const std::string description = engine::describeScene(shown);
  if (description.compare(0, 7, "screen ") == 0) {
    // For "screen LevelPlayerScene" the line break is at 23 and 23 - 7 = 16 characters are taken.
    // With no line break the count is still huge, so substr takes the rest.
    out.screen = description.substr(7, description.find('\n') - 7);
  }
  out.heading = screenHeading(shown, out.screen);
  // Keys are dropped while the screen changes.
  if (!out.fading) out.keys = keysThatAct(shown, out.screen);
  Walker walker{&out, {}};
  walker.levelPlayer = out.screen == "LevelPlayerScene";
  walker.walk(shown);
  if (walker.coins > 0) {
    out.items[walker.coinItem].label = "Coin bonus " + std::to_string(walker.coins);
  }
  walker.applyFocusFrames();
  return out;
}

MapScene collectRunningMap() {
  return collectMap(engine::Director::getInstance()->getRunningScene());
}

std::string MapGrid::rowText(int row) const {
  std::string out;
  for (int c = 0; c < columns; ++c) out += at(c, row).glyph;
  return out;
}

std::string MapGrid::text() const {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    out += rowText(r);
    if (r + 1 < rows) out += '\n';
  }
  return out;
}

// Works on two grids: map holds the full layout, and view is the part of it that fits the
// terminal.
MapGrid renderMap(const MapScene& scene, int columns, int rows) {
  MapGrid view;
  view.columns = std::max(columns, 1);
  view.rows = std::max(rows, 1);
  // The map under the heading row.
  MapGrid map;
  // A small terminal does not shrink the map below the minimum size; the view becomes a window
  // over it.
  map.mapColumns = std::max(view.columns, kMinMapColumns);
  map.mapRows = std::max(view.rows - 1, kMinMapRows - 1);
  map.cells.assign(static_cast<size_t>(map.mapColumns) * map.mapRows, MapCell());

  int focusColumn = -1;
  int focusRow = -1;
  // Draws the items of one dialog, or of the screen for -1, inside the given area. Later items are
  // drawn over earlier ones where they meet.
  const auto drawItems = [&](int dialog, int top, int bottom, int left, int right) {
    for (size_t index = 0; index < scene.items.size(); ++index) {
      const MapItem& item = scene.items[index];
      if (item.dialog != dialog) continue;
      const std::vector<std::string> lines = splitLines(decorated(item));
      int width = 0;
      for (const std::string& l : lines) width = std::max(width, displayWidth(l));
      const int height = static_cast<int>(lines.size());
      // Centres the label on its position: a width of 7 at column 40 starts at 37 and ends at 43.
      int column = toColumn(item.x, map.mapColumns) - width / 2;
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // does not allow. A label wider than the area starts at its left edge.
      column = std::clamp(column, left, std::max(left, right - width + 1));
      int row = toRow(item.y, map.mapRows) - height / 2;
      row = std::clamp(row, top, std::max(top, bottom - height + 1));
      // Nudge a label off another one when a nearby row is free.
      const int offsets[] = {0, 1, -1, 2, -2};
      for (int off : offsets) {
        bool free = true;
        for (int k = 0; k < height && free; ++k) {
          free = spanFree(map, column, row + off + k, width, top, bottom);
        }
        // If none of the five rows is free, the label stays where it was and overwrites what is
        // there.
        if (free) {
          row += off;
          break;
        }
      }
      for (int k = 0; k < height; ++k) {
        // A label taller than its area can run past the map, and putText does not check the row.
        if (row + k < 0 || row + k >= map.mapRows) continue;
        putText(&map, column, row + k, lines[static_cast<size_t>(k)], styleOf(item),
                static_cast<int>(index));
      }
      // The first focused item drawn decides where the window goes; items of the screen come
      // before those of dialogs.
      if (item.focused && focusColumn < 0) {
        focusColumn = column + width / 2;
        focusRow = row;
      }
    }
  };
  // The screen is drawn first, so that each dialog box covers what lies under it.
  drawItems(-1, 0, map.mapRows - 1, 0, map.mapColumns - 1);
  for (size_t d = 0; d < scene.dialogs.size(); ++d) {
    const MapDialog& dialog = scene.dialogs[d];
    // The dialog's position is taken as the centre of its box.
    int left = toColumn(dialog.x - dialog.width / 2, map.mapColumns);
    int right = toColumn(dialog.x + dialog.width / 2, map.mapColumns);
    int top = toRow(dialog.y + dialog.height / 2, map.mapRows);
    int bottom = toRow(dialog.y - dialog.height / 2, map.mapRows);
    left = std::clamp(left, 0, map.mapColumns - 1);
    right = std::clamp(right, left, map.mapColumns - 1);
    top = std::clamp(top, 0, map.mapRows - 1);
    bottom = std::clamp(bottom, top, map.mapRows - 1);
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c) {
        MapCell& cell = map.cells[r * map.mapColumns + c];
        // Wipes the glyph and the item index, so covered cells no longer lead to the item
        // underneath.
        cell = MapCell();
        const bool edgeRow = r == top || r == bottom;
        const bool edgeColumn = c == left || c == right;
        if (edgeRow || edgeColumn) {
          cell.glyph = edgeRow && edgeColumn ? "+" : edgeRow ? "-" : "|";
          cell.style = MapCell::kBorder;
        }
      }
    }
    // Keeps labels one row and two columns inside the border; the min and max hold these limits
    // within the box when it is too small for that.
    drawItems(static_cast<int>(d), std::min(top + 1, bottom), std::max(bottom - 1, top),
              std::min(left + 2, right), std::max(right - 2, left));
  }

  // The view: the whole map, or a window over it that holds the focus.
  const int viewRows = view.rows - 1;
  int viewColumn = 0;
  int viewRow = 0;
  if (map.mapColumns > view.columns && focusColumn >= 0) {
    // Centres the focus but stays on the map: with 100 map columns, 60 in view and the focus at
    // 90, 90 - 30 = 60 is cut to 40, which shows columns 40 to 99.
    viewColumn = std::clamp(focusColumn - view.columns / 2, 0, map.mapColumns - view.columns);
  }
  if (map.mapRows > viewRows && focusRow >= 0) {
    viewRow = std::clamp(focusRow - viewRows / 2, 0, map.mapRows - viewRows);
  }
  const bool scrolled = map.mapColumns > view.columns || map.mapRows > viewRows;

  view.mapColumns = map.mapColumns;
  view.mapRows = map.mapRows;
  view.viewColumn = viewColumn;
  view.viewRow = viewRow;
  view.cells.assign(static_cast<size_t>(view.columns) * view.rows, MapCell());
  std::string heading = !scene.heading.empty() ? scene.heading
                        : scene.screen.empty() ? std::string("(no screen)")
                                               : scene.screen;
  if (scene.fading) heading += " (changing screen)";
  if (scrolled) {
    // The HUD stays readable when its corner of the map is out of view.
    std::string hud;
    for (const MapItem& item : scene.items) {
      if (!item.hud || item.label.empty() || item.kind == MapItem::Kind::kButton) continue;
      std::string label = item.label;
      // The heading has a single row, so line breaks become spaces.
      std::replace(label.begin(), label.end(), '\n', ' ');
      hud += (hud.empty() ? "" : "  ") + label;
    }
    if (!hud.empty()) heading += " | " + hud;
  }
  // putText measures rows by mapColumns, which in view is the width of the map and not of the
  // view, so the heading gets a grid of its own.
  MapGrid headingRow;
  headingRow.mapColumns = view.columns;
  headingRow.mapRows = 1;
  headingRow.cells.assign(static_cast<size_t>(view.columns), MapCell());
  putText(&headingRow, 0, 0, heading, MapCell::kHeading, -1);
  for (int c = 0; c < view.columns; ++c) view.cells[c] = headingRow.cells[c];
  for (int r = 0; r < viewRows; ++r) {
    for (int c = 0; c < view.columns; ++c) {
      const int mr = r + viewRow;
      const int mc = c + viewColumn;
      if (mr >= map.mapRows || mc >= map.mapColumns) continue;
      view.cells[(r + 1) * view.columns + c] = map.cells[mr * map.mapColumns + mc];
    }
    // A wide character cut by the view's left edge leaves only a blank.
    MapCell& first = view.cells[(r + 1) * view.columns];
    // An empty glyph here would make the row's text one column short.
    if (first.glyph.empty()) first.glyph = " ";
    MapCell& last = view.cells[(r + 1) * view.columns + view.columns - 1];
    const size_t lastMapColumn = static_cast<size_t>(view.columns - 1 + viewColumn);
    // The opposite case: the right edge shows the first half of a wide character whose second half
    // is outside, and drawing it would run one column too far.
    if (static_cast<int>(lastMapColumn) + 1 < map.mapColumns && r + viewRow < map.mapRows &&
        map.cells[(r + viewRow) * map.mapColumns + lastMapColumn + 1].glyph.empty() &&
        !last.glyph.empty()) {
      last.glyph = " ";
    }
  }
  return view;
}

void cellToDesign(const MapGrid& grid, int column, int row, float* x, float* y) {
  // Reverses the window offset, the heading row and the scaling of toColumn and toRow, up to
  // rounding. With 101 map columns and the window at 20, column 30 is map column 50, the middle of
  // the design. Row 0 is the heading, so in an unscrolled view it gives a point above the design
  // area.
  const int mc = column + grid.viewColumn;
  const int mr = row - 1 + grid.viewRow;
  *x = static_cast<float>(mc) / static_cast<float>(std::max(grid.mapColumns - 1, 1)) * kDesignWidth;
  *y = kDesignHeight -
       static_cast<float>(mr) / static_cast<float>(std::max(grid.mapRows - 1, 1)) * kDesignHeight;
}

}  // namespace app
