// The host's play scripts: one command a line (key, type, wait, show, click),
// parsed whole before anything runs so that a bad line changes nothing.
// Plain data; running a script is the session's business (script_runner.h).
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace app {

// Frames of one script second: the engine's rate.
constexpr int kFramesPerSecond = 60;
// A longer wait is a mistake in the script, not a test; refusing it keeps a
// typo from stepping the engine for hours.
constexpr double kMaxWaitSeconds = 3600.0;
// A line longer than this is not a script line.
constexpr size_t kMaxLineBytes = 64 * 1024;

struct ScriptCommand {
  enum class Kind { kKey, kType, kWait, kShow, kClick };
  Kind kind = Kind::kShow;
  int code = 0;      // kKey: engine key code
  std::string text;  // kType: the characters, as written; kClick: the node name ("" = by point)
  float x = 0;       // kClick by point: design coordinates
  float y = 0;
  int64_t frames = 0;  // kWait: frames of 1/60 s
  size_t line = 0;     // 1-based line number in the script
};

struct ScriptLineResult {
  bool ok = false;
  bool empty = false;  // blank or comment: nothing to run
  std::string error;   // when !ok, without the line number; control bytes escaped
  ScriptCommand command;
};

// Parses one line (a trailing '\r' is dropped, leading blanks skipped).
// "type " keeps the rest of the line as written, blanks included.
ScriptLineResult parseScriptLine(const std::string& line);

struct ScriptResult {
  bool ok = false;
  std::string error;  // "line N: ..." for the first bad line
  std::vector<ScriptCommand> commands;
};

ScriptResult parseScript(std::istream& in);

}  // namespace app
