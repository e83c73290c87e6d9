// The host's status messages: the engine's diagnostic lines (a content file
// refused or unparseable) reported once each, on standard error in script
// mode, in the status area of the terminal view. Engine thread only.
#pragma once

#include <deque>
#include <ostream>
#include <set>
#include <string>

namespace app {

class MessageLog {
 public:
  // Messages kept for the terminal's status area; older ones scroll away.
  static constexpr size_t kShown = 2;

  // Lines go to `out` as they come (script mode), or are only kept (null).
  explicit MessageLog(std::ostream* out) : out_(out) {}
  // Installs this log as the engine's log sink until destroyed.
  void install();
  ~MessageLog();
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  // Adds one line; a line seen before is dropped.
  void add(const std::string& line);
  const std::deque<std::string>& recent() const { return recent_; }
  // Lines kept so far: tells a view that something new arrived.
  size_t total() const { return total_; }

 private:
  std::ostream* out_;
  bool installed_ = false;
  std::set<std::string> seen_;
  std::deque<std::string> recent_;
  size_t total_ = 0;
};

}  // namespace app
