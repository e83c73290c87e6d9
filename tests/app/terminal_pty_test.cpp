// The interactive host under a pseudo-terminal, as a player meets it: the
// home screen drawn, the focus moved by a key, a mouse click reaching the
// settings screen, and Ctrl-C saving and leaving with status 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "app/map_view.h"
#include "app_test_support.h"
#include "vt_screen.h"

namespace {

constexpr int kColumns = 100;
constexpr int kRows = 30;

class PtyHost {
 public:
  bool start(const std::string& writable) {
    struct winsize size = {};
    size.ws_col = kColumns;
    size.ws_row = kRows;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      setenv("TERM", "xterm", 1);
      execl(QUIZGAME_EXE, QUIZGAME_EXE, "--writable", writable.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    return true;
  }

  ~PtyHost() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Reads until the screen shows `needle`, or `seconds` pass.
  bool waitFor(const std::string& needle, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (screen_.shows(needle)) return true;
      readSome(50);
    }
    return false;
  }
  std::string screen() const { return screen_.text(); }
  // Keeps reading for `seconds`: the home screen takes keys once its
  // opening fade has ended.
  void settle(double seconds) { waitFor(std::string(1, '\x01'), seconds); }

  void send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // The exit status once the host has ended, -1 when it did not in time.
  int waitExit(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      readSome(50);  // keep the terminal drained so the host never blocks
    }
    return -1;
  }

 private:
  void readSome(int timeoutMs) {
    struct pollfd p = {master_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) screen_.feed(std::string(buf, static_cast<size_t>(n)));
  }

  pid_t pid_ = -1;
  int master_ = -1;
  app_test::VtScreen screen_{kColumns, kRows};
};

// The terminal cell where the map draws a button at design point (x, y).
void cellOfButton(const std::string& label, float x, float y, int* column, int* row) {
  app::MapScene scene;
  app::MapItem item;
  item.kind = app::MapItem::Kind::kButton;
  item.label = label;
  item.x = x;
  item.y = y;
  scene.items.push_back(item);
  // The host gives the map every row but the key line.
  const app::MapGrid grid = app::renderMap(scene, kColumns, kRows - 1);
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns; ++c) {
      if (grid.at(c, r).item == 0) {
        *column = c + 1;
        *row = r;
        return;
      }
    }
  }
}

std::string mousePress(int column, int row) {
  // xterm's SGR form, which ncurses asks the terminal for: button 0 pressed
  // ('M') and released ('m') at a 1-based column and row.
  const std::string at = std::to_string(column + 1) + ";" + std::to_string(row + 1);
  return "\x1b[<0;" + at + "M" + "\x1b[<0;" + at + "m";
}

TEST(TerminalHost, KeysClicksAndCtrlCUnderAPty) {
  const std::string dir = app_test::makeScratchFolder();
  ASSERT_FALSE(dir.empty());
  {
    PtyHost host;
    ASSERT_TRUE(host.start(dir + "/data"));
    ASSERT_TRUE(host.waitFor("[>Play<]", 20)) << host.screen();
    EXPECT_TRUE(host.screen().rfind("Home", 0) == 0) << host.screen();
    // The bottom line lists the home screen's keys: Esc quits there.
    EXPECT_TRUE(host.waitFor("arrows move  Enter select  Esc/Backspace quit", 1)) << host.screen();
    EXPECT_TRUE(host.waitFor("Rirarir Quiz", 1)) << host.screen();
    host.settle(1.5);
    host.send("\x1bOC");  // right arrow (keypad mode): the focus leaves the start button
    EXPECT_TRUE(host.waitFor("[ Play ]", 5)) << host.screen();
    int column = -1;
    int row = -1;
    cellOfButton("Settings", 1050, 560, &column, &row);
    ASSERT_GE(column, 0);
    host.send(mousePress(column, row));
    EXPECT_TRUE(host.waitFor("Esc/Backspace back", 10)) << host.screen();
    EXPECT_TRUE(host.screen().rfind("Settings", 0) == 0) << host.screen();
    host.send("\x03");  // Ctrl-C
    EXPECT_EQ(host.waitExit(10), 0);
  }
  EXPECT_FALSE(app_test::readFile(dir + "/data/preferences.txt").empty());
  app_test::removeFolder(dir);
}

}  // namespace
