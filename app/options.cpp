/*
 * Turns the argument list into an OptionsResult in one pass from left to right, stopping at the
 * first error with `ok` still false. Options that take a value share one path: the name picks a
 * target string, the value comes from after '=' or from the next argument, and --ads and --seed
 * are then converted on the spot. The language code is looked up after the loop, so with several
 * --lang options just the last one has to be known.
 */
#include "app/options.h"

#include <cctype>

#include "app/ad_answers.h"

namespace app {

namespace {

// The device's numbering of the 19 UI languages (engine/device_language.h).
const char* const kLanguageCodes[] = {"en", "zh", "fr", "it", "de", "es", "nl", "ru", "ko", "ja",
                                      "hu", "pt", "ar", "nb", "pl", "tr", "uk", "ro", "bg"};

// The answer the --ads option names with `word`, in adAnswerName's words.
bool adAnswerForWord(const std::string& word, AdAnswer* answer) {
  for (AdAnswer a : {AdAnswer::Reward, AdAnswer::Dismissed, AdAnswer::FailedToLoad,
                     AdAnswer::FailedToShow, AdAnswer::NoAnswer}) {
    if (word == adAnswerName(a)) {
      *answer = a;
      return true;
    }
  }
  return false;
}

// A decimal number that fits the generator's seed: digits only.
bool parseSeed(const std::string& text, unsigned* seed) {
  // Ten digits is the length of 4294967295, the largest seed, so the sum below cannot overflow.
  // Leading zeros count towards the ten.
  if (text.empty() || text.size() > 10) return false;
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // Ten digits can still be too many: 4294967296 passes the length test and is refused here.
  if (value > 0xffffffffULL) return false;
  *seed = static_cast<unsigned>(value);
  return true;
}

}  // namespace

int languageIndexForCode(const std::string& code) {
  std::string lower;
  // tolower() is undefined for negative values other than EOF, hence the cast to unsigned char
  // first.
  for (char c : code) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "no") lower = "nb";  // the older Norwegian code
  int index = 0;
  // The position in the table is the result ("it" gives 3), so reordering the table changes every
  // index handed out.
  for (const char* known : kLanguageCodes) {
    if (lower == known) return index;
    ++index;
  }
  return -1;
}

const char* versionText() { return "quizgame 1.0\n"; }

// The language codes and ad words are written out by hand here, so a change to either table has to
// be repeated in this text.
const char* usageText() {
  return "usage: quizgame [--content DIR] [--writable DIR] [--lang CODE] [--script FILE]\n"
         "                [--ads reward|dismiss|fail|noshow|none] [--seed N] [--help]\n"
         "                [--version]\n"
         "  --content DIR   resource folder used in place of the bundled res/, or a quiz\n"
         "                  application folder (one holding LorvaneManifest.xml)\n"
         "  --writable DIR  folder for progress and the version file\n"
         "                  (default: $XDG_DATA_HOME/quizgame or ~/.local/share/quizgame)\n"
         "  --lang CODE     UI language: en zh fr it de es nl ru ko ja hu pt ar nb pl tr uk ro bg\n"
         "  --script FILE   play a script of keys and waits, print the screens (no terminal);\n"
         "                  without a terminal the script is read from stdin\n"
         "  --ads ANSWER    how every ad request is answered: watched to the end (reward,\n"
         "                  the default), closed early (dismiss), failed to load (fail),\n"
         "                  failed to show (noshow), or never (none)\n"
         "  --seed N        seed the question order with N (a decimal number) in place of\n"
         "                  the time, so that a script meets the questions in one order\n"
         "  --help          this text;  --version  the version\n"
         "keys in the terminal: arrows move the focus, Enter selects, Esc or Backspace goes\n"
         "  back, p pauses a level, digits and letters type answers, a mouse click touches\n"
         "  what is under the pointer, Ctrl-C saves and quits\n"
         "script lines: key NAME | type TEXT | wait SECONDS | show | click NAME |\n"
         "  click X Y (design coordinates, 1136 x 640, origin bottom left) | # comment\n"
         "  key names: left right up down enter back pause 0-9 comma dot\n";
}

OptionsResult parseOptions(const std::vector<std::string>& args) {
  OptionsResult result;
  Options& o = result.options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "-h" || arg == "--help") {
      o.help = true;
      continue;
    }
    if (arg == "--version") {
      o.version = true;
      continue;
    }
    std::string value;
    bool inlineValue = false;
    const size_t eq = arg.find('=');
    // The first '=' splits, so "--content=a=b" gives the value "a=b". "--help=x" is split too and
    // ends as an unknown option, since --help was compared before the split.
    if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    // Fresh for each argument. Their addresses also tell the code below which option was just
    // read.
    std::string ads;
    std::string seedText;
    std::string* target = nullptr;
    if (arg == "--content") {
      target = &o.content;
    } else if (arg == "--writable") {
      target = &o.writable;
    } else if (arg == "--lang") {
      target = &o.language;
    } else if (arg == "--script") {
      target = &o.script;
    } else if (arg == "--ads") {
      target = &ads;
    } else if (arg == "--seed") {
      target = &seedText;
    } else {
      // Quotes args[i] because `arg` may have lost its "=value" part by now.
      result.error = "unknown option '" + args[i] + "'";
      return result;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        result.error = "option " + arg + " needs a value";
        return result;
      }
      // Moving `i` on keeps the loop from reading the value as an option of its own.
      value = args[++i];
    }
    // Covers both "--lang=" and a separate empty argument.
    if (value.empty()) {
      result.error = "option " + arg + " needs a value";
      return result;
    }
    *target = value;
    if (target == &ads && !adAnswerForWord(ads, &o.ads)) {
      result.error = "unknown ad answer '" + ads + "'";
      return result;
    }
    if (target == &seedText) {
      if (!parseSeed(seedText, &o.seed)) {
        result.error = "option --seed needs a decimal number, not '" + seedText + "'";
        return result;
      }
      o.seeded = true;
    }
  }
  if (!o.language.empty()) {
    o.languageIndex = languageIndexForCode(o.language);
    if (o.languageIndex < 0) {
      result.error = "unknown language '" + o.language + "'";
      return result;
    }
  }
  // --help and --version do not end the parse, so an error after them still leaves `ok` false.
  result.ok = true;
  return result;
}

}  // namespace app
