/*
 * Runs the game in a curses screen through three frame hooks that share the locals of runTerminal.
 * Polling drains the pending keys and clicks into the session, stepping advances the game, and
 * drawing repaints only when the screen description, the notes or the messages changed or input
 * asked for it. Each repaint collects a new scene and renders it to a grid. Both are kept, because
 * a later click is resolved against what was last drawn.
 */
#include "app/terminal.h"

#include <curses.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/map_view.h"
#include "app/script.h"
#include "app/stop_signals.h"
#include "platform/engine/tree_text.h"

namespace app {

namespace {

// Notes (links not opened, ads answered) kept on screen; older ones scroll
// away.
constexpr size_t kShownLinks = 3;

// Encodes by the current locale, so the bytes are UTF-8 only under a UTF-8 locale. A character the
// locale can't represent gives an empty string.
std::string toUtf8(wchar_t wc) {
  std::mbstate_t state{};
  char buf[MB_LEN_MAX];
  const size_t n = std::wcrtomb(buf, wc, &state);
  return n == static_cast<size_t>(-1) ? std::string() : std::string(buf, n);
}

// Prints `text` at the cursor, cut at the right edge (counted in
// characters, not bytes, so a sequence is never split).
void putClipped(const std::string& text, int width) {
  int used = 0;
  size_t i = 0;
  while (i < text.size() && used < width) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the sequence: "é" is C3 A9, so n is 2 while `used` grows
    // by 1.
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // A sequence cut off at the end of the text is shortened, so the read stays inside the string.
    if (i + n > text.size()) n = text.size() - i;
    addnstr(text.data() + i, static_cast<int>(n));
    i += n;
    ++used;
  }
}

enum ColorPair : short { kButtonPair = 1, kHeadingPair, kMarkerPair, kBorderPair, kStatusPair };

// Construct it only after initscr(), since the constructor queries and sets up curses. It keeps
// the last rendered grid for click lookup.
class TerminalView {
 public:
  TerminalView() {
    const char* term = std::getenv("TERM");
    colors_ = has_colors() && !(term != nullptr && std::string(term) == "dumb");
    if (colors_) {
      start_color();
      // Makes -1 in the pairs below mean the terminal's own background.
      use_default_colors();
      init_pair(kButtonPair, COLOR_CYAN, -1);
      init_pair(kHeadingPair, COLOR_YELLOW, -1);
      init_pair(kMarkerPair, COLOR_GREEN, -1);
      init_pair(kBorderPair, COLOR_BLUE, -1);
      init_pair(kStatusPair, COLOR_RED, -1);
    }
    mouse_ = mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr) != 0;
    // Turns off click detection, so a press is reported at once instead of being held back for a
    // possible release.
    mouseinterval(0);
  }

  bool mouse() const { return mouse_; }
  const MapGrid& grid() const { return grid_; }

  // `notes` (links not opened, ads answered) are drawn as they are, one a
  // row, above the key help.
  void draw(const MapScene& scene, const std::deque<std::string>& notes,
            const std::deque<std::string>& messages) {
    erase();
    const int rows = LINES;
    const int cols = COLS;
    const int statusRows = static_cast<int>(notes.size() + messages.size());
    // With 24 rows, one message and two notes, the map gets rows 0 to 19, the message row 20, the
    // notes 21 and 22, and the key help 23. A tiny window still asks for one map row.
    const int mapRows = std::max(rows - 1 - statusRows, 1);
    grid_ = renderMap(scene, cols, mapRows);
    for (int r = 0; r < grid_.rows && r < rows; ++r) {
      for (int c = 0; c < grid_.columns; ++c) {
        const MapCell& cell = grid_.at(c, r);
        // erase() has already blanked these cells.
        if (cell.glyph.empty() || cell.glyph == " ") continue;
        attrset(attributes(cell.style));
        mvaddstr(r, c, cell.glyph.c_str());
      }
    }
    attrset(A_NORMAL);
    int row = rows - 1 - statusRows;
    for (const std::string& message : messages) {
      move(row++, 0);
      attrset(colors_ ? COLOR_PAIR(kStatusPair) : A_BOLD);
      putClipped(message, cols);  // already escaped by the engine's log
      attrset(A_NORMAL);
    }
    for (const std::string& note : notes) {
      move(row++, 0);
      putClipped(note, cols);
    }
    move(rows - 1, 0);
    attrset(A_DIM);
    putClipped(keyLine(scene.keys, mouse_), cols);
    attrset(A_NORMAL);
    refresh();
  }

 private:
  attr_t attributes(MapCell::Style style) const {
    switch (style) {
      case MapCell::kHeading:
        return A_BOLD | (colors_ ? COLOR_PAIR(kHeadingPair) : 0);
      case MapCell::kButton:
        return colors_ ? COLOR_PAIR(kButtonPair) : A_NORMAL;
      case MapCell::kFocused:
        return A_REVERSE | A_BOLD;
      case MapCell::kDisabled:
        return A_DIM;
      case MapCell::kBorder:
        return colors_ ? COLOR_PAIR(kBorderPair) : A_NORMAL;
      case MapCell::kMarker:
        return A_BOLD | (colors_ ? COLOR_PAIR(kMarkerPair) : 0);
      default:
        return A_NORMAL;
    }
  }

  bool colors_ = false;
  bool mouse_ = false;
  MapGrid grid_;
};

// A click on the map touches the node drawn under the pointer (its centre),
// else the design point under the cell.
void touchAtCell(Session& session, const MapGrid& grid, const MapScene& scene, int column,
                 int row) {
  // Clicks on the status rows or the key help fall outside the grid and do nothing.
  if (row < 0 || row >= grid.rows || column < 0 || column >= grid.columns) return;
  // The item is an index into the scene this grid was rendered from, so the two must be replaced
  // together, as the draw hook does.
  const int item = grid.at(column, row).item;
  float x = 0;
  float y = 0;
  if (item >= 0 && static_cast<size_t>(item) < scene.items.size()) {
    x = scene.items[static_cast<size_t>(item)].x;
    y = scene.items[static_cast<size_t>(item)].y;
  } else {
    cellToDesign(grid, column, row, &x, &y);
  }
  std::string ignored;
  session.touchAt(x, y, &ignored);
}

void readKeys(Session& session, const TerminalView& view, const MapScene& scene, bool* redraw) {
  wint_t wc = 0;
  int kind = 0;
  // Takes all waiting input in one frame. The loop ends only because nodelay() makes get_wch
  // return ERR when nothing is left.
  while ((kind = get_wch(&wc)) != ERR) {
    HostAction action;
    // Asked again for every key, as an earlier key in the same batch may have changed the focus.
    const bool field = session.fieldFocused();
    if (kind == KEY_CODE_YES) {
      switch (wc) {
        case KEY_LEFT:
          action = mapSpecialKey(SpecialKey::kLeft, field);
          break;
        case KEY_RIGHT:
          action = mapSpecialKey(SpecialKey::kRight, field);
          break;
        case KEY_UP:
          action = mapSpecialKey(SpecialKey::kUp, field);
          break;
        case KEY_DOWN:
          action = mapSpecialKey(SpecialKey::kDown, field);
          break;
        case KEY_ENTER:
          action = mapSpecialKey(SpecialKey::kEnter, field);
          break;
        case KEY_BACKSPACE:
          action = mapSpecialKey(SpecialKey::kBackspace, field, session.keypadShown());
          break;
        // A resize needn't change the screen description, so the flag is what forces a new layout.
        case KEY_RESIZE:
          *redraw = true;
          break;
        case KEY_MOUSE: {
          MEVENT event;
          if (getmouse(&event) == OK && (event.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0) {
            touchAtCell(session, view.grid(), scene, event.x, event.y);
            *redraw = true;
          }
          break;
        }
        default:
          break;
      }
    } else {
      action = mapCharKey(toUtf8(static_cast<wchar_t>(wc)), field, session.keypadShown());
    }
    if (action.kind != HostAction::Kind::kNone) {
      session.apply(action);
      *redraw = true;
    }
  }
}

}  // namespace

int runTerminal(Session& session, MessageLog& messages) {
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  // Curses waits this many milliseconds after Escape to tell the lone key from the start of a key
  // sequence; the ncurses default of a second would make it feel stuck.
  set_escdelay(25);
  curs_set(0);

  TerminalView view;
  std::deque<std::string> notes;
  std::string shown;
  MapScene scene;
  size_t shownMessages = 0;
  bool redraw = true;
  SteadyClock clock;
  FrameLoop loop(clock, 1.0 / kFramesPerSecond);
  FrameHooks hooks;
  hooks.poll = [&] { readKeys(session, view, scene, &redraw); };
  hooks.step = [&](float dt) { session.step(dt); };
  hooks.draw = [&] {
    std::vector<std::string> fresh;
    for (const std::string& link : session.takeLinks()) {
      // A link may hold control characters, which must not reach the terminal raw.
      fresh.push_back("link (not opened): " + engine::escapeControls(link));
    }
    for (std::string& line : session.takeAdLines()) fresh.push_back(std::move(line));
    for (std::string& note : fresh) {
      notes.push_back(std::move(note));
      // Newest notes win: a fourth pushes out the first.
      if (notes.size() > kShownLinks) notes.pop_front();
      redraw = true;
    }
    // The description is built every frame, but the map is collected and painted only when
    // something differs from the last paint.
    std::string now = session.describe();
    if (now != shown) redraw = true;
    if (messages.total() != shownMessages) redraw = true;
    if (!redraw) return;
    shown = std::move(now);
    scene = collectRunningMap();
    shownMessages = messages.total();
    view.draw(scene, notes, messages.recent());
    redraw = false;
  };
  hooks.done = [&] { return session.ended() || stopRequested(); };
  loop.run(hooks);

  // Restores the terminal before the exit path runs, so anything printed from then on lands on the
  // normal screen. Both endings, the game's own and a stop signal, come through here.
  endwin();
  session.exit();
  return 0;
}

}  // namespace app
