#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "qxapi/workspace/environ.h"
#include "qxapi/workspace/id_arch.h"
#include "workspace_test_util.h"

using qxapi::workspace::QX_Environ;
using namespace ws_test;

namespace {

using Generator = int32_t (*)(const std::string&, const std::string&, std::string);
struct Kind {
  const char* file;
  Generator generate;
};
const Kind kKinds[] = {
    {"user_arch.bin", QX_Environ::generateUserId},
    {"software_arch.bin", QX_Environ::generateSoftwareId},
    {"file_arch.bin", QX_Environ::generateFileId},
    {"work_arch.bin", QX_Environ::generateWorkId},
    {"quiz_arch.bin", QX_Environ::generateQuizId},
    {"lesson_arch.bin", QX_Environ::generateLessonId},
    {"projection_arch.bin", QX_Environ::generateProjectionId},
    {"document_arch.bin", QX_Environ::generateDocumentId},
    {"book_arch.bin", QX_Environ::generateBookId},
    {"movie_arch.bin", QX_Environ::generateMovieId},
    {"picture_arch.bin", QX_Environ::generatePictureId},
    {"homework_arch.bin", QX_Environ::generateHomeworkId},
    {"cyllabus_arch.bin", QX_Environ::generateCyllabusId},
    {"demonstration_arch.bin", QX_Environ::generateDemonstrationId},
    {"web_arch.bin", QX_Environ::generateWebId},
};

// The key table file form of one entry without freed ids.
std::string oneEntry(int32_t id, const std::string& n, const std::string& v, const std::string& c) {
  return le32(0) + le32(1) + le32(id) + record(n) + record(v) + record(c);
}

int32_t quiet(Generator g, const std::string& n, const std::string& v, const std::string& c) {
  testing::internal::CaptureStdout();
  const int32_t id = g(n, v, c);
  testing::internal::GetCapturedStdout();
  return id;
}

}  // namespace

TEST(IdRegistry, EveryKindStartsAtOneInItsOwnFile) {
  EnvGuard env;
  Scratch s;
  const std::string kelpo = s.workspace("CommonProgramFiles", "cf") + "/kelpo/";
  for (const Kind& k : kKinds) {
    EXPECT_EQ(quiet(k.generate, "n", "v", "c"), 1) << k.file;
    EXPECT_EQ(readFile(kelpo + k.file), oneEntry(1, "n", "v", "c")) << k.file;
    EXPECT_EQ(quiet(k.generate, "m", "w", "d"), 2) << k.file;
  }
}

TEST(IdRegistry, PrintsTheTableAndTheUserFolderLine) {
  EnvGuard env;
  Scratch s;
  s.workspace("CommonProgramFiles", "cf");
  setenv("USERPROFILE", "C:\\Users\\ann", 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(QX_Environ::generateUserId("ann", "v", "c"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n1. {\tann :: \tv}\n\n"
            "Ready to initialize user folder in C:\\Users\\ann\\kelpo\\U1\n");
  EXPECT_FALSE(exists("C:\\Users\\ann\\kelpo\\U1"));
  unsetenv("USERPROFILE");
  testing::internal::CaptureStdout();
  EXPECT_EQ(QX_Environ::generateUserId("bob", "v", "c"), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n1. {\tann :: \tv}\n2. {\tbob :: \tv}\n\nReady to initialize user folder in \n");
}

TEST(IdRegistry, FreedIdIsHandedOutAgain) {
  EnvGuard env;
  Scratch s;
  const std::string path = s.workspace("CommonProgramFiles", "cf") + "/kelpo/quiz_arch.bin";
  for (int i = 1; i <= 3; ++i) quiet(QX_Environ::generateQuizId, "q", "", "");
  qxapi::io::QX_Arch table;
  ASSERT_EQ(table.loadArch(path), 1);
  table.deleteKey(2);
  ASSERT_EQ(table.saveArch(path), 1);
  EXPECT_EQ(quiet(QX_Environ::generateQuizId, "again", "", ""), 2);
}

TEST(IdRegistry, EmptyFolderWritesNothingAtTheRoot) {
  EnvGuard env;
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    if (value == nullptr) {
      unsetenv("CommonProgramFiles");
    } else {
      setenv("CommonProgramFiles", value, 1);
    }
    testing::internal::CaptureStdout();
    for (const Kind& k : kKinds) EXPECT_EQ(k.generate("n", "v", "c"), -1) << k.file;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(QX_Environ::getUsers().empty());
  }
  EXPECT_FALSE(exists("/user_arch.bin"));
}

TEST(IdRegistry, UnsavableRegistryAnswersMinusOne) {
  EnvGuard env;
  Scratch s;
  setenv("CommonProgramFiles", s.path("nowhere").c_str(), 1);  // no kelpo folder
  testing::internal::CaptureStdout();
  EXPECT_EQ(QX_Environ::generateQuizId("n", "v", "c"), -1);
  EXPECT_EQ(QX_Environ::generateUserId("n", "v", "c"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(IdRegistry, DamagedRegistryFailsAndStaysUntouched) {
  EnvGuard env;
  Scratch s;
  const std::string path = s.workspace("CommonProgramFiles", "cf") + "/kelpo/user_arch.bin";
  const std::string whole = oneEntry(4, "ann", "v", "c");
  for (size_t cut : {size_t{2}, size_t{6}, size_t{13}, whole.size() - 1}) {
    const std::string damaged = whole.substr(0, cut);
    writeFile(path, damaged);
    testing::internal::CaptureStdout();
    EXPECT_EQ(QX_Environ::generateUserId("bob", "", ""), -1) << cut;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(readFile(path), damaged) << cut;
    EXPECT_TRUE(QX_Environ::getUsers().empty());
  }
  // A registry that exists but cannot be read is not taken for a new one.
  const std::string quizzes = s.dir("cf/kelpo/quiz_arch.bin");
  EXPECT_EQ(quiet(QX_Environ::generateQuizId, "q", "", ""), -1);
  EXPECT_TRUE(std::filesystem::is_directory(quizzes));
  writeFile(path, whole);
  chmod(path.c_str(), 0);
  if (access(path.c_str(), R_OK) != 0) {
    EXPECT_EQ(quiet(QX_Environ::generateUserId, "bob", "", ""), -1);
    chmod(path.c_str(), 0600);
    EXPECT_EQ(readFile(path), whole);
  }
}

TEST(IdRegistry, GetUsersCopiesTheEntries) {
  EnvGuard env;
  Scratch s;
  s.workspace("CommonProgramFiles", "cf");
  EXPECT_TRUE(QX_Environ::getUsers().empty());
  quiet(QX_Environ::generateUserId, "ann", "a", "1");
  quiet(QX_Environ::generateUserId, "bob", "b", "2");
  const auto users = QX_Environ::getUsers();
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].id, 1);
  EXPECT_EQ(users[0].name, "ann");
  EXPECT_EQ(users[1].id, 2);
  EXPECT_EQ(users[1].value, "b");
  EXPECT_EQ(users[1].comment, "2");
  QX_Environ::removeUser(1);
  EXPECT_EQ(QX_Environ::getUsers().size(), 2u);
  EXPECT_EQ(QX_Environ::buildGroup("g"), 0);
}

template <typename Table>
class IdOnlyTable : public testing::Test {};
using Tables = testing::Types<qxapi::workspace::QX_Arch, qxapi::workspace::QX_WorkspaceArch>;
TYPED_TEST_SUITE(IdOnlyTable, Tables);

TYPED_TEST(IdOnlyTable, HandsOutAndReusesIds) {
  TypeParam t("a", "b");
  EXPECT_EQ(t.getTopUsed(), -1);
  EXPECT_EQ(t.popDeletedKey(), -1);
  EXPECT_EQ(t.addKey(), 1);
  EXPECT_EQ(t.addKey(), 2);
  t.deleteKey(1);
  t.deleteKey(9);  // not used: nothing changes
  EXPECT_EQ(t.addKey(), 1);
  EXPECT_EQ(t.getTopUsed(), 2);
  t.deleteKey(2);
  EXPECT_EQ(t.popDeletedKey(), 2);
  EXPECT_EQ(t.addKey(), 2);
}

TYPED_TEST(IdOnlyTable, FileFormByteForByte) {
  Scratch s;
  const std::string path = s.path("ids.bin");
  TypeParam t("a", "b");
  for (int i = 0; i < 4; ++i) t.addKey();
  t.deleteKey(4);
  t.deleteKey(2);  // freed 4, 2; used 1, 3
  testing::internal::CaptureStdout();
  t.echo();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "4 2 \n1 3 \n");
  EXPECT_EQ(t.saveArch(path), 0);
  const std::string bytes =
      le32(2) + le32(4) + le32(2) + le32(2) + le32(1) + le32(3) + record("a") + record("b");
  EXPECT_EQ(readFile(path), bytes);
  TypeParam u("x", "y");
  EXPECT_EQ(u.loadArch(path), 0);
  EXPECT_EQ(u.freedIds(), (std::deque<int32_t>{4, 2}));
  EXPECT_EQ(u.usedIds(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(u.firstText(), "a");
  EXPECT_EQ(u.secondText(), "b");
}

TYPED_TEST(IdOnlyTable, ShortFileKeepsTheIdsThatArePresent) {
  Scratch s;
  const std::string path = s.path("ids.bin");
  // Three used ids announced, two present; a negative freed count is none.
  writeFile(path, le32(-5) + le32(3) + le32(8) + le32(9));
  TypeParam t("a", "b");
  t.addKey();
  t.loadArch(path);
  EXPECT_TRUE(t.freedIds().empty());
  EXPECT_EQ(t.usedIds(), (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(t.firstText(), "a");
  EXPECT_EQ(t.addKey(), 10);
  EXPECT_EQ(t.loadArch(s.path("missing")), 0);
  EXPECT_EQ(t.usedIds().size(), 3u);  // a missing file changes nothing
}
