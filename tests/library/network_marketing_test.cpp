#include "qxapi/library/network_marketing.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace qxapi::marketing_utils;

namespace {

const char* const kDefaultSettings =
    "[SHARE_MODE:SHARE_EQUAL][NETWORK_LEVEL:7][AFFILIATE_TYPE:DYNAMIC]"
    "[VERSION_NAME:ORBIT_CONVERGENT][VERSION_NUMBER:1]";

std::vector<double> shares(ShareMethod method, int n) {
  QX_NetworkMarketingManager m;
  for (int i = 1; i <= n; ++i) m.add(i);
  m.setSharedMethod(method);
  m.shareMarket();
  std::vector<double> out;
  for (const QX_Partner& p : m.getPartners()) out.push_back(p.second);
  return out;
}

TEST(NetworkMarketing, NewManagerTexts) {
  QX_NetworkMarketingManager m;
  EXPECT_EQ(m.getAffiliatePartnersSettings(), kDefaultSettings);
  EXPECT_EQ(m.getAffiliatePartnersLink(), "");
  EXPECT_EQ(m.partnerLength(), 127);
  EXPECT_EQ(m.getVersionName(), "ORBIT_CONVERGENT");
  EXPECT_EQ(m.getVersionNumber(), 1);
  EXPECT_EQ(m.remove(1L), 0);
  EXPECT_EQ(m.remove("1"), 0);
}

TEST(NetworkMarketing, ShareFormulas) {
  const double third = 100.0 / 3, sixth = 100.0 / 6;
  struct Case {
    ShareMethod method;
    int n;
    std::vector<double> expected;  // oldest first
  };
  const Case cases[] = {
      {SHARE_EQUAL, 3, {third, third, third}},
      {SHARE_ASCENDANT_ADDITION, 3, {sixth, 2 * sixth, 50}},
      {SHARE_DESCENDENT_ADDITION, 3, {50, 2 * sixth, sixth}},
      {SHARE_ASCENDANT_POWER, 3, {25, 25, 50}},
      {SHARE_DESCENDENT_POWER, 3, {50, 25, 25}},
      {SHARE_ASCENDANT_POWER, 4, {third, sixth, sixth, third}},
      {SHARE_DESCENDENT_POWER, 4, {third, sixth, sixth, third}},
      {SHARE_EQUAL, 1, {100}},
      {SHARE_ASCENDANT_POWER, 1, {100}},
      {SHARE_EQUAL, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<double> got = shares(c.method, c.n);
    ASSERT_EQ(got.size(), c.expected.size()) << c.method << " " << c.n;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.method << " n=" << c.n << " i=" << i;
    }
  }
}

TEST(NetworkMarketing, PowerSharesAddUpToAHundred) {
  for (int n : {2, 5, 7, 8, 100}) {
    double sum = 0;
    for (double s : shares(SHARE_DESCENDENT_POWER, n)) sum += s;
    EXPECT_NEAR(sum, 100, 1e-9) << n;
  }
}

TEST(NetworkMarketing, Capacities) {
  const int levels[] = {0, 1, 2, 3, 4, 8, 128, INT_MAX};
  const int expectedLevels[] = {0, 1, 2, 2, 3, 4, 8, 31};
  for (size_t i = 0; i < std::size(levels); ++i) {
    EXPECT_EQ(getNetworkLevel(levels[i]), expectedLevels[i]) << levels[i];
  }
  EXPECT_EQ(getNetworkLevel(-5), 0);
  EXPECT_EQ(getPartnerLength(7), 127);
  EXPECT_EQ(getPartnerLength(0), 0);
  EXPECT_EQ(getPartnerLength(-3), 0);
  EXPECT_EQ(getPartnerLength(30), (1 << 30) - 1);
  EXPECT_EQ(getPartnerLength(31), INT_MAX);
  EXPECT_EQ(getPartnerLength(64), INT_MAX);
  EXPECT_EQ(getPartnerLength(INT_MAX), INT_MAX);
  EXPECT_EQ(getAdditionFactoriel(3), 6);
  EXPECT_EQ(getAdditionFactoriel(-1), 0);
  EXPECT_EQ(getAdditionFactoriel(INT_MAX), int64_t{INT_MAX} * (int64_t{INT_MAX} + 1) / 2);
}

TEST(NetworkMarketing, DynamicDropsOldestStaticRefuses) {
  QX_NetworkMarketingManager dyn;
  dyn.setNetworkLevel(1);
  for (long id : {1L, 2L, 3L}) EXPECT_EQ(dyn.add(id), 1);
  EXPECT_EQ(dyn.getAffiliatePartnersLink(), "2:%f;3:%f;");

  QX_NetworkMarketingManager fixed;
  fixed.setNetworkLevel(1);
  fixed.setStaticAffiliation(true);
  EXPECT_EQ(fixed.add(1), 1);
  EXPECT_EQ(fixed.add(2), 1);
  EXPECT_EQ(fixed.add(3), 0);
  EXPECT_EQ(fixed.getAffiliatePartnersLink(), "1:%f;2:%f;");

  // Capacity + 1 partners at the default level.
  QX_NetworkMarketingManager full;
  full.setStaticAffiliation(true);
  int added = 0;
  for (int i = 0; i < 200; ++i) added += full.add(i);
  EXPECT_EQ(added, 128);
}

TEST(NetworkMarketing, LinkTextRoundTrip) {
  QX_NetworkMarketingManager m;
  m.setAffiliateLink("12:%f;34:%f;");
  ASSERT_EQ(m.size(), 2);
  EXPECT_EQ(m.getPartners()[0], QX_Partner(12, 0.0));
  EXPECT_EQ(m.getPartners()[1], QX_Partner(34, 0.0));
  EXPECT_EQ(m.getAffiliatePartnersLink(), "12:%f;34:%f;");

  struct Case {
    const char* link;
    const char* regenerated;
  };
  const Case cases[] = {
      {";", "0:%f;"},                       // empty id reads as 0
      {"5[99]6:x;7", "56:%f;"},             // bracketed text skipped, last id unfinished
      {"[1:2;]3;", "0:%f;3:%f;"},           // ':' and ';' keep their meaning in brackets
      {"99999999999999999999;", "-1:%f;"},  // held at LONG_MAX, then taken as int
      {"-4;x9;", "-4:%f;0:%f;"},
  };
  for (const Case& c : cases) {
    m.setAffiliateLink(c.link);
    EXPECT_EQ(m.getAffiliatePartnersLink(), c.regenerated) << c.link;
  }
}

TEST(NetworkMarketing, SettingsParserSwitchRules) {
  struct Case {
    const char* text;
    int level;
    ShareMethod method;
    bool isStatic;
    const char* versionName;
    int versionNumber;
  };
  const Case cases[] = {
      {"[NETWORK_LEVEL:3]", 3, SHARE_EQUAL, false, "ORBIT_CONVERGENT", 1},
      {"[share_mode:share_descendent_power]", 7, SHARE_DESCENDENT_POWER, false, "ORBIT_CONVERGENT",
       1},
      {"[SHARE_MODE:NOPE][AFFILIATE_TYPE:static]", 7, SHARE_EQUAL, true, "ORBIT_CONVERGENT", 1},
      {"[AFFILIATE_TYPE:STATIC][AFFILIATE_TYPE:other]", 7, SHARE_EQUAL, true, "ORBIT_CONVERGENT",
       1},
      {"[VERSION_NAME:X][VERSION_NUMBER:9]", 7, SHARE_EQUAL, false, "X", 9},
      // A ':' outside brackets makes the next bracket start in the value.
      {"a:b[NETWORK_LEVEL:3]", 7, SHARE_EQUAL, false, "ORBIT_CONVERGENT", 1},
      // ';' switches back to the key, wherever it stands.
      {"[NETWORK_:;LEVEL:4]", 4, SHARE_EQUAL, false, "ORBIT_CONVERGENT", 1},
      {"[NETWORK_LEVEL:99999999999]", INT_MAX, SHARE_EQUAL, false, "ORBIT_CONVERGENT", 1},
      {"[NETWORK_LEVEL:40]", 40, SHARE_EQUAL, false, "ORBIT_CONVERGENT", 1},
  };
  for (const Case& c : cases) {
    QX_NetworkMarketingManager m;
    m.setAffiliateSettings(c.text);
    EXPECT_EQ(m.getNetworkLevel(), c.level) << c.text;
    EXPECT_EQ(m.partnerLength(), getPartnerLength(c.level)) << c.text;
    EXPECT_EQ(m.getSharedMethod(), c.method) << c.text;
    EXPECT_EQ(m.getAffiliationStatic(), c.isStatic) << c.text;
    EXPECT_EQ(m.getVersionName(), c.versionName) << c.text;
    EXPECT_EQ(m.getVersionNumber(), c.versionNumber) << c.text;
  }
}

TEST(NetworkMarketing, SetAffiliateSettingsResetsFirst) {
  QX_NetworkMarketingManager m;
  m.setStaticAffiliation(true);
  m.setNetworkLevel(2);
  m.setSharedMethod(SHARE_ASCENDANT_POWER);
  m.setAffiliateSettings("");
  EXPECT_EQ(m.getAffiliatePartnersSettings(), kDefaultSettings);
}

// The settings text always describes the fields it is stored for.
TEST(NetworkMarketing, SettingsTextFollowsEveryChange) {
  QX_NetworkMarketingManager m;
  m.setNetworkLevel(3);
  m.setSharedMethod(SHARE_ASCENDANT_ADDITION);
  m.setStaticAffiliation(true);
  EXPECT_EQ(m.getAffiliatePartnersSettings(),
            "[SHARE_MODE:SHARE_ASCENDANT_ADDITION][NETWORK_LEVEL:3][AFFILIATE_TYPE:STATIC]"
            "[VERSION_NAME:ORBIT_CONVERGENT][VERSION_NUMBER:1]");
  m.add(5);
  m.clear();
  EXPECT_EQ(m.getAffiliatePartnersSettings(), kDefaultSettings);
  EXPECT_EQ(m.size(), 0);
  EXPECT_EQ(m.getAffiliatePartnersLink(), "");

  QX_NetworkMarketingManager built("1:%f;2:%f;", "[SHARE_MODE:SHARE_ASCENDANT_POWER]", 4);
  EXPECT_EQ(built.size(), 2);
  EXPECT_EQ(built.partnerLength(), 15);
  EXPECT_EQ(built.getAffiliatePartnersSettings(),
            "[SHARE_MODE:SHARE_ASCENDANT_POWER][NETWORK_LEVEL:4][AFFILIATE_TYPE:DYNAMIC]"
            "[VERSION_NAME:ORBIT_CONVERGENT][VERSION_NUMBER:1]");

  // An unknown method writes no SHARE_MODE piece.
  m.setSharedMethod(static_cast<ShareMethod>(9));
  EXPECT_EQ(m.getAffiliatePartnersSettings().rfind("[NETWORK_LEVEL:7]", 0), 0u);
}

TEST(NetworkMarketing, ViewLines) {
  QX_NetworkMarketingManager m;
  m.add(12);
  m.add(34);
  m.shareMarket();
  testing::internal::CaptureStdout();
  m.view();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "12 : 50\n34 : 50\n");
}

}  // namespace
