// quizgame: the desktop host of the quiz game. Plays in a terminal, or a
// script of keys and waits when there is no terminal or --script is given.
#include <unistd.h>

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/messages.h"
#include "app/options.h"
#include "app/stop_signals.h"
#include "app/terminal.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/tree_text.h"

#ifndef QUIZGAME_RES_DIR
#define QUIZGAME_RES_DIR "res"
#endif

namespace {

// The resources: res/ in the working folder when there is one, else the
// project's own res/ this program was built from.
std::string defaultResources() {
  const engine::FileUtils& files = engine::FileUtils::getInstance();
  char cwd[4096];
  if (files.isDirectoryExist("res") && getcwd(cwd, sizeof cwd) != nullptr) {
    return std::string(cwd) + "/res";
  }
  return QUIZGAME_RES_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  // Only the character type follows the environment (wide characters in the
  // terminal); numbers stay in the C locale, so "0.5" reads and writes as
  // it does in the content and the preference store.
  std::setlocale(LC_CTYPE, "");
  const app::OptionsResult parsed =
      app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) {
    std::cerr << "quizgame: " << engine::escapeControls(parsed.error) << "\n" << app::usageText();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << app::usageText();
    return 0;
  }
  if (parsed.options.version) {
    std::cout << app::versionText();
    return 0;
  }
  const bool interactive = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  const app::HostPlan plan = app::planHost(parsed.options, defaultResources(), interactive);
  if (!plan.ok) {
    std::cerr << "quizgame: " << engine::escapeControls(plan.error) << "\n";
    return 2;
  }
  app::installStopSignals();
  if (plan.scriptMode) {
    app::MessageLog messages(&std::cerr);
    messages.install();
    return app::runScriptHost(plan, std::cout, std::cerr);
  }
  app::MessageLog messages(nullptr);
  messages.install();
  app::Session session(plan.config);
  session.start();
  return app::runTerminal(session, messages);
}
