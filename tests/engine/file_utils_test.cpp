/*
 * Checks how file names are resolved, read, written and confined, on real files in a temporary
 * folder. Tests write their files with the local helpers, point the shared FileUtils at them
 * through search paths, content roots or the writable path, and compare what comes back. The
 * working folder, the environment and the FileUtils settings belong to the whole process, so the
 * fixture and ScopedEnv put back what a test changed. Failures are expected as empty results or
 * false.
 */
#include "platform/engine/file_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

// Creates missing parent folders first, so a test can lay out a nested tree with single calls.
void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Reads through a plain stream and not through FileUtils, so the write tests do not depend on the
// reader. A missing file reads as empty here too.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
 public:
  // A null value unsets the variable, which differs from setting it to an empty text. The name is
  // kept as a pointer, so it must outlive the object; the tests pass literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the text getenv points to may change once the variable is set.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "qx_files_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    savedPaths = files().getSearchPaths();
    // Some tests move the working folder, and relative names in later tests would then start from
    // the wrong place.
    savedCwd = fs::current_path();
    files().setSearchPaths({});
  }
  void TearDown() override {
    files().setContentRoots({});
    // The process has to leave the temporary folder before that is removed, or its working folder
    // would no longer exist.
    fs::current_path(savedCwd);
    files().setSearchPaths(savedPaths);
    // An empty path drops the folder a test chose and goes back to the default.
    files().setWritablePath("");
    fs::remove_all(dir);
  }

  static FileUtils& files() { return FileUtils::getInstance(); }

  fs::path dir;
  std::vector<std::string> savedPaths;
  fs::path savedCwd;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheNameAsGiven) {
  writeFile(dir / "res/both.txt", "res");
  writeFile(dir / "desktop/both.txt", "desktop");
  writeFile(dir / "desktop/only.txt", "desktop");
  writeFile(dir / "res/Sprites/Parallax/bg.png", "png");
  writeFile(dir / "top.txt", "top");
  fs::create_directories(dir / "res/Apps/Rirarir");
  fs::current_path(dir);

  struct Case {
    const char* name;
    std::string expected;
  };
  for (bool absolute : {false, true}) {
    // The same names run twice, with relative and with absolute search paths. A result keeps the
    // form of the search path it was found under, so "both.txt" gives "res/both.txt" in the first
    // pass and the absolute path in the second.
    const std::string root = absolute ? dir.string() + "/" : "";
    files().setSearchPaths({root + "res", root + "desktop/"});
    // "res/Sprites/Parallax/bg.png" repeats the search folder's name: plainly joined it would be
    // looked for under res/res, yet the absolute pass expects the path with a single res.
    // "top.txt" lies in neither folder and is found from the working folder, so it comes back as
    // given.
    const Case kCases[] = {
        {"both.txt", root + "res/both.txt"},
        {"only.txt", root + "desktop/only.txt"},
        {"res/Sprites/Parallax/bg.png", root + "res/Sprites/Parallax/bg.png"},
        {"Apps/Rirarir", root + "res/Apps/Rirarir"},  // folders resolve too
        {"top.txt", "top.txt"},
        {"missing.txt", ""},
        {"res/missing.txt", ""},
        {"", ""},
    };
    for (const Case& c : kCases) {
      EXPECT_EQ(files().fullPathForFilename(c.name), c.expected) << c.name << " " << root;
    }
  }
  const std::string abs = (dir / "top.txt").string();
  EXPECT_EQ(files().fullPathForFilename(abs), abs);
  EXPECT_EQ(files().fullPathForFilename(abs + ".gone"), "");
}

TEST_F(FileUtilsTest, AddSearchPathAppends) {
  files().addSearchPath("res");
  files().addSearchPath("desktop/");
  // A trailing slash is dropped on adding, so joined paths do not get two.
  EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"res", "desktop"}));
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndGivesNothingOtherwise) {
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  const std::string bytes("a\0b\xff\n", 5);
  writeFile(dir / "bin.dat", bytes);
  writeFile(dir / "empty.txt", "");
  fs::create_directories(dir / "folder");
  // Opening a fifo for reading normally blocks until a writer comes, and none does here, so the
  // reader has to turn it down instead of hanging.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  files().setSearchPaths({dir.string()});

  EXPECT_EQ(files().getStringFromFile("bin.dat"), bytes);
  EXPECT_EQ(files().getDataFromFile("bin.dat"),
            std::vector<unsigned char>(bytes.begin(), bytes.end()));
  // An empty file and an unreadable name give the same empty result, so a caller cannot tell them
  // apart by it.
  for (const char* name : {"empty.txt", "missing.txt", "folder", "fifo", ""}) {
    EXPECT_TRUE(files().getStringFromFile(name).empty()) << name;
    EXPECT_TRUE(files().getDataFromFile(name).empty()) << name;
  }
}

TEST_F(FileUtilsTest, ReadsAFileLargerThanOneChunk) {
  std::string big(300000, 'x');
  // Every 977th byte takes the low byte of its offset, so a lost, repeated or swapped block would
  // show in the comparison.
  for (size_t i = 0; i < big.size(); i += 977) big[i] = static_cast<char>(i);
  writeFile(dir / "big.bin", big);
  EXPECT_EQ(files().getStringFromFile((dir / "big.bin").string()), big);
}

TEST_F(FileUtilsTest, WriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  const fs::path target = dir / "appsList.xml";
  ASSERT_TRUE(files().writeStringToFile("first", target.string()));
  EXPECT_EQ(readFile(target), "first");
  ASSERT_TRUE(files().writeDataToFile({'n', 0, 'w'}, target.string()));
  EXPECT_EQ(readFile(target), std::string("n\0w", 3));
  ::chmod(target.c_str(), 0644);
  // The mode was just set to 0644, and the rewrite has to carry it over; a new file put in the old
  // one's place would otherwise bring its own mode.
  ASSERT_TRUE(files().writeStringToFile("", target.string()));
  EXPECT_EQ(readFile(target), "");
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  size_t count = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    (void)e;
    ++count;
  }
  // The target is the one entry allowed; a leftover temporary file would make it 2.
  EXPECT_EQ(count, 1u);
}

TEST_F(FileUtilsTest, FailedWriteLeavesWhatWasThere) {
  fs::create_directories(dir / "taken");
  writeFile(dir / "taken/keep.txt", "keep");
  // Writing does not create missing parents, as the next check confirms; that takes a call to
  // createDirectory first.
  EXPECT_FALSE(files().writeStringToFile("x", (dir / "no/such/folder/f.txt").string()));
  EXPECT_FALSE(fs::exists(dir / "no"));
  // The target is a folder with a file in it, which must be neither replaced nor emptied.
  EXPECT_FALSE(files().writeStringToFile("x", (dir / "taken").string()));
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  EXPECT_EQ(readFile(dir / "taken/keep.txt"), "keep");
  EXPECT_FALSE(files().writeStringToFile("x", ""));
  EXPECT_FALSE(files().writeStringToFile("x", (dir / "slash/").string()));

  // A folder we may not write into.
  if (::geteuid() != 0) {
    writeFile(dir / "ro/old.txt", "old");
    ::chmod((dir / "ro").c_str(), 0500);
    // old.txt itself is writable, but a folder with mode 0500 takes no new entries, so a write
    // through a temporary file fails instead of overwriting in place. Root is left out because it
    // passes such permission checks. The mode goes back to 0700 so that TearDown can delete the
    // folder.
    EXPECT_FALSE(files().writeStringToFile("new", (dir / "ro/old.txt").string()));
    ::chmod((dir / "ro").c_str(), 0700);
    EXPECT_EQ(readFile(dir / "ro/old.txt"), "old");
  }
}

TEST_F(FileUtilsTest, CreatesFoldersWithTheirParents) {
  const fs::path deep = dir / "a/b/c";
  EXPECT_FALSE(files().isDirectoryExist(deep.string()));
  EXPECT_TRUE(files().createDirectory(deep.string()));
  EXPECT_TRUE(files().isDirectoryExist(deep.string()));
  EXPECT_TRUE(files().createDirectory(deep.string()));              // already there
  EXPECT_TRUE(files().createDirectory((dir / "a/b/d/").string()));  // trailing slash
  EXPECT_TRUE(fs::is_directory(dir / "a/b/d"));
  // Folders the game creates hold the player's data: private, parents too.
  for (const char* sub : {"a", "a/b", "a/b/c"}) {
    struct stat st;
    ASSERT_EQ(::stat((dir / sub).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << sub;
  }

  writeFile(dir / "file", "f");
  // A plain file in the way makes creation fail, whether it is the last part of the path or a part
  // in the middle.
  EXPECT_FALSE(files().createDirectory((dir / "file").string()));
  EXPECT_FALSE(files().createDirectory((dir / "file/sub").string()));
  EXPECT_FALSE(files().createDirectory(""));
  EXPECT_TRUE(files().isFileExist((dir / "file").string()));
  // The two checks do not overlap: a folder is no file, and a file is no folder.
  EXPECT_FALSE(files().isFileExist(deep.string()));
  EXPECT_FALSE(files().isDirectoryExist((dir / "file").string()));
}

// With content roots set, names resolve inside them (and the writable
// folder) only: relative search paths and the bare name start from the first
// root, and a link whose target lies outside counts as missing.
TEST_F(FileUtilsTest, ContentRootsConfineWhatIsFound) {
  const fs::path content = dir / "content";
  writeFile(content / "a.txt", "inside");
  writeFile(content / "res/b.txt", "in res");
  writeFile(dir / "outside/secret.txt", "secret");
  writeFile(dir / "w/saved.txt", "saved");
  writeFile(dir / "cwd/a.txt", "working folder");
  // a.txt exists here and in the root with different text, so the text read tells which one was
  // found; this file exists here alone and must count as missing.
  writeFile(dir / "cwd/only-here.txt", "working folder");
  fs::create_symlink(dir / "outside/secret.txt", content / "out.txt");
  // A relative link target starts from the link's own folder, so this one leads from content to
  // dir/outside. Names below it have to be checked after the link is followed.
  fs::create_symlink("../outside", content / "outdir");
  fs::create_symlink(content / "a.txt", content / "in.txt");
  fs::create_symlink(dir / "w/saved.txt", content / "to-writable.txt");
  // A sibling whose name starts with the root's is outside it.
  writeFile(dir / "contentx/near.txt", "beside");
  fs::create_symlink(dir / "contentx/near.txt", content / "near.txt");
  fs::current_path(dir / "cwd");
  // The working folder has no res, so b.txt can be found only if this relative path starts from
  // the content root.
  files().setSearchPaths({"res"});
  files().setWritablePath((dir / "w").string());
  files().setContentRoots({content.string()});

  EXPECT_EQ(files().getStringFromFile("a.txt"), "inside") << "bare name under the root";
  EXPECT_EQ(files().getStringFromFile("b.txt"), "in res") << "relative search path under it";
  EXPECT_EQ(files().getStringFromFile("in.txt"), "inside");
  EXPECT_EQ(files().getStringFromFile("to-writable.txt"), "saved");
  EXPECT_EQ(files().getStringFromFile((dir / "w/saved.txt").string()), "saved");
  for (const std::string& name :
       {std::string("out.txt"), std::string("outdir/secret.txt"), std::string("only-here.txt"),
        std::string("near.txt"), (dir / "contentx/near.txt").string(),
        (dir / "outside/secret.txt").string(), std::string("/etc/passwd"),
        (content / "outdir/secret.txt").string()}) {
    // Lookup, reading and the plain check must agree, so that no name refused by one is accepted
    // by another.
    EXPECT_EQ(files().fullPathForFilename(name), "") << name;
    EXPECT_EQ(files().getStringFromFile(name), "") << name;
    EXPECT_FALSE(files().isPathConfined(name)) << name;
  }
  // A root named through a link is compared by its real path too.
  fs::create_symlink(content, dir / "content-link");
  // Resolved files have real paths under content. Compared with the text content-link, even a.txt
  // would look as if it lay outside.
  files().setContentRoots({(dir / "content-link").string()});
  EXPECT_EQ(files().getStringFromFile("a.txt"), "inside");
  EXPECT_EQ(files().getStringFromFile("out.txt"), "");

  files().setContentRoots({});
  EXPECT_EQ(files().getStringFromFile("a.txt"), "working folder") << "no roots: as before";
}

TEST_F(FileUtilsTest, WritablePathFollowsTheUserDataFolder) {
  const std::string xdg = (dir / "xdg").string();
  const std::string home = (dir / "home").string();
  // HOME points into the temporary folder, so the default path does not create anything in the
  // real user's home.
  ScopedEnv h("HOME", home.c_str());
  {
    ScopedEnv x("XDG_DATA_HOME", xdg.c_str());
    files().setWritablePath("");
    EXPECT_EQ(files().getWritablePath(), xdg + "/quizgame");
    EXPECT_TRUE(fs::is_directory(xdg + "/quizgame"));
  }
  // Unset, empty and relative values are all passed over for the folder under HOME. The cast is
  // needed because nullptr has a type of its own, and the list would have no common type with the
  // literals.
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    ScopedEnv x("XDG_DATA_HOME", value);
    files().setWritablePath("");
    EXPECT_EQ(files().getWritablePath(), home + "/.local/share/quizgame")
        << (value ? value : "unset");
  }
  struct stat st;
  ASSERT_EQ(::stat((home + "/.local/share/quizgame").c_str(), &st), 0);
  // The mask covers group and others: the folder that holds saved data must give them no access.
  EXPECT_EQ(st.st_mode & 077, 0u);

  files().setWritablePath((dir / "chosen/").string());
  EXPECT_EQ(files().getWritablePath(), (dir / "chosen").string());
  EXPECT_TRUE(fs::is_directory(dir / "chosen"));
}

}  // namespace
