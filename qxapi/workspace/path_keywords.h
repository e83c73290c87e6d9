// Path keyword expansion: "{pf}\games" becomes the program-files workspace
// folder followed by "\games". Keywords compare case-sensitively as whole
// texts; unknown, reserved and empty keywords expand to nothing. Stateless;
// folders are read from the environment on every call.
#pragma once

#include <string>

namespace qxapi::io {

// The text (up to its first NUL) with every keyword expanded, passed through
// rebuildPath. Never fails.
std::string extractPath(const std::string& text);

}  // namespace qxapi::io
