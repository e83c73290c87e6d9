#include "app/game.h"

#include "scenes/game_application.h"

namespace app {

namespace {

// The game as the platform glue makes it: the first constructor (bundled
// quiz folder, exit straight from the home screen).
class DesktopGame final : public Game {
 public:
  explicit DesktopGame(const std::string& appFolder) {
    if (!appFolder.empty()) application_.contentFolder = appFolder;
  }
  bool launch() override { return application_.run(); }
  void exit() override { application_.exitApplication(); }

 private:
  GameApplication application_;
};

}  // namespace

std::unique_ptr<Game> makeGame(const std::string& appFolder) {
  return std::make_unique<DesktopGame>(appFolder);
}

}  // namespace app
