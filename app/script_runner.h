// Plays a parsed script on a session and prints the screens: at each
// "show", and once more at the end. Output is plain text, no escape codes.
#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include "app/script.h"
#include "app/session.h"

namespace app {

// The text printed for the running screen: the engine's tree text (or
// "ended" once the game is over), one "link URL" line per link opened since
// the last screen, one "ad REQUEST ANSWER" line per ad asked for since then,
// then a blank line that separates it from the next.
std::string screenText(Session& session);

// Runs `commands` until they are done, the game ends or `stop` (checked
// before each command and frame, may be empty) says so; prints the last
// screen, then ends the game through its exit path. Returns the exit status.
// A click on a name the screen does not show stops the script: the error,
// with its line number, goes to `err` (standard error when null) and the
// status is 1. A click is delivered as a touch in the frame it then steps.
int runScript(Session& session, const std::vector<ScriptCommand>& commands, std::ostream& out,
              const std::function<bool()>& stop = {}, std::ostream* err = nullptr);

// The commands alone, as runScript plays them: no last screen, no exit.
// Returns 0, or 1 after a click that found nothing (reported on `err`).
int runCommands(Session& session, const std::vector<ScriptCommand>& commands, std::ostream& out,
                const std::function<bool()>& stop = {}, std::ostream* err = nullptr);

}  // namespace app
