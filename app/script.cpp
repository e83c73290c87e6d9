/*
 * Turns script text into a list of commands and runs none of them. parseScript reads the stream
 * line by line and hands each line to parseScriptLine, which splits off the verb and checks its
 * arguments. Blank and comment lines succeed but yield no command. The first bad line ends the
 * parse with an empty list, so a caller gets the whole script or nothing.
 */
#include "app/script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/key_map.h"
#include "platform/engine/tree_text.h"

namespace app {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Splits `s` at runs of blanks.
std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isBlank(s[i])) ++i;
    const size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// A plain decimal number (seconds, coordinates): digits with an optional fraction, no
// sign, exponent, hex or inf/nan, so that strtod's extras stay out.
bool parseSeconds(const std::string& text, double* seconds) {
  bool digits = false;
  bool dot = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      return false;
    }
  }
  // Refuses "" and a lone "."; both "5." and ".5" pass.
  if (!digits) return false;
  *seconds = std::strtod(text.c_str(), nullptr);
  // A long enough run of digits overflows to infinity; refusing it here means the range checks and
  // the rounding only meet finite values.
  return std::isfinite(*seconds);
}

}  // namespace

ScriptLineResult parseScriptLine(const std::string& raw) {
  ScriptLineResult r;
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  size_t start = 0;
  while (start < line.size() && isBlank(line[start])) ++start;
  line.erase(0, start);
  if (line.empty() || line[0] == '#') {
    r.ok = true;
    r.empty = true;
    return r;
  }
  size_t end = 0;
  while (end < line.size() && !isBlank(line[end])) ++end;
  const std::string verb = line.substr(0, end);
  // Drops just the one blank after the verb, so "type" followed by two blanks and "hi" types "
  // hi". The other verbs use `args`, where extra blanks vanish.
  const std::string rest = end < line.size() ? line.substr(end + 1) : std::string();
  const std::vector<std::string> args = words(rest);
  ScriptCommand& c = r.command;

  if (verb == "key") {
    if (args.size() != 1) {
      r.error = "key needs one key name";
      return r;
    }
    c.code = keyCodeForName(args[0]);
    if (c.code < 0) {
      r.error = "unknown key '" + engine::escapeControls(args[0]) + "'";
      return r;
    }
    c.kind = ScriptCommand::Kind::kKey;
  } else if (verb == "type") {
    if (rest.empty()) {
      r.error = "type needs some text";
      return r;
    }
    c.kind = ScriptCommand::Kind::kType;
    c.text = rest;
  } else if (verb == "wait") {
    double seconds = 0;
    if (args.size() != 1 || !parseSeconds(args[0], &seconds)) {
      r.error = "wait needs a number of seconds";
      return r;
    }
    if (seconds > kMaxWaitSeconds) {
      r.error = "wait is longer than 3600 seconds";
      return r;
    }
    c.kind = ScriptCommand::Kind::kWait;
    // Rounds to the nearest frame: 0.5 gives 30, 0.01 gives 1 (from 0.6) and 0.005 gives 0 (from
    // 0.3).
    c.frames = std::llround(seconds * kFramesPerSecond);
  } else if (verb == "click") {
    // click NAME, or click X Y in design coordinates.
    double x = 0;
    double y = 0;
    if (args.size() == 2 && parseSeconds(args[0], &x) && parseSeconds(args[1], &y)) {
      // Upper bounds are enough: parseSeconds takes no sign, so neither value can be negative.
      if (x > 1136.0 || y > 640.0) {
        r.error = "click point is outside the 1136 x 640 design area";
        return r;
      }
      c.x = static_cast<float>(x);
      c.y = static_cast<float>(y);
    } else if (args.size() == 1) {
      // A single argument is a name even when it is all digits: "click 5" looks for a widget named
      // "5".
      c.text = args[0];
    } else {
      r.error = "click needs a node name or two design coordinates";
      return r;
    }
    c.kind = ScriptCommand::Kind::kClick;
  } else if (verb == "show") {
    if (!args.empty()) {
      r.error = "show takes nothing";
      return r;
    }
    c.kind = ScriptCommand::Kind::kShow;
  } else {
    r.error = "unknown command '" + engine::escapeControls(verb) + "'";
    return r;
  }
  r.ok = true;
  return r;
}

ScriptResult parseScript(std::istream& in) {
  ScriptResult result;
  std::string line;
  size_t number = 0;
  while (std::getline(in, line)) {
    // Counts blank and comment lines too, so that the number in an error matches the script's own
    // lines.
    ++number;
    if (line.size() > kMaxLineBytes) {
      result.error = "line " + std::to_string(number) + ": line too long";
      result.commands.clear();
      return result;
    }
    ScriptLineResult r = parseScriptLine(line);
    if (!r.ok) {
      result.error = "line " + std::to_string(number) + ": " + r.error;
      result.commands.clear();
      return result;
    }
    if (r.empty) continue;
    r.command.line = number;
    result.commands.push_back(std::move(r.command));
  }
  // getline ends the loop alike at the end of the input and on a read failure; without this test a
  // script cut short would pass as complete.
  if (in.bad()) {
    result.error = "the script could not be read";
    result.commands.clear();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace app
