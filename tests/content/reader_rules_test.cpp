/*
 * Compares the number readers with the C library's atof and atoi, then loads content whose asset
 * names climb out of the package folder. The number tests are tables plus a separate null case.
 * The asset test swaps the log sink for one that fills a vector, runs a medias, a design and a
 * question load, puts the old sink back, and checks both the emptied fields and the logged lines.
 */
#include "content/reader_rules.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/application.h"
#include "content/design.h"
#include "content/medias_data.h"
#include "platform/engine/log.h"

namespace {

// Decimals read as atof does, narrowed to float, whichever way they are read.
TEST(ReaderRules, DecimalsReadAsAtofDoes) {
  // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so it has to round just as
  // the cast from atof's double does. The twenty-digit text is too large for a 64-bit integer, so
  // a reader that gathers digits in one would fail here.
  const char* const texts[] = {"30",  "007",   "0",   "123456789", "1234567890", "16777217",
                               "1.5", " 5",    "-3",  "+4",        "",           "abc",
                               "12x", "1e3",   "2.5e-1", "99999999999999999999"};
  for (const char* text : texts) {
    EXPECT_EQ(LorvaneRuntime::rules::readFloat(text), static_cast<float>(std::atof(text))) << text;
  }
  // Null stays out of the table because atof itself may not be given a null pointer.
  EXPECT_EQ(LorvaneRuntime::rules::readFloat(nullptr), 0.0f);
}

// Integers read as atoi does; out-of-range values wrap as its strtol does.
TEST(ReaderRules, IntegersReadAsAtoiDoes) {
  // The expected values are written out rather than taken from atoi, whose result is undefined
  // outside the int range. One past the maximum, 2147483648, has to come back as INT32_MIN.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"30", 30},         {"007", 7},          {"0", 0},      {"999999999", 999999999},
               {"2147483647", INT32_MAX}, {"2147483648", INT32_MIN}, {"-12", -12}, {" 5", 5},
               {"+4", 4},          {"12x", 12},         {"", 0},       {"abc", 0}};
  for (const auto& c : cases) EXPECT_EQ(LorvaneRuntime::rules::readInt(c.text), c.value) << c.text;
  EXPECT_EQ(LorvaneRuntime::rules::readInt(nullptr), 0);
}

// A name from content that would leave the package folder is dropped with
// one line naming its kind, attribute and value, for every kind of name.
TEST(ReaderRules, RefusedAssetNamesGiveOneLineEach) {
  std::vector<std::string> lines;
  engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  // Each of the first two documents pairs an accepted name with a refused one, so a check that
  // refused everything would log extra lines and fail the final comparison.
  const char kMedias[] = "<M><Sounds gameMusicPath='ok.wav' clickSoundPath='../../secret'/></M>";
  LorvaneRuntime::LorvaneMediasData medias;
  medias.Load(kMedias, std::strlen(kMedias));
  const char kDesign[] = "<Design><Sprites button='ok.png' favicon='/abs/favicon.png'/></Design>";
  LorvaneRuntime::LorvaneDesign design;
  design.Load(kDesign, std::strlen(kDesign));
  tinyxml2::XMLDocument doc;
  // The image path goes down one folder and up two, so it ends outside even though it does not
  // begin with a climb.
  ASSERT_EQ(doc.Parse("<question src='../../escape.xml'><image src='/x/../../up.png'/></question>"),
            tinyxml2::XML_SUCCESS);
  LorvaneRuntime::LorvaneQuestion question;
  question.LoadQuestionAttributes(doc.RootElement());
  question.LoadIllustrationAttributes(doc.RootElement()->FirstChildElement("image"));
  engine::setLogSink(std::move(old));
  EXPECT_EQ(medias.sounds.clickSoundPath, "");
  EXPECT_EQ(design.sprites.favicon, "");
  EXPECT_EQ(question.src, "");
  EXPECT_EQ(question.image, "");
  const std::string tail = " refused: it leaves the package folder";
  // The whole vector is compared, so the lines must come in load order: medias, design, question
  // source, then illustration.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "content: sound name clickSoundPath '../../secret'" + tail,
                       "content: design name favicon '/abs/favicon.png'" + tail,
                       "content: scene name '../../escape.xml'" + tail,
                       "content: image name '/x/../../up.png'" + tail,
                   }));
}

}  // namespace
