/*
 * Formats a message, strips trailing newlines, escapes control characters and hands the line to
 * the installed sink, or to stderr when none is set.
 */
#include "platform/engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "platform/engine/tree_text.h"

namespace engine {
namespace {

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void log(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so a second pass for long lines needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string line;
  if (n >= 0 && static_cast<size_t>(n) >= sizeof small) {
    // One extra byte holds the terminator: 600 characters need 601, and the later resize drops it
    // again.
    line.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(&line[0], line.size(), format, again);
    line.resize(static_cast<size_t>(n));
  } else if (n >= 0) {
    line.assign(small, static_cast<size_t>(n));
  }
  va_end(again);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  line = escapeControls(line);
  if (currentSink()) {
    currentSink()(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

LogSink setLogSink(LogSink sink) {
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

}  // namespace engine
