#include "content/application.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "content/answer_matcher.h"
#include "content/reader_rules.h"
#include "qxapi/foundation/path_guard.h"

namespace LorvaneRuntime {
namespace {

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

struct Code {
  const char* text;
  int32_t code;
};

const Code kQuestionTypes[] = {
    {"clicker", kClickerQuestion},    {"keyboard reactor", kKeyboardReactorQuestion},
    {"text zone", kTextZoneQuestion}, {"boolean Analyzer", kBooleanAnalyzerQuestion},
    {"viewer", kViewerQuestion},      {"scene", kSceneQuestion},
};

const Code kAnswerContentTypes[] = {
    {"standard", kStandardContent},
    {"numeric", kNumericContent},
    {"alphaNumeric", kAlphaNumericContent},
    {"name", kNameContent},
    {"emailAddress", kEmailAddressContent},
    {"password", kPasswordContent},
    {"pin", kPinContent},
    {"autoCorrected", kAutoCorrectedContent},
    {"decimalNumber", kDecimalNumberContent},
};

// Sets `field` to the code of `text`; an unknown text leaves it unchanged.
template <size_t N>
void readCode(const char* text, const Code (&codes)[N], int32_t* field) {
  for (const Code& c : codes) {
    if (is(text, c.text)) {
      *field = c.code;
      return;
    }
  }
}

// Sets `field` to a name joined right after the package folder, when it is
// empty or stays inside the folder; any other name counts as absent.
void assignPackageSuffix(std::string* field, const std::string& name) {
  if (name.empty() || rules::isUsablePackageSuffix(name)) *field = name;
}

// Room for the entries a document announces; the count is the content's
// word, so it only sizes the list up to a bound and never limits it.
template <class T>
void reserveFromCount(std::vector<T*>& list, int32_t count) {
  constexpr int32_t kMaxReserved = 1024;
  if (count > 0) list.reserve(list.size() + static_cast<size_t>(std::min(count, kMaxReserved)));
}

}  // namespace

// ---- string pair, answer -------------------------------------------------

LorvaneStringPair::LorvaneStringPair(std::string name, std::string value)
    : name(std::move(name)), value(std::move(value)) {}

LorvaneAnswer::LorvaneAnswer(std::string text) : text(std::move(text)) {}

LorvaneAnswer::LorvaneAnswer(std::string text, bool attribute)
    : text(std::move(text)), attribute(attribute ? 1 : 0) {}

void LorvaneAnswer::Load(tinyxml2::XMLElement* element) {
  if (element == nullptr) return;
  LoadAnswerAttributes(element);
  if (group == 1) {
    ParseAnswerGroupValue(element);
  } else {
    ParseAnswerValue(element);
  }
}

void LorvaneAnswer::LoadAnswerAttributes(tinyxml2::XMLElement* element) {
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    if (is(a->Name(), "attribute")) {
      attribute = rules::readFlag(a->Value()) ? 1 : 0;
    } else if (is(a->Name(), "group")) {
      group = rules::readFlag(a->Value()) ? 1 : 0;
    }
  }
}

void LorvaneAnswer::ParseAnswerGroupValue(tinyxml2::XMLElement* element) {
  if (element->FirstChild() == nullptr) return;
  std::vector<std::string> words;
  for (tinyxml2::XMLElement* v = element->FirstChildElement("value"); v != nullptr;
       v = v->NextSiblingElement("value")) {
    words.push_back(rules::elementText(v));
  }
  if (words.empty()) {
    text = rules::elementText(element);
    return;
  }
  LorvaneArtificialIntelligence::AnswerRegexBuilder builder;
  builder.BuildFromWordGroup(words);
  text = builder.GetRegularExpression();
}

void LorvaneAnswer::ParseAnswerValue(tinyxml2::XMLElement* element) {
  using LorvaneArtificialIntelligence::AnswerRegexBuilder;
  if (element->FirstChild() == nullptr) return;
  text.clear();
  bool required = false;
  bool optional = false;
  for (tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (is(child->Name(), "requiredValue")) {
      required = true;
      text += "[\\s]*";
      text += AnswerRegexBuilder::QuoteWords(rules::elementText(child));
    } else if (is(child->Name(), "optionalValue")) {
      optional = true;
      text += "[\\s]*(";
      text += AnswerRegexBuilder::QuoteWords(rules::elementText(child));
      text += "?)?";
    }
  }
  if (required && optional) {
    text += "[\\s]*";
  } else {
    text = rules::elementText(element);
  }
}

// ---- question ------------------------------------------------------------

LorvaneQuestion::LorvaneQuestion(std::string text, int trueAnswer)
    : questionText(std::move(text)), trueAnswer(trueAnswer) {}

LorvaneQuestion::LorvaneQuestion(std::string text, std::string a, std::string b, std::string c,
                                 std::string d, int trueAnswer)
    : questionText(std::move(text)), trueAnswer(trueAnswer) {
  std::string* texts[] = {&a, &b, &c, &d};
  for (int k = 1; k <= 4; ++k) {
    answers.push_back(new LorvaneAnswer(std::move(*texts[k - 1]), trueAnswer == k));
  }
}

LorvaneQuestion::LorvaneQuestion(std::string text, std::vector<LorvaneAnswer*> answers,
                                 int trueAnswer)
    : questionText(std::move(text)), answers(std::move(answers)), trueAnswer(trueAnswer) {}

LorvaneQuestion::~LorvaneQuestion() {
  for (LorvaneAnswer* answer : answers) delete answer;
}

void LorvaneQuestion::Load(tinyxml2::XMLElement* element) {
  if (element == nullptr) return;
  LoadQuestionAttributes(element);
  reserveFromCount(answers, answerLength);
  for (tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const char* name = child->Name();
    if (is(name, "answer")) {
      auto* answer = new LorvaneAnswer();
      answer->Load(child);
      answers.push_back(answer);
      // Under mistakes management the first correct answer also fills an
      // empty first answer, once per question.
      LorvaneAnswer* first = answers.front();
      if (mistakesManagement == 1 && first->text.empty() && answer->attribute == 1) {
        if (first != answer) first->text = answer->text;
        first->attribute = 1;
        first->group = answer->group;
        mistakesManagement = 0;
      }
    } else if (is(name, "question")) {
      questionText = rules::elementText(child);
    } else if (is(name, "label")) {
      label = rules::elementText(child);
    } else if (is(name, "trueAnswer")) {
      trueAnswer = rules::readInt(rules::elementText(child).c_str());
    } else if (is(name, "image")) {
      LoadIllustrationAttributes(child);
    } else if (is(name, "timer")) {
      LoadTimerAttributes(child);
    }
  }
}

void LorvaneQuestion::LoadQuestionAttributes(tinyxml2::XMLElement* element) {
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    const char* key = a->Name();
    const char* value = a->Value();
    if (is(key, "type")) {
      readCode(value, kQuestionTypes, &type);
    } else if (is(key, "answerContentType")) {
      readCode(value, kAnswerContentTypes, &answerContentType);
    } else if (is(key, "view")) {
      if (is(value, "wide")) wide = 1;
    } else if (is(key, "answerLength")) {
      answerLength = rules::readInt(value);
    } else if (is(key, "caseRespect")) {
      caseRespect = rules::readFlag(value) ? 1 : 0;
    } else if (is(key, "mistakesManagement")) {
      mistakesManagement = rules::readFlag(value) ? 1 : 0;
    } else if (is(key, "src")) {
      assignPackageSuffix(&src, value);
    } else if (is(key, "gratification")) {
      gratification = value;
    } else if (is(key, "value")) {
      answers.push_back(new LorvaneAnswer(value));
    }
  }
}

void LorvaneQuestion::LoadIllustrationAttributes(tinyxml2::XMLElement* element) {
  const char* value = element->Attribute("src");
  if (value == nullptr) return;
  std::string name = value;
  // Packages written for case-insensitive file systems name the folder "assets".
  static const char kLower[] = "/assets/";
  if (name.compare(0, sizeof(kLower) - 1, kLower) == 0) name[1] = 'A';
  assignPackageSuffix(&image, name);
}

void LorvaneQuestion::LoadTimerAttributes(tinyxml2::XMLElement* element) {
  // Both attributes are read before converting, so their order does not matter.
  if (const char* interval = element->Attribute("interval")) timer = rules::readFloat(interval);
  const char* unit = element->Attribute("unit");
  if (unit == nullptr) return;
  if (is(unit, "milliseconds")) {
    timer /= 1000.0f;
  } else if (is(unit, "minutes")) {
    timer *= 60.0f;
  } else if (is(unit, "hour")) {
    timer *= 3600.0f;
  }
}

void LorvaneQuestion::resetAnswerIterator() {
  answerOrder.clear();
  for (size_t i = 0; i < answers.size(); ++i) answerOrder.push_back(static_cast<int32_t>(i));
}

// ---- article, chapter ----------------------------------------------------

LorvaneArticle::~LorvaneArticle() {
  for (LorvaneQuestion* question : questions) delete question;
}

void LorvaneArticle::Load(tinyxml2::XMLElement* element) {
  if (element == nullptr) return;
  LoadArticleAttributes(element);
  reserveFromCount(questions, questionLength);
  for (tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (is(child->Name(), "question") || is(child->Name(), "activity")) {
      auto* question = new LorvaneQuestion();
      question->Load(child);
      questions.push_back(question);
    }
  }
}

void LorvaneArticle::LoadArticleAttributes(tinyxml2::XMLElement* element) {
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    const char* key = a->Name();
    if (is(key, "chapterId")) {
      chapterId = rules::readInt(a->Value());
    } else if (is(key, "id")) {
      id = rules::readInt(a->Value());
    } else if (is(key, "name")) {
      name = a->Value();
    } else if (is(key, "questionLength")) {
      questionLength = rules::readInt(a->Value());
    }
  }
}

void LorvaneArticle::resetQuestionsIterator() {
  questionOrder.clear();
  const int32_t n = static_cast<int32_t>(questions.size());
  int32_t step = n < 15 ? n / 3 : 4;
  if (step <= 2) step = 2;
  if (step >= n) step = n > 0 ? n - 1 : 0;
  int32_t bound = step;
  std::vector<bool> drawn(static_cast<size_t>(n), false);
  while (static_cast<int32_t>(questionOrder.size()) < n) {
    const int32_t r = std::rand() % (bound + 1);
    if (!drawn[static_cast<size_t>(r)]) {
      drawn[static_cast<size_t>(r)] = true;
      questionOrder.push_back(r);
    }
    if (static_cast<int32_t>(questionOrder.size()) > bound) {
      bound = bound + step >= n ? n - 1 : bound + step;
    }
  }
}

LorvaneChapter::~LorvaneChapter() {
  for (LorvaneArticle* article : articles) delete article;
}

void LorvaneChapter::Load(tinyxml2::XMLElement* element) {
  if (element == nullptr) return;
  LoadChapterAttributes(element);
  reserveFromCount(articles, articleLength);
  for (tinyxml2::XMLElement* child = element->FirstChildElement("article"); child != nullptr;
       child = child->NextSiblingElement("article")) {
    auto* article = new LorvaneArticle();
    article->Load(child);
    articles.push_back(article);
    // Only the first level of the first chapter starts open.
    if (id > 1 || article->id > 1) article->locked = 1;
  }
}

void LorvaneChapter::LoadChapterAttributes(tinyxml2::XMLElement* element) {
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    const char* key = a->Name();
    if (is(key, "id")) {
      id = rules::readInt(a->Value());
    } else if (is(key, "name")) {
      name = a->Value();
    } else if (is(key, "articleLength")) {
      articleLength = rules::readInt(a->Value());
    }
  }
}

// ---- application ---------------------------------------------------------

LorvaneApplication::LorvaneApplication()
    : manifest(new LorvaneApplicationManifest()),
      marketData(new LorvaneMarketData()),
      mediasData(new LorvaneMediasData()),
      design(new LorvaneDesign()) {}

LorvaneApplication::~LorvaneApplication() {
  delete manifest;
  delete marketData;
  delete mediasData;
  delete design;
  for (LorvaneChapter* chapter : chapters) delete chapter;
  for (LorvaneStringPair* pair : stringTable) delete pair;
}

void LorvaneApplication::LoadStringTable(tinyxml2::XMLDocument* doc) {
  for (LorvaneStringPair* pair : stringTable) delete pair;
  stringTable.clear();
  if (doc != nullptr && doc->RootElement() != nullptr) {
    LoadStringTableNodeContent(doc->RootElement());
  }
  indexStringTable();
}

namespace {

uint64_t nameHash(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

void LorvaneApplication::indexStringTable() {
  size_t slots = 16;
  while (slots < 2 * stringTable.size()) slots *= 2;
  stringIndex_.assign(slots, IndexSlot{});
  const size_t mask = slots - 1;
  // More pairs than an index can number are left to the look-up's miss.
  const size_t pairs = std::min<size_t>(stringTable.size(), UINT32_MAX - 1);
  for (size_t i = 0; i < pairs; ++i) {
    const std::string& name = stringTable[i]->name;
    const uint64_t h = nameHash(name);
    const auto tag = static_cast<uint32_t>(h >> 32);
    for (size_t s = h & mask;; s = (s + 1) & mask) {
      IndexSlot& slot = stringIndex_[s];
      if (slot.pair == 0) {
        slot = IndexSlot{tag, static_cast<uint32_t>(i + 1)};
        break;
      }
      // The first pair of a name stays.
      if (slot.tag == tag && stringTable[slot.pair - 1]->name == name) break;
    }
  }
  indexedPairs_ = stringTable.size();
}

const LorvaneStringPair* LorvaneApplication::findString(std::string_view key) {
  if (indexedPairs_ != stringTable.size() || stringIndex_.empty()) indexStringTable();
  const uint64_t h = nameHash(key);
  const auto tag = static_cast<uint32_t>(h >> 32);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const size_t mask = stringIndex_.size() - 1;
    bool renamed = false;
    for (size_t s = h & mask;; s = (s + 1) & mask) {
      const IndexSlot& slot = stringIndex_[s];
      if (slot.pair == 0) break;
      if (slot.tag != tag) continue;
      const LorvaneStringPair* pair = stringTable[slot.pair - 1];
      if (pair->name == key) return pair;
      // Another name with the same tag, or a pair replaced behind the index.
      renamed = true;
    }
    if (!renamed) return nullptr;
    indexStringTable();  // the key may be a replaced pair's: index the table as it is
  }
  return nullptr;
}

void LorvaneApplication::LoadStringTableNodeContent(tinyxml2::XMLElement* root) {
  if (root == nullptr) return;
  for (tinyxml2::XMLElement* child = root->FirstChildElement("string"); child != nullptr;
       child = child->NextSiblingElement("string")) {
    auto* pair = new LorvaneStringPair();
    LoadStringTablePairAttributes(child, pair);
    pair->value = rules::elementText(child);
    stringTable.push_back(pair);
  }
}

void LorvaneApplication::LoadStringTablePairAttributes(tinyxml2::XMLElement* element,
                                                       LorvaneStringPair* pair) {
  if (element == nullptr || pair == nullptr) return;
  if (const char* name = element->Attribute("name")) pair->name = name;
}

void LorvaneApplication::Load(tinyxml2::XMLDocument* doc) {
  tinyxml2::XMLElement* root = doc != nullptr ? doc->RootElement() : nullptr;
  if (root != nullptr) {
    LoadApplicationAttributes(root);
    LoadApplicationNodeContent(root);
    applyStringTableToTree();
  }
  loadState();
}

void LorvaneApplication::LoadApplicationAttributes(tinyxml2::XMLElement* root) {
  if (root == nullptr) return;
  for (const tinyxml2::XMLAttribute* a = root->FirstAttribute(); a != nullptr; a = a->Next()) {
    const char* key = a->Name();
    const char* value = a->Value();
    if (is(key, "name")) {
      manifest->displayName = value;
      ApplyStringFromTableWithFullKey(value, manifest->displayName);
    } else if (is(key, "version")) {
      if (*value != '\0') manifest->version = value;
    } else if (is(key, "versionCode")) {
      if (*value != '\0') manifest->versionCode = value;
    } else if (is(key, "id")) {
      // The id names the writable data folder.
      if (*value != '\0' && qxapi::guard::isSafeId(value)) manifest->id = value;
    } else if (is(key, "language")) {
      manifest->language = value;
    } else if (is(key, "keyboard")) {
      manifest->keyboard = value;
    }
  }
}

void LorvaneApplication::LoadApplicationNodeContent(tinyxml2::XMLElement* root) {
  if (root == nullptr) return;
  for (tinyxml2::XMLElement* child = root->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (is(child->Name(), "manifest")) {
      if (const char* dataType = child->Attribute("dataType")) manifest->dataType = dataType;
    } else if (is(child->Name(), "src")) {
      LoadApplicationSource(child);
    }
  }
}

void LorvaneApplication::LoadApplicationSource(tinyxml2::XMLElement* src) {
  if (src == nullptr) return;
  for (tinyxml2::XMLElement* child = src->FirstChildElement("chapter"); child != nullptr;
       child = child->NextSiblingElement("chapter")) {
    auto* chapter = new LorvaneChapter();
    chapter->Load(child);
    chapters.push_back(chapter);
  }
}

void LorvaneApplication::LoadApplicationManifest(tinyxml2::XMLElement* element) {
  if (element == nullptr) return;
  if (const char* dataType = element->Attribute("dataType")) manifest->dataType = dataType;
}

void LorvaneApplication::ApplyStringFromTableWithFullKey(const std::string& value,
                                                         std::string& target) {
  static const char kPrefix[] = "@string/";
  constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
  if (value.size() <= kPrefixLength || value.compare(0, kPrefixLength, kPrefix) != 0) return;
  const std::string_view key = std::string_view(value).substr(kPrefixLength);
  if (const LorvaneStringPair* pair = findString(key)) target = pair->value;
}

std::string LorvaneApplication::getStringFromTable(std::string key) {
  const LorvaneStringPair* pair = findString(key);
  return pair != nullptr ? pair->value : "";
}

void LorvaneApplication::applyStringTableToTree() {
  for (LorvaneChapter* chapter : chapters) {
    ApplyStringFromTableWithFullKey(chapter->name, chapter->name);
    for (LorvaneArticle* article : chapter->articles) {
      ApplyStringFromTableWithFullKey(article->name, article->name);
      for (LorvaneQuestion* question : article->questions) {
        ApplyStringFromTableWithFullKey(question->questionText, question->questionText);
        ApplyStringFromTableWithFullKey(question->label, question->label);
        for (LorvaneAnswer* answer : question->answers) {
          ApplyStringFromTableWithFullKey(answer->text, answer->text);
        }
      }
    }
  }
}

}  // namespace LorvaneRuntime
