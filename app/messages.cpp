/*
 * A line's first arrival alone gets past the set of seen lines to the stream, the count and the
 * queue, so a repeat changes nothing.
 */
#include "app/messages.h"

#include "platform/engine/log.h"

namespace app {

void MessageLog::install() {
  engine::setLogSink([this](const std::string& line) { add(line); });
  installed_ = true;
}

MessageLog::~MessageLog() {
  // The sink captures `this`, so it must be replaced before the members go.
  if (installed_) engine::setLogSink({});
}

void MessageLog::add(const std::string& line) {
  if (!seen_.insert(line).second) return;
  if (out_ != nullptr) {
    *out_ << "quizgame: " << line << "\n";
    out_->flush();
  }
  ++total_;
  recent_.push_back(line);
  if (recent_.size() > kShown) recent_.pop_front();
}

}  // namespace app
