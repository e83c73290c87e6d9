/*
 * Checks the account record in three forms: in memory, saved to a file, and filled from
 * style-sheet text. The file tests either save and reload a record or build an attribute file by
 * hand, which lets them use names and values the record itself would not write. Saving depends on
 * a process-wide string key, so the test that removes the key must put it back. A refused load
 * must leave the record unchanged, while an accepted one marks it as logged in.
 */
#include "qxapi/library/subscription_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "library/library_test_util.h"
#include "qxapi/foundation/node_tree_file.h"

using qxapi::datetime::QX_Clock;
using qxapi::library::QX_SubscriptionManager;

namespace {

class AccountTest : public library_test::ScratchTest {
 protected:
  // An account file holding one node with the given attributes.
  std::string accountFile(std::initializer_list<std::pair<const char*, const char*>> attrs) {
    QX_Node node;
    for (auto& [name, value] : attrs) node.addAttribute(name, value);
    // Every call writes the same path, so a file must be loaded before the next call replaces it.
    const std::string p = path("account.bin");
    EXPECT_EQ(qxapi::io::saveENode(&node, p, nullptr), 1);
    return p;
  }
};

TEST_F(AccountTest, NewRecordDefaults) {
  QX_SubscriptionManager a;
  EXPECT_EQ(a.getId(), -1);
  EXPECT_EQ(a.getPayementId(), -1);
  EXPECT_EQ(a.getStatue(), "NEW");
  EXPECT_EQ(a.getName(), "");
  EXPECT_EQ(a.isLogined(), 0);
  EXPECT_FALSE(a.getCanPublish());
  // Time parts are printed without leading zeros.
  EXPECT_EQ(a.getBirthDay().getAsString(), "2016-11-22 0:0:0");
}

TEST_F(AccountTest, SaveLoadRoundTrip) {
  QX_SubscriptionManager a;
  // 2^40 does not fit in 32 bits, so a narrower conversion on the way out or back would change the
  // id.
  a.setId(int64_t{1} << 40);
  a.setPayementId(77);
  // The file keeps six digits after the point, so this comes back as 12.345679 and not as the
  // value set here.
  a.setSoldeUsd(12.3456789);
  a.setPageRank(0.5);
  a.setPassword("s3cret");
  a.setName("Nadia");
  a.setEmail("n@example.org");
  a.setStatue("GOLD");
  a.setCanPublish(true);
  a.setBirthDay(QX_Clock::makeTimePoint(3, 4, 1990, 5, 6, 7));
  const std::string p = path("a.acc");
  ASSERT_EQ(a.save(p), 1);

  // The password never stands in the file as plain text.
  EXPECT_EQ(library_test::readAll(p).find("s3cret"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  // The mask leaves only the permission bits: the owner may read and write, and nobody else has
  // access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  QX_SubscriptionManager b;
  ASSERT_EQ(b.load(p), 1);
  EXPECT_EQ(b.getId(), int64_t{1} << 40);
  EXPECT_EQ(b.getPayementId(), 77);
  EXPECT_DOUBLE_EQ(b.getSoldeUsd(), 12.345679);
  EXPECT_DOUBLE_EQ(b.getPageRank(), 0.5);
  EXPECT_EQ(b.getPassword(), "s3cret");
  EXPECT_EQ(b.getName(), "Nadia");
  EXPECT_EQ(b.getEmail(), "n@example.org");
  EXPECT_EQ(b.getStatue(), "GOLD");
  EXPECT_TRUE(b.getCanPublish());
  EXPECT_EQ(b.getBirthDay().getAsString(), a.getBirthDay().getAsString());
  EXPECT_EQ(b.getCreationTime().getAsString(), a.getCreationTime().getAsString());
  // The first record was never logged in; loading is what sets this.
  EXPECT_EQ(b.isLogined(), 1);
}

TEST_F(AccountTest, SaveNarrowsAnExistingFile) {
  const std::string p = path("wide.acc");
  library_test::writeAll(p, "x");
  // chmod sets the mode whatever the umask, which could have narrowed it at creation. A mode given
  // to open applies only to new files, so save has to narrow an existing one explicitly.
  chmod(p.c_str(), 0666);
  QX_SubscriptionManager a;
  ASSERT_EQ(a.save(p), 1);
  struct stat st {};
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AccountTest, SaveReportsFailure) {
  QX_SubscriptionManager a;
  // Save does not create missing directories.
  EXPECT_EQ(a.save(path("missing/dir/a.acc")), 0);
  // Without the key the save must fail before it creates anything, so no empty or partly written
  // file stays behind.
  qxapi::certificate::detachGlobalStringKey();
  EXPECT_EQ(a.save(path("nokey.acc")), 0);
  EXPECT_FALSE(library_test::fs::exists(path("nokey.acc")));
  // Other tests in this process need the key for their own saves.
  updateStringKey();
}

TEST_F(AccountTest, LoadNamesAnyCaseFirstWinsFlagLastWins) {
  // Names match in any case, so id and Id are the same field and the first value, 5, stays. The
  // publish flag goes the other way and takes the last value. Unknown names are skipped. Numbers
  // are read as far as they make sense: "2.5abc" gives 2.5, and "abc" gives 0 rather than keeping
  // the default of -1.
  const std::string p = accountFile({{"id", "5"},
                                     {"Id", "6"},
                                     {"name", "first"},
                                     {"NAME", "second"},
                                     {"can_publish", "FALSE"},
                                     {"Can_Publish", "true"},
                                     {"UNKNOWN_KEY", "x"},
                                     {"solde_usd", "2.5abc"},
                                     {"PAYEMENT_ID", "abc"}});
  QX_SubscriptionManager a;
  ASSERT_EQ(a.load(p), 1);
  EXPECT_EQ(a.getId(), 5);
  EXPECT_EQ(a.getName(), "first");
  EXPECT_TRUE(a.getCanPublish());
  EXPECT_DOUBLE_EQ(a.getSoldeUsd(), 2.5);
  EXPECT_EQ(a.getPayementId(), 0);
  EXPECT_EQ(a.getStatue(), "NEW");  // absent: kept
}

TEST_F(AccountTest, CanPublishRules) {
  // The two sources read the flag by different rules: the file wants the word true in any case,
  // and the text wants the number 1. A value that turns it on in one therefore leaves it off in
  // the other.
  struct Case {
    const char* value;
    bool inFile;
    bool inText;
  };
  const Case cases[] = {{"true", true, false},
                        {"TRUE", true, false},
                        {"1", false, true},
                        {"0", false, false},
                        {" 1", false, true}};
  for (const Case& c : cases) {
    QX_SubscriptionManager a;
    ASSERT_EQ(a.load(accountFile({{"CAN_PUBLISH", c.value}})), 1);
    EXPECT_EQ(a.getCanPublish(), c.inFile) << c.value;
    QX_SubscriptionManager b;
    b.setUserInfos((std::string("u { USER_CAN_PUBLISH: ") + c.value + "; }").c_str());
    EXPECT_EQ(b.getCanPublish(), c.inText) << c.value;
  }
}

TEST_F(AccountTest, LoadRefusesLeavesRecord) {
  QX_SubscriptionManager a;
  a.setName("kept");
  EXPECT_EQ(a.load(path("absent")), 0);
  // This file exists but holds no account, so it fails while being read and not while being
  // opened.
  library_test::writeAll(path("junk"), "\x07\x00");
  EXPECT_EQ(a.load(path("junk")), 0);
  EXPECT_EQ(a.getName(), "kept");
}

TEST_F(AccountTest, SetUserInfosUsesFirstRule) {
  QX_SubscriptionManager a;
  // Only the first rule is used, so the email in the second stays empty. Property names match in
  // any case, and an unknown property is skipped.
  a.setUserInfos(
      "first { USER_ID: 42; user_name:Ana; USER_SOLDE_USD: 9.5; USER_BIRTH_DAY: 2001-2-3 4:5:6; "
      "OTHER: x; }\nsecond { USER_EMAIL: e@x; }");
  EXPECT_EQ(a.getId(), 42);
  EXPECT_EQ(a.getName(), "Ana");
  EXPECT_DOUBLE_EQ(a.getSoldeUsd(), 9.5);
  EXPECT_EQ(a.getBirthDay().getAsString(), "2001-2-3 4:5:6");
  EXPECT_EQ(a.getEmail(), "");
  // Text without a rule and a null pointer both leave the earlier values in place.
  a.setUserInfos("no rules here");
  a.setUserInfos(nullptr);
  EXPECT_EQ(a.getId(), 42);
  // The style-sheet reader keeps the blank after ':' in a text value.
  a.setUserInfos("r { USER_NAME: Bo; }");
  EXPECT_EQ(a.getName(), " Bo");
}

TEST_F(AccountTest, ViewMasksPassword) {
  QX_SubscriptionManager a;
  // The password has 7 characters and the mask 8 stars, so the output does not show its length. An
  // empty password prints nothing after the tab.
  a.setPassword("hunter2");
  a.setSoldeUsd(1.5);
  testing::internal::CaptureStdout();
  a.view();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("hunter2"), std::string::npos);
  EXPECT_NE(out.find("PASSWORD: \t********\n"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this tests that the output
  // begins with these lines.
  EXPECT_EQ(out.rfind("ID: \t-1\nPAYEMENT_ID: \t-1\nSOLDE_USD: \t1.5\n", 0), 0u);
  EXPECT_NE(out.find("STATUE: \tNEW\n"), std::string::npos);
  EXPECT_NE(out.find("CAN_PUBLISH: \tFALSE\n"), std::string::npos);
  a.setPassword("");
  testing::internal::CaptureStdout();
  a.view();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("PASSWORD: \t\n"), std::string::npos);
}

TEST_F(AccountTest, ClearRestoresDefaultsKeepsCreationTime) {
  QX_SubscriptionManager a;
  const std::string created = a.getCreationTime().getAsString();
  a.setId(9);
  a.setStatue("X");
  a.setCanPublish(true);
  a.setSoldeUsd(3);
  a.setBirthDay(QX_Clock::makeTimePoint(1, 0, 2000, 0, 0, 0));
  // clear returns the record itself, so calls can be chained.
  EXPECT_EQ(&a.clear(), &a);
  EXPECT_EQ(a.getId(), -1);
  EXPECT_EQ(a.getStatue(), "NEW");
  EXPECT_FALSE(a.getCanPublish());
  EXPECT_EQ(a.getSoldeUsd(), 0);
  EXPECT_EQ(a.getBirthDay().getAsString(), "2016-11-22 0:0:0");
  // The creation time belongs to the record and not to its contents, so it outlives the reset.
  EXPECT_EQ(a.getCreationTime().getAsString(), created);
}

}  // namespace
