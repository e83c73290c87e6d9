// Diagnostic lines of the engine layer, the screens and the loaders: which
// file was refused and why. One line per call, to standard error unless a
// sink is set (tests capture lines, the desktop host shows them in its view).
// Single-threaded, like the rest of the engine.
#pragma once

#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

// Formats one line printf-style. Control characters in the result are
// written as \xNN (names in it may come from content), and the line is
// handed to the sink without its newline.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Installs `sink` (an empty one restores standard error); answers the
// previous sink so a test can put it back.
LogSink setLogSink(LogSink sink);

}  // namespace engine
