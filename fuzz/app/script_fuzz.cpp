// Fuzzes the host's script reader: the input is a whole script. A script that
// parses holds only commands the runner can take; a refused one says why in
// a message that cannot drive the terminal (no control bytes).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/script.h"
#include "fuzz/fuzz_streams.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const app::ScriptResult r = app::parseScript(in);
  if (!r.ok) {
    check(r.commands.empty() && !r.error.empty());
    for (unsigned char c : r.error) check(c >= 0x20 && c != 0x7f);
    return 0;
  }
  size_t previous = 0;
  for (const app::ScriptCommand& c : r.commands) {
    check(c.line > previous);
    previous = c.line;
    switch (c.kind) {
      case app::ScriptCommand::Kind::kKey:
        check(c.code >= 0);
        break;
      case app::ScriptCommand::Kind::kType:
        check(!c.text.empty());
        break;
      case app::ScriptCommand::Kind::kWait:
        check(c.frames >= 0 && c.frames <= app::kMaxWaitSeconds * app::kFramesPerSecond);
        break;
      case app::ScriptCommand::Kind::kShow:
        break;
      case app::ScriptCommand::Kind::kClick:
        // By name, or by a point inside the design area.
        check(!c.text.empty() || (c.x >= 0 && c.x <= 1136 && c.y >= 0 && c.y <= 640));
        break;
    }
  }
  return 0;
}
