// The interactive front end: draws the running screen with ncurses and
// feeds the terminal's keys to the session, 60 frames a second, until the
// game ends or a stop signal arrives. Only this file and main.cpp touch
// the terminal.
#pragma once

#include "app/session.h"

namespace app {

// Returns the process exit status. Ends the game through its exit path.
int runTerminal(Session& session);

}  // namespace app
