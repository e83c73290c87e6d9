// One run of the game on the desktop: the file and language settings, the
// desktop Java activity, the game application, and the inputs and frames
// the host feeds it. The session owns the activity and the game; the engine
// singletons it configures stay process-wide. Engine thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/key_map.h"

namespace platform {
class DesktopActivity;
}

namespace app {

struct SessionConfig {
  std::string resourceRoot;  // searched first for every resource name
  std::string appFolder;     // quiz application folder to load, "" = the bundled one
  std::string writable;      // "" = the engine's per-user default
  int languageIndex = -1;    // device language override, -1 = the device's
  bool seeded = false;       // seed the random generator with `seed`
  unsigned seed = 0;
};

class Session {
 public:
  explicit Session(const SessionConfig& config);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs the game's start-up; the return value of its launch step.
  bool start();

  // One engine frame of `dt` seconds.
  void step(float dt);
  // `frames` frames of 1/60 s; stops early when the game ends.
  void stepFrames(int64_t frames);

  // Presses and releases the key with engine code `code`.
  void pressKey(int code);
  // Each character into the focused text field, or as its key.
  void typeText(const std::string& utf8);
  void apply(const HostAction& action);

  // A visible text field holding the input focus on the running screen.
  bool fieldFocused() const;

  // The running screen as the engine describes it ("" when none runs).
  std::string describe() const;
  // Links the game opened since the last call, in order.
  std::vector<std::string> takeLinks();

  // The director has ended: the game is over.
  bool ended() const;
  // Ends the game through its exit path (progress saved), once, and lets
  // the director end.
  void exit();

 private:
  std::unique_ptr<platform::DesktopActivity> activity_;
  std::unique_ptr<Game> game_;
  std::vector<std::string> links_;
  bool exited_ = false;
};

}  // namespace app
