// A small screen emulator for the host's pty test: applies what ncurses
// writes for TERM=xterm (cursor moves, erases, character inserts and
// deletes, repeats) to a grid of cells, so the test reads the screen back
// as a player sees it. Attributes and modes are ignored.
#pragma once

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace app_test {

// Each byte goes through a state machine in put(): plain text is drawn by text() and write(),
// while an escape sequence is collected and run by csi() at its final byte. The parser's progress
// is kept in members, so a sequence or UTF-8 character split between two feed() calls carries on
// where it stopped. The row y_ stays within the grid, but x_ may equal columns_ after a full row.
class VtScreen {
 public:
  // Each cell is a string, not a char, because it holds one whole UTF-8 character. Both sizes must
  // be at least 1, or the clamps in csi() have no valid range.
  VtScreen(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<size_t>(columns * rows), " ") {}

  void feed(const std::string& bytes) {
    for (char ch : bytes) put(static_cast<unsigned char>(ch));
  }

  std::string row(int r) const {
    std::string out;
    for (int c = 0; c < columns_; ++c) out += cell(c, r);
    return out;
  }
  std::string text() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) out += row(r) + "\n";
    return out;
  }
  // Rows are joined by line breaks and keep their trailing blanks, so a text that wraps onto the
  // next row is not found.
  bool shows(const std::string& needle) const { return text().find(needle) != std::string::npos; }

 private:
  enum class State { kText, kEscape, kCsi, kCharset, kOsc };

  std::string& cell(int c, int r) { return cells_[static_cast<size_t>(r * columns_ + c)]; }
  const std::string& cell(int c, int r) const {
    return cells_[static_cast<size_t>(r * columns_ + c)];
  }

  // Absent, empty and zero parameters all give the fallback: "ESC [ ; 5 H" stores -1 and 5, which
  // puts the cursor at row 0, column 4.
  int param(size_t i, int fallback) const {
    return i < params_.size() && params_[i] > 0 ? params_[i] : fallback;
  }

  void put(unsigned char ch) {
    switch (state_) {
      case State::kText:
        text(ch);
        return;
      case State::kEscape:
        if (ch == '[') {
          state_ = State::kCsi;
          params_.clear();
          current_ = -1;
          private_ = false;
        } else if (ch == '(' || ch == ')') {
          state_ = State::kCharset;
        } else if (ch == ']') {
          state_ = State::kOsc;
        } else {
          if (ch == '7') saved_ = {x_, y_};
          if (ch == '8') std::tie(x_, y_) = saved_;
          if (ch == 'M') y_ = std::max(0, y_ - 1);
          state_ = State::kText;
        }
        return;
      case State::kCharset:
        // The one byte that names the character set is swallowed; otherwise the 'B' of "ESC ( B"
        // would show up as text.
        state_ = State::kText;
        return;
      case State::kOsc:
        if (ch == 7) state_ = State::kText;
        // The other way to end such a string is ESC and a backslash: ESC leads to kEscape, where
        // the backslash does nothing and returns to text.
        if (ch == 0x1b) state_ = State::kEscape;
        return;
      case State::kCsi:
        if (ch >= '0' && ch <= '9') {
          // A value of -1 means no digit yet, so "12" grows from 0 to 1 to 12 and an empty
          // parameter stays distinct.
          current_ = (current_ < 0 ? 0 : current_) * 10 + (ch - '0');
        } else if (ch == ';') {
          params_.push_back(current_);
          current_ = -1;
        } else if (ch == '?' || ch == '>' || ch == '=') {
          private_ = true;
        } else if (ch >= 0x40 && ch <= 0x7e) {
          // The last parameter has no ';' after it and is stored here, even when empty.
          params_.push_back(current_);
          state_ = State::kText;
          // After a private mark the final letter has another meaning, so the sequence is consumed
          // but not run.
          if (!private_) csi(ch);
        }
        return;
    }
  }

  void text(unsigned char ch) {
    if (ch == 0x1b) {
      state_ = State::kEscape;
    } else if (ch == '\r') {
      x_ = 0;
    } else if (ch == '\n') {
      y_ = std::min(rows_ - 1, y_ + 1);
    } else if (ch == '\b') {
      x_ = std::max(0, x_ - 1);
    } else if (ch >= 0x20 || ch >= 0x80) {
      if (ch >= 0x80 && ch < 0xC0 && !pending_.empty()) {
        pending_ += static_cast<char>(ch);
        if (--needed_ == 0) write(pending_);
        return;
      }
      pending_ = std::string(1, static_cast<char>(ch));
      // The lead byte tells how many bytes follow: c3 asks for one, and the a9 after it brings
      // needed_ to 0 and draws the character.
      needed_ = ch >= 0xF0 ? 3 : ch >= 0xE0 ? 2 : ch >= 0xC0 ? 1 : 0;
      if (needed_ == 0) write(pending_);
    }
  }

  void write(const std::string& glyph) {
    // Wrapping waits for the next character: with 100 columns the 100th leaves x_ at 100, and the
    // 101st moves to the next row.
    if (x_ >= columns_) {
      x_ = 0;
      y_ = std::min(rows_ - 1, y_ + 1);
    }
    cell(x_, y_) = glyph;
    last_ = glyph;
    ++x_;
    // This comes last because glyph may refer to pending_ itself.
    pending_.clear();
  }

  void csi(unsigned char final) {
    const int n = param(0, 1);
    switch (final) {
      case 'H':
      case 'f':
        y_ = std::clamp(param(0, 1) - 1, 0, rows_ - 1);
        x_ = std::clamp(param(1, 1) - 1, 0, columns_ - 1);
        break;
      case 'd':
        y_ = std::clamp(n - 1, 0, rows_ - 1);
        break;
      case 'G':
        x_ = std::clamp(n - 1, 0, columns_ - 1);
        break;
      case 'A':
        y_ = std::max(0, y_ - n);
        break;
      case 'B':
        y_ = std::min(rows_ - 1, y_ + n);
        break;
      case 'C':
        x_ = std::min(columns_ - 1, x_ + n);
        break;
      case 'D':
        x_ = std::max(0, x_ - n);
        break;
      case 'K': {
        const int mode = params_.empty() || params_[0] < 0 ? 0 : params_[0];
        const int from = mode == 0 ? x_ : 0;
        // Mode 1 erases through the cursor's own cell; the loop's bound covers an x_ that is
        // already past the row.
        const int to = mode == 1 ? x_ + 1 : columns_;
        for (int c = from; c < std::min(to, columns_); ++c) cell(c, y_) = " ";
        break;
      }
      case 'J': {
        const int mode = params_.empty() || params_[0] < 0 ? 0 : params_[0];
        if (mode == 2 || mode == 3) {
          std::fill(cells_.begin(), cells_.end(), " ");
        } else if (mode == 0) {
          for (int c = x_; c < columns_; ++c) cell(c, y_) = " ";
          for (int r = y_ + 1; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c) cell(c, r) = " ";
        }
        break;
      }
      case 'P':  // delete characters, the rest of the row moves left
        // Going left to right reads each cell before it is overwritten: deleting 2 at column 1
        // turns "abcde" into "ade" and two blanks.
        for (int c = x_; c < columns_; ++c) cell(c, y_) = c + n < columns_ ? cell(c + n, y_) : " ";
        break;
      case '@':  // insert blanks
        // Here the walk runs right to left for the same reason: inserting 2 at column 1 turns
        // "abcde" into "a", two blanks and "bc".
        for (int c = columns_ - 1; c >= x_; --c) cell(c, y_) = c - n >= x_ ? cell(c - n, y_) : " ";
        break;
      case 'X':
        for (int c = x_; c < std::min(columns_, x_ + n); ++c) cell(c, y_) = " ";
        break;
      case 'b':  // repeat the last character
        for (int i = 0; i < n; ++i) write(last_);
        break;
      case 'L':
      case 'M': {
        // Whole rows shift by one per round between the cursor's row and the bottom of the grid;
        // what is pushed out is lost.
        for (int i = 0; i < n; ++i) {
          std::vector<std::string> blank(static_cast<size_t>(columns_), " ");
          auto rowBegin = [&](int r) { return cells_.begin() + r * columns_; };
          if (final == 'M') {
            for (int r = y_; r + 1 < rows_; ++r)
              std::copy(rowBegin(r + 1), rowBegin(r + 2), rowBegin(r));
            std::copy(blank.begin(), blank.end(), rowBegin(rows_ - 1));
          } else {
            for (int r = rows_ - 1; r > y_; --r)
              std::copy(rowBegin(r - 1), rowBegin(r), rowBegin(r));
            std::copy(blank.begin(), blank.end(), rowBegin(y_));
          }
        }
        break;
      }
      default:
        break;  // modes, attributes, scroll regions: no effect on the text
    }
  }

  int columns_;
  int rows_;
  std::vector<std::string> cells_;
  State state_ = State::kText;
  std::vector<int> params_;
  int current_ = -1;
  bool private_ = false;
  int x_ = 0;
  int y_ = 0;
  std::pair<int, int> saved_{0, 0};
  std::string pending_;
  int needed_ = 0;
  std::string last_ = " ";
};

}  // namespace app_test
