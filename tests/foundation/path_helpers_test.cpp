/*
 * Runs the path helpers of qxapi::io and qxapi::path against tables of input and expected text, so
 * a new case is usually a new row. The text functions need no disk and take both slash and
 * backslash as separators. The PathScratch tests work on real entries, because the existence and
 * local file checks ask the file system, and there the io and path versions differ on folders.
 */
#include "qxapi/foundation/path_helpers.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

struct Case {
  const char* path;
  const char* expected;
};

// A scratch folder holding one regular file "f.txt" and one folder "d".
class PathScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so it needs a writable string, and root is set
    // only once the name is final.
    std::string tmpl = std::string(QX_BINARY_DIR) + "/pathXXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    file = root + "/f.txt";
    dir = root + "/d";
    FILE* f = fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  }
  // rmdir removes only empty folders, so the known file and folder go first. A test that adds
  // something to root has to remove it itself.
  void TearDown() override {
    remove(file.c_str());
    rmdir(dir.c_str());
    rmdir(root.c_str());
  }
  std::string root, file, dir;
};

std::string backslashed(std::string p) {
  qxapi::io::backslashPath(p);
  return p;
}

}  // namespace

TEST(PathHelpers, RebuildPath) {
  // Each ".." takes away the name before it: in "a/b/../../c" the first drops b, the second drops
  // a, and c is left. The ".." in "../a" has nothing to take and stays.
  const Case kCases[] = {
      {"a\\b\\..\\c", "a\\c"},
      {"C:\\dir\\..\\file", "C:\\file"},
      {"a/./b", "a/b"},
      {"x/../y", "y"},
      {"/a", "a"},
      {"/ab", "/ab"},
      {"../a", "../a"},
      {"a//b", "a//b"},
      {"a\\b/..\\c", "a\\c"},
      {"", ""},
      {"a/b/../../c", "c"},
      {"a/b/", "a/b/"},
      {"..", ".."},
      {"/..", ""},
      {"a\\.\\.\\b\\.", "a\\b"},
  };
  for (const Case& c : kCases) EXPECT_EQ(qxapi::io::rebuildPath(c.path), c.expected) << c.path;
}

TEST(PathHelpers, RebuildPathDoesNotContain) {
  // Normalising is not a containment check: here ".." eats the text before
  // it and the result is absolute. Outside input still goes through the guard.
  EXPECT_EQ(qxapi::io::rebuildPath("../../etc/passwd"), "/etc/passwd");
}

// Folder and file name join back to the whole path because the folder keeps its last separator.
// The extension is whatever follows the last dot, separators included, so "dir.d\file" gives
// "d\file".
TEST(PathHelpers, FileNameFolderExtensionRoot) {
  using namespace qxapi::io;
  const Case kNames[] = {{"dir\\name.ext", "name.ext"},
                         {"name", "name"},
                         {"dir\\", ""},
                         {"a/b\\c", "c"},
                         {"a\\b/c", "c"},
                         {"", ""}};
  for (const Case& c : kNames) EXPECT_EQ(getFileFileName(c.path), c.expected) << c.path;
  const Case kFolders[] = {{"dir\\sub\\name", "dir\\sub\\"}, {"name", ""}, {"a/b\\c", "a/b\\"},
                           {"dir/sub/name", "dir/sub/"},     {"/x", "/"},  {"", ""}};
  for (const Case& c : kFolders) EXPECT_EQ(getFileFolderName(c.path), c.expected) << c.path;
  const Case kExtensions[] = {
      {"a.tar.gz", "gz"}, {"README", "README"}, {"dir.d\\file", "d\\file"}, {"x.", ""}};
  for (const Case& c : kExtensions) EXPECT_EQ(getFileExtension(c.path), c.expected) << c.path;
  const Case kRoots[] = {{"C:\\x", "C:"}, {"x\\y", "x\\y"}, {"file:/a:b", "file:"}};
  for (const Case& c : kRoots) EXPECT_EQ(getFileRoot(c.path), c.expected) << c.path;
}

TEST(PathHelpers, TextsStopAtFirstNul) {
  // The length is passed because a plain literal would end at the NUL. Read to the end, the name
  // would be "d.e" and the extension "e".
  const std::string p("a\\b.c\0\\d.e", 10);
  EXPECT_EQ(qxapi::io::getFileFileName(p), "b.c");
  EXPECT_EQ(qxapi::io::getFileExtension(p), "c");
  EXPECT_EQ(qxapi::io::rebuildPath(p), "a\\b.c");
}

TEST(PathHelpers, AbsolutePaths) {
  struct AbsCase {
    const char* path;
    int expected;
  };
  const AbsCase kCases[] = {{"\\x", 1},  {"/x", 1}, {"C:\\x", 1}, {"file:/x", 1}, {"a:/b", 1},
                            {"x\\y", 0}, {"C:", 0}, {"", 0},      {"C:x", 0},     {"x", 0}};
  for (const AbsCase& c : kCases) {
    EXPECT_EQ(qxapi::io::isFileAbsolutePath(c.path), c.expected) << c.path;
    EXPECT_EQ(qxapi::path::isFileAbsolutePath(c.path), c.expected) << c.path;
  }
}

TEST(PathHelpers, SlashConversionsInPlace) {
  std::string p = "a/b\\c/";
  // The result is the length of the text, not the number of changes: six characters here, of which
  // two change.
  EXPECT_EQ(qxapi::io::backslashPath(p), 6);
  EXPECT_EQ(p, "a\\b\\c\\");
  EXPECT_EQ(qxapi::io::slashPath(p), 6);
  EXPECT_EQ(p, "a/b/c/");
}

TEST(PathHelpers, StubsChangeNothing) {
  std::string p = "a\\b\\c";
  EXPECT_EQ(qxapi::io::deleteFileFirstDirName(p), 1);
  EXPECT_EQ(qxapi::io::deleteFileFolderName(p), 1);
  EXPECT_EQ(qxapi::io::deleteFileFileName(p, 1), 1);
  EXPECT_EQ(p, "a\\b\\c");
}

TEST(PathHelpers, PathHolders) {
  qxapi::io::QX_PathOut out;
  EXPECT_EQ(out.type, 3);
  EXPECT_TRUE(out.path.empty());
  EXPECT_EQ(out.key, nullptr);
}

TEST_F(PathScratch, FileExistence) {
  EXPECT_EQ(qxapi::io::isFileExist(file), 1);
  // A backslash is an ordinary character in a POSIX file name, so this path is found only if the
  // check converts it first.
  EXPECT_EQ(qxapi::io::isFileExist(backslashed(file)), 1);
  EXPECT_EQ(qxapi::io::isFileExist(dir), 0);
  EXPECT_EQ(qxapi::path::isFileExist(dir), 1);
  EXPECT_EQ(qxapi::path::isFileExist(backslashed(dir)), 1);
  EXPECT_EQ(qxapi::io::isFileExist(root + "/missing"), 0);
  EXPECT_EQ(qxapi::path::isFileExist(root + "/missing"), 0);
}

TEST_F(PathScratch, LocalFilePaths) {
  EXPECT_EQ(qxapi::io::isLocalFilePath("file:whatever"), 1);
  EXPECT_EQ(qxapi::io::isLocalFilePath("FILE:x"), 0);
  EXPECT_EQ(qxapi::io::isLocalFilePath("http://x"), 0);
  EXPECT_EQ(qxapi::io::isLocalFilePath(file), 1);
  EXPECT_EQ(qxapi::io::isLocalFilePath(dir), 0);
  EXPECT_EQ(qxapi::path::isLocalFilePath(dir), 1);
  EXPECT_EQ(qxapi::path::isLocalFilePath("file:whatever"), 1);

  // FILE:x counts once a file of that name exists.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // FILE:x is looked up as a relative name, so the process has to stand in root. The working
  // folder belongs to the whole process and is put back, or later tests would start from a removed
  // folder.
  ASSERT_EQ(chdir(root.c_str()), 0);
  FILE* f = fopen("FILE:x", "wb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(qxapi::io::isLocalFilePath("FILE:x"), 1);
  remove("FILE:x");
  ASSERT_EQ(chdir(cwd), 0);
}
