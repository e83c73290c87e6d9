// What the host needs of the game application: its launch step and its
// exit path. makeGame builds the real one; tests may give their own.
// The session owns the game object; engine thread only.
#pragma once

#include <memory>
#include <string>

namespace app {

class Game {
 public:
  virtual ~Game() = default;
  // The engine's start-up: context attributes, then the launch step.
  virtual bool launch() = 0;
  // Saves progress and asks the director to end; safe to call twice.
  virtual void exit() = 0;
};

// The game on the bundled content; `appFolder`, when not empty, is the quiz
// application folder loaded in place of the bundled one.
std::unique_ptr<Game> makeGame(const std::string& appFolder);

}  // namespace app
