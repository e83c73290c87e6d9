#include "app/host.h"

#include <fstream>
#include <iostream>

#include "app/script.h"
#include "app/script_runner.h"
#include "app/stop_signals.h"
#include "platform/engine/file_utils.h"

namespace app {

namespace {

constexpr const char* kManifestName = "LorvaneManifest.xml";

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
    // A quiz application folder replaces the bundled quiz; any other folder
    // replaces the resources as a whole.
    if (files.isFileExist(options.content + "/" + kManifestName)) {
      c.appFolder = options.content;
    } else {
      c.resourceRoot = options.content;
    }
  }
  if (!options.writable.empty()) {
    if (!files.createDirectory(options.writable)) {
      plan.error = "writable folder '" + options.writable + "' cannot be created";
      return plan;
    }
    c.writable = options.writable;
  }
  c.languageIndex = options.languageIndex;
  c.seeded = options.seeded;
  c.seed = options.seed;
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
      err << "quizgame: cannot read script '" << plan.scriptPath << "'\n";
      return 2;
    }
    script = parseScript(in);
  }
  if (!script.ok) {
    err << "quizgame: script " << source << ": " << script.error << "\n";
    return 2;
  }
  Session session(plan.config);
  session.start();
  return runScript(session, script.commands, out, stopRequested);
}

}  // namespace app
