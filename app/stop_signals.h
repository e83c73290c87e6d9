// The stop request the host acts on: SIGHUP (the terminal closed), SIGPIPE
// (the reader of the output went away), SIGTERM and SIGINT only set a flag;
// the loops check it and end the game through its exit path, so progress is
// saved. Process-wide.
#pragma once

namespace app {

void installStopSignals();
bool stopRequested();
// For tests: sets or clears the flag as a signal would.
void setStopRequested(bool requested);

}  // namespace app
