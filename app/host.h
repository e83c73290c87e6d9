// The host's start-up decisions, kept apart from terminal I/O: where the
// resources, the quiz application and the writable folder are, and whether
// to play a script or the terminal.
#pragma once

#include <string>

#include "app/options.h"
#include "app/session.h"

namespace app {

struct HostPlan {
  bool ok = false;
  std::string error;  // when !ok: one line for stderr
  SessionConfig config;
  bool scriptMode = false;
  std::string scriptPath;  // "" = stdin (script mode without --script)
};

// `defaultResources` is the bundled res/ folder; `interactive` says whether
// stdin and stdout are both terminals.
HostPlan planHost(const Options& options, const std::string& defaultResources, bool interactive);

// Script mode from start to end: reads and parses the script (file or
// stdin), starts the session, plays it and prints the screens on `out`.
// Errors go to `err`. Returns the process exit status.
int runScriptHost(const HostPlan& plan, std::ostream& out, std::ostream& err);

}  // namespace app
