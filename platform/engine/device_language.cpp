/*
 * Turns the locale named in the process environment into a language index from a fixed table,
 * unless an override of 0 or more is set, which is returned before the environment is read.
 */
#include "platform/engine/device_language.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

int gOverride = -1;

struct Code {
  const char* code;
  int index;
};

// "no" is the older code for Norwegian that some systems still report.
const Code kCodes[] = {
    {"en", 0},  {"zh", 1},  {"fr", 2},  {"it", 3},  {"de", 4},  {"es", 5},  {"nl", 6},
    {"ru", 7},  {"ko", 8},  {"ja", 9},  {"hu", 10}, {"pt", 11}, {"ar", 12}, {"nb", 13},
    {"no", 13}, {"pl", 14}, {"tr", 15}, {"uk", 16}, {"ro", 17}, {"bg", 18},
};

// The language part of a locale name: "fr_FR.UTF-8@euro" -> "fr".
std::string languageOf(const char* locale) {
  std::string lang;
  for (const char* p = locale; *p && *p != '_' && *p != '-' && *p != '.' && *p != '@'; ++p) {
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  }
  return lang;
}

}  // namespace

int deviceLanguageIndex() {
  if (gOverride >= 0) return gOverride;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    // An empty variable counts as unset, so LC_ALL="" falls through to LC_MESSAGES.
    if (value == nullptr || *value == '\0') continue;
    const std::string lang = languageOf(value);
    for (const Code& c : kCodes) {
      if (lang == c.code) return c.index;
    }
    // The first non-empty variable decides alone: LC_ALL=C gives "c", which no entry matches, so
    // the answer is 0 even with LANG=fr_FR.
    return 0;
  }
  return 0;
}

void setDeviceLanguageOverride(int index) { gOverride = index < 0 ? -1 : index; }

}  // namespace engine
