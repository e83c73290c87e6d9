#include "qxapi/foundation/folder_helpers.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace qxapi::io;

namespace {

struct Case {
  const char* path;
  const char* expected;
  int result;
};

// Each case is run as written and with every '/' turned into '\'.
std::string withBackslashes(std::string p) {
  for (char& c : p) {
    if (c == '/') c = '\\';
  }
  return p;
}

}  // namespace

TEST(FolderHelpers, DeleteDirLastDirName) {
  const Case kCases[] = {
      {"a/b/c", "a/b", 1}, {"a/b/c/", "a/b/", 1}, {"/usr", "/", 1},
      {"/usr/", "/", 1},   {"abc", "", 0},        {"abc/", "", 0},
      {"/", "/", 0},       {"", "", 0},           {"a//", "a/", 1},
  };
  for (const Case& c : kCases) {
    for (const std::string& in : {std::string(c.path), withBackslashes(c.path)}) {
      std::string p = in;
      EXPECT_EQ(deleteDirLastDirName(p), c.result) << in;
      EXPECT_EQ(p, in == c.path ? std::string(c.expected) : withBackslashes(c.expected)) << in;
    }
  }
}

TEST(FolderHelpers, GetDirDirName) {
  const Case kCases[] = {
      {"a/b/c", "c", 0},
      {"a/b/c/", "c/", 0},
      {"abc", "abc", 0},
      {"/", "", 0},
      {"", "", 0},
      {"abc/", "abc/", 0},
      {"/a/very-long-folder-name", "very-long-folder-name", 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(getDirDirName(c.path), c.expected) << c.path;
    EXPECT_EQ(getDirDirName(withBackslashes(c.path)), withBackslashes(c.expected)) << c.path;
  }
}

TEST(FolderHelpers, DeleteDirFirstDirName) {
  const Case kCases[] = {{"a/b/c", "b/c", 1}, {"abc", "abc", 1}, {"/x", "x", 1}, {"", "", 1}};
  for (const Case& c : kCases) {
    std::string p = c.path;
    EXPECT_EQ(deleteDirFirstDirName(p), 1);
    EXPECT_EQ(p, c.expected) << c.path;
    p = withBackslashes(c.path);
    EXPECT_EQ(deleteDirFirstDirName(p), 1);
    EXPECT_EQ(p, withBackslashes(c.expected)) << c.path;
  }
  std::string p = "a\\b/c";
  EXPECT_EQ(deleteDirDirName(p, 1), 1);
  EXPECT_EQ(p, "a\\b/c");
}

TEST(FolderHelpers, AbsoluteDirPathAnswersLikeFilePaths) {
  const Case kCases[] = {{"\\x", "", 1},  {"/x", "", 1}, {"C:\\x", "", 1},
                         {"x\\y", "", 0}, {"C:", "", 0}, {"", "", 0}};
  for (const Case& c : kCases) EXPECT_EQ(isAbsoluteDirPath(c.path), c.result) << c.path;
}

TEST(FolderHelpers, DirectoryTests) {
  std::string root = std::string(QX_BINARY_DIR) + "/dirXXXXXX";
  ASSERT_NE(mkdtemp(root.data()), nullptr);
  const std::string file = root + "/f";
  FILE* f = fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fclose(f);

  EXPECT_EQ(isDirExist(root), 1);
  EXPECT_EQ(isDirectory(root), 1);
  EXPECT_EQ(isDirExist(withBackslashes(root)), 1);
  EXPECT_EQ(isDirExist(file), 0);
  EXPECT_EQ(isDirectory(file), 0);
  EXPECT_EQ(isDirExist(root + "/missing"), 0);
  EXPECT_EQ(isDirectory(root + "/missing"), 0);

  remove(file.c_str());
  rmdir(root.c_str());
}

TEST(FolderHelpers, MakeDirectoriesCreatesParents) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("qx_mkdirs_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const std::string nested = root.string() + "\\a\\b/c/";
  EXPECT_EQ(qxapi::io::makeDirectories(nested), 1);
  EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "c"));
  EXPECT_EQ(qxapi::io::makeDirectories(nested), 1);  // already there
  std::ofstream(root / "file") << "x";
  EXPECT_EQ(qxapi::io::makeDirectories(root.string() + "/file/sub"), 0);
  fs::remove_all(root);
}
