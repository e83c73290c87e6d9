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
#include "platform/java/desktop_activity.h"

namespace app {

struct SessionConfig {
  std::string resourceRoot;  // searched first; with appFolder, the only folders read
  std::string appFolder;     // quiz application folder to load, "" = the bundled one
  std::string writable;      // "" = the engine's per-user default
  int languageIndex = -1;    // device language override, -1 = the device's
  // How every ad request is answered, at the next frame.
  platform::DesktopActivity::AdAnswer ads = platform::DesktopActivity::AdAnswer::Reward;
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

  // A touch for the next frame on the first visible, enabled widget named
  // `name`, searched depth-first from the top layer (a dialog's buttons win
  // over the screen beneath). False, with `error` set, when there is none.
  bool touchNamed(const std::string& name, std::string* error);
  // A touch for the next frame at design point (x, y): the topmost visible,
  // enabled widget there that takes it. False when the point is outside
  // the design area.
  bool touchAt(float x, float y, std::string* error);

  // A visible text field holding the input focus on the running screen.
  bool fieldFocused() const;
  // The running screen shows a keypad question.
  bool keypadShown() const;
  // The terminal's Backspace: edits a focused field, is the keypad's '<'
  // on a keypad question, else the back key.
  void pressBackspace();

  // The running screen as the engine describes it ("" when none runs).
  std::string describe() const;
  // Links the game opened since the last call, in order.
  std::vector<std::string> takeLinks();
  // Ad lines kept between two calls of takeAdLines: past this many the
  // older half is dropped.
  static constexpr size_t kMaxAdLines = 4096;
  // One "ad <request> <answer>" line per ad request since the last call, in
  // order ("ad onSecondHomeVisit reward").
  std::vector<std::string> takeAdLines();

  // The director has ended: the game is over.
  bool ended() const;
  // Ends the game through its exit path (progress saved), once, and lets
  // the director end.
  void exit();

 private:
  std::unique_ptr<platform::DesktopActivity> activity_;
  std::unique_ptr<Game> game_;
  std::vector<std::string> links_;
  std::vector<std::string> adLines_;
  bool exited_ = false;
  struct PendingTouch {
    bool byName = false;
    std::string name;
    float x = 0;
    float y = 0;
  };
  std::vector<PendingTouch> touches_;  // delivered at the start of the next step
};

}  // namespace app
