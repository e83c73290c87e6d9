#include "platform/files/safe_write.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class SafeWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = std::string(QX_BINARY_DIR) + "/safe_write_XXXXXX";
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root = name;
    fs::create_directories(root / "w");
    std::ofstream(root / "outside.txt") << "keep me";
  }
  void TearDown() override { fs::remove_all(root); }
  // Only the named file and none of our temporaries.
  size_t filesIn(const fs::path& folder) const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
  }
  fs::path root;
};

TEST_F(SafeWrite, ReplacesAWholeFileAndKeepsItsMode) {
  const fs::path path = root / "w/file.txt";
  std::string why;
  ASSERT_TRUE(platform::replaceFile(path.string(), "first", true, &why)) << why;
  EXPECT_EQ(readFile(path), "first");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(platform::replaceFile(path.string(), "second, longer", false, &why)) << why;
  EXPECT_EQ(readFile(path), "second, longer");
  EXPECT_TRUE((fs::status(path).permissions() & fs::perms::group_read) != fs::perms::none);
  EXPECT_EQ(filesIn(root / "w"), 1u);
}

// Bytes already in place are not written again; a link is never taken for
// a file that holds them.
TEST_F(SafeWrite, AFileThatHoldsTheBytesAlreadyIsLeftInPlace) {
  const fs::path path = root / "w/file.txt";
  std::string why;
  ASSERT_TRUE(platform::replaceFile(path.string(), "same", true, &why)) << why;
  struct stat before;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_TRUE(platform::replaceFile(path.string(), "same", true, &why)) << why;
  struct stat after;
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  for (const char* other : {"sam", "samey", ""}) {
    ASSERT_TRUE(platform::replaceFile(path.string(), other, false, &why)) << why;
    EXPECT_EQ(readFile(path), other);
  }
  fs::remove(path);
  fs::create_symlink(root / "outside.txt", path);
  EXPECT_FALSE(platform::replaceFile(path.string(), "keep me", false, &why));
  EXPECT_EQ(why, "a link");
  EXPECT_EQ(filesIn(root / "w"), 1u);
}

// Whatever is planted under the name is refused, not followed, not waited
// on and not replaced; nothing is left behind.
TEST_F(SafeWrite, PlantedLinksFifosAndFoldersAreRefused) {
  const fs::path path = root / "w/file.txt";
  struct Case {
    const char* what;
    const char* why;
  };
  const Case kCases[] = {
      {"link", "a link"}, {"dangling", "a link"}, {"fifo", "a FIFO"}, {"folder", "a folder"}};
  for (const Case& c : kCases) {
    fs::remove_all(path);
    const std::string what = c.what;
    if (what == "link") fs::create_symlink(root / "outside.txt", path);
    if (what == "dangling") fs::create_symlink(root / "nothing.txt", path);
    if (what == "fifo") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    if (what == "folder") fs::create_directory(path);
    std::string why;
    EXPECT_FALSE(platform::replaceFile(path.string(), "data", true, &why)) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
    EXPECT_EQ(platform::plantedKind(path.string()), c.why) << c.what;
    EXPECT_EQ(readFile(root / "outside.txt"), "keep me") << c.what;
    EXPECT_FALSE(fs::exists(root / "nothing.txt")) << c.what;
    EXPECT_EQ(filesIn(root / "w"), 1u) << c.what;
  }
}

// A writer whose name is taken by a link after it opened still refuses.
TEST_F(SafeWrite, ALinkPlantedBeforeTheRenameIsRefused) {
  const fs::path path = root / "w/file.txt";
  platform::ReplacingFile file;
  std::string why;
  ASSERT_TRUE(file.open(path.string(), &why)) << why;
  ASSERT_TRUE(file.write("data", 4, &why)) << why;
  fs::create_symlink(root / "outside.txt", path);
  EXPECT_FALSE(file.commit(false, &why));
  EXPECT_EQ(why, "a link");
  EXPECT_EQ(readFile(root / "outside.txt"), "keep me");
}

TEST_F(SafeWrite, FoldersAreMadeButNeverThroughALink) {
  std::string why;
  ASSERT_TRUE(platform::makeRealFolders((root / "w").string(), "a/b/c", &why)) << why;
  EXPECT_TRUE(fs::is_directory(root / "w/a/b/c"));
  EXPECT_TRUE(platform::makeRealFolders((root / "w").string(), "a/b", &why)) << "existing ones";
  fs::create_directory(root / "elsewhere");
  fs::create_directory_symlink(root / "elsewhere", root / "w/a/link");
  EXPECT_FALSE(platform::makeRealFolders((root / "w").string(), "a/link/d", &why));
  EXPECT_EQ(why, (root / "w/a/link").string() + ": a link");
  fs::create_directory_symlink(root / "elsewhere", root / "w-link");
  EXPECT_FALSE(platform::makeRealFolders((root / "w-link").string(), "d", &why));
  EXPECT_EQ(why, (root / "w-link").string() + ": a link");
  std::ofstream(root / "w/file") << "x";
  EXPECT_FALSE(platform::makeRealFolders((root / "w").string(), "file/d", &why));
  EXPECT_EQ(why, (root / "w/file").string() + ": a file");
  EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
}

}  // namespace
