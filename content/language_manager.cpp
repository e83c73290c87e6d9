#include "content/language_manager.h"

#include <tinyxml2.h>
#include <utf8.h>

#include <iterator>

#include "platform/engine/device_language.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/log.h"
#include "platform/engine/xml_parse.h"

namespace LorvaneEngine {
namespace {

const char* const kLanguageCodes[] = {"en", "zh", "fr", "it", "de", "es", "nl", "ru", "ko", "ja",
                                      "hu", "pt", "ar", "nb", "pl", "tr", "uk", "ro", "bg"};

// Language files are found like every other resource: through the engine's
// search paths, so "OS/Language/Xml/Lang.xml" resolves under res/.
// A file that is there but gives nothing is reported.
std::string readWholeFile(const std::string& path) {
  std::string data, why;
  if (!engine::FileUtils::getInstance().readFile(path, &data, &why) && !why.empty()) {
    engine::log("language file %s: %s; skipped", path.c_str(), why.c_str());
  }
  return data;
}

LorvaneLanguageManager::FileReader& defaultReader() {
  static LorvaneLanguageManager::FileReader reader = readWholeFile;
  return reader;
}

std::string codeForIndex(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kLanguageCodes))) return "en";
  return kLanguageCodes[index];
}

}  // namespace

void LorvaneLanguageManager::setFileReader(FileReader reader) {
  defaultReader() = reader ? std::move(reader) : FileReader(readWholeFile);
}

LorvaneLanguageManager::LorvaneLanguageManager() : LorvaneLanguageManager(defaultReader()) {}

LorvaneLanguageManager::LorvaneLanguageManager(FileReader fileReader)
    : uiTexts(std::make_unique<LorvaneLanguage::LanguageManager>()),
      reader(fileReader ? std::move(fileReader) : FileReader(readWholeFile)) {
  currentLanguage = getDefaultLanguage();
  const std::string path = languageFilePath(currentLanguage);
  // Without a usable file for the device language every UI text would be
  // blank; English is better than nothing.
  const std::string english = languageFilePath("en");
  if (!readLanguageFile(path) && path != english) readLanguageFile(english);
}

void LorvaneLanguageManager::ParseLanguageFile(const std::string& path) { readLanguageFile(path); }

bool LorvaneLanguageManager::readLanguageFile(const std::string& path) {
  std::string data = reader(path);
  if (data.empty()) return false;
  // The texts go to the screen as UTF-8: a damaged byte shows as U+FFFD.
  if (!utf8::is_valid(data.begin(), data.end())) data = utf8::replace_invalid(data);
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  std::string why;
  if (!engine::parseXml(&document, data.data(), data.size(), &why)) {
    engine::log("language file %s: %s; skipped", path.c_str(), why.c_str());
    return false;
  }
  if (document.RootElement() == nullptr) {
    engine::log("language file %s: no root element; skipped", path.c_str());
    return false;
  }
  uiTexts->Load(&document);
  return true;
}

void LorvaneLanguageManager::ChangeLanguage(const std::string& code) {
  const std::string path = languageFilePath(code);
  currentLanguage = code;
  ParseLanguageFile(path);
}

std::string LorvaneLanguageManager::getDefaultLanguage() const {
  return codeForIndex(engine::deviceLanguageIndex());
}

std::string LorvaneLanguageManager::languageFilePath(const std::string& code) {
  if (code == "en") return "OS/Language/Xml/Lang.xml";
  return "OS/Language/Xml/Lang-" + code + ".xml";
}

}  // namespace LorvaneEngine
