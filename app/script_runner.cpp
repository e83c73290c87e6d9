/*
 * Plays parsed commands on a session in order, then prints the screen. Keys and text go to the
 * session at once and step no frame; wait and click are what move the game on. runScript wraps
 * runCommands with the last screen and the exit.
 */
#include "app/script_runner.h"

#include <iostream>

#include "app/key_map.h"
#include "platform/engine/tree_text.h"

namespace app {

std::string screenText(Session& session) {
  std::string text = session.ended() ? std::string() : session.describe();
  if (text.empty()) text = session.ended() ? "ended\n" : "no screen\n";
  // Taking the links and ad lines empties the session's lists, so the next screen shows only newer
  // ones.
  for (const std::string& link : session.takeLinks())
    text += "link " + engine::escapeControls(link) + "\n";
  for (const std::string& line : session.takeAdLines()) text += line + "\n";
  return text + "\n";
}

int runCommands(Session& session, const std::vector<ScriptCommand>& commands, std::ostream& out,
                const std::function<bool()>& stop, std::ostream* err) {
  const auto stopped = [&] { return session.ended() || (stop && stop()); };
  int status = 0;
  for (const ScriptCommand& c : commands) {
    if (stopped()) break;
    switch (c.kind) {
      case ScriptCommand::Kind::kKey:
        if (c.code == kKeyBackspace) {
          session.pressBackspace();
        } else {
          session.pressKey(c.code);
        }
        break;
      case ScriptCommand::Kind::kType:
        session.typeText(c.text);
        break;
      case ScriptCommand::Kind::kWait:
        // Steps singly so that `stopped` is asked before each frame: the longest wait is 216000
        // frames.
        for (int64_t i = 0; i < c.frames && !stopped(); ++i) session.stepFrames(1);
        break;
      case ScriptCommand::Kind::kShow:
        out << screenText(session);
        break;
      case ScriptCommand::Kind::kClick: {
        std::string error;
        const bool queued =
            c.text.empty() ? session.touchAt(c.x, c.y, &error) : session.touchNamed(c.text, &error);
        // The touch is only queued so far; the step below delivers it.
        if (!queued) {
          (err != nullptr ? *err : std::cerr)
              << "quizgame: script line " << c.line << ": click: " << engine::escapeControls(error)
              << "\n";
          status = 1;
          break;
        }
        session.stepFrames(1);
        break;
      }
    }
    // The break in the click case leaves only the switch; this one leaves the loop.
    if (status != 0) break;
  }
  return status;
}

int runScript(Session& session, const std::vector<ScriptCommand>& commands, std::ostream& out,
              const std::function<bool()>& stop, std::ostream* err) {
  const int status = runCommands(session, commands, out, stop, err);
  // Printed before the exit, after which the text would be "ended".
  out << screenText(session);
  out.flush();
  session.exit();
  if (status != 0) return status;
  // A failed write to `out` also gives status 1.
  return out ? 0 : 1;
}

}  // namespace app
