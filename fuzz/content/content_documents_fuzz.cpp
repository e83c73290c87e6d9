// Feeds one input as every content document the data provider reads: the
// main document with its string table, the manifest, the three descriptors,
// the applications list and a UI language file. The bytes before the first
// NUL are the main document, the bytes after it the string table (the same
// bytes when there is no NUL); every other reader gets the whole input.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "content/application.h"
#include "content/application_manifest.h"
#include "content/design.h"
#include "content/language_tables.h"
#include "content/market_data.h"
#include "content/medias_data.h"

namespace {

using tinyxml2::XMLDocument;

// As the data provider parses: entities on, whitespace kept.
bool parse(const char* data, size_t size, XMLDocument* doc) {
  return doc->Parse(data, size) == tinyxml2::XML_SUCCESS;
}

void loadApplication(const char* main, size_t mainSize, const char* table, size_t tableSize) {
  LorvaneRuntime::LorvaneApplication app;
  XMLDocument tableDoc(true, tinyxml2::PRESERVE_WHITESPACE);
  XMLDocument mainDoc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (parse(table, tableSize, &tableDoc)) app.LoadStringTable(&tableDoc);
  if (parse(main, mainSize, &mainDoc)) app.Load(&mainDoc);
  // What the screens do with a loaded tree.
  for (LorvaneRuntime::LorvaneChapter* chapter : app.chapters) {
    for (LorvaneRuntime::LorvaneArticle* article : chapter->articles) {
      article->resetQuestionsIterator();
      for (int32_t i : article->questionOrder) {
        LorvaneRuntime::LorvaneQuestion* q = article->questions.at(static_cast<size_t>(i));
        q->resetAnswerIterator();
      }
    }
  }
  if (!app.stringTable.empty()) app.getStringFromTable(app.stringTable.back()->name);
}

void loadApplicationsList(const char* data, size_t size) {
  XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!parse(data, size, &doc)) return;
  LorvaneRuntime::LorvaneApplicationsList list;
  list.Load(&doc);
  list.applyCommandToAll("unlocked");
  if (!list.maps.empty()) list.containsId(list.maps.front()->id);
}

void loadLanguage(const char* data, size_t size) {
  XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!parse(data, size, &doc) || doc.RootElement() == nullptr) return;
  LorvaneLanguage::LanguageManager texts;
  texts.Load(&doc);
  // Loading twice appends; lookups take the first match.
  texts.Load(&doc);
  if (!texts.items.empty()) texts.getStringValue(texts.items.back().name);
  for (const auto& group : texts.groups) {
    if (!group->items.empty()) texts.getStringValue(group->name, group->items.back().name);
  }
  if (texts.mainMenu) texts.mainMenu->getStringValue("play");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const char* data = reinterpret_cast<const char*>(bytes);
  const void* nul = std::memchr(data, 0, size);
  const size_t mainSize =
      nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - data) : size;
  const char* table = nul != nullptr ? data + mainSize + 1 : data;
  const size_t tableSize = nul != nullptr ? size - mainSize - 1 : size;

  loadApplication(data, mainSize, table, tableSize);

  LorvaneRuntime::LorvaneApplicationManifest manifest;
  manifest.Load(data, size);
  LorvaneRuntime::LorvaneMarketData market;
  market.Load(data, size);
  LorvaneRuntime::LorvaneMediasData medias;
  medias.Load(data, size);
  LorvaneRuntime::LorvaneDesign design;
  design.Load(data, size);

  loadApplicationsList(data, size);
  loadLanguage(data, size);
  return 0;
}
