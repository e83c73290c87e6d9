// Picks the UI language from the device language and reads its language
// file into the text tables `uiTexts`, which it owns. `currentLanguage` also
// tells the data provider which content variant to load.
// Files are read through a reader function (by default the engine's file utilities);
// tests may point it elsewhere. Single-threaded.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/language_tables.h"

namespace LorvaneEngine {

class LorvaneLanguageManager {
 public:
  // Whole contents of the file at `path`, "" when it is missing or unreadable.
  using FileReader = std::function<std::string(const std::string& path)>;

  // Sets the reader every manager built afterwards uses by default; an
  // empty function restores the plain file read.
  static void setFileReader(FileReader reader);

  // Picks the device language and reads its file. When that file gives
  // nothing (missing, empty or malformed), the English file is read instead.
  LorvaneLanguageManager();
  // The same, reading every file through `reader`.
  explicit LorvaneLanguageManager(FileReader reader);
  virtual ~LorvaneLanguageManager() = default;

  // Reads the language file at `path` into `uiTexts`, appending to what they
  // hold. A missing, empty or malformed file changes nothing.
  void ParseLanguageFile(const std::string& path);

  // Makes `code` the current language and reads its file (no fallback).
  void ChangeLanguage(const std::string& code);

  // The device language's code, "en" for an index outside the table.
  std::string getDefaultLanguage() const;

  // "OS/Language/Xml/Lang.xml" for "en", else "OS/Language/Xml/Lang-<code>.xml".
  static std::string languageFilePath(const std::string& code);

  std::unique_ptr<LorvaneLanguage::LanguageManager> uiTexts;
  std::string currentLanguage = "en";

 private:
  // True when the file parsed and was loaded into `uiTexts`.
  bool readLanguageFile(const std::string& path);

  FileReader reader;
};

}  // namespace LorvaneEngine
