#include "content/application.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "content/answer_matcher.h"
#include "content/reader_rules.h"
#include "platform/engine/log.h"
#include "qxapi/pool/block_pool.h"
#include "qxapi/guard/path_guard.h"

namespace LorvaneRuntime {
namespace {

// Equality of two texts; stops at the first difference.
[[gnu::always_inline]] inline bool is(const char* a, const char* b) {
  while (*a == *b) {
    if (*a == '\0') return true;
    ++a;
    ++b;
  }
  return false;
}

// An element or attribute name, measured once: each comparison with a name
// the reader knows is then a length check and a compare of fixed size.
struct NodeName {
  explicit NodeName(const char* text) : text(text), size(std::strlen(text)) {}
  template <size_t N>
  bool operator==(const char (&known)[N]) const {
    return size == N - 1 && std::memcmp(text, known, N - 1) == 0;
  }
  template <size_t N>
  bool operator!=(const char (&known)[N]) const {
    return !(*this == known);
  }
  const char* text;
  size_t size;
};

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

uint64_t load64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint64_t load32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Multiplies in full and folds the high half into the low one.
uint64_t fold(uint64_t a, uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

// The hash the string table is indexed by. Inlined and a few multiplies for
// the short names tables hold (a call to the library's hash cost more than
// the look-up it serves); every byte counts and the index takes its low bits.
uint64_t nameHash(const char* p, size_t n) {
  constexpr uint64_t kA = 0xa0761d6478bd642full;
  constexpr uint64_t kB = 0xe7037ed1a0b428dbull;
  uint64_t seed = kA ^ n;
  uint64_t a = 0;
  uint64_t b = 0;
  if (n <= 16) {
    if (n >= 4) {
      const size_t half = (n >> 3) << 2;
      a = (load32(p) << 32) | load32(p + half);
      b = (load32(p + n - 4) << 32) | load32(p + n - 4 - half);
    } else if (n > 0) {
      a = (uint64_t{static_cast<unsigned char>(p[0])} << 16) |
          (uint64_t{static_cast<unsigned char>(p[n >> 1])} << 8) | static_cast<unsigned char>(p[n - 1]);
    }
  } else {
    size_t left = n;
    for (; left > 16; left -= 16, p += 16) seed = fold(load64(p) ^ kB, load64(p + 8) ^ seed);
    a = load64(p + left - 16);
    b = load64(p + left - 8);
  }
  return fold(kB ^ n, fold(a ^ kB, b ^ seed));
}

uint64_t nameHash(std::string_view name) { return nameHash(name.data(), name.size()); }

// Texts that name a pair of the string table begin with this.
constexpr std::string_view kReferencePrefix = "@string/";
// References read before their pairs are fetched together.
constexpr size_t kPendingTexts = 64;
// Batches of references in the look-up at once, each a step further on.
constexpr size_t kLookUpSteps = 3;

// Sets `field` to a name joined right after the package folder, when it is
// empty or stays inside the folder; any other name counts as absent and
// gives one line naming `kind`.
void assignPackageSuffix(std::string* field, std::string name, const char* kind) {
  if (name.empty() || rules::isUsablePackageSuffix(name)) {
    *field = std::move(name);
  } else {
    engine::log("content: %s name '%s' refused: it leaves the package folder", kind, name.c_str());
  }
}

// Room for the entries a document announces; the count is the content's
// word, so it only sizes the list up to a bound and never limits it.
template <class T>
void reserveFromCount(std::vector<T*>& list, int32_t count) {
  constexpr int32_t kMaxReserved = 1024;
  if (count > 0) list.reserve(list.size() + static_cast<size_t>(std::min(count, kMaxReserved)));
}

}  // namespace

// A reference met while reading the main document, resolved later with
// others: the field it fills and the key (in the document, valid while it is).
struct LorvaneApplication::PendingText {
  std::string* field;
  const char* key;  // after "@string/"
  size_t length;
  uint64_t hash;
  const LorvaneStringPair* pair;  // while resolving
};

// References of finished elements on their way through the look-up.
struct LorvaneApplication::PendingBatch {
  PendingText texts[kPendingTexts];
  uint32_t found[kPendingTexts];  // the table entries the index names
  size_t count = 0;
  int step = 0;  // steps taken; 0 when empty
  uint64_t generation = 0;  // of the index the entries were found in
};

// ---- tree reader ---------------------------------------------------------

// Reads chapters, levels, questions and answers. With `strings` set (the
// application's own load), every text the "@string/" substitution covers is
// resolved as it is read, so it is copied once and the tree is not walked a
// second time; without it (an element read on its own), texts stay as written.
struct TreeReader {
  // References read and not yet resolved. A text written again before its
  // reference is resolved drops that reference (only the texts of the
  // element being read can be written twice). When `texts` is full, the
  // references of the elements read to the end move on through the look-up
  // in batches, one step each time, while the reader goes on: the memory
  // each step reads has been fetched by the time it is taken.
  struct Pending {
    LorvaneApplication::PendingText texts[kPendingTexts];
    size_t count = 0;
    size_t mark = 0;  // the first reference of the element being read
    LorvaneApplication::PendingBatch batches[kLookUpSteps];
    size_t oldest = 0;  // the batch furthest on
  };

  LorvaneApplication* strings = nullptr;
  Pending* pending = nullptr;  // set with `strings`

  // The raw text `raw`, or the table's text it names.
  void text(std::string& field, const char* raw) const {
    const size_t n = std::strlen(raw);
    if (strings != nullptr) {
      if (n > kReferencePrefix.size() &&
          std::memcmp(raw, kReferencePrefix.data(), kReferencePrefix.size()) == 0) {
        defer(field, raw + kReferencePrefix.size(), n - kReferencePrefix.size());
        return;
      }
      overwrite(field);
    }
    field.assign(raw, n);
  }
  void text(std::string& field, std::string raw) const {
    if (strings != nullptr) {
      overwrite(field);
      if (const LorvaneStringPair* pair = strings->referencedString(raw)) {
        field = pair->value;
        return;
      }
    }
    field = std::move(raw);
  }
  // `to` takes the text `from` has or is waiting for.
  void copyText(std::string& to, const std::string& from) const {
    if (strings != nullptr) {
      overwrite(to);
      if (pending->count > pending->mark) {
        const LorvaneApplication::PendingText last = pending->texts[pending->count - 1];
        if (last.field == &from) {
          defer(to, last.key, last.length, last.hash);
          return;
        }
      }
    }
    to = from;
  }

  void defer(std::string& field, const char* key, size_t length) const {
    defer(field, key, length, nameHash(key, length));
  }
  void defer(std::string& field, const char* key, size_t length, uint64_t hash) const {
    if (pending->count == kPendingTexts) advance();
    strings->prefetchSlot(hash);
    pending->texts[pending->count++] = {&field, key, length, hash, nullptr};
  }
  // Drops the references still waiting to fill `field`.
  void overwrite(const std::string& field) const {
    for (size_t i = pending->mark; i < pending->count; ++i) {
      if (pending->texts[i].field == &field) pending->texts[i].field = nullptr;
    }
  }
  // From here on, texts belong to a new element.
  void markElement() const {
    if (pending != nullptr) pending->mark = pending->count;
  }
  // Takes every batch a step on, the one furthest on to its end, and starts
  // a batch with the references of the elements read to the end. When the
  // element being read holds them all, resolves everything at once.
  void advance() const {
    Pending& p = *pending;
    if (p.mark == 0) {
      flush();
      return;
    }
    for (size_t i = 0; i < kLookUpSteps; ++i) {
      LorvaneApplication::PendingBatch& batch = p.batches[(p.oldest + i) % kLookUpSteps];
      if (batch.step != 0) strings->stepBatch(batch);
    }
    LorvaneApplication::PendingBatch& fresh = p.batches[p.oldest];
    p.oldest = (p.oldest + 1) % kLookUpSteps;
    std::copy(p.texts, p.texts + p.mark, fresh.texts);
    fresh.count = p.mark;
    strings->stepBatch(fresh);
    std::copy(p.texts + p.mark, p.texts + p.count, p.texts);
    p.count -= p.mark;
    p.mark = 0;
  }
  // Resolves every reference read so far, the batches furthest on first.
  void flush() const {
    if (pending == nullptr) return;
    Pending& p = *pending;
    for (size_t i = 0; i < kLookUpSteps; ++i) {
      LorvaneApplication::PendingBatch& batch = p.batches[(p.oldest + i) % kLookUpSteps];
      while (batch.step != 0) strings->stepBatch(batch);
    }
    if (p.count == 0) return;
    LorvaneApplication::PendingBatch& last = p.batches[p.oldest];
    std::copy(p.texts, p.texts + p.count, last.texts);
    last.count = p.count;
    do {
      strings->stepBatch(last);
    } while (last.step != 0);
    p.count = 0;
    p.mark = 0;
  }

  // Answers whether the answer's text as written is empty (a reference may
  // resolve to an empty text; the first-answer rule looks at the written one).
  bool answer(LorvaneAnswer& a, tinyxml2::XMLElement* element) const {
    if (element == nullptr) return true;
    a.LoadAnswerAttributes(element);
    return a.group == 1 ? answerGroupValue(a, element) : answerValue(a, element);
  }

  bool answerGroupValue(LorvaneAnswer& a, tinyxml2::XMLElement* element) const {
    if (element->FirstChild() == nullptr) return a.text.empty();
    std::vector<std::string> words;
    for (tinyxml2::XMLElement* v = rules::firstElement(element); v != nullptr;
         v = rules::nextElement(v)) {
      if (NodeName(v->Name()) == "value") words.emplace_back(rules::textOf(v));
    }
    if (words.empty()) {
      const char* raw = rules::textOf(element);
      text(a.text, raw);
      return *raw == '\0';
    }
    LorvaneArtificialIntelligence::AnswerRegexBuilder builder;
    builder.BuildFromWordGroup(std::move(words));
    std::string pattern = builder.GetRegularExpression();
    const bool empty = pattern.empty();
    text(a.text, std::move(pattern));
    return empty;
  }

  bool answerValue(LorvaneAnswer& a, tinyxml2::XMLElement* element) const {
    using LorvaneArtificialIntelligence::AnswerRegexBuilder;
    if (element->FirstChild() == nullptr) return a.text.empty();
    std::string pattern;
    bool required = false;
    bool optional = false;
    for (tinyxml2::XMLElement* child = rules::firstElement(element); child != nullptr;
         child = rules::nextElement(child)) {
      const NodeName name(child->Name());
      if (name == "requiredValue") {
        required = true;
        pattern += "[\\s]*";
        pattern += AnswerRegexBuilder::QuoteWords(rules::textOf(child));
      } else if (name == "optionalValue") {
        optional = true;
        pattern += "[\\s]*(";
        pattern += AnswerRegexBuilder::QuoteWords(rules::textOf(child));
        pattern += "?)?";
      }
    }
    if (required && optional) {
      pattern += "[\\s]*";
      a.text = std::move(pattern);
      return false;
    }
    const char* raw = rules::textOf(element);
    text(a.text, raw);
    return *raw == '\0';
  }

  void question(LorvaneQuestion& q, tinyxml2::XMLElement* element) const {
    if (element == nullptr) return;
    markElement();
    // Whether the first answer's text as written is empty.
    bool firstEmpty = questionAttributes(q, element);
    reserveFromCount(q.answers, q.answerLength);
    for (tinyxml2::XMLElement* child = rules::firstElement(element); child != nullptr;
         child = rules::nextElement(child)) {
      const NodeName name(child->Name());
      if (name == "answer") {
        auto* added = new LorvaneAnswer();
        const bool addedEmpty = answer(*added, child);
        q.answers.push_back(added);
        if (q.answers.size() == 1) firstEmpty = addedEmpty;
        // Under mistakes management the first correct answer also fills an
        // empty first answer, once per question.
        LorvaneAnswer* first = q.answers.front();
        if (q.mistakesManagement == 1 && firstEmpty && added->attribute == 1) {
          if (first != added) copyText(first->text, added->text);
          first->attribute = 1;
          first->group = added->group;
          q.mistakesManagement = 0;
        }
      } else if (name == "question") {
        text(q.questionText, rules::textOf(child));
      } else if (name == "label") {
        text(q.label, rules::textOf(child));
      } else if (name == "trueAnswer") {
        q.trueAnswer = rules::readInt(rules::textOf(child));
      } else if (name == "image") {
        q.LoadIllustrationAttributes(child);
      } else if (name == "timer") {
        q.LoadTimerAttributes(child);
      }
    }
  }

  // Answers whether the first answer's text as written is empty (true when
  // there is none yet).
  bool questionAttributes(LorvaneQuestion& q, tinyxml2::XMLElement* element) const {
    bool firstEmpty = q.answers.empty() || q.answers.front()->text.empty();
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
      const NodeName key(a->Name());
      const char* value = a->Value();
      if (key == "type") {
        readCode(value, kQuestionTypes, &q.type);
      } else if (key == "answerContentType") {
        readCode(value, kAnswerContentTypes, &q.answerContentType);
      } else if (key == "view") {
        if (is(value, "wide")) q.wide = 1;
      } else if (key == "answerLength") {
        q.answerLength = rules::readInt(value);
      } else if (key == "caseRespect") {
        q.caseRespect = rules::readFlag(value) ? 1 : 0;
      } else if (key == "mistakesManagement") {
        q.mistakesManagement = rules::readFlag(value) ? 1 : 0;
      } else if (key == "src") {
        assignPackageSuffix(&q.src, value, "scene");
      } else if (key == "gratification") {
        q.gratification = value;
      } else if (key == "value") {
        if (q.answers.empty()) firstEmpty = *value == '\0';
        auto* added = new LorvaneAnswer();
        text(added->text, value);
        q.answers.push_back(added);
      }
    }
    return firstEmpty;
  }

  void article(LorvaneArticle& level, tinyxml2::XMLElement* element) const {
    if (element == nullptr) return;
    articleAttributes(level, element);
    reserveFromCount(level.questions, level.questionLength);
    for (tinyxml2::XMLElement* child = rules::firstElement(element); child != nullptr;
         child = rules::nextElement(child)) {
      const NodeName name(child->Name());
      if (name == "question" || name == "activity") {
        auto* q = new LorvaneQuestion();
        question(*q, child);
        level.questions.push_back(q);
      }
    }
  }

  void articleAttributes(LorvaneArticle& level, tinyxml2::XMLElement* element) const {
    markElement();
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
      const NodeName key(a->Name());
      if (key == "chapterId") {
        level.chapterId = rules::readInt(a->Value());
      } else if (key == "id") {
        level.id = rules::readInt(a->Value());
      } else if (key == "name") {
        text(level.name, a->Value());
      } else if (key == "questionLength") {
        level.questionLength = rules::readInt(a->Value());
      }
    }
  }

  void chapter(LorvaneChapter& c, tinyxml2::XMLElement* element) const {
    if (element == nullptr) return;
    chapterAttributes(c, element);
    reserveFromCount(c.articles, c.articleLength);
    for (tinyxml2::XMLElement* child = rules::firstElement(element); child != nullptr;
         child = rules::nextElement(child)) {
      if (NodeName(child->Name()) != "article") continue;
      auto* level = new LorvaneArticle();
      article(*level, child);
      c.articles.push_back(level);
      // Only the first level of the first chapter starts open.
      if (c.id > 1 || level->id > 1) level->locked = 1;
    }
  }

  void chapterAttributes(LorvaneChapter& c, tinyxml2::XMLElement* element) const {
    markElement();
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
      const NodeName key(a->Name());
      if (key == "id") {
        c.id = rules::readInt(a->Value());
      } else if (key == "name") {
        text(c.name, a->Value());
      } else if (key == "articleLength") {
        c.articleLength = rules::readInt(a->Value());
      }
    }
  }

  void source(LorvaneApplication& app, tinyxml2::XMLElement* src) const {
    if (src == nullptr) return;
    for (tinyxml2::XMLElement* child = rules::firstElement(src); child != nullptr;
         child = rules::nextElement(child)) {
      if (NodeName(child->Name()) != "chapter") continue;
      auto* c = new LorvaneChapter();
      chapter(*c, child);
      app.chapters.push_back(c);
    }
  }

  void nodeContent(LorvaneApplication& app, tinyxml2::XMLElement* root) const {
    if (root == nullptr) return;
    for (tinyxml2::XMLElement* child = rules::firstElement(root); child != nullptr;
         child = rules::nextElement(child)) {
      const NodeName name(child->Name());
      if (name == "manifest") {
        if (const char* dataType = child->Attribute("dataType")) app.manifest->dataType = dataType;
      } else if (name == "src") {
        source(app, child);
      }
    }
  }
};

// ---- string pair, answer -------------------------------------------------

LorvaneStringPair::LorvaneStringPair(std::string name, std::string value)
    : name(std::move(name)), value(std::move(value)) {}

void* LorvaneStringPair::operator new(size_t size) {
  return qxapi::pool::take<LorvaneStringPair>(size);
}
void LorvaneStringPair::operator delete(void* p, size_t size) {
  qxapi::pool::give<LorvaneStringPair>(p, size);
}
void* LorvaneAnswer::operator new(size_t size) { return qxapi::pool::take<LorvaneAnswer>(size); }
void LorvaneAnswer::operator delete(void* p, size_t size) {
  qxapi::pool::give<LorvaneAnswer>(p, size);
}
void* LorvaneQuestion::operator new(size_t size) {
  return qxapi::pool::take<LorvaneQuestion>(size);
}
void LorvaneQuestion::operator delete(void* p, size_t size) {
  qxapi::pool::give<LorvaneQuestion>(p, size);
}

LorvaneAnswer::LorvaneAnswer(std::string text) : text(std::move(text)) {}

LorvaneAnswer::LorvaneAnswer(std::string text, bool attribute)
    : text(std::move(text)), attribute(attribute ? 1 : 0) {}

void LorvaneAnswer::Load(tinyxml2::XMLElement* element) { TreeReader{}.answer(*this, element); }

void LorvaneAnswer::LoadAnswerAttributes(tinyxml2::XMLElement* element) {
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    const NodeName name(a->Name());
    if (name == "attribute") {
      attribute = rules::readFlag(a->Value()) ? 1 : 0;
    } else if (name == "group") {
      group = rules::readFlag(a->Value()) ? 1 : 0;
    }
  }
}

void LorvaneAnswer::ParseAnswerGroupValue(tinyxml2::XMLElement* element) {
  TreeReader{}.answerGroupValue(*this, element);
}

void LorvaneAnswer::ParseAnswerValue(tinyxml2::XMLElement* element) {
  TreeReader{}.answerValue(*this, element);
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

void LorvaneQuestion::Load(tinyxml2::XMLElement* element) { TreeReader{}.question(*this, element); }

void LorvaneQuestion::LoadQuestionAttributes(tinyxml2::XMLElement* element) {
  TreeReader{}.questionAttributes(*this, element);
}

void LorvaneQuestion::LoadIllustrationAttributes(tinyxml2::XMLElement* element) {
  const char* value = nullptr;
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    if (NodeName(a->Name()) == "src") {
      value = a->Value();
      break;
    }
  }
  if (value == nullptr) return;
  std::string name = value;
  // Packages written for case-insensitive file systems name the folder "assets".
  static const char kLower[] = "/assets/";
  if (name.compare(0, sizeof(kLower) - 1, kLower) == 0) name[1] = 'A';
  assignPackageSuffix(&image, std::move(name), "image");
}

void LorvaneQuestion::LoadTimerAttributes(tinyxml2::XMLElement* element) {
  // Both attributes are read before converting, so their order does not matter.
  const char* interval = nullptr;
  const char* unit = nullptr;
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    const NodeName name(a->Name());
    if (interval == nullptr && name == "interval") {
      interval = a->Value();
    } else if (unit == nullptr && name == "unit") {
      unit = a->Value();
    }
  }
  if (interval != nullptr) timer = rules::readFloat(interval);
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

void LorvaneArticle::Load(tinyxml2::XMLElement* element) { TreeReader{}.article(*this, element); }

void LorvaneArticle::LoadArticleAttributes(tinyxml2::XMLElement* element) {
  TreeReader{}.articleAttributes(*this, element);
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

void LorvaneChapter::Load(tinyxml2::XMLElement* element) { TreeReader{}.chapter(*this, element); }

void LorvaneChapter::LoadChapterAttributes(tinyxml2::XMLElement* element) {
  TreeReader{}.chapterAttributes(*this, element);
}

// ---- application ---------------------------------------------------------

LorvaneApplication::LorvaneApplication()
    : manifest(new LorvaneApplicationManifest()),
      marketData(new LorvaneMarketData()),
      mediasData(new LorvaneMediasData()),
      design(new LorvaneDesign()) {}

LorvaneApplication::~LorvaneApplication() {
  // The large blocks go before the tree's many small ones: each large block
  // freed has the C heap first sort all the small blocks freed before it.
  std::vector<IndexSlot>().swap(stringIndex_);
  for (LorvaneStringPair* pair : stringTable) delete pair;
  std::vector<LorvaneStringPair*>().swap(stringTable);
  delete manifest;
  delete marketData;
  delete mediasData;
  delete design;
  for (LorvaneChapter* chapter : chapters) delete chapter;
}

void LorvaneApplication::LoadStringTable(tinyxml2::XMLDocument* doc) {
  for (LorvaneStringPair* pair : stringTable) delete pair;
  stringTable.clear();
  pairHashes_.clear();
  if (doc != nullptr && doc->RootElement() != nullptr) {
    // Each name is hashed as it is read, while it is in the cache.
    hashingPairs_ = true;
    LoadStringTableNodeContent(doc->RootElement());
    hashingPairs_ = false;
  }
  indexStringTable(pairHashes_.size() == stringTable.size());
  pairHashes_.clear();
  pairHashes_.shrink_to_fit();
}

namespace {

// What a slot keeps of a name's hash: the bits its position does not give
// (the index has far fewer than 2^32 slots).
uint32_t slotTag(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

}  // namespace

void LorvaneApplication::prefetchSlot(uint64_t hash) const {
  if (!stringIndex_.empty()) __builtin_prefetch(&stringIndex_[hash & (stringIndex_.size() - 1)]);
}

void LorvaneApplication::indexStringTable(bool hashed) {
  size_t slots = 16;
  while (3 * slots < 4 * stringTable.size()) slots *= 2;
  stringIndex_.assign(slots, IndexSlot{});
  const size_t mask = slots - 1;
  // More pairs than an index can number are left to the look-up's miss.
  const size_t pairs = std::min<size_t>(stringTable.size(), UINT32_MAX - 1);
  if (!hashed) {
    pairHashes_.resize(pairs);
    for (size_t i = 0; i < pairs; ++i) pairHashes_[i] = nameHash(stringTable[i]->name);
  }
  // Slots are fetched a few pairs ahead: the names are in the table's order,
  // their slots anywhere.
  constexpr size_t kAhead = 16;
  for (size_t i = 0; i < pairs; ++i) {
    if (i + kAhead < pairs) __builtin_prefetch(&stringIndex_[pairHashes_[i + kAhead] & mask]);
    const std::string& name = stringTable[i]->name;
    const uint64_t h = pairHashes_[i];
    const uint32_t tag = slotTag(h);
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
  if (!hashed) pairHashes_.clear();
  indexedPairs_ = stringTable.size();
  ++indexGeneration_;
}

const LorvaneStringPair* LorvaneApplication::findString(std::string_view key) {
  if (indexedPairs_ != stringTable.size() || stringIndex_.empty()) indexStringTable();
  const uint64_t h = nameHash(key);
  const uint32_t tag = slotTag(h);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const size_t mask = stringIndex_.size() - 1;
    bool renamed = false;
    for (size_t s = h & mask;; s = (s + 1) & mask) {
      const IndexSlot& slot = stringIndex_[s];
      if (slot.pair == 0) break;
      if (slot.tag != tag) continue;
      const LorvaneStringPair* pair = stringTable[slot.pair - 1];
      if (pair->name == key) return pair;
      // A pair replaced or renamed behind the index.
      renamed = true;
    }
    if (!renamed) return nullptr;
    indexStringTable();  // the key may be a replaced pair's: index the table as it is
  }
  return nullptr;
}

void LorvaneApplication::stepBatch(PendingBatch& batch) {
  PendingText* const texts = batch.texts;
  const size_t count = batch.count;
  constexpr uint32_t kNone = UINT32_MAX;
  // Each step fetches what the next one reads, for every text at once: the
  // slot (fetched when the text was read), the table's entry, the pair, the
  // value. The first slot whose hash matches decides, as in
  // findString; a name that differs there goes to findString itself, for
  // this text and all after it, so that an index found stale is remade
  // exactly where findString would remake it (and a batch found in an index
  // made again since goes to findString whole).
  switch (batch.step) {
    case 0: {
      if (indexedPairs_ != stringTable.size() || stringIndex_.empty()) indexStringTable();
      const size_t mask = stringIndex_.size() - 1;
      batch.generation = indexGeneration_;
      for (size_t i = 0; i < count; ++i) {
        const PendingText& t = texts[i];
        const uint32_t tag = slotTag(t.hash);
        batch.found[i] = kNone;
        for (size_t s = t.hash & mask;; s = (s + 1) & mask) {
          const IndexSlot& slot = stringIndex_[s];
          if (slot.pair == 0) break;
          if (slot.tag == tag) {
            batch.found[i] = slot.pair - 1;
            __builtin_prefetch(&stringTable[batch.found[i]]);
            break;
          }
        }
      }
      break;
    }
    case 1:
      for (size_t i = 0; i < count; ++i) {
        // An index made again since may have dropped the entry.
        const uint32_t entry = batch.found[i];
        texts[i].pair = entry < stringTable.size() ? stringTable[entry] : nullptr;
        if (texts[i].pair != nullptr) __builtin_prefetch(texts[i].pair);
      }
      break;
    case 2: {
      bool exact = batch.generation == indexGeneration_;
      for (size_t i = 0; i < count; ++i) {
        PendingText& t = texts[i];
        const std::string_view key(t.key, t.length);
        if (exact && t.pair != nullptr && t.pair->name != key) exact = false;
        if (!exact) t.pair = findString(key);
        if (t.pair != nullptr) __builtin_prefetch(t.pair->value.data());
      }
      break;
    }
    default:
      for (size_t i = 0; i < count; ++i) {
        const PendingText& t = texts[i];
        if (t.field == nullptr) continue;  // written again since
        if (t.pair != nullptr) {
          *t.field = t.pair->value;
        } else {
          t.field->assign(t.key - kReferencePrefix.size(), t.length + kReferencePrefix.size());
        }
      }
      batch.count = 0;
      batch.step = 0;
      return;
  }
  ++batch.step;
}

void LorvaneApplication::LoadStringTableNodeContent(tinyxml2::XMLElement* root) {
  if (root == nullptr) return;
  for (tinyxml2::XMLElement* child = rules::firstElement(root); child != nullptr;
       child = rules::nextElement(child)) {
    if (NodeName(child->Name()) != "string") continue;
    // The name and the text are built in place, each measured once.
    const char* name = "";
    for (const tinyxml2::XMLAttribute* a = child->FirstAttribute(); a != nullptr; a = a->Next()) {
      if (NodeName(a->Name()) == "name") {
        name = a->Value();
        break;
      }
    }
    auto* pair = new LorvaneStringPair(name, rules::textOf(child));
    stringTable.push_back(pair);
    if (hashingPairs_) pairHashes_.push_back(nameHash(pair->name));
  }
}

void LorvaneApplication::LoadStringTablePairAttributes(tinyxml2::XMLElement* element,
                                                       LorvaneStringPair* pair) {
  if (element == nullptr || pair == nullptr) return;
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    if (NodeName(a->Name()) == "name") {
      pair->name = a->Value();
      return;
    }
  }
}

void LorvaneApplication::Load(tinyxml2::XMLDocument* doc) {
  tinyxml2::XMLElement* root = doc != nullptr ? doc->RootElement() : nullptr;
  if (root != nullptr) {
    LoadApplicationAttributes(root);
    // The tree's texts are substituted as they are read, a batch at a time.
    TreeReader::Pending pending;
    TreeReader reader{this, &pending};
    reader.nodeContent(*this, root);
    reader.flush();
  }
  loadState();
}

void LorvaneApplication::LoadApplicationAttributes(tinyxml2::XMLElement* root) {
  if (root == nullptr) return;
  for (const tinyxml2::XMLAttribute* a = root->FirstAttribute(); a != nullptr; a = a->Next()) {
    const NodeName key(a->Name());
    const char* value = a->Value();
    if (key == "name") {
      manifest->displayName = value;
      ApplyStringFromTableWithFullKey(value, manifest->displayName);
    } else if (key == "version") {
      if (*value != '\0') manifest->version = value;
    } else if (key == "versionCode") {
      if (*value != '\0') manifest->versionCode = value;
    } else if (key == "id") {
      // The id names the writable data folder.
      if (*value != '\0' && qxapi::guard::isSafeId(value)) manifest->id = value;
    } else if (key == "language") {
      manifest->language = value;
    } else if (key == "keyboard") {
      manifest->keyboard = value;
    }
  }
}

void LorvaneApplication::LoadApplicationNodeContent(tinyxml2::XMLElement* root) {
  TreeReader{}.nodeContent(*this, root);
}

void LorvaneApplication::LoadApplicationSource(tinyxml2::XMLElement* src) {
  TreeReader{}.source(*this, src);
}

void LorvaneApplication::LoadApplicationManifest(tinyxml2::XMLElement* element) {
  if (element == nullptr) return;
  if (const char* dataType = element->Attribute("dataType")) manifest->dataType = dataType;
}

void LorvaneApplication::ApplyStringFromTableWithFullKey(const std::string& value,
                                                         std::string& target) {
  if (const LorvaneStringPair* pair = referencedString(value)) target = pair->value;
}

const LorvaneStringPair* LorvaneApplication::referencedString(std::string_view text) {
  if (text.size() <= kReferencePrefix.size() ||
      text.compare(0, kReferencePrefix.size(), kReferencePrefix) != 0) {
    return nullptr;
  }
  return findString(text.substr(kReferencePrefix.size()));
}

std::string LorvaneApplication::getStringFromTable(std::string key) {
  const LorvaneStringPair* pair = findString(key);
  return pair != nullptr ? pair->value : "";
}

}  // namespace LorvaneRuntime
