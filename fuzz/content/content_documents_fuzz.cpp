// Feeds one input as every content document the data provider reads: the
// main document with its string table, the manifest, the three descriptors,
// the applications list and a UI language file. The bytes before the first
// NUL are the main document, the bytes after it the string table (the same
// bytes when there is no NUL); every other reader gets the whole input.
// Whatever loads, names that reach the file system stay inside their folder.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/application.h"
#include "content/application_manifest.h"
#include "content/design.h"
#include "content/language_tables.h"
#include "content/market_data.h"
#include "content/medias_data.h"
#include "fuzz/fuzz_streams.h"
#include "platform/engine/log.h"
#include "platform/engine/xml_parse.h"
#include "qxapi/guard/path_guard.h"

namespace {

using qxapi::guard::isSafeId;
using qxapi::guard::isSafeRelativePath;
using fuzz::check;
using tinyxml2::XMLDocument;

// A name joined after "Assets/": empty or a safe relative path.
void checkAssetName(const std::string& name) { check(name.empty() || isSafeRelativePath(name)); }

// A name joined right after the package folder: empty or '/' + a safe path.
void checkPackageSuffix(const std::string& name) {
  check(name.empty() || (name[0] == '/' && isSafeRelativePath(name.substr(1))));
}

void checkManifest(const LorvaneRuntime::LorvaneApplicationManifest& m) {
  check(m.name.empty() || isSafeRelativePath(m.name));
  check(m.id.empty() || isSafeId(m.id));
}

void checkMedias(const LorvaneRuntime::LorvaneMediasData& m, int depth) {
  check(depth <= LorvaneRuntime::LorvaneMediasData::kMaxChapterDepth + 1);
  const LorvaneRuntime::LorvaneMediasDataSounds& s = m.sounds;
  for (const std::string* name :
       {&s.gameMusicPath, &s.clickSoundPath, &s.correctSoundPath, &s.wrongSoundPath,
        &s.bonusSoundPath, &s.lightEndPath, &s.normalEndPath, &s.fireworkPath, &s.chapterEndPath}) {
    checkAssetName(*name);
  }
  for (const LorvaneRuntime::LorvaneMediasData* chapter : m.chapters)
    checkMedias(*chapter, depth + 1);
}

void checkDesign(const LorvaneRuntime::LorvaneDesign& d, int depth) {
  check(depth <= LorvaneRuntime::LorvaneDesign::kMaxChapterDepth + 1);
  const auto& g = d.gamification;
  const auto& p = d.parallax;
  const auto& w = d.wobbit;
  const auto& s = d.sprites;
  for (const std::string* name :
       {&g.hudCoins, &g.hudHeartFull, &g.hudKeyGreen, &g.hudGemBlue, &g.hudKeyBlue, &g.hudKeyRed,
        &d.loading.loadingTexturePlist, &d.loading.loadingTexture, &p.frame_0, &p.frame_5,
        &p.frame_10, &d.progressionManagement.flagBlue2, &w.falseWithRedBlur, &w.wobbit,
        &w.wobbitIconLittle, &s.button, &s.questionBoard, &s.favicon, &s.websiteIconPressed}) {
    checkAssetName(*name);
  }
  for (const LorvaneRuntime::LorvaneDesign* chapter : d.chapters) checkDesign(*chapter, depth + 1);
}

// No element of a document that got through the check holds more
// attributes than its limit: the count before the parse never falls short.
void checkAttributeCounts(const XMLDocument& doc) {
  std::vector<const tinyxml2::XMLElement*> pending;
  for (const tinyxml2::XMLElement* e = doc.FirstChildElement(); e != nullptr;
       e = e->NextSiblingElement()) {
    pending.push_back(e);
  }
  while (!pending.empty()) {
    const tinyxml2::XMLElement* e = pending.back();
    pending.pop_back();
    size_t count = 0;
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
      ++count;
    }
    check(count <= engine::kMaxAttributesPerElement);
    for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c != nullptr;
         c = c->NextSiblingElement()) {
      pending.push_back(c);
    }
  }
}

// As the data provider parses: entities on, whitespace kept, a crowded
// element refused first.
bool parse(const char* data, size_t size, XMLDocument* doc) {
  if (!engine::parseXml(doc, data, size, nullptr)) return false;
  checkAttributeCounts(*doc);
  return true;
}

void loadApplication(const char* main, size_t mainSize, const char* table, size_t tableSize) {
  LorvaneRuntime::LorvaneApplication app;
  XMLDocument tableDoc(true, tinyxml2::PRESERVE_WHITESPACE);
  XMLDocument mainDoc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (parse(table, tableSize, &tableDoc)) app.LoadStringTable(&tableDoc);
  if (parse(main, mainSize, &mainDoc)) app.Load(&mainDoc);
  checkManifest(*app.manifest);
  // The saved focus always names a real level.
  if (app.chapters.empty()) {
    check(app.focusChapter == 0 && app.focusArticle == 0);
  } else {
    check(app.focusChapter >= 0 && static_cast<size_t>(app.focusChapter) < app.chapters.size());
    const auto& articles = app.chapters[static_cast<size_t>(app.focusChapter)]->articles;
    check(app.focusArticle == 0 ||
          (app.focusArticle > 0 && static_cast<size_t>(app.focusArticle) < articles.size()));
  }
  // What the screens do with a loaded tree.
  for (LorvaneRuntime::LorvaneChapter* chapter : app.chapters) {
    for (LorvaneRuntime::LorvaneArticle* article : chapter->articles) {
      article->resetQuestionsIterator();
      check(article->questionOrder.size() == article->questions.size());
      for (int32_t i : article->questionOrder) {
        LorvaneRuntime::LorvaneQuestion* q = article->questions.at(static_cast<size_t>(i));
        q->resetAnswerIterator();
        check(q->answerOrder.size() == q->answers.size());
        checkPackageSuffix(q->image);
        checkPackageSuffix(q->src);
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
  for (const LorvaneRuntime::LorvaneApplicationMap* map : list.maps) {
    check(map->name.empty() || isSafeId(map->name));
    check(map->unlocked == 1);
  }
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
  // Refused names and files say so in a line each: not wanted here.
  static const bool quiet = [] {
    engine::setLogSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  const char* data = reinterpret_cast<const char*>(bytes);
  const void* nul = std::memchr(data, 0, size);
  const size_t mainSize =
      nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - data) : size;
  const char* table = nul != nullptr ? data + mainSize + 1 : data;
  const size_t tableSize = nul != nullptr ? size - mainSize - 1 : size;

  loadApplication(data, mainSize, table, tableSize);

  LorvaneRuntime::LorvaneApplicationManifest manifest;
  manifest.Load(data, size);
  checkManifest(manifest);
  LorvaneRuntime::LorvaneMarketData market;
  market.Load(data, size);
  LorvaneRuntime::LorvaneMediasData medias;
  medias.Load(data, size);
  checkMedias(medias, 0);
  LorvaneRuntime::LorvaneDesign design;
  design.Load(data, size);
  checkDesign(design, 0);

  loadApplicationsList(data, size);
  loadLanguage(data, size);
  return 0;
}
