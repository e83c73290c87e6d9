#include "app/terminal.h"

#include <curses.h>

#include <climits>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/screen_view.h"
#include "app/script.h"
#include "app/stop_signals.h"
#include "platform/engine/scene_description.h"

namespace app {

namespace {

// Notes (links not opened, ads answered) kept on screen; older ones scroll
// away.
constexpr size_t kShownLinks = 3;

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
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + n > text.size()) n = text.size() - i;
    addnstr(text.data() + i, static_cast<int>(n));
    i += n;
    ++used;
  }
}

class TerminalView {
 public:
  // `notes` are drawn as they are, one a row, above the key help.
  void draw(const std::string& description, const std::deque<std::string>& notes) {
    erase();
    const int rows = LINES;
    const int cols = COLS;
    const int linkRows = static_cast<int>(notes.size());
    const int bodyRows = rows - 1 - linkRows;
    int row = 0;
    for (const ViewLine& line : buildView(parseDescription(description))) {
      // A text may hold line breaks; each part gets a row.
      size_t start = 0;
      while (start <= line.text.size() && row < bodyRows) {
        size_t end = line.text.find('\n', start);
        if (end == std::string::npos) end = line.text.size();
        std::string part = line.text.substr(start, end - start);
        attr_t attrs = A_NORMAL;
        std::string prefix(line.indent * 2, ' ');
        if (line.style == ViewLine::Style::kHeading) attrs |= A_BOLD;
        if (line.style == ViewLine::Style::kButton || line.style == ViewLine::Style::kField) {
          prefix += line.focused ? "> " : "  ";
          if (line.focused) attrs |= A_REVERSE;
          if (line.disabled) attrs |= A_DIM;
        }
        move(row, 0);
        putClipped(prefix, cols);
        attrset(attrs);
        putClipped(part, cols - static_cast<int>(prefix.size()));
        attrset(A_NORMAL);
        ++row;
        start = end + 1;
      }
      if (row >= bodyRows) break;
    }
    int linkRow = rows - 1 - linkRows;
    for (const std::string& note : notes) {
      move(linkRow++, 0);
      putClipped(note, cols);
    }
    move(rows - 1, 0);
    attrset(A_DIM);
    putClipped("arrows move  Enter select  Esc back  p pause  0-9 type  Ctrl-C quit", cols);
    attrset(A_NORMAL);
    refresh();
  }
};

void readKeys(Session& session, bool* redraw) {
  wint_t wc = 0;
  int kind = 0;
  while ((kind = get_wch(&wc)) != ERR) {
    HostAction action;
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
          action = mapSpecialKey(SpecialKey::kBackspace, field);
          break;
        case KEY_RESIZE:
          *redraw = true;
          break;
        default:
          break;
      }
    } else {
      action = mapCharKey(toUtf8(static_cast<wchar_t>(wc)), field);
    }
    if (action.kind != HostAction::Kind::kNone) {
      session.apply(action);
      *redraw = true;
    }
  }
}

}  // namespace

int runTerminal(Session& session) {
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);

  TerminalView view;
  std::deque<std::string> notes;
  std::string shown;
  bool redraw = true;
  SteadyClock clock;
  FrameLoop loop(clock, 1.0 / kFramesPerSecond);
  FrameHooks hooks;
  hooks.poll = [&] { readKeys(session, &redraw); };
  hooks.step = [&](float dt) { session.step(dt); };
  hooks.draw = [&] {
    std::vector<std::string> fresh;
    for (const std::string& link : session.takeLinks()) {
      fresh.push_back("link (not opened): " + engine::escapeControls(link));
    }
    for (std::string& line : session.takeAdLines()) fresh.push_back(std::move(line));
    for (std::string& note : fresh) {
      notes.push_back(std::move(note));
      if (notes.size() > kShownLinks) notes.pop_front();
      redraw = true;
    }
    std::string now = session.describe();
    if (now != shown) redraw = true;
    if (!redraw) return;
    shown = std::move(now);
    view.draw(shown, notes);
    redraw = false;
  };
  hooks.done = [&] { return session.ended() || stopRequested(); };
  loop.run(hooks);

  endwin();
  session.exit();
  return 0;
}

}  // namespace app
