/*
 * Checks the mapping of drive-style addresses such as C:\Public\a to slash paths, and the file
 * operations built on it. The fixture points QX_ADDRESS_ROOT at a scratch folder, so a converted
 * path like /C/Public/a lands below that folder on disk. Two tables drive the accepted and the
 * refused addresses, and the refused ones are also pushed through the file operations to show that
 * nothing on disk changes. The FileCopy tests at the end use plain system paths and need no root
 * setting.
 */
#include "qxapi/workspace/address.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "workspace_test_util.h"

using namespace ws_test;

namespace {

// Scratch folder standing in for the file-system root of converted addresses.
class AddressTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("QX_ADDRESS_ROOT", s.root().c_str(), 1);
    s.dir("C/Public");
    s.dir("C/Protected");
    s.dir("C/Private");
  }
  // Runs one conversion and keeps what it printed in messages. The output starts as "stale", so an
  // empty result on refusal proves that the conversion cleared it. A null folder selects the
  // user-object form with a null object; otherwise the folder text is passed.
  std::string convertQuiet(const std::string& address, const std::string* folder, int* r) {
    std::string out = "stale";
    testing::internal::CaptureStdout();
    *r = folder == nullptr ? convertDirent(nullptr, address, out)
                           : convertDirent(*folder, address, out);
    messages = testing::internal::GetCapturedStdout();
    return out;
  }

  EnvGuard env;
  Scratch s;
  std::string messages;
};

struct Conversion {
  const char* address;
  const char* folder;  // null: user-object form
  const char* expected;
  const char* message;
};
// The drive letter becomes the first path part, and the folder, if given, goes between the area
// and the rest: D:\Private\xmail with U-3 gives /D/Private/U-3/xmail. Public ignores the folder.
// Backslashes after the area stay as they are, and a folder that already ends in a separator gets
// no second one.
const Conversion kConversions[] = {
    {"C:\\Public\\xdocs", nullptr, "/C/Public/xdocs", ""},
    {"C:\\Public\\xdocs", "U7", "/C/Public/xdocs", ""},
    {"C:\\Public\\xdocs", "../x", "/C/Public/xdocs", ""},  // no folder inserted, none checked
    {"C:\\Public\\xdocs\\a.txt", nullptr, "/C/Public/xdocs\\a.txt", ""},
    {"C:/Public/xdocs", nullptr, "/C/Public/xdocs", ""},
    {"C:\\Public\\", nullptr, "/C/Public/", ""},
    {"C:\\Public", nullptr, "/C/Public/", ""},
    {"C:\\Public\\a\\\\b", nullptr, "/C/Public/a\\\\b", ""},
    {"C:\\Public\\.\\x", nullptr, "/C/Public/.\\x", ""},
    {"C:\\Protected\\xa", nullptr, "/C/Protected/xa", "Protected address\n"},
    {"C:\\Protected\\xa", "U7", "/C/Protected/U7/xa", "Protected address\n"},
    {"C:\\Protected\\xa", "U7/", "/C/Protected/U7/xa", "Protected address\n"},
    {"C:\\Protected\\xa", "U7\\", "/C/Protected/U7\\xa", "Protected address\n"},
    {"C:\\Private\\xmail", nullptr, "/C/Private/xmail", "Private address\n"},
    {"D:\\Private\\xmail", "U-3", "/D/Private/U-3/xmail", "Private address\n"},
    {"C:\\Private\\..x", nullptr, "/C/Private/..x", "Private address\n"},
};

// The address is a std::string because one row holds an embedded NUL, which a plain C string would
// cut off.
struct Refusal {
  std::string address;
  const char* folder;
};
// A whole ".." segment is refused with either separator, while "..x" and "." pass in the table
// above. Area names must match exactly, including case, and the drive must be a letter. In
// Protected and Private the folder must also be a single plain name, so "", "/", ".." and "a/b"
// fail.
const Refusal kRefusals[] = {
    {"C:\\Public\\..\\x", nullptr},
    {"C:\\Public\\a/../b", nullptr},
    {"C:\\Public\\a\\..", nullptr},
    {"C:\\Public\\..", nullptr},
    {"C:\\Private\\..\\..\\etc", "U7"},
    {std::string("C:\\Public\\a\0b", 13), nullptr},
    {"C:\\Publicx\\a", nullptr},
    {"C:\\public\\a", nullptr},
    {"C:\\Other\\a", nullptr},
    {"C:Public\\a", nullptr},
    {"1:\\Public\\a", nullptr},
    {"/:\\Public\\a", nullptr},
    {"C:\\", nullptr},
    {"C:", nullptr},
    {"", nullptr},
    {"C:\\Protected\\a", "../x"},
    {"C:\\Protected\\a", ".."},
    {"C:\\Protected\\a", "a/b"},
    {"C:\\Private\\a", ""},
    {"C:\\Private\\a", "/"},
    {std::string("C:\\Private\\a"), "U\n"},
};

}  // namespace

TEST_F(AddressTest, ConvertsEachArea) {
  for (const Conversion& c : kConversions) {
    // A std::string can't be built from null, so null becomes "" here and the pointer passed below
    // keeps "no folder" distinct from an empty folder, which is a refused case.
    const std::string folder = c.folder == nullptr ? "" : c.folder;
    int r = 0;
    const std::string out = convertQuiet(c.address, c.folder == nullptr ? nullptr : &folder, &r);
    EXPECT_EQ(r, 1) << c.address;
    EXPECT_EQ(out, c.expected) << c.address;
    EXPECT_EQ(messages, c.message) << c.address;
  }
}

TEST_F(AddressTest, RefusedAddressesTouchNothing) {
  s.dir("x");
  // C:\Public\..\x would resolve to this file if the parent segment were followed, so its
  // unchanged content is checked at the end.
  writeFile(s.path("C/x"), "outside");
  for (const Refusal& c : kRefusals) {
    const std::string folder = c.folder == nullptr ? "" : c.folder;
    const std::string* f = c.folder == nullptr ? nullptr : &folder;
    int r = 1;
    EXPECT_EQ(convertQuiet(c.address, f, &r), "") << c.address;
    EXPECT_EQ(r, 0) << c.address;
    EXPECT_EQ(messages, "") << c.address;

    // A fresh non-const copy, because these calls may write the converted path back into their
    // argument.
    std::string a = c.address;
    struct stat st;
    if (f == nullptr) {
      EXPECT_EQ(i_opendir(a, nullptr), nullptr);
      EXPECT_EQ(i_fopen(a, "rb", nullptr), nullptr);
      // i_stat answers 1 for success and 0 for failure, unlike the -1 of the other calls here.
      EXPECT_EQ(i_stat(a, &st, nullptr), 0);
      EXPECT_EQ(i_mkdir(a, nullptr), -1);
      EXPECT_EQ(i_fcopy(a, "C:\\Public\\copy", nullptr), -1);
      EXPECT_EQ(i_fcopy("C:\\Public\\copy", a, nullptr), -1);
      EXPECT_EQ(i_copydir(a, "C:\\Public\\tree", nullptr), -1);
      EXPECT_EQ(ir_rmdir(a, nullptr), -1);
    } else {
      EXPECT_EQ(i_opendir(a, folder), nullptr);
      // Write mode makes a wrongly accepted address visible, since the open would create or
      // truncate a file.
      EXPECT_EQ(i_fopen(a, "wb", folder), nullptr);
      EXPECT_EQ(i_stat(a, &st, folder), 0);
      EXPECT_EQ(i_fcopy(a, "C:\\Public\\copy", folder), -1);
      EXPECT_EQ(i_copydir("C:\\Public", a, folder), -1);
      EXPECT_EQ(ir_rmdir(a, folder), -1);
    }
    // A refusal must leave the address text as it was; only an accepted address is replaced by its
    // converted path.
    EXPECT_EQ(a, c.address);
  }
  EXPECT_EQ(readFile(s.path("C/x")), "outside");
  EXPECT_FALSE(exists(s.path("C/Public/copy")));
  EXPECT_FALSE(exists(s.path("C/Public/tree")));
}

TEST_F(AddressTest, OpensLeaveTheConvertedPathInTheAddress) {
  writeFile(s.path("C/Public/a.txt"), "hello");
  std::string a = "C:\\Public\\a.txt";
  FILE* f = i_fopen(a, "rb", nullptr);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // The address now holds the converted path without the scratch root, which is added only for the
  // system call.
  EXPECT_EQ(a, "/C/Public/a.txt");

  std::string missing = "C:\\Public\\missing";
  EXPECT_EQ(i_fopen(missing, "rb", std::string("U1")), nullptr);
  // The path is written back even though the open failed, because the conversion itself succeeded.
  EXPECT_EQ(missing, "/C/Public/missing");

  std::string dir = "C:\\Public\\nodir";
  EXPECT_EQ(i_opendir(dir, nullptr), nullptr);
  EXPECT_EQ(dir, "/C/Public/nodir");

  // A const address can't be rewritten, and the open must work without that.
  const std::string kept = "C:\\Public";
  DIR* d = i_opendir(kept, nullptr);
  ASSERT_NE(d, nullptr);
  closedir(d);

  struct stat st;
  EXPECT_EQ(i_stat("C:\\Public\\a.txt", &st, nullptr), 1);
  EXPECT_EQ(st.st_size, 5);
  EXPECT_EQ(i_stat("C:\\Public\\missing", &st, nullptr), 0);
}

TEST_F(AddressTest, MakesFoldersWithAreaPermissions) {
  // With an empty umask the mode bits on disk are exactly those requested, so they can be
  // compared; the old mask is put back at the end.
  const mode_t mask = umask(0);
  std::string pub = "C:\\Public\\docs";
  EXPECT_EQ(i_mkdir(pub, nullptr), 0);
  EXPECT_EQ(pub, "/C/Public/docs");
  struct stat st;
  ASSERT_EQ(stat(s.path("C/Public/docs").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  // The address has to be assigned again because the first call replaced it with /C/Public/docs.
  EXPECT_EQ(i_mkdir(pub = "C:\\Public\\docs", nullptr), -1);  // exists

  // The one-argument i_mkdir places a Private address below DefaultUserDir, so that parent is
  // created first: C:\Private\mail ends up as C/Private/DefaultUserDir/mail.
  s.dir("C/Private/DefaultUserDir");
  EXPECT_EQ(i_mkdir(std::string("C:\\Private\\mail")), 0);
  ASSERT_EQ(stat(s.path("C/Private/DefaultUserDir/mail").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string prot = "C:\\Protected\\keys";
  EXPECT_EQ(i_mkdir(prot, nullptr), 0);
  ASSERT_EQ(stat(s.path("C/Protected/keys").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  umask(mask);
}

TEST_F(AddressTest, RemovalIsNotOffered) {
  writeFile(s.path("C/Public/a.txt"), "x");
  s.dir("C/Public/d");
  // The targets exist, so -1 here means that the operation is declined, not that something was
  // missing. Both the two-argument and the one-argument forms must behave this way.
  EXPECT_EQ(i_unlink("C:\\Public\\a.txt", nullptr), -1);
  EXPECT_EQ(i_unlink("C:\\Public\\a.txt"), -1);
  EXPECT_EQ(i_rmdir("C:\\Public\\d", nullptr), -1);
  EXPECT_EQ(i_rmdir("C:\\Public\\d"), -1);
  EXPECT_TRUE(exists(s.path("C/Public/a.txt")));
  EXPECT_TRUE(exists(s.path("C/Public/d")));
  EXPECT_EQ(i_fcat("C:\\Public\\a.txt", "C:\\Public\\b.txt", nullptr), -1);
  EXPECT_EQ(i_catdir("C:\\Public\\d", "C:\\Public\\e", nullptr), -1);
  EXPECT_FALSE(exists(s.path("C/Public/b.txt")));
}

TEST_F(AddressTest, CopiesBetweenAddresses) {
  s.dir("C/Private/U7");
  writeFile(s.path("C/Public/a.txt"), "payload");
  // One folder text serves both sides, but it only affects the Private one: the source stays
  // C/Public/a.txt while the target becomes C/Private/U7/b.txt.
  EXPECT_EQ(i_fcopy("C:\\Public\\a.txt", "C:\\Private\\b.txt", std::string("U7")), 0);
  EXPECT_EQ(readFile(s.path("C/Private/U7/b.txt")), "payload");
  EXPECT_EQ(i_fcopy("C:\\Public\\a.txt", "C:\\Private\\c.txt", nullptr), 0);
  EXPECT_EQ(readFile(s.path("C/Private/c.txt")), "payload");
  EXPECT_EQ(i_fcopy("C:\\Public\\none", "C:\\Public\\d.txt", nullptr), -1);
  // A missing source must not leave an empty target behind.
  EXPECT_FALSE(exists(s.path("C/Public/d.txt")));
}

TEST_F(AddressTest, CopiesAFolderTreeWithoutLinks) {
  s.dir("C/Public/src/sub/deeper");
  writeFile(s.path("C/Public/src/a.txt"), "a");
  writeFile(s.path("C/Public/src/sub/b.txt"), "b");
  writeFile(s.path("C/Public/src/sub/deeper/c.txt"), "c");
  writeFile(s.path("secret"), "secret");
  // One link leads out of the tree and the other points at its own folder. Following the first
  // would copy outside content, and following the second would recurse into the same folder again.
  ASSERT_EQ(symlink(s.path("secret").c_str(), s.path("C/Public/src/link").c_str()), 0);
  ASSERT_EQ(symlink(".", s.path("C/Public/src/sub/self").c_str()), 0);
  // The name is valid by itself, but "/C/Public/src/" adds 14 characters, giving 264, which is
  // over the limit of 259. The entry is skipped and the copy as a whole still answers 0.
  const std::string longName(250, 'n');
  writeFile(s.path("C/Public/src/" + longName), "long");

  EXPECT_EQ(i_copydir("C:\\Public\\src", "C:\\Public\\dst", nullptr), 0);
  EXPECT_EQ(readFile(s.path("C/Public/dst/a.txt")), "a");
  EXPECT_EQ(readFile(s.path("C/Public/dst/sub/b.txt")), "b");
  EXPECT_EQ(readFile(s.path("C/Public/dst/sub/deeper/c.txt")), "c");
  EXPECT_FALSE(exists(s.path("C/Public/dst/link")));
  EXPECT_FALSE(exists(s.path("C/Public/dst/sub/self")));
  EXPECT_FALSE(exists(s.path("C/Public/dst/" + longName)));  // joined path over 259

  // The destination must not exist yet.
  EXPECT_EQ(i_copydir("C:\\Public\\src", "C:\\Public\\dst", nullptr), -1);
  EXPECT_EQ(i_copydir("C:\\Public\\nosrc", "C:\\Public\\dst2", nullptr), -1);
  EXPECT_FALSE(exists(s.path("C/Public/dst2")));
}

TEST_F(AddressTest, ListedNamesWithBackslashesAreNeverMapped) {
  // From src the name climbs to <root>/outside, from d/dst to <root>/C/outside.
  const std::string climb = "..\\..\\..\\outside\\victim.txt";
  // On the file system a backslash is an ordinary name character, so climb names a single file
  // inside src. It turns into a path only if a listed name is put through the address mapping,
  // which changes backslashes to slashes.
  s.dir("C/Public/src");
  s.dir("C/Public/d");
  s.dir("outside");
  s.dir("C/outside");
  // This file gives a mapped source name something to read; the copy would then replace "victim"
  // in C/outside, so both ends of the wrong route exist and a mistake would show.
  writeFile(s.path("outside/victim.txt"), "planted");
  writeFile(s.path("C/outside/victim.txt"), "victim");
  writeFile(s.path("C/Public/src/" + climb), "planted");
  writeFile(s.path("C/Public/src/a\\b.txt"), "named");
  s.dir("C/Public/src/sub\\x");
  writeFile(s.path("C/Public/src/kept.txt"), "kept");

  EXPECT_EQ(i_copydir("C:\\Public\\src", "C:\\Public\\d\\dst", nullptr), 0);
  EXPECT_EQ(readFile(s.path("C/outside/victim.txt")), "victim");
  // Names with backslashes are skipped one by one, without stopping the copy of the other entries.
  EXPECT_EQ(readFile(s.path("C/Public/d/dst/kept.txt")), "kept");
  EXPECT_FALSE(exists(s.path("C/Public/d/dst/a")));
  EXPECT_FALSE(exists(s.path("C/Public/d/dst/a\\b.txt")));
  EXPECT_FALSE(exists(s.path("C/Public/d/dst/sub")));
  EXPECT_FALSE(exists(s.path("C/Public/d/dst/sub\\x")));
}

TEST_F(AddressTest, FolderTextTreeCopyMakesItsDestinationWithThatFolder) {
  s.dir("C/Private/U7/src");
  writeFile(s.path("C/Private/U7/src/a.txt"), "a");
  // The destination folder must be created with the same folder text as the source. Using the
  // one-argument i_mkdir for it would place it below DefaultUserDir, which the last check rules
  // out.
  EXPECT_EQ(i_copydir("C:\\Private\\src", "C:\\Private\\dst", std::string("U7")), 0);
  EXPECT_EQ(readFile(s.path("C/Private/U7/dst/a.txt")), "a");
  EXPECT_FALSE(exists(s.path("C/Private/DefaultUserDir")));
}

TEST_F(AddressTest, WalksEndOnLinkLoopsAndRemoveNothing) {
  s.dir("C/Public/t/a/b");
  writeFile(s.path("C/Public/t/a/f"), "f");
  // Both links lead back into the tree, so a walk that followed them would keep revisiting the
  // same folders.
  ASSERT_EQ(symlink(".", s.path("C/Public/t/a/loop").c_str()), 0);
  ASSERT_EQ(symlink("..", s.path("C/Public/t/a/b/up").c_str()), 0);
  EXPECT_EQ(ir_rmdir("C:\\Public\\t", nullptr), 0);
  EXPECT_EQ(ir_rmdir("C:\\Public\\t", std::string("U1")), 0);
  // r_rmdir takes a system path instead of an address and must accept it with or without a
  // trailing slash. Like ir_rmdir it answers 0 for an existing tree although everything stays in
  // place, and -1 for a missing one.
  EXPECT_EQ(r_rmdir(s.path("C/Public/t")), 0);
  EXPECT_EQ(r_rmdir(s.path("C/Public/t/")), 0);
  EXPECT_TRUE(exists(s.path("C/Public/t/a/f")));
  EXPECT_TRUE(exists(s.path("C/Public/t/a/b")));
  EXPECT_EQ(ir_rmdir("C:\\Public\\none", nullptr), -1);
  EXPECT_EQ(r_rmdir(s.path("none")), -1);
}

TEST_F(AddressTest, TreeCopyStopsAtDepth64) {
  std::string rel = "C/Public/src";
  for (int i = 0; i < 70; ++i) rel += "/a";
  s.dir(rel);
  EXPECT_EQ(i_copydir("C:\\Public\\src", "C:\\Public\\dst", nullptr), 0);
  std::string copied = "C/Public/dst";
  // The destination folder itself counts as the first level, so 63 nested folders below it make
  // 64. The remaining levels of the 70 are left out, yet the call still answers 0.
  for (int i = 0; i < 63; ++i) copied += "/a";
  EXPECT_TRUE(exists(s.path(copied)));
  EXPECT_FALSE(exists(s.path(copied + "/a")));
}

TEST_F(AddressTest, RootSettingDefaultsToTheFileSystemRoot) {
  using qxapi::workspace::addressSystemPath;
  // Here the remaining backslashes become slashes, a step the address conversion leaves undone. A
  // trailing slash on the root is not doubled, and an unset or empty root adds no prefix.
  EXPECT_EQ(addressSystemPath("/C/Public/a\\b"), s.root() + "/C/Public/a/b");
  setenv("QX_ADDRESS_ROOT", (s.root() + "/").c_str(), 1);
  EXPECT_EQ(addressSystemPath("/C/Public/a"), s.root() + "/C/Public/a");
  unsetenv("QX_ADDRESS_ROOT");
  EXPECT_EQ(addressSystemPath("/C/Public/a\\b"), "/C/Public/a/b");
  setenv("QX_ADDRESS_ROOT", "", 1);
  EXPECT_EQ(addressSystemPath("/C/Private/x"), "/C/Private/x");
}

TEST(FileCopy, CopiesEveryByte) {
  Scratch s;
  std::string payload;
  // As 7 is odd, the sequence runs through all 256 byte values before it repeats, so NUL and
  // newline bytes are covered too.
  for (int i = 0; i < 200000; ++i) payload.push_back(static_cast<char>(i * 7));
  writeFile(s.path("src"), payload);
  EXPECT_EQ(fcopy(s.path("src").c_str(), s.path("dst").c_str()), 0);
  EXPECT_EQ(readFile(s.path("dst")), payload);
  std::string a = s.path("src");
  std::string b = s.path("dst2");
  EXPECT_EQ(fcopy(a.data(), b.data()), 0);  // mutable form
  EXPECT_EQ(readFile(b), payload);

  writeFile(s.path("empty"), "");
  // dst still holds the 200000 bytes from before, so this shows that copying an empty file
  // truncates the target.
  EXPECT_EQ(fcopy(s.path("empty").c_str(), s.path("dst").c_str()), 0);
  EXPECT_EQ(readFile(s.path("dst")), "");
  EXPECT_TRUE(exists(s.path("dst")));

  EXPECT_EQ(fcopy(s.path("missing").c_str(), s.path("new").c_str()), -1);
  EXPECT_FALSE(exists(s.path("new")));
  EXPECT_EQ(fcopy(s.path("src").c_str(), s.path("no/dir/dst").c_str()), -1);
  EXPECT_EQ(fcopy(nullptr, s.path("new").c_str()), -1);
}

TEST(FileCopy, AppendsWithFcat) {
  Scratch s;
  writeFile(s.path("a"), "abc");
  writeFile(s.path("b"), "xy");
  // The first file is added to the end of the second: "xy" followed by "abc". A missing target is
  // created, as the next call shows.
  EXPECT_EQ(fcat(s.path("a").c_str(), s.path("b").c_str()), 0);
  EXPECT_EQ(readFile(s.path("b")), "xyabc");
  EXPECT_EQ(fcat(s.path("a").c_str(), s.path("c").c_str()), 0);
  EXPECT_EQ(readFile(s.path("c")), "abc");
  EXPECT_EQ(fcat(s.path("missing").c_str(), s.path("c").c_str()), -1);
}

TEST(FileCopy, SameFileOnBothSidesIsRefused) {
  Scratch s;
  writeFile(s.path("a"), "keep me");
  // The three names reach the same file directly, by symbolic link and by hard link, so comparing
  // path texts would not be enough. Opening the target of a copy for writing would truncate the
  // source before it was read.
  ASSERT_EQ(symlink(s.path("a").c_str(), s.path("link").c_str()), 0);
  ASSERT_EQ(link(s.path("a").c_str(), s.path("hard").c_str()), 0);
  for (const char* other : {"a", "link", "hard"}) {
    EXPECT_EQ(fcopy(s.path("a").c_str(), s.path(other).c_str()), -1) << other;
    EXPECT_EQ(fcat(s.path("a").c_str(), s.path(other).c_str()), -1) << other;
    EXPECT_EQ(fcat(s.path(other).c_str(), s.path("a").c_str()), -1) << other;
  }
  EXPECT_EQ(readFile(s.path("a")), "keep me");
}

TEST(FileCopy, FailedReadOrWriteAnswersMinusOne) {
  Scratch s;
  writeFile(s.path("a"), std::string(100000, 'z'));
  // On Linux, writes to this device fail for lack of space; the check is skipped where it doesn't
  // exist.
  if (exists("/dev/full")) {
    EXPECT_EQ(fcopy(s.path("a").c_str(), "/dev/full"), -1);
  }
  s.dir("folder");
  // Linux lets a folder be opened for reading and fails only at the read, so this reaches the read
  // error and not the open error.
  EXPECT_EQ(fcopy(s.path("folder").c_str(), s.path("out").c_str()), -1);  // read fails
}

TEST(FileCopy, IsRegularFile) {
  Scratch s;
  writeFile(s.path("f"), "x");
  s.dir("d");
  EXPECT_EQ(isRegularFile(s.path("f").c_str()), 1);
  EXPECT_EQ(isRegularFile(s.path("d").c_str()), 0);
  EXPECT_EQ(isRegularFile(s.path("none").c_str()), 0);
  std::string m = s.path("f");
  EXPECT_EQ(isRegularFile(m.data()), 1);
  // The cast picks the const char* form, since a bare nullptr would fit a char* form equally well.
  EXPECT_EQ(isRegularFile(static_cast<const char*>(nullptr)), 0);
}
