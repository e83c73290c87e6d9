// Command-line options of the desktop host. Parsing only reads argv; it
// checks no path (the session resolves and checks them when it starts).
#pragma once

#include <string>
#include <vector>

#include "platform/java/desktop_activity.h"

namespace app {

struct Options {
  std::string content;     // --content: resource root or quiz application folder; "" = bundled
  std::string writable;    // --writable: progress and version file; "" = per-user folder
  std::string language;    // --lang: a UI language code ("fr"); "" = the device's
  int languageIndex = -1;  // index of `language` in the device table, -1 when none
  std::string script;      // --script: script file; "" = none
  // --ads: how the desktop answers every ad request.
  platform::DesktopActivity::AdAnswer ads = platform::DesktopActivity::AdAnswer::Reward;
  bool seeded = false;     // --seed given
  unsigned seed = 0;       // --seed: the random generator's seed, in place of the time
  bool help = false;
  bool version = false;
};

struct OptionsResult {
  bool ok = false;
  std::string error;  // set when !ok, one line, no trailing newline
  Options options;
};

// Parses the arguments after the program name. Both "--opt VALUE" and
// "--opt=VALUE" are accepted; an option given twice keeps the last value.
OptionsResult parseOptions(const std::vector<std::string>& args);

// Index of a UI language code in the device language table (0 en ... 18 bg),
// -1 for a code the game does not have. Case-insensitive.
int languageIndexForCode(const std::string& code);

// The usage text printed by --help and after an option error.
const char* usageText();

// What --version prints, one line.
const char* versionText();

}  // namespace app
