/*
 * Turns the parsed options into a HostPlan and plays a plan in script mode. planHost checks the
 * folders, fills the session's configuration and chooses between script and terminal; it sets ok
 * last, so an early return leaves a failed plan with its error. runScriptHost expects a plan that
 * succeeded and gives back the exit status.
 */
#include "app/host.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/script.h"
#include "app/script_runner.h"
#include "app/stop_signals.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/tree_text.h"

namespace app {

namespace {

constexpr const char* kManifestName = "LorvaneManifest.xml";
// Where a resource folder keeps the quiz the game opens.
constexpr const char* kBundledApplication = "Apps/Rirarir";

}  // namespace

HostPlan planHost(const Options& options, const std::string& defaultResources, bool interactive) {
  HostPlan plan;
  engine::FileUtils& files = engine::FileUtils::getInstance();
  SessionConfig& c = plan.config;
  c.resourceRoot = defaultResources;
  if (!options.content.empty()) {
    if (!files.isDirectoryExist(options.content)) {
      plan.error = "content folder '" + options.content + "' does not exist";
      return plan;
    }
    // Made absolute: the content root is where every relative name resolves.
    char* real = ::realpath(options.content.c_str(), nullptr);
    // realpath allocates its result with malloc, hence the free below. When it fails, the path is
    // used as it was given.
    const std::string content = real != nullptr ? std::string(real) : options.content;
    std::free(real);
    // A quiz application folder replaces the bundled quiz; any other folder
    // replaces the resources as a whole and must hold the bundled quiz's place.
    const std::string asApplication = content + "/" + kManifestName;
    const std::string asResources = content + "/" + kBundledApplication + "/" + kManifestName;
    // Checked first, so a folder that has both manifests is opened as a quiz application.
    if (files.isFileExist(asApplication)) {
      c.appFolder = content;
    } else if (files.isFileExist(asResources)) {
      c.resourceRoot = content;
    } else {
      plan.error = "content folder '" + options.content +
                   "' holds no quiz application: looked for " + asApplication + " and " +
                   asResources;
      return plan;
    }
  }
  if (!options.writable.empty()) {
    // Planning already creates the folder, so a bad path is reported before a session exists.
    if (!files.createDirectory(options.writable)) {
      plan.error = "writable folder '" + options.writable + "' cannot be created";
      return plan;
    }
    c.writable = options.writable;
  }
  c.languageIndex = options.languageIndex;
  c.ads = options.ads;
  c.seeded = options.seeded;
  c.seed = options.seed;
  // Without a terminal on both ends the host reads a script even if none was named; the empty
  // scriptPath then means stdin.
  plan.scriptMode = !options.script.empty() || !interactive;
  plan.scriptPath = options.script;
  plan.ok = true;
  return plan;
}

int runScriptHost(const HostPlan& plan, std::ostream& out, std::ostream& err) {
  ScriptResult script;
  const std::string source = plan.scriptPath.empty() ? "stdin" : plan.scriptPath;
  if (plan.scriptPath.empty()) {
    script = parseScript(std::cin);
  } else {
    std::ifstream in(plan.scriptPath, std::ios::binary);
    if (!in) {
      err << "quizgame: cannot read script '" << engine::escapeControls(plan.scriptPath) << "'\n";
      return 2;
    }
    script = parseScript(in);
  }
  // The whole script is parsed before the session is built, so a script error ends with status 2
  // and no game started.
  if (!script.ok) {
    err << "quizgame: script " << engine::escapeControls(source) << ": " << script.error << "\n";
    return 2;
  }
  Session session(plan.config);
  session.start();
  return runScript(session, script.commands, out, stopRequested, &err);
}

}  // namespace app
