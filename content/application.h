// The in-memory model of one quiz application: chapters, levels (articles),
// questions and answers, the string table, and the four descriptor records,
// with the readers of the main document and the string table.
// Ownership is by plain new and delete: the application owns its whole tree
// and its records; deleting it deletes everything. Single-threaded: loaded
// and read on the engine thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/application_manifest.h"
#include "content/design.h"
#include "content/market_data.h"
#include "content/medias_data.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace LorvaneRuntime {

// Codes of the question attribute "type".
enum QuestionType : int32_t {
  kClickerQuestion = 0,
  kKeyboardReactorQuestion = 5,
  kTextZoneQuestion = 6,
  kBooleanAnalyzerQuestion = 10,
  kViewerQuestion = 16,
  kSceneQuestion = 18,
};

// Codes of the question attribute "answerContentType".
enum AnswerContentType : int32_t {
  kStandardContent = 0,
  kNumericContent = 1,
  kAlphaNumericContent = 2,
  kNameContent = 3,
  kEmailAddressContent = 4,
  kPasswordContent = 5,
  kPinContent = 6,
  kAutoCorrectedContent = 7,
  kDecimalNumberContent = 8,
};

struct TreeReader;

class LorvaneStringPair {
 public:
  LorvaneStringPair() = default;
  LorvaneStringPair(std::string name, std::string value);
  // Blocks from a per-thread pool (qxapi/pool/block_pool.h): a
  // package holds hundreds of thousands of these.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  std::string name;
  std::string value;
};

class LorvaneAnswer {
 public:
  LorvaneAnswer() = default;
  explicit LorvaneAnswer(std::string text);
  LorvaneAnswer(std::string text, bool attribute);
  virtual ~LorvaneAnswer() = default;
  // Pooled, as the pairs are.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  // Reads the element's flags, then its content (plain or word group).
  void Load(tinyxml2::XMLElement* element);
  void LoadAnswerAttributes(tinyxml2::XMLElement* element);
  // Word group: the pattern of the "value" children, any order.
  void ParseAnswerGroupValue(tinyxml2::XMLElement* element);
  // Plain: a pattern from "requiredValue" and "optionalValue" children when
  // both kinds occur, else the element's own text.
  void ParseAnswerValue(tinyxml2::XMLElement* element);

  std::string text;       // plain answer text or regular-expression text
  uint8_t attribute = 0;  // 1 = the correct answer
  uint8_t group = 0;      // 1 = word-group answer
};

class LorvaneQuestion {
 public:
  LorvaneQuestion() = default;
  LorvaneQuestion(std::string text, int trueAnswer);
  // Four answers a..d; the k-th is correct exactly when trueAnswer == k.
  LorvaneQuestion(std::string text, std::string a, std::string b, std::string c, std::string d,
                  int trueAnswer);
  // Takes over `answers`.
  LorvaneQuestion(std::string text, std::vector<LorvaneAnswer*> answers, int trueAnswer);
  virtual ~LorvaneQuestion();
  LorvaneQuestion(const LorvaneQuestion&) = delete;
  LorvaneQuestion& operator=(const LorvaneQuestion&) = delete;
  // Pooled, as the pairs are.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  void Load(tinyxml2::XMLElement* element);
  void LoadQuestionAttributes(tinyxml2::XMLElement* element);
  // Element "image". A name that would leave the package folder is absent.
  void LoadIllustrationAttributes(tinyxml2::XMLElement* element);
  // Element "timer": interval converted by unit into seconds.
  void LoadTimerAttributes(tinyxml2::XMLElement* element);
  // Sets `answerOrder` to 0..n-1 for n answers.
  void resetAnswerIterator();

  std::string questionText;
  std::string label;
  std::string image;  // "/" + a path below the package folder, or empty
  std::string src;    // "/" + a scene-description path below the package folder, or empty
  std::string gratification;
  std::vector<LorvaneAnswer*> answers;  // owned
  std::vector<int32_t> answerOrder;
  int32_t answerLength = 0;
  int32_t trueAnswer = 0;  // 1..4, the correct clicker button
  uint8_t caseRespect = 0;
  uint8_t mistakesManagement = 0;
  uint8_t wide = 0;
  float timer = 0.0f;  // seconds, 0 = no timer
  int32_t type = kClickerQuestion;
  int32_t answerContentType = kStandardContent;
};

class LorvaneArticle {
 public:
  LorvaneArticle() = default;
  virtual ~LorvaneArticle();
  LorvaneArticle(const LorvaneArticle&) = delete;
  LorvaneArticle& operator=(const LorvaneArticle&) = delete;

  void Load(tinyxml2::XMLElement* element);
  void LoadArticleAttributes(tinyxml2::XMLElement* element);
  // Rebuilds `questionOrder`: every index once, shuffled window by window
  // with the C library's rand().
  void resetQuestionsIterator();

  std::string name;
  std::vector<LorvaneQuestion*> questions;  // owned
  std::vector<int32_t> questionOrder;
  int32_t questionLength = 0;
  int32_t id = 0;
  int32_t chapterId = 0;
  uint8_t locked = 0;  // 1 = locked
};

class LorvaneChapter {
 public:
  LorvaneChapter() = default;
  virtual ~LorvaneChapter();
  LorvaneChapter(const LorvaneChapter&) = delete;
  LorvaneChapter& operator=(const LorvaneChapter&) = delete;

  void Load(tinyxml2::XMLElement* element);
  void LoadChapterAttributes(tinyxml2::XMLElement* element);

  std::string name;
  std::vector<LorvaneArticle*> articles;  // owned
  int32_t articleLength = 0;
  int32_t id = 0;
  uint8_t locked = 0;
};

class LorvaneApplication {
 public:
  // An empty application with its manifest and three descriptor records.
  LorvaneApplication();
  virtual ~LorvaneApplication();
  LorvaneApplication(const LorvaneApplication&) = delete;
  LorvaneApplication& operator=(const LorvaneApplication&) = delete;

  // Replaces the string table with the "string" children of the root.
  void LoadStringTable(tinyxml2::XMLDocument* doc);
  void LoadStringTableNodeContent(tinyxml2::XMLElement* root);
  void LoadStringTablePairAttributes(tinyxml2::XMLElement* element, LorvaneStringPair* pair);

  // Reads the main document (root attributes, manifest, chapters), applies
  // the "@string/" references, then restores the saved state (also when the
  // document has no root).
  void Load(tinyxml2::XMLDocument* doc);
  void LoadApplicationAttributes(tinyxml2::XMLElement* root);
  void LoadApplicationNodeContent(tinyxml2::XMLElement* root);
  void LoadApplicationSource(tinyxml2::XMLElement* src);
  void LoadApplicationManifest(tinyxml2::XMLElement* manifest);

  // When `value` is "@string/" + a key of the table, sets `target` to the
  // first pair's value; otherwise leaves `target` as it is.
  void ApplyStringFromTableWithFullKey(const std::string& value, std::string& target);
  // The first pair's value for `key`, "" when there is none.
  std::string getStringFromTable(std::string key);

  // Saved progress: lock flags, focus and reset time, read from and written
  // to the typed preferences.
  void loadState();
  void saveState();

  std::vector<LorvaneChapter*> chapters;  // owned
  // Looked up through an index made when the table is loaded; it is made
  // again when the table's size changes or a look-up finds its pair renamed
  // (a pair given a new name in place is found after the next reload).
  std::vector<LorvaneStringPair*> stringTable;  // owned
  LorvaneApplicationManifest* manifest = nullptr;  // owned
  LorvaneMarketData* marketData = nullptr;         // owned
  LorvaneMediasData* mediasData = nullptr;         // owned
  LorvaneDesign* design = nullptr;                 // owned
  int32_t focusChapter = 0;
  int32_t focusArticle = 0;
  float mistakeCount = 0.0f;  // carried from level to level, never saved

 private:
  friend struct TreeReader;
  struct PendingText;
  struct PendingBatch;
  // The first pair named by `text` when it is "@string/" + a key, or null.
  const LorvaneStringPair* referencedString(std::string_view text);
  // The first pair named `key`, or null.
  const LorvaneStringPair* findString(std::string_view key);
  // Sets each text of the batch to its pair's value, or to the reference as
  // written when no pair has the key: what findString gives, for many keys
  // at once so that their memory is fetched together. Each call takes one
  // of the look-up's four steps and starts fetching what the next one
  // reads; after the fourth the batch is empty again.
  void stepBatch(PendingBatch& batch);
  // Starts fetching the index slot of a name hash.
  void prefetchSlot(uint64_t hash) const;
  // With `hashed`, pairHashes_ holds the names' hashes in the table's order.
  void indexStringTable(bool hashed = false);

  // Open addressing over the pairs, a power of two of slots at most three
  // quarters full: each slot holds the part of a name's hash its position
  // does not give and 1 + the index of the first pair of that name (0:
  // empty), so only a slot that matches leads to the pair. Eight slots to a
  // cache line keep the index small enough to stay near the processor. The
  // names stay in the pairs, so indexing copies no string and a look-up
  // compares with the live name.
  struct IndexSlot {
    uint32_t tag = 0;
    uint32_t pair = 0;
  };
  std::vector<IndexSlot> stringIndex_;
  size_t indexedPairs_ = 0;
  uint64_t indexGeneration_ = 0;  // counts the times the index was made
  // The names' hashes, taken while LoadStringTable reads them (empty otherwise).
  std::vector<uint64_t> pairHashes_;
  bool hashingPairs_ = false;
};

// Nothing creates it.
class GadgetApplication {
 public:
  GadgetApplication() = default;
};

}  // namespace LorvaneRuntime
