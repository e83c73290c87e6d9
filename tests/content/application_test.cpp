/*
 * Checks how a string table and a main document become chapters, articles, questions and answers,
 * and how the question order is shuffled. The table is loaded before the main document, because
 * Load replaces @string/ references with texts from it. Tests of the fixture files use
 * MainDocument, which fills a new application for each test, while others parse short XML held in
 * the test. Many expected answers are regular expressions put together from S and C, and one test
 * matches typed answers against such patterns. The last tests build questions and articles
 * directly, with no document.
 */
#include "content/application.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/answer_matcher.h"

using LorvaneRuntime::LorvaneAnswer;
using LorvaneRuntime::LorvaneApplication;
using LorvaneRuntime::LorvaneArticle;
using LorvaneRuntime::LorvaneQuestion;

namespace {

// S accepts a run of whitespace, an empty one included, and C is the same with an optional comma
// in front.
const std::string S = "[\\s]*";
const std::string C = ",?[\\s]*";

// A failed ASSERT_EQ leaves only this function and the caller goes on. SetUp therefore checks the
// number of chapters itself, before a test indexes them.
void parseFixture(const char* name, tinyxml2::XMLDocument* doc) {
  const std::string path = std::string(QX_FIXTURES) + "/content/" + name;
  ASSERT_EQ(doc->LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
}

// Loads a string table and a main document given as text.
void loadTexts(LorvaneApplication& app, const char* table, const char* main) {
  // Both documents end with this function, so the application has to hold its own copies of the
  // texts.
  tinyxml2::XMLDocument tableDoc;
  tinyxml2::XMLDocument mainDoc;
  ASSERT_EQ(tableDoc.Parse(table), tinyxml2::XML_SUCCESS);
  ASSERT_EQ(mainDoc.Parse(main), tinyxml2::XML_SUCCESS);
  app.LoadStringTable(&tableDoc);
  app.Load(&mainDoc);
}

class MainDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    tinyxml2::XMLDocument table(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLDocument main(true, tinyxml2::PRESERVE_WHITESPACE);
    parseFixture("strings.xml", &table);
    parseFixture("main.xml", &main);
    app.LoadStringTable(&table);
    app.Load(&main);
    ASSERT_EQ(app.chapters.size(), 4u);
  }
  LorvaneQuestion& question(size_t chapter, size_t article, size_t index) {
    return *app.chapters.at(chapter)->articles.at(article)->questions.at(index);
  }
  LorvaneApplication app;
};

TEST_F(MainDocument, RootAttributesFillTheManifest) {
  EXPECT_EQ(app.manifest->displayName, "Sample Quiz");
  EXPECT_EQ(app.manifest->version, "2.0");
  EXPECT_EQ(app.manifest->versionCode, "");  // empty values do not replace
  EXPECT_EQ(app.manifest->id, "org.sample");
  EXPECT_EQ(app.manifest->language, "");  // copied also when empty
  EXPECT_EQ(app.manifest->keyboard, "azerty");
  EXPECT_EQ(app.manifest->dataType, "quiz");
}

TEST_F(MainDocument, StringTableIsReadInOrder) {
  ASSERT_EQ(app.stringTable.size(), 7u);
  EXPECT_EQ(app.stringTable[0]->name, "app_title");
  EXPECT_EQ(app.stringTable[6]->name, "");
  EXPECT_EQ(app.stringTable[6]->value, "nameless");
  EXPECT_EQ(app.getStringFromTable("capital"), "Which city is the capital of France?");
  EXPECT_EQ(app.getStringFromTable("absent"), "");
}

// A reference with no pair stays as written. A text that comes out of the table is final even when
// it looks like a reference itself, as the label shows.
TEST_F(MainDocument, StringReferencesAreResolvedOnce) {
  const LorvaneQuestion& q = question(0, 0, 0);
  EXPECT_EQ(app.chapters[0]->name, "First steps");
  EXPECT_EQ(app.chapters[0]->articles[0]->name, "@string/missing_key");
  EXPECT_EQ(q.questionText, "Which city is the capital of France?");  // first pair wins
  EXPECT_EQ(q.label, "@string/app_title");                            // not resolved again
  EXPECT_EQ(q.answers[0]->text, "Paris");
  EXPECT_EQ(question(0, 0, 1).questionText, "@string/");  // empty key stays

  std::string target = "kept";
  // The target changes only when the value starts with exactly @string/, case included, and the
  // key has a pair. The refused calls leave it as it was.
  app.ApplyStringFromTableWithFullKey("plain", target);
  EXPECT_EQ(target, "kept");
  app.ApplyStringFromTableWithFullKey("@String/app_title", target);
  EXPECT_EQ(target, "kept");
  app.ApplyStringFromTableWithFullKey("@string/app_title", target);
  EXPECT_EQ(target, "Sample Quiz");
  // The key is the whole rest of the value, a NUL byte included.
  target = "kept";
  // The length is given because a plain C string would end at the NUL: 8 characters of prefix, 9
  // of key, the NUL and x make 19. The key is then longer than app_title and finds no pair.
  app.ApplyStringFromTableWithFullKey(std::string("@string/app_title\0x", 19), target);
  EXPECT_EQ(target, "kept");
}

// Look-ups go through an index; pairs added or replaced by code after the
// load are still found, and the first pair of a name still wins.
TEST_F(MainDocument, StringTableEditedAfterTheLoadIsFollowed) {
  app.stringTable.push_back(new LorvaneRuntime::LorvaneStringPair("added", "late"));
  app.stringTable.push_back(new LorvaneRuntime::LorvaneStringPair("capital", "second"));
  EXPECT_EQ(app.getStringFromTable("added"), "late");
  EXPECT_EQ(app.getStringFromTable("capital"), "Which city is the capital of France?");
  // The table holds raw pointers, so the pair is deleted before its slot is reused. The number of
  // pairs stays the same, so an index that watched only the size would still answer for app_title.
  delete app.stringTable[0];
  app.stringTable[0] = new LorvaneRuntime::LorvaneStringPair("renamed", "x");
  EXPECT_EQ(app.getStringFromTable("app_title"), "");
  std::string target;
  app.ApplyStringFromTableWithFullKey("@string/added", target);
  EXPECT_EQ(target, "late");
}

TEST_F(MainDocument, InitialLockRule) {
  struct Lock {
    size_t chapter, article;
    const char* name;
    int locked;
  };
  const Lock locks[] = {
      {0, 0, "@string/missing_key", 0},
      {0, 1, "zero", 0},
      {0, 2, "no id", 0},
      {0, 3, "second", 1},
      {0, 4, "negative", 0},
      {1, 0, "first of two", 1},
      {2, 0, "open", 0},
      {2, 1, "closed", 1},
  };
  for (const Lock& l : locks) {
    const LorvaneArticle& a = *app.chapters[l.chapter]->articles[l.article];
    // Comparing the name first shows when a row no longer points at the intended article, so a
    // changed fixture is not mistaken for a wrong lock.
    EXPECT_EQ(a.name, l.name);
    EXPECT_EQ(a.locked, l.locked) << l.name;
  }
  EXPECT_EQ(app.chapters[0]->locked, 0);
  // articleLength is the count the document announces, not the size of the list: the rows above
  // reach articles 0 to 4 of this chapter.
  EXPECT_EQ(app.chapters[0]->articleLength, 3);
  EXPECT_EQ(app.chapters[0]->articles[0]->questionLength, 2);
  EXPECT_EQ(app.chapters[0]->articles[0]->chapterId, 1);
}

TEST_F(MainDocument, QuestionAttributesAndChildren) {
  const LorvaneQuestion& q = question(0, 0, 0);
  EXPECT_EQ(q.type, LorvaneRuntime::kClickerQuestion);
  EXPECT_EQ(q.wide, 1);
  EXPECT_EQ(q.answerLength, 4);
  EXPECT_EQ(q.answerContentType, LorvaneRuntime::kNumericContent);
  EXPECT_EQ(q.gratification, "coin");
  EXPECT_EQ(q.trueAnswer, 1);
  ASSERT_EQ(q.answers.size(), 4u);
  EXPECT_EQ(q.answers[0]->attribute, 1);
  EXPECT_EQ(q.answers[1]->attribute, 0);
  EXPECT_EQ(q.answers[3]->text, "Lille");

  const LorvaneQuestion& t = question(0, 0, 1);
  EXPECT_EQ(t.type, LorvaneRuntime::kTextZoneQuestion);
  EXPECT_EQ(t.caseRespect, 1);
  EXPECT_EQ(t.src, "/Scenes/s.xml");

  const std::vector<LorvaneQuestion*>& forms = app.chapters[3]->articles[0]->questions;
  EXPECT_EQ(forms[2]->type, LorvaneRuntime::kKeyboardReactorQuestion);
  EXPECT_EQ(forms[2]->caseRespect, 0);  // only "true" counts
  EXPECT_EQ(forms[3]->type, LorvaneRuntime::kBooleanAnalyzerQuestion);
  EXPECT_EQ(forms[4]->type, LorvaneRuntime::kViewerQuestion);
  EXPECT_EQ(forms[5]->type, LorvaneRuntime::kSceneQuestion);
  EXPECT_EQ(forms[6]->type, LorvaneRuntime::kClickerQuestion);  // "Clicker" is unknown
  EXPECT_EQ(forms[6]->answerContentType, LorvaneRuntime::kDecimalNumberContent);
  EXPECT_EQ(forms[7]->answerContentType, LorvaneRuntime::kStandardContent);
  EXPECT_EQ(forms[7]->trueAnswer, 0);
}

TEST_F(MainDocument, ValueAnswerComesFirstAndBlocksTheCopy) {
  const LorvaneQuestion& q = question(0, 0, 1);
  // A value attribute on the question becomes an answer ahead of the child elements, with
  // attribute 0. As that first answer has text, no correct answer is copied into it and
  // mistakesManagement stays 1.
  ASSERT_EQ(q.answers.size(), 2u);
  EXPECT_EQ(q.answers[0]->text, "Plain");
  EXPECT_EQ(q.answers[0]->attribute, 0);
  EXPECT_EQ(q.answers[1]->text, "ignored as first");
  EXPECT_EQ(q.mistakesManagement, 1);
}

TEST_F(MainDocument, FirstCorrectAnswerFillsAnEmptyFirstAnswerOnce) {
  const LorvaneQuestion& q = question(3, 0, 0);
  // The gap between le and chat needs at least one whitespace character, while the last word sits
  // in an optional group, so le chat matches alone or with noir after it.
  const std::string pattern = S + "le[\\s]+chat" + S + "(noir?)?" + S;
  ASSERT_EQ(q.answers.size(), 3u);
  // The empty first answer has taken the text and attribute of the first correct one, and
  // mistakesManagement has gone to 0. The later correct answer does not replace that copy.
  EXPECT_EQ(q.answers[0]->text, pattern);
  EXPECT_EQ(q.answers[0]->attribute, 1);
  EXPECT_EQ(q.answers[0]->group, 0);
  EXPECT_EQ(q.answers[1]->text, pattern);
  EXPECT_EQ(q.answers[2]->text, "second correct");
  EXPECT_EQ(q.mistakesManagement, 0);
}

TEST_F(MainDocument, PlainAnswerContent) {
  const LorvaneQuestion& q = question(3, 0, 1);
  ASSERT_EQ(q.answers.size(), 4u);
  EXPECT_EQ(q.answers[0]->text, "");  // only requiredValue: the element's own text
  EXPECT_EQ(q.answers[1]->text, "plain");
  EXPECT_EQ(q.answers[2]->text, S + "c\\+\\+" + S + "(3\\.14?)?" + S);  // words quoted
  EXPECT_EQ(q.answers[3]->text, "");
}

TEST_F(MainDocument, WordGroupAnswers) {
  const LorvaneQuestion& q = question(3, 0, 2);
  ASSERT_EQ(q.answers.size(), 4u);
  EXPECT_EQ(q.answers[0]->group, 1);
  // Two words give one alternative for each order, and a comma and spaces may follow each word, so
  // both "red, blue" and "blue red" match.
  EXPECT_EQ(q.answers[0]->text,
            "(" + S + "red" + C + "blue" + C + ")|(" + S + "blue" + C + "red" + C + ")");
  EXPECT_EQ(q.answers[1]->text, "");  // four words: no pattern
  EXPECT_EQ(q.answers[2]->text, "own group text");
  EXPECT_EQ(q.answers[3]->text, S + S);
}

TEST_F(MainDocument, IllustrationAndSceneNames) {
  EXPECT_EQ(question(0, 0, 0).image, "/Assets/Images/paris.png");
  EXPECT_EQ(question(0, 0, 1).image, "/apple.png");  // only a leading "/assets/" changes
  const std::vector<LorvaneQuestion*>& forms = app.chapters[3]->articles[0]->questions;
  // A path that climbs with .. leaves the field empty, as if no name had been given.
  EXPECT_EQ(forms[5]->src, "");    // "../../escape.xml"
  EXPECT_EQ(forms[5]->image, "");  // no separator after the package folder
  EXPECT_EQ(forms[6]->image, "");  // "/x/../../up.png"
}

TEST_F(MainDocument, TimersInSeconds) {
  const std::vector<LorvaneQuestion*>& forms = app.chapters[3]->articles[0]->questions;
  EXPECT_FLOAT_EQ(question(0, 0, 0).timer, 120.0f);
  EXPECT_FLOAT_EQ(question(0, 0, 1).timer, 7200.0f);  // unit before interval still converts
  EXPECT_FLOAT_EQ(forms[3]->timer, 0.5f);
  EXPECT_FLOAT_EQ(forms[4]->timer, 45.0f);
  EXPECT_FLOAT_EQ(forms[6]->timer, 7.0f);  // unknown unit keeps the value
  EXPECT_FLOAT_EQ(forms[7]->timer, 0.0f);
}

// Under mistakes management the check wraps the first answer in a sentence
// pattern; a first answer that is itself a built pattern must keep matching.
TEST(Application, BuiltPatternFirstAnswerStillMatchesAsASentence) {
  using LorvaneArtificialIntelligence::AnswerRegexBuilder;
  using LorvaneArtificialIntelligence::MatchTypedAnswer;
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  ASSERT_EQ(doc.Parse("<a><src><chapter><article>"
                      "<question mistakesManagement='true'><answer attribute='true'>"
                      "<optionalValue>the</optionalValue><requiredValue>Seine</requiredValue>"
                      "<optionalValue>river</optionalValue></answer></question>"
                      "<question mistakesManagement='true'><answer attribute='true' group='true'>"
                      "<value>x</value><value>y</value></answer></question>"
                      "<question mistakesManagement='true'><answer attribute='true' group='true'>"
                      "<value>new york</value></answer></question>"
                      "</article></chapter></src></a>"),
            tinyxml2::XML_SUCCESS);
  LorvaneApplication app;
  app.Load(&doc);
  struct Case {
    size_t question;
    const char* typed;
    bool correct;
  };
  // Question 0 has optional words around Seine, question 1 takes x and y in either order, and
  // question 2 is one value whose inner space matches one or more spaces but not none.
  const Case cases[] = {
      {0, "the Seine river", true},
      {0, "Seine", true},
      {0, "Loire", false},
      {1, "y, x", true},
      {1, "x y", true},
      {1, "x z", false},
      {2, " new  york ", true},
      {2, "newyork", false},
  };
  const std::vector<LorvaneQuestion*>& questions = app.chapters.at(0)->articles.at(0)->questions;
  for (const Case& c : cases) {
    const LorvaneQuestion& q = *questions.at(c.question);
    ASSERT_EQ(q.mistakesManagement, 1);
    AnswerRegexBuilder builder;
    builder.BuildFromSentence(q.answers.at(0)->text);
    EXPECT_EQ(MatchTypedAnswer(builder.GetRegularExpression(), c.typed, false), c.correct)
        << q.answers[0]->text << " vs '" << c.typed << "'";
  }
}

TEST(Application, EmptyOrMissingDocumentsLeaveDefaults) {
  LorvaneApplication app;
  // A null document and one without a root element are both accepted and leave the application as
  // constructed, with marketData, mediasData and design already present.
  app.Load(nullptr);
  tinyxml2::XMLDocument empty;
  app.Load(&empty);
  app.LoadStringTable(&empty);
  EXPECT_TRUE(app.chapters.empty());
  EXPECT_TRUE(app.stringTable.empty());
  EXPECT_EQ(app.manifest->displayName, "Error 0x00002");
  EXPECT_EQ(app.focusChapter, 0);
  EXPECT_FLOAT_EQ(app.mistakeCount, 0.0f);
  ASSERT_NE(app.marketData, nullptr);
  ASSERT_NE(app.mediasData, nullptr);
  ASSERT_NE(app.design, nullptr);
}

TEST(Application, LoadStringTableReplacesThePairs) {
  LorvaneApplication app;
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse("<r><string name='a'>1</string><string name='b'/></r>"),
            tinyxml2::XML_SUCCESS);
  app.LoadStringTable(&doc);
  // The second load leaves 2 pairs and not 4: the table is replaced, while Load on a main document
  // adds to the chapters. An element with no text still makes a pair, with an empty value.
  app.LoadStringTable(&doc);
  ASSERT_EQ(app.stringTable.size(), 2u);
  EXPECT_EQ(app.getStringFromTable("a"), "1");
  EXPECT_EQ(app.stringTable[1]->value, "");
}

// Texts are looked up mostly in table order; a name met again later in the
// table, or asked for out of order, still gives its first pair.
TEST(Application, LookUpsInAnyOrderGiveTheFirstPairOfAName) {
  LorvaneApplication app;
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse("<r><string name='a'>1</string><string name='b'>2</string>"
                      "<string name='a'>3</string><string name='c'>4</string></r>"),
            tinyxml2::XML_SUCCESS);
  app.LoadStringTable(&doc);
  // After b is found at index 1, the next pair is the second a with value 3, so a search that
  // simply went on from the last hit would give 3 in the third step. Later steps repeat a name, go
  // back and miss.
  const char* const order[][2] = {{"a", "1"}, {"b", "2"}, {"a", "1"}, {"c", "4"},
                                  {"c", "4"}, {"b", "2"}, {"x", ""},  {"a", "1"}};
  for (const auto& step : order) EXPECT_EQ(app.getStringFromTable(step[0]), step[1]) << step[0];
  // A pair renamed in place right after a hit is not taken for its new name.
  app.getStringFromTable("b");
  // The renamed pair stands right after the last hit and holds 3, so a result of 2 shows that the
  // earlier pair still wins.
  app.stringTable[2]->name = "b";
  EXPECT_EQ(app.getStringFromTable("b"), "2");
}

// The first-answer rule looks at answers as written: a reference that
// resolves to an empty text is not an empty first answer.
TEST(Application, ReferenceToAnEmptyTextIsNotAnEmptyFirstAnswer) {
  LorvaneApplication app;
  loadTexts(app, "<r><string name='blank'></string><string name='city'>Paris</string></r>",
            "<a><src><chapter><article>"
            "<question mistakesManagement='true'><answer>@string/blank</answer>"
            "<answer attribute='true'>@string/city</answer></question>"
            "<question mistakesManagement='true'><answer></answer>"
            "<answer attribute='true'>@string/city</answer></question>"
            "</article></chapter></src></a>");
  const auto& questions = app.chapters.at(0)->articles.at(0)->questions;
  ASSERT_EQ(questions.size(), 2u);
  // In the first question the written text @string/blank is not empty, so no copy is made although
  // it resolves to nothing. In the second the empty first answer takes over @string/city, and that
  // copy is resolved to Paris too.
  EXPECT_EQ(questions[0]->answers[0]->text, "");
  EXPECT_EQ(questions[0]->answers[0]->attribute, 0);
  EXPECT_EQ(questions[0]->mistakesManagement, 1);
  EXPECT_EQ(questions[1]->answers[0]->text, "Paris");
  EXPECT_EQ(questions[1]->answers[0]->attribute, 1);
  EXPECT_EQ(questions[1]->mistakesManagement, 0);
}

// A text written twice keeps the later one, whether each is a reference or
// plain; a long run of references, found, unknown and repeated, each gives
// what a single look-up gives, and the table's order does not matter.
TEST(Application, TextsWrittenTwiceAndLongRunsOfReferences) {
  std::string table = "<r>";
  std::string main =
      "<a><src><chapter><article>"
      "<question><question>@string/k1</question><question>plain</question>"
      "<label>first</label><label>@string/k2</label></question>";
  // Written in reverse so that no look-up finds its pair after the last one.
  for (int i = 199; i >= 0; --i) {
    table += "<string name='k" + std::to_string(i) + "'>v" + std::to_string(i) + "</string>";
  }
  table += "<string name='k7'>second k7</string></r>";
  // Every third question asks for a key the table lacks, from k1002 upwards. The others use i %
  // 50, so keys repeat, as k1 does at i = 1 and i = 51. At i = 7 the key has two pairs, and the
  // first one written, v7, is expected.
  for (int i = 0; i < 150; ++i) {
    const int k = i % 3 == 2 ? 1000 + i : i % 50;
    main += "<question><question>@string/k" + std::to_string(k) + "</question></question>";
  }
  main += "</article></chapter></src></a>";
  LorvaneApplication app;
  loadTexts(app, table.c_str(), main.c_str());
  const auto& questions = app.chapters.at(0)->articles.at(0)->questions;
  ASSERT_EQ(questions.size(), 151u);
  // The reference was overwritten by plain, so a substitution noted for the earlier text must not
  // be applied to the later one.
  EXPECT_EQ(questions[0]->questionText, "plain");
  EXPECT_EQ(questions[0]->label, "v2");
  for (int i = 0; i < 150; ++i) {
    const int k = i % 3 == 2 ? 1000 + i : i % 50;
    // A question keeps an unknown reference whole, while a direct look-up of the same key gives an
    // empty text. Question 0 is the one with texts written twice, hence the i + 1 below.
    const std::string want = i % 3 == 2 ? "@string/k" + std::to_string(k) : "v" + std::to_string(k);
    EXPECT_EQ(questions[static_cast<size_t>(i) + 1]->questionText, want) << i;
    EXPECT_EQ(app.getStringFromTable("k" + std::to_string(k)), i % 3 == 2 ? "" : want) << i;
  }
}

// A second main document appends chapters; texts of the first one, already
// substituted, are not substituted again.
TEST(Application, SecondLoadDoesNotSubstituteEarlierTextsAgain) {
  LorvaneApplication app;
  const char kMain[] = "<a><src><chapter name='@string/a'/></src></a>";
  loadTexts(app, "<r><string name='a'>@string/b</string><string name='b'>x</string></r>", kMain);
  tinyxml2::XMLDocument again;
  ASSERT_EQ(again.Parse(kMain), tinyxml2::XML_SUCCESS);
  // The text of a is itself written as a reference to b. If this load went over the first chapter
  // again, its name would become x.
  app.Load(&again);
  ASSERT_EQ(app.chapters.size(), 2u);
  EXPECT_EQ(app.chapters[0]->name, "@string/b");
  EXPECT_EQ(app.chapters[1]->name, "@string/b");
}

// An element read on its own keeps its references as written.
TEST(Application, ElementReadOnItsOwnKeepsReferences) {
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse("<question value='@string/v'><question>@string/q</question>"
                      "<answer>@string/a</answer></question>"),
            tinyxml2::XML_SUCCESS);
  LorvaneQuestion q;
  // No application takes part, so there is no table to resolve against. The value attribute still
  // becomes the first answer, ahead of the answer element.
  q.Load(doc.RootElement());
  EXPECT_EQ(q.questionText, "@string/q");
  ASSERT_EQ(q.answers.size(), 2u);
  EXPECT_EQ(q.answers[0]->text, "@string/v");
  EXPECT_EQ(q.answers[1]->text, "@string/a");
}

// The counts a document announces only size its lists up to a bound.
TEST(Application, AnnouncedCountsDoNotSizeTheLists) {
  tinyxml2::XMLDocument doc;
  // Reserving 2147483647 pointers of 8 bytes would take about 16 GiB for one list. The announced
  // count is kept in its field, but the size of a list comes from the elements found.
  ASSERT_EQ(doc.Parse("<a><src><chapter articleLength='2147483647'>"
                      "<article questionLength='2147483647'>"
                      "<question answerLength='2147483647'><answer>x</answer></question>"
                      "</article></chapter></src></a>"),
            tinyxml2::XML_SUCCESS);
  LorvaneApplication app;
  app.Load(&doc);
  ASSERT_EQ(app.chapters.size(), 1u);
  const LorvaneRuntime::LorvaneChapter& chapter = *app.chapters[0];
  EXPECT_EQ(chapter.articleLength, 2147483647);
  ASSERT_EQ(chapter.articles.size(), 1u);
  EXPECT_LE(chapter.articles.capacity(), 1024u);
  const LorvaneArticle& article = *chapter.articles[0];
  ASSERT_EQ(article.questions.size(), 1u);
  EXPECT_LE(article.questions.capacity(), 1024u);
  const LorvaneQuestion& q = *article.questions[0];
  ASSERT_EQ(q.answers.size(), 1u);
  EXPECT_LE(q.answers.capacity(), 1024u);
  EXPECT_EQ(q.answers[0]->text, "x");
}

TEST(Application, UnsafeRootIdIsIgnored) {
  LorvaneApplication app;
  // The id is set beforehand to tell a refused root id, which leaves the old value, from one that
  // clears it.
  app.manifest->id = "from.manifest";
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse("<a id='../../up'/>"), tinyxml2::XML_SUCCESS);
  app.Load(&doc);
  EXPECT_EQ(app.manifest->id, "from.manifest");
}

TEST(Question, Constructors) {
  // The last argument counts from 1: 3 marks the third answer, index 2, as the correct one.
  const LorvaneQuestion four("q", "a", "b", "c", "d", 3);
  ASSERT_EQ(four.answers.size(), 4u);
  EXPECT_EQ(four.questionText, "q");
  EXPECT_EQ(four.trueAnswer, 3);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(four.answers[k]->attribute, k == 2 ? 1 : 0);
  EXPECT_EQ(four.answers[3]->text, "d");

  LorvaneQuestion taken("t", std::vector<LorvaneAnswer*>{new LorvaneAnswer("x", true)}, 1);
  ASSERT_EQ(taken.answers.size(), 1u);
  EXPECT_EQ(taken.answers[0]->attribute, 1);
  taken.resetAnswerIterator();
  EXPECT_EQ(taken.answerOrder, std::vector<int32_t>{0});

  const LorvaneQuestion bare("b", 2);
  EXPECT_TRUE(bare.answers.empty());
  EXPECT_FLOAT_EQ(bare.timer, 0.0f);
  EXPECT_EQ(bare.type, LorvaneRuntime::kClickerQuestion);
}

// The order is a permutation built window by window: the first `step` + 1
// entries are a permutation of 0..step, each later block of `step` entries
// completes the indexes up to its bound.
void expectWindows(int n, const std::vector<int>& bounds) {
  LorvaneArticle article;
  for (int i = 0; i < n; ++i) article.questions.push_back(new LorvaneQuestion());
  // The shuffle is random, so the windows are checked over 20 resets of the same article. Each
  // reset has to rebuild the order rather than add to it, or the size would exceed n.
  for (int round = 0; round < 20; ++round) {
    article.resetQuestionsIterator();
    ASSERT_EQ(article.questionOrder.size(), static_cast<size_t>(n));
    size_t start = 0;
    // A bound is the inclusive last index of a window. For n = 9 with 3, 6, 8 the first 4 entries
    // sorted give 0 to 3, the first 7 give 0 to 6 and all 9 give 0 to 8.
    for (int bound : bounds) {
      std::vector<int32_t> prefix(article.questionOrder.begin(),
                                  article.questionOrder.begin() + bound + 1);
      std::sort(prefix.begin(), prefix.end());
      for (int i = 0; i <= bound; ++i) ASSERT_EQ(prefix[i], i) << "n=" << n << " bound=" << bound;
      start = static_cast<size_t>(bound) + 1;
    }
    // The last bound has to be n - 1; an empty article has no bounds, so start stays 0.
    EXPECT_EQ(start, static_cast<size_t>(n));
  }
}

TEST(Article, QuestionOrderIsShuffledWindowByWindow) {
  std::srand(12345);
  expectWindows(0, {});
  expectWindows(1, {0});
  expectWindows(2, {1});
  expectWindows(9, {3, 6, 8});
  expectWindows(15, {4, 8, 12, 14});
  expectWindows(20, {4, 8, 12, 16, 19});
}

TEST(Article, WindowsAreActuallyShuffled) {
  std::srand(7);
  LorvaneArticle article;
  for (int i = 0; i < 20; ++i) article.questions.push_back(new LorvaneQuestion());
  bool firstWindowMoved = false;
  for (int round = 0; round < 20 && !firstWindowMoved; ++round) {
    article.resetQuestionsIterator();
    // With 20 questions the first window has 5 entries and so 120 possible orders. One round may
    // leave them in place by chance, but 20 rounds in a row are very unlikely to.
    for (int i = 0; i < 5; ++i) firstWindowMoved |= article.questionOrder[i] != i;
  }
  EXPECT_TRUE(firstWindowMoved);
}

}  // namespace
