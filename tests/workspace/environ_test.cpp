#include "qxapi/workspace/environ.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "workspace_test_util.h"

using qxapi::workspace::QX_Environ;
using qxapi::workspace::userPoint;
using namespace ws_test;

namespace {

struct CommonCase {
  const char* variable;
  std::string (*getter)();
};
const CommonCase kCommon[] = {
    {"ALLUSERSPROFILE", QX_Environ::getAllUsersProfile},
    {"CommonProgramFiles", QX_Environ::getCommonProgramFiles},
    {"HOMEDRIVE", QX_Environ::getHomeDrive},
    {"ProgramData", QX_Environ::getProgramData},
    {"ProgramFiles", QX_Environ::getProgramFiles},
    {"PSModulePath", QX_Environ::getPSModulePath},
    {"PUBLIC", QX_Environ::getPublic},
    {"SystemDrive", QX_Environ::getSystemDrive},
    {"SystemRoot", QX_Environ::getSystemRoot},
    {"WATCOM", QX_Environ::getWatcom},
    {"windir", QX_Environ::getWindir},
};

struct UserCase {
  const char* variable;
  std::string (*getter)(int);
};
const UserCase kPerUser[] = {
    {"APPDATA", QX_Environ::getAppData},           {"HOMEPATH", QX_Environ::getHomePath},
    {"LOCALAPPDATA", QX_Environ::getLocalAppData}, {"TEMP", QX_Environ::getTemp},
    {"USERPROFILE", QX_Environ::getUserProfile},
};

}  // namespace

TEST(Environ, CommonFoldersFollowTheirVariable) {
  EnvGuard env;
  for (const CommonCase& c : kCommon) {
    unsetenv(c.variable);
    EXPECT_EQ(c.getter(), "") << c.variable;
    setenv(c.variable, "", 1);
    EXPECT_EQ(c.getter(), "") << c.variable;
    setenv(c.variable, "C:\\Program Files", 1);
    EXPECT_EQ(c.getter(), "C:\\Program Files\\kelpo") << c.variable;
    setenv(c.variable, "C:\\", 1);  // the separator is doubled, as written
    EXPECT_EQ(c.getter(), "C:\\\\kelpo") << c.variable;
  }
}

TEST(Environ, PerUserFoldersAddTheUserFolderName) {
  EnvGuard env;
  for (const UserCase& c : kPerUser) {
    unsetenv(c.variable);
    EXPECT_EQ(c.getter(7), "") << c.variable;
    setenv(c.variable, "", 1);
    EXPECT_EQ(c.getter(7), "") << c.variable;
    setenv(c.variable, "C:\\Temp", 1);
    EXPECT_EQ(c.getter(7), "C:\\Temp\\kelpo\\U7") << c.variable;
    EXPECT_EQ(c.getter(0), "C:\\Temp\\kelpo\\U0") << c.variable;
    EXPECT_EQ(c.getter(-3), "C:\\Temp\\kelpo\\U-3") << c.variable;
  }
}

TEST(Environ, VariableNamesAreExact) {
  EnvGuard env;
  unsetenv("windir");
  unsetenv("PSModulePath");
  setenv("WINDIR", "C:\\Windows", 1);
  setenv("PSMODULEPATH", "C:\\ps", 1);
  EXPECT_EQ(QX_Environ::getWindir(), "");
  EXPECT_EQ(QX_Environ::getPSModulePath(), "");
}

TEST(Environ, ComSpecKeepsItsFolder) {
  EnvGuard env;
  const struct {
    const char* value;
    const char* expected;
  } cases[] = {
      {"C:\\Windows\\system32\\cmd.exe", "C:\\Windows\\system32\\kelpo.exe"},
      {"/bin/sh", "/bin/kelpo.exe"},
      {"cmd.exe", "kelpo.exe"},
      {"", "kelpo.exe"},
  };
  for (const auto& c : cases) {
    setenv("ComSpec", c.value, 1);
    EXPECT_EQ(QX_Environ::getComSpec(), c.expected) << c.value;
  }
  unsetenv("ComSpec");
  EXPECT_EQ(QX_Environ::getComSpec(), "");
}

TEST(Environ, PutEnvKeepsItsOwnCopy) {
  EnvGuard env;
  unsetenv("QX_WS_PUT");
  EXPECT_EQ(QX_Environ::getEnv("QX_WS_PUT"), "");
  {
    std::string name = "QX_WS_PUT";
    std::string value = "some value";
    EXPECT_EQ(QX_Environ::putEnv(name, value), 0);
    name.assign(name.size(), 'x');
    value.assign(value.size(), 'y');
  }
  EXPECT_EQ(QX_Environ::getEnv("QX_WS_PUT"), "some value");
  EXPECT_NE(QX_Environ::putEnv("A=B", "c"), 0);
  EXPECT_NE(QX_Environ::putEnv("", "c"), 0);
}

TEST(Environ, ConstructorAndDestructor) {
  EnvGuard env;
  testing::internal::CaptureStdout();
  {
    QX_Environ e(-3);
    EXPECT_EQ(e.getUserFolderName(), "U-3");
    QX_Environ::init();
    QX_Environ::userInit(4);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Deleting environment\n");
}

TEST(UserPoint, FileFormRoundTrip) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  userPoint p{7, -2, "abc"};
  EXPECT_EQ(p >> f, 1);
  std::rewind(f);
  std::string bytes(15, '\0');
  ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  EXPECT_EQ(bytes, le32(7) + le32(-2) + record("abc"));
  std::rewind(f);
  userPoint q;
  EXPECT_EQ(q << f, 1);
  EXPECT_EQ(q.first, 7);
  EXPECT_EQ(q.second, -2);
  EXPECT_EQ(q.text, "abc");
  std::fclose(f);
}

TEST(UserPoint, ShortStreamAnswersZeroAndKeepsTheRecord) {
  const std::string whole = le32(7) + le32(-2) + record("abc");
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    FILE* f = std::tmpfile();
    std::fwrite(whole.data(), 1, cut, f);
    std::rewind(f);
    userPoint q{1, 2, "keep"};
    EXPECT_EQ(q << f, 0) << cut;
    EXPECT_EQ(q.first, 1);
    EXPECT_EQ(q.second, 2);
    EXPECT_EQ(q.text, "keep");
    std::fclose(f);
  }
  userPoint q;
  EXPECT_EQ(q << nullptr, 0);
  EXPECT_EQ(q >> nullptr, 0);
}

TEST(UserPoint, FailedWriteAnswersZero) {
  // A stream opened for reading only refuses every write.
  FILE* f = std::fopen("/dev/null", "rb");
  ASSERT_NE(f, nullptr);
  const userPoint p{7, -2, "abc"};
  EXPECT_EQ(p >> f, 0);
  std::fclose(f);
}
