/*
 * Saves users to profile files and loads them back, checking the bytes, the file mode and what a
 * failure leaves behind. The first save gives a user its number, enters it in the registry and
 * creates its three keys; later saves reuse them. Profiles lie under ALLUSERSPROFILE and the
 * registry needs CommonProgramFiles, so the fixture sets up both, and tests unset one to force a
 * failure. The remaining tests cover the folder getters, the statement's own file form and address
 * conversion.
 */
#include "qxapi/workspace/user.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <type_traits>

#include "qxapi/foundation/cert_key.h"
#include "qxapi/workspace/address.h"
#include "qxapi/workspace/environ.h"
#include "workspace_test_util.h"

using namespace qxapi::workspace;
using namespace ws_test;

namespace {

std::unique_ptr<QX_User> newUser() {
  // 10 is the age and 8 the minimum age. The texts in order become text1 to text9 of the
  // statement.
  return std::make_unique<QX_User>(10, "ann", "t2", "t3", "t4", 8, 12, "t5", "t6", "fr", "fr", "t9",
                                   USER_TYPE{});
}

class Users : public testing::Test {
 protected:
  void SetUp() override {
    profiles = s.workspace("ALLUSERSPROFILE", "aup") + "/kelpo";
    s.workspace("CommonProgramFiles", "cf");
    unsetenv("USERPROFILE");
  }
  // The default "@" saves to the user's own profile file, named after its number. Output of the
  // save is captured and thrown away.
  int save(QX_User& u, const std::string& path = "@") {
    testing::internal::CaptureStdout();
    const int r = u >> path;
    testing::internal::GetCapturedStdout();
    return r;
  }

  EnvGuard env;
  Scratch s;
  std::string profiles;
};

// Key file size of a fresh key: kind words, counts, 1024 values, 64 signs.
constexpr size_t kKeyFile = 4 + (4 + 4 + 1024 * 4) + (4 + 4 + 64 * 4);

}  // namespace

TEST_F(Users, FirstSaveNumbersTheUserAndWritesTheProfile) {
  auto u = newUser();
  // No keys exist until the first save creates them.
  EXPECT_EQ(u->getPublicKey(), nullptr);
  EXPECT_EQ(save(*u), 1);
  EXPECT_EQ(u->getStatement()->number1, 1);
  const auto users = QX_Environ::getUsers();
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].name, "ann");
  EXPECT_EQ(users[0].value, "t2");
  EXPECT_EQ(users[0].comment, "t3");
  ASSERT_NE(u->getPublicKey(), nullptr);
  ASSERT_NE(u->getProtectedKey(), nullptr);
  ASSERT_NE(u->getPrivateKey(), nullptr);
  EXPECT_EQ(u->getPrivateKey()->getLength(), 1024u);

  const std::string bytes = readFile(profiles + "/U1_PROFILE.bin");
  // Five numbers take 20 bytes. Each text is stored as a 4-byte length and its characters, so
  // "ann" takes 7 bytes and the eight two-letter texts 6 each, 55 together.
  const std::string head = le32(1) + le32(0) + le32(0) + le32(0) + le32(0) + record("ann") +
                           record("t2") + record("t3") + record("t4") + record("t5") +
                           record("t6") + record("fr") + record("fr") + record("t9") + le32(1) +
                           le32(0) + le32(0) + le32(5);
  // 20 + 55 + 8 + 8 bytes, then three keys.
  EXPECT_EQ(head.size(), 91u);
  EXPECT_EQ(bytes.size(), 91u + 3 * kKeyFile);
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  struct stat st;
  ASSERT_EQ(stat((profiles + "/U1_PROFILE.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EXPECT_EQ(save(*u), 1);  // the same file again, no second registry entry
  // Equal bytes show that the second save kept the number and the keys instead of making new ones.
  EXPECT_EQ(readFile(profiles + "/U1_PROFILE.bin"), bytes);
  EXPECT_EQ(QX_Environ::getUsers().size(), 1u);
}

TEST_F(Users, SaveAndLoadRoundTrip) {
  auto u = newUser();
  u->getStatement()->number2 = -4;
  u->getStatement()->number4 = 77;
  ASSERT_EQ(save(*u), 1);
  // Saving resets number2 to 0, while number4 keeps its 77.
  EXPECT_EQ(u->getStatement()->number2, 0);
  QX_User other(50, "x", "", "", "", 40, 60, "", "", "de", "de", "", USER_TYPE{});
  EXPECT_EQ(other.loadUser(1), 1);
  const QX_UserStatement* a = u->getStatement();
  const QX_UserStatement* b = other.getStatement();
  EXPECT_EQ(b->number1, 1);
  EXPECT_EQ(b->number4, 77);
  EXPECT_EQ(b->text1, "ann");
  EXPECT_EQ(b->text9, "t9");
  EXPECT_EQ(b->text7, a->text7);
  EXPECT_EQ(*other.getPublicKey() == *u->getPublicKey(), 1);
  EXPECT_EQ(*other.getPrivateKey() == *u->getPrivateKey(), 1);
  // Age, minimum age and country keep the values given to this object's constructor, although
  // texts and keys were replaced.
  EXPECT_EQ(b->getAge(), 50);  // the rights record is not in the profile
  EXPECT_EQ(b->getMinAge(), 40);
  EXPECT_EQ(b->getCountry(), "de");

  QX_User third(1, "", "", "", "", 1, 1, "", "", "", "", "", USER_TYPE{});
  // Reading from a named file needs no user number, unlike loadUser.
  EXPECT_EQ(third << (profiles + "/U1_PROFILE.bin"), 1);
  EXPECT_EQ(third.getStatement()->text1, "ann");
}

TEST_F(Users, ShortOrForeignProfilesLeaveTheUserUnchanged) {
  auto u = newUser();
  ASSERT_EQ(save(*u), 1);
  const std::string whole = readFile(profiles + "/U1_PROFILE.bin");
  // The cuts fall in different parts of the file: nothing at all, inside the first number, after
  // the five numbers, within the texts, inside the format number, early in the first key, before
  // the last key, and one byte short of the end.
  for (size_t cut : {size_t{0}, size_t{3}, size_t{20}, size_t{60}, size_t{90}, size_t{95},
                     whole.size() - kKeyFile, whole.size() - 1}) {
    writeFile(profiles + "/U7_PROFILE.bin", whole.substr(0, cut));
    QX_User other(1, "keep", "", "", "", 1, 1, "", "", "", "", "", USER_TYPE{});
    other.getStatement()->number1 = 7;
    // Loading is all or nothing. Even when the texts are complete and just the last key is short,
    // the object keeps its old name and has no keys.
    EXPECT_EQ(other.loadUser(7), 0) << cut;
    EXPECT_EQ(other.getStatement()->text1, "keep") << cut;
    EXPECT_EQ(other.getPublicKey(), nullptr) << cut;
  }
  // A whole profile of user 1 stored as user 7's is not user 7.
  writeFile(profiles + "/U7_PROFILE.bin", whole);
  QX_User other(1, "keep", "", "", "", 1, 1, "", "", "", "", "", USER_TYPE{});
  // The number stored in the file is 1, which does not match the 7 asked for.
  EXPECT_EQ(other.loadUser(7), 0);
  EXPECT_EQ(other.getStatement()->text1, "keep");

  testing::internal::CaptureStdout();
  EXPECT_EQ(other.loadUser(9), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to find user profile file\n");
}

TEST_F(Users, EmptyFolderSavesAndLoadsNothing) {
  unsetenv("ALLUSERSPROFILE");
  auto u = newUser();
  EXPECT_EQ(save(*u), 0);
  // The number stays 0 because a save without a profile folder must not use up a number or leave a
  // registry entry.
  EXPECT_EQ(u->getStatement()->number1, 0);  // not numbered either
  EXPECT_TRUE(QX_Environ::getUsers().empty());
  EXPECT_FALSE(exists("/U1_PROFILE.bin"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(u->loadUser(1), 0);
  testing::internal::GetCapturedStdout();
  // Numbering that fails saves nothing.
  setenv("ALLUSERSPROFILE", s.path("aup").c_str(), 1);
  unsetenv("CommonProgramFiles");
  EXPECT_EQ(save(*u), 0);
  EXPECT_EQ(u->getStatement()->number1, 0);
}

TEST_F(Users, ProfileIsPrivateAndNeverWrittenThroughALink) {
  writeFile(profiles + "/U1_PROFILE.bin", "old");
  // The file starts out readable by others, so the save has to tighten the mode of an existing
  // file and not just choose one for a new file.
  chmod((profiles + "/U1_PROFILE.bin").c_str(), 0644);
  auto u = newUser();
  ASSERT_EQ(save(*u), 1);
  struct stat st;
  ASSERT_EQ(stat((profiles + "/U1_PROFILE.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  writeFile(s.path("target"), "untouched");
  // The next new user gets number 2, since `u` has taken 1, so its save meets this link.
  ASSERT_EQ(symlink(s.path("target").c_str(), (profiles + "/U2_PROFILE.bin").c_str()), 0);
  auto v = newUser();
  EXPECT_EQ(save(*v), 0);
  EXPECT_EQ(readFile(s.path("target")), "untouched");
}

TEST_F(Users, FolderGetters) {
  setenv("HOMEPATH", "\\Users\\ann", 1);
  setenv("TEMP", "C:\\T", 1);
  auto u = newUser();
  using Getter = std::string (QX_User::*)() const;
  const Getter all[] = {
      &QX_User::getAppData,        &QX_User::getHomePath,
      &QX_User::getLocalAppData,   &QX_User::getTemp,
      &QX_User::getUserProfile,    &QX_User::getSoftwarePath,
      &QX_User::getFilePath,       &QX_User::getWorkPath,
      &QX_User::getQuizPath,       &QX_User::getLessonPath,
      &QX_User::getProjectionPath, &QX_User::getDocumentPath,
      &QX_User::getBookPath,       &QX_User::getMoviePath,
      &QX_User::getPicturePath,    &QX_User::getHomeworkPath,
      &QX_User::getSoundPath,      &QX_User::getDemonstrationPath,
      &QX_User::getWebPath,        &QX_User::handleCertificatePath,
      &QX_User::handleClerkPath,   &QX_User::handleDatabasePath,
      &QX_User::handleDisplayPath, &QX_User::handleRightsPath,
  };
  // The member pointer is applied to u.get() because unique_ptr has no ->* operator. Number 0
  // marks a user that was not saved yet, and no getter gives it a folder.
  for (Getter g : all) EXPECT_EQ((u.get()->*g)(), "");  // id 0
  u->getStatement()->number1 = 4;
  // The user's number forms the folder name U4, and the getters add their own part below it.
  const std::string home = "\\Users\\ann\\kelpo\\U4";
  EXPECT_EQ(u->getQuizPath(), home + "\\Private\\Quiz");
  EXPECT_EQ(u->getSoftwarePath(), home + "\\Private\\Softwares");
  EXPECT_EQ(u->getDemonstrationPath(), home + "\\Private\\Demonstrations");
  EXPECT_EQ(u->handleRightsPath(), home + "\\Protected\\Rights");
  EXPECT_EQ(u->handleCertificatePath(), home + "\\Protected\\Certificate");
  EXPECT_EQ(u->getTemp(), "C:\\T\\kelpo\\U4");
  EXPECT_EQ(u->getAppData(), "");
  unsetenv("HOMEPATH");
  for (Getter g : all) {
    // getTemp is built from TEMP and not from HOMEPATH, so it is left out of this check.
    if (g != &QX_User::getTemp) {
      EXPECT_EQ((u.get()->*g)(), "");
    }
  }
}

TEST_F(Users, StatementFileForms) {
  QX_UserStatement st;
  st.number1 = 3;
  st.text1 = "n";
  const std::string path = s.path("statement.bin");
  // A statement can be stored alone, without the keys that a user's profile adds.
  EXPECT_EQ(st >> path, 1);
  QX_UserStatement back;
  EXPECT_EQ(back << path, 1);
  EXPECT_EQ(back.number1, 3);
  EXPECT_EQ(back.text1, "n");
  EXPECT_EQ(back.number6, 1);
  EXPECT_EQ(back << s.path("missing"), 0);
  // Missing folders on the way are not created; the write answers 0.
  EXPECT_EQ(st >> s.path("no/such/dir"), 0);
}

TEST_F(Users, AddressFamilyIgnoresTheUser) {
  auto u = newUser();
  u->getStatement()->number1 = 7;
  std::string out;
  testing::internal::CaptureStdout();
  EXPECT_EQ(convertDirent(u.get(), "C:\\Private\\xmail", out), 1);
  testing::internal::GetCapturedStdout();
  // The drive C: becomes a first folder /C and the backslashes turn into slashes. Number 7 leaves
  // no U7 in the result.
  EXPECT_EQ(out, "/C/Private/xmail");  // no user folder inserted
}

static_assert(!std::is_copy_constructible_v<QX_User> && !std::is_copy_assignable_v<QX_User>,
              "a user owns its keys");

TEST_F(Users, FailedWriteAnswersZero) {
  // A stream opened for reading only refuses every write.
  FILE* f = std::fopen("/dev/null", "rb");
  ASSERT_NE(f, nullptr);
  auto u = newUser();
  // Both stream forms are tested, the whole user and its statement alone, as each has to report
  // the refused write itself.
  EXPECT_EQ(*u >> f, 0);
  EXPECT_EQ(*u->getStatement() >> f, 0);
  std::fclose(f);
}

TEST_F(Users, FormatNumberIsNotChecked) {
  auto u = newUser();
  ASSERT_EQ(save(*u), 1);
  std::string bytes = readFile(profiles + "/U1_PROFILE.bin");
  // The file holds 5 at offset 87. With 9 there, the length and all other bytes stay the same, so
  // a refusal could come from this number alone.
  bytes.replace(87, 4, le32(9));  // the format number after the 87 bytes before it
  writeFile(profiles + "/U1_PROFILE.bin", bytes);
  QX_User other(1, "", "", "", "", 1, 1, "", "", "", "", "", USER_TYPE{});
  EXPECT_EQ(other.loadUser(1), 1);
  EXPECT_EQ(other.getStatement()->text1, "ann");
}
