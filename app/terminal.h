// The interactive front end: draws the running screen as a map with ncurses
// (map_view.h), takes mouse clicks as touches, and
// feeds the terminal's keys to the session, 60 frames a second, until the
// game ends or a stop signal arrives. Only this file and main.cpp touch
// the terminal.
#pragma once

#include "app/messages.h"
#include "app/session.h"

namespace app {

// Returns the process exit status. Ends the game through its exit path.
// The status area shows the latest of `messages`.
int runTerminal(Session& session, MessageLog& messages);

}  // namespace app
