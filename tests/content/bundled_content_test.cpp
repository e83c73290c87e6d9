// Loads the quiz application shipped under res/Apps/Rirarir through the
// readers, the way the folder loader hands them its files.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "content/answer_matcher.h"
#include "content/application.h"

using LorvaneRuntime::LorvaneAnswer;
using LorvaneRuntime::LorvaneApplication;
using LorvaneRuntime::LorvaneArticle;
using LorvaneRuntime::LorvaneChapter;
using LorvaneRuntime::LorvaneQuestion;

namespace {

// Ends without a slash: question images carry their own, as in "/Assets/Images/paris.png", while
// other names get one added where they are joined.
const std::string kFolder = std::string(QX_RES) + "/Apps/Rirarir";

// A file that cannot be opened gives an empty string rather than an error, so callers have to
// check for emptiness where it matters.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

// Builds the application from the folder with the given main document and
// string table names.
void loadBundled(LorvaneApplication* app, const std::string& main, const std::string& table) {
  // The ASSERT macros return from the function they stand in, which is why this helper returns
  // void and fills an application owned by the caller.
  const std::string manifest = readFile(kFolder + "/LorvaneManifest.xml");
  ASSERT_FALSE(manifest.empty());
  app->manifest->Load(manifest.data(), manifest.size());
  // Loading from memory tells the manifest nothing about its folder, so the path is set by hand.
  app->manifest->packagePath = kFolder;
  const std::string market = readFile(kFolder + "/Assets/MarketData.xml");
  const std::string medias = readFile(kFolder + "/Assets/MediasData.xml");
  const std::string design = readFile(kFolder + "/Assets/Design.xml");
  app->marketData->Load(market.data(), market.size());
  app->mediasData->Load(medias.data(), medias.size());
  app->design->Load(design.data(), design.size());

  // The string table goes first, so that its texts are in place when the main document refers to
  // them with "@string/" names.
  for (const std::string* name : {&table, &main}) {
    const std::string text = readFile(kFolder + "/" + *name);
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    ASSERT_EQ(doc.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS) << *name;
    // Comparing addresses tells the two passes apart, even if both names held the same text.
    if (name == &table) {
      app->LoadStringTable(&doc);
    } else {
      app->Load(&doc);
    }
  }
}

TEST(BundledContent, EnglishApplication) {
  LorvaneApplication app;
  loadBundled(&app, "Rirarir.xml", "Values/StringsTable.xml");
  EXPECT_EQ(app.manifest->name, "Rirarir");
  EXPECT_EQ(app.manifest->id, "rirarir");
  EXPECT_EQ(app.manifest->language, "en");
  EXPECT_EQ(app.manifest->displayName, "Rirarir Quiz");
  EXPECT_EQ(app.marketData->properties.PrivacyPolicyLink,
            "https://rirarir.example.invalid/privacy");
  EXPECT_EQ(app.mediasData->sounds.clickSoundPath, "Sounds/click.wav");
  EXPECT_FLOAT_EQ(app.mediasData->settings.musicVolume, 0.6f);
  EXPECT_EQ(app.design->developerName, "Quiz Team");
  EXPECT_EQ(app.design->gamification.hudCoins, "Design/Hud/coins.png");

  // Fatal on purpose: the lines below index both chapters, and a missing one would be read out of
  // bounds.
  ASSERT_EQ(app.chapters.size(), 2u);
  EXPECT_EQ(app.chapters[0]->name, "Around the world");
  EXPECT_EQ(app.chapters[1]->name, "Numbers and science");
  for (const LorvaneChapter* chapter : app.chapters) EXPECT_GE(chapter->articles.size(), 3u);
  // Only the very first article starts open; the second one and the first of the next chapter are
  // locked.
  EXPECT_EQ(app.chapters[0]->articles[0]->locked, 0);
  EXPECT_EQ(app.chapters[0]->articles[1]->locked, 1);
  EXPECT_EQ(app.chapters[1]->articles[0]->locked, 1);

  const LorvaneQuestion& first = *app.chapters[0]->articles[0]->questions[0];
  EXPECT_EQ(first.questionText, "What is the capital of France?");
  EXPECT_EQ(first.image, "/Assets/Images/paris.png");
  EXPECT_FLOAT_EQ(first.timer, 30.0f);
  // The right answer is numbered from 1 while the vector starts at 0: number 1 is answers[0],
  // "Paris".
  EXPECT_EQ(first.trueAnswer, 1);
  EXPECT_EQ(first.answers[0]->text, "Paris");

  const LorvaneQuestion& ocean = *app.chapters[0]->articles[1]->questions[0];
  EXPECT_EQ(ocean.answers[0]->text, "Pacific");
  EXPECT_EQ(ocean.wide, 1);

  // The Seine question: the correct pattern was copied into the empty first answer.
  const LorvaneQuestion& seine = *app.chapters[0]->articles[2]->questions[2];
  EXPECT_EQ(seine.mistakesManagement, 0);
  using LorvaneArtificialIntelligence::MatchTypedAnswer;
  // The stored answer is a pattern, not a literal text, so an article, a leading space or a
  // trailing word still matches.
  EXPECT_TRUE(MatchTypedAnswer(seine.answers[0]->text, "the Seine", false));
  EXPECT_TRUE(MatchTypedAnswer(seine.answers[0]->text, " Seine river", false));
  EXPECT_FALSE(MatchTypedAnswer(seine.answers[0]->text, "Loire", false));

  const LorvaneQuestion& everest = *app.chapters[0]->articles[2]->questions[1];
  EXPECT_FLOAT_EQ(everest.timer, 20.0f);  // 20000 milliseconds
  const LorvaneQuestion& rome = *app.chapters[0]->articles[0]->questions[3];
  EXPECT_FLOAT_EQ(rome.timer, 60.0f);

  const LorvaneQuestion& colours = *app.chapters[1]->articles[1]->questions[1];
  EXPECT_EQ(colours.answers[0]->group, 1);
  EXPECT_TRUE(MatchTypedAnswer(colours.answers[0]->text, "blue, red, yellow", false));
  const LorvaneQuestion& water = *app.chapters[1]->articles[1]->questions[0];
  EXPECT_EQ(water.caseRespect, 1);
  // The last argument asks for exact case, as caseRespect does for this question, and "h2o" in
  // lower case is refused.
  EXPECT_FALSE(MatchTypedAnswer(water.answers[0]->text, "h2o", true));
}

TEST(BundledContent, FrenchVariantsResolveFrenchTexts) {
  LorvaneApplication app;
  loadBundled(&app, "Rirarir-fr.xml", "Values/StringsTable-fr.xml");
  EXPECT_EQ(app.manifest->displayName, "Quiz Rirarir");
  // The manifest is the same file as in the English test, so the change from "en" to "fr" comes
  // from the documents chosen, as does the display name.
  EXPECT_EQ(app.manifest->language, "fr");
  ASSERT_EQ(app.chapters.size(), 2u);
  EXPECT_EQ(app.chapters[0]->name, "Le tour du monde");
  EXPECT_EQ(app.chapters[0]->articles[0]->questions[0]->questionText,
            "Quelle est la capitale de la France ?");
  EXPECT_EQ(app.chapters[0]->articles[1]->questions[0]->answers[0]->text, "Pacifique");
}

TEST(BundledContent, CoversEveryKindUnitAndGratification) {
  LorvaneApplication app;
  loadBundled(&app, "Rirarir.xml", "Values/StringsTable.xml");
  // Values are gathered over the whole quiz first and compared at the end, so the test does not
  // care which question supplies which feature.
  std::set<int> kinds;
  std::set<size_t> clickerAnswers;
  std::set<std::string> gratifications;
  bool caseRespect = false, group = false, sentence = false, plainText = false;
  for (const LorvaneChapter* chapter : app.chapters) {
    for (const LorvaneArticle* article : chapter->articles) {
      EXPECT_GE(article->questions.size(), 3u) << article->name;
      for (const LorvaneQuestion* q : article->questions) {
        kinds.insert(q->type);
        gratifications.insert(q->gratification);
        // A reference left in the text means that its name was not found in the string table.
        EXPECT_EQ(q->questionText.find("@string/"), std::string::npos) << q->questionText;
        if (q->type == LorvaneRuntime::kClickerQuestion) clickerAnswers.insert(q->answers.size());
        if (q->type == LorvaneRuntime::kTextZoneQuestion) {
          caseRespect |= q->caseRespect == 1;
          group |= q->answers[0]->group == 1;
          // Searches for the literal characters [\s]*( in the stored pattern, which here mark an
          // answer made of a whole sentence.
          sentence |= q->answers[0]->text.find("[\\s]*(") != std::string::npos;
          // Plain text is what remains: no exact case, no group and no bracket that would make it
          // a pattern.
          plainText |= q->caseRespect == 0 && q->answers[0]->group == 0 &&
                       q->answers[0]->text.find('[') == std::string::npos;
        }
        if (!q->image.empty()) {
          // Images are optional, so just those named are looked up. The path brings its own
          // leading slash.
          EXPECT_TRUE(fileExists(kFolder + q->image)) << q->image;
        }
        if (!q->src.empty()) {
          EXPECT_TRUE(fileExists(kFolder + q->src)) << q->src;
        }
      }
    }
  }
  // Sets are compared for equality, so a kind that disappears from the quiz fails, and so does a
  // new one. Content and test have to change together.
  EXPECT_EQ(kinds, (std::set<int>{0, 5, 6, 10, 16, 18}));
  EXPECT_EQ(clickerAnswers, (std::set<size_t>{2, 3, 4}));
  EXPECT_EQ(gratifications, (std::set<std::string>{"", "standard", "check point", "plus one life",
                                                   "plus one point"}));
  EXPECT_TRUE(caseRespect && group && sentence && plainText);
}

TEST(BundledContent, EveryNamedAssetExists) {
  LorvaneApplication app;
  loadBundled(&app, "Rirarir.xml", "Values/StringsTable.xml");
  const LorvaneRuntime::LorvaneMediasDataSounds& s = app.mediasData->sounds;
  for (const std::string* name :
       {&s.gameMusicPath, &s.clickSoundPath, &s.correctSoundPath, &s.wrongSoundPath,
        &s.bonusSoundPath, &s.lightEndPath, &s.normalEndPath, &s.fireworkPath, &s.chapterEndPath}) {
    // Fatal, because an empty name would turn the next check into one on the Assets folder itself.
    ASSERT_FALSE(name->empty());
    EXPECT_TRUE(fileExists(kFolder + "/Assets/" + *name)) << *name;
  }
  // Every image named by the design descriptor, read back from the file.
  tinyxml2::XMLDocument doc;
  // The file is read again as raw XML, so an image attribute is checked even if the design object
  // has no field for it.
  ASSERT_EQ(doc.LoadFile((kFolder + "/Assets/Design.xml").c_str()), tinyxml2::XML_SUCCESS);
  int named = 0;
  for (const tinyxml2::XMLElement* section = doc.RootElement()->FirstChildElement();
       section != nullptr; section = section->NextSiblingElement()) {
    for (const tinyxml2::XMLAttribute* a = section->FirstAttribute(); a != nullptr; a = a->Next()) {
      // "direction" is skipped because its value is not a file name. Another attribute that names
      // no file would need the same treatment.
      if (std::string(a->Name()) == "direction") continue;
      ++named;
      EXPECT_TRUE(fileExists(kFolder + "/Assets/" + a->Value())) << a->Value();
    }
  }
  // Keeps the loop from passing on nothing: with no sections or attributes read, no check above
  // would have run.
  EXPECT_GT(named, 20);
  EXPECT_EQ(app.design->sprites.favicon, "Design/Sprites/favicon.png");
}

}  // namespace
