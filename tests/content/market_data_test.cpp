/*
 * Loads small XML buffers into LorvaneMarketData and checks the fields of its sections. Sections
 * are matched by element name and attributes by attribute name, while the root's own name does not
 * matter. Repeated loads go into the same object, so the tests also pin down what a later section
 * or a failed buffer leaves untouched.
 */
#include "content/market_data.h"

#include <gtest/gtest.h>

#include <string>

using LorvaneRuntime::LorvaneMarketData;

namespace {

void load(LorvaneMarketData* m, const std::string& xml) { m->Load(xml.data(), xml.size()); }

TEST(MarketData, ReadsEverySection) {
  LorvaneMarketData m;
  load(&m,
       "<Market versionCode='3' version='1.0'>"
       "<Properties Title='T' Artist='A' Album='Al' ContentType='quiz' Compositor='C' Editer='E' "
       "Copyright='(c)' PrivacyPolicyLink='https://example.invalid/p'/>"
       "<Monetisation ReduceMistakeRewardedAdId='r1' EarnLifeRewardedAdId='r2' "
       "UnlockNextLevelRewardedAdId='r3' IncreaseLevelTimeRewardedAdId='r4' "
       "HomeSecondVisitInterstitialAdId='i1' GameOverRetryInterstitialAdId='i2' "
       "GameResumeInterstitialAdId='i3'/>"
       "<Affiliation Unit='EUR' Value=' 15' TypeArray='7abc' Type='share'/>"
       "<Coperation Brackenly='b' Partner02='p2' Partner03='33' Partner05='x' Partner15='p15'/>"
       "</Market>");
  EXPECT_EQ(m.versionCode, 3);
  EXPECT_EQ(m.version, "1.0");
  EXPECT_EQ(m.properties.Title, "T");
  EXPECT_EQ(m.properties.Editer, "E");
  EXPECT_EQ(m.properties.PrivacyPolicyLink, "https://example.invalid/p");
  EXPECT_EQ(m.monetization.ReduceMistakeRewardedAdId, "r1");
  EXPECT_EQ(m.monetization.GameResumeInterstitialAdId, "i3");
  EXPECT_EQ(m.affiliation.Unit, "EUR");
  // The leading blank in ' 15' is skipped before the number is read.
  EXPECT_EQ(m.affiliation.Value, 15);
  // TypeArray is stored as text but goes through a number: '7abc' keeps its leading 7 and loses
  // the rest.
  EXPECT_EQ(m.affiliation.TypeArray, "7");
  EXPECT_EQ(m.coperation.Brackenly, "b");
  EXPECT_EQ(m.coperation.Partner03, "33");
  // Text without a number gives "0", while the absent Partner04 below stays empty.
  EXPECT_EQ(m.coperation.Partner05, "0");
  EXPECT_EQ(m.coperation.Partner15, "p15");
  EXPECT_EQ(m.coperation.Partner04, "");
}

TEST(MarketData, SecondSectionOverwritesOnlyItsAttributes) {
  LorvaneMarketData m;
  load(&m,
       "<any><Properties Title='first' Artist='a1'/><Properties Artist='a2'/>"
       "<Monetization EarnLifeRewardedAdId='z'/><properties Title='lower'/></any>");
  // The second Properties has no Title, so the first one survives. The lower-case "properties" is
  // not matched, because names compare with case.
  EXPECT_EQ(m.properties.Title, "first");
  EXPECT_EQ(m.properties.Artist, "a2");
  EXPECT_EQ(m.monetization.EarnLifeRewardedAdId, "");  // only "Monetisation" is read
}

TEST(MarketData, BadBuffersChangeNothing) {
  LorvaneMarketData m;
  load(&m, "<M versionCode='5'><Properties Title='kept'/></M>");
  // The cut-off third buffer already carries versionCode 9, yet 5 must remain: no field may be
  // written until the whole buffer has parsed.
  for (const char* xml : {"", "<?xml version='1.0'?>", "<M versionCode='9'><Properties", "x"}) {
    load(&m, xml);
    EXPECT_EQ(m.versionCode, 5) << xml;
    EXPECT_EQ(m.properties.Title, "kept") << xml;
  }
}

}  // namespace
