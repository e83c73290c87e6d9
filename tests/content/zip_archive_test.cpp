/*
 * Builds small archives, unpacks them with ZipArchive and checks three things together: the
 * returned result, the exact log lines and the resulting folder tree. The fixture gives each test
 * its own root, with the archives in one folder and the output in another, so a stray write shows
 * up in a listing. Damaged archives are made by writing a good one and patching its header bytes.
 * In most failure cases the unpack stops at the first bad entry and keeps the files finished
 * before it; exceeding the expansion ratio instead removes what was written.
 */
#include "content/zip_archive.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/zip_test_util.h"
#include "platform/engine/log.h"

namespace fs = std::filesystem;

namespace {

using zip_test::centralRecord;
using zip_test::makeZip;
using zip_test::readFile;
using zip_test::writeFile;
using zip_test::ZipEntry;
using Tree = zip_test::Tree;
using zip_test::tree;

// A sandbox with the archives in one folder and the output in another, and
// the log lines captured.
class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = std::string(QX_BINARY_DIR) + "/zip_archive_XXXXXX";
    // mkdtemp replaces the X characters in the buffer it is given, so the string's own storage is
    // passed and templ holds the real path afterwards.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root = templ;
    fs::create_directories(root / "zips");
    // Only the parent of the output folder is made here. Tests that need the output folder
    // beforehand create it themselves, and others check whether the unpack made it.
    fs::create_directories(box());
    previous = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    // The installed sink captures this fixture, so it has to be replaced before the fixture goes
    // away.
    engine::setLogSink(previous);
    fs::remove_all(root);
  }

  // Holds nothing but the output folder, so an entry that climbs one level lands here and appears
  // in the tree of this folder.
  fs::path box() const { return root / "box"; }
  fs::path out() const { return box() / "out"; }
  // Calls that keep the default name reuse the same a.zip, so a path from an earlier call then
  // leads to the newer archive.
  std::string zip(const std::vector<ZipEntry>& entries, const char* name = "a.zip") {
    const fs::path p = root / "zips" / name;
    EXPECT_TRUE(makeZip(p, entries));
    return p.string();
  }
  // Unpacks into out() with a fresh log.
  bool unpack(const std::string& zipPath, ZipArchive archive = ZipArchive()) {
    // Clearing first lets a test compare the log with the lines of this one unpack. The archive is
    // taken by value, so caps set by a test travel with its copy.
    lines.clear();
    return archive.decompress(zipPath, out().string());
  }

  fs::path root;
  std::vector<std::string> lines;
  engine::LogSink previous;
};

TEST_F(ZipArchiveTest, BasenameIsEverythingBeforeTheLastSeparator) {
  struct Case {
    const char* path;
    const char* base;
  };
  // Both separators count and the last of either kind decides: "a\\b/c" is cut at the slash and
  // keeps its backslash. Without a separator the whole text comes back, while "/a" has nothing
  // before its separator and gives an empty string.
  const Case kCases[] = {
      {"out/Assets/a.png", "out/Assets"},
      {"out\\a.png", "out"},
      {"a.png", "a.png"},
      {"out/Assets/", "out/Assets"},
      {"a\\b/c", "a\\b"},
      {"/a", ""},
      {"", ""},
  };
  ZipArchive archive;
  for (const Case& c : kCases) EXPECT_EQ(archive.basename(c.path), c.base) << c.path;
}

TEST_F(ZipArchiveTest, UnpacksEveryEntryInArchiveOrder) {
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    const char* suffix;  // appended to the output folder
    Tree before;         // already in the output folder
    Tree after;
  };
  const std::string big(300000, 'q');
  // Expected trees list folders with a trailing slash, including those that no entry names:
  // "Values/StringsTable.xml" alone must also produce "Values/".
  const Case kCases[] = {
      {"folder entry", {{"Assets/", "", false}}, "", {}, {{"Assets/", ""}}},
      {"file without a folder entry",
       {{"Values/StringsTable.xml", "<t/>"}, {"a.txt", "A", false}},
       "",
       {},
       {{"Values/", ""}, {"Values/StringsTable.xml", "<t/>"}, {"a.txt", "A"}}},
      {"trailing backslash on the output folder", {{"a.txt", "A"}}, "\\", {}, {{"a.txt", "A"}}},
      {"trailing slash on the output folder", {{"a.txt", "A"}}, "/", {}, {{"a.txt", "A"}}},
      {"backslash names",
       {{"Assets\\", ""}, {"Assets\\b.txt", "B"}},
       "",
       {},
       {{"Assets/", ""}, {"Assets/b.txt", "B"}}},
      {"existing file overwritten",
       {{"a.txt", "new"}, {"Assets/big.bin", big}},
       "",
       {{"a.txt", "an older and longer text"}, {"keep.txt", "kept"}},
       {{"a.txt", "new"}, {"Assets/", ""}, {"Assets/big.bin", big}, {"keep.txt", "kept"}}},
      {"a name given twice: the later wins",
       {{"a.txt", "first"}, {"a.txt", "second"}},
       "",
       {},
       {{"a.txt", "second"}}},
      {"empty entry", {{"e.txt", ""}}, "", {}, {{"e.txt", ""}}},
      {"empty archive", {}, "", {}, {}},
  };
  for (const Case& c : kCases) {
    fs::remove_all(out());
    fs::create_directories(out());
    for (const auto& [name, bytes] : c.before) writeFile(out() / name, bytes);
    const std::string path = zip(c.entries);
    // The helper unpack() cannot add a suffix to the output folder, so this loop calls decompress
    // itself and clears the log by hand.
    lines.clear();
    EXPECT_TRUE(ZipArchive().decompress(path, out().string() + c.suffix)) << c.what;
    EXPECT_TRUE(lines.empty()) << c.what << ": " << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(tree(out()), c.after) << c.what;
    // The listing of the parent includes "out/" itself, hence the one extra: the empty archive
    // expects 0 + 1 entries.
    EXPECT_EQ(tree(box()).size(), c.after.size() + 1) << c.what << ": nothing beside out";
  }
}

TEST_F(ZipArchiveTest, RootEntriesUnderAnEmptyOutputFolderAreFilesInTheWorkingFolder) {
  const std::string path = zip({{"a.txt", "A"}, {"Assets/b.txt", "B"}});
  const fs::path cwd = fs::current_path();
  // With an empty output folder the names resolve against the working folder, which belongs to the
  // whole process. It is put back before the checks so that later tests start from the usual
  // place.
  fs::current_path(box());
  const bool ok = ZipArchive().decompress(path, "");
  fs::current_path(cwd);
  EXPECT_TRUE(ok) << (lines.empty() ? "" : lines[0]);
  EXPECT_EQ(tree(box()), (Tree{{"a.txt", "A"}, {"Assets/", ""}, {"Assets/b.txt", "B"}}));
}

// Puts `value` into the name bytes of the central and local headers of the
// archive's entry named `name`.
std::string patchName(std::string bytes, const std::string& name, const std::string& value) {
  // The value must be as long as the name, as "aNb" and its three replacement bytes are, or the
  // offsets stored in the archive would no longer fit. The name must not occur elsewhere in the
  // bytes either, since each match is replaced. The search resumes after the inserted value, so
  // that is not scanned again.
  size_t at = 0;
  while ((at = bytes.find(name, at)) != std::string::npos) {
    bytes.replace(at, name.size(), value);
    at += value.size();
  }
  return bytes;
}

TEST_F(ZipArchiveTest, HostileEntriesAreRefusedAndNothingLeavesTheOutputFolder) {
  struct Case {
    ZipEntry entry;
    std::string patched;  // replaces the entry's name bytes when not empty
    std::string line;
  };
  const std::string extract = "Unzip : can not extract file ";
  // Control bytes and bytes above ASCII must reach the log as \x and two hex digits, so ESC is
  // expected as the four characters \x1b. The 600-character name expects a different message,
  // without the name, because it already fails when the entry's info is read.
  const Case kCases[] = {
      {{"../x", "up"}, "", extract + "../x"},
      {{"..\\x", "up"}, "", extract + "..\\x"},
      {{"a/../../x", "up"}, "", extract + "a/../../x"},
      {{"Assets\\..\\..\\x", "up"}, "", extract + "Assets\\..\\..\\x"},
      {{"../", ""}, "", extract + "../"},
      {{"/tmp/x", "abs"}, "", extract + "/tmp/x"},
      {{"\\x", "abs"}, "", extract + "\\x"},
      {{"C:x", "drive"}, "", extract + "C:x"},
      {{"C:\\x", "drive"}, "", extract + "C:\\x"},
      {{"file:x", "scheme"}, "", extract + "file:x"},
      {{"", "empty"}, "", extract},
      {{"aNb", "nul"}, std::string("a\0b", 3), extract + "a\\x00b"},
      {{"link", "/etc/passwd", false, 0120777}, "", extract + "link"},
      {{"esc\x1b[1m", "../x", false, 0120777}, "", extract + "esc\\x1b[1m"},
      {{"Assets/", "", false, 0120777}, "", extract + "Assets/"},
      {{"bell\a.txt", "ding"}, "", extract + "bell\\x07.txt"},
      {{"Assets/esc\x1b[2J.png", "x"}, "", extract + "Assets/esc\\x1b[2J.png"},
      {{"../bad\xff\xfe.txt", "up"}, "", extract + "../bad\\xff\\xfe.txt"},
      {{std::string(600, 'n'), "long"}, "", "Unzip : can not read compressed file info"},
  };
  for (const Case& c : kCases) {
    const std::string label = c.line;
    fs::remove_all(out());
    fs::create_directories(out());
    // The bad entry sits between two good ones: ok.txt has to stay, and after.txt must be absent
    // because the unpack stops at the refusal.
    std::string path = zip({{"ok.txt", "fine"}, c.entry, {"after.txt", "late"}});
    if (!c.patched.empty()) {
      // The archive is patched after it is written, and only for the case that needs a NUL inside
      // the name.
      writeFile(path, patchName(readFile(path), c.entry.name, c.patched));
    }
    EXPECT_FALSE(unpack(path)) << label;
    EXPECT_EQ(lines, std::vector<std::string>{c.line}) << label;
    // Lists the parent, not just the output folder, so that a file written one level up would fail
    // the comparison.
    EXPECT_EQ(tree(box()), (Tree{{"out/", ""}, {"out/ok.txt", "fine"}})) << label;
    // The archive folder must still hold the one archive and nothing else.
    EXPECT_EQ(tree(root / "zips").size(), 1u) << label;
  }
}

TEST_F(ZipArchiveTest, EncryptedEntriesAreRefused) {
  std::string bytes = readFile(zip({{"ok.txt", "fine"}, {"secret.txt", "data"}}));
  const size_t rec = centralRecord(bytes, 1);
  // Bit 0 of the flags marks an entry as encrypted in the ZIP format. Records count from 0, so
  // index 1 is secret.txt, and ok.txt before it still unpacks.
  bytes[rec + zip_test::kFlagField] |= 1;
  writeFile(root / "zips/a.zip", bytes);
  EXPECT_FALSE(unpack((root / "zips/a.zip").string()));
  EXPECT_EQ(lines, std::vector<std::string>{"Unzip : can not extract file secret.txt"});
  EXPECT_EQ(tree(out()), (Tree{{"ok.txt", "fine"}}));
}

TEST_F(ZipArchiveTest, CapsHoldOnDeclaredSizesAndEntryCounts) {
  const std::string kb(6000, 'k');
  struct Case {
    const char* what;
    uint64_t entries, entryBytes, totalBytes;
    Tree after;
    std::string line;
  };
  // The files hold 4, 6000 and 6000 bytes. Under a total of 10000 the first two make 6004 and fit,
  // while the third would make 12004 and is refused. The last case sets each cap to exactly what
  // the archive needs, so the limits are inclusive. Too many entries is noticed before any file is
  // written, hence its empty tree.
  const Case kCases[] = {
      {"entry above its cap",
       10,
       5000,
       100000,
       {{"ok.txt", "fine"}},
       "Unzip : can not extract file one.bin"},
      {"all entries above the total",
       10,
       100000,
       10000,
       {{"ok.txt", "fine"}, {"one.bin", kb}},
       "Unzip : can not extract file two.bin"},
      {"too many entries", 2, 100000, 100000, {}, "Unzip : can not read file global info of "},
      {"within every cap",
       3,
       6000,
       12004,
       {{"ok.txt", "fine"}, {"one.bin", kb}, {"two.bin", kb}},
       ""},
  };
  const std::string path = zip({{"ok.txt", "fine"}, {"one.bin", kb}, {"two.bin", kb}});
  for (const Case& c : kCases) {
    fs::remove_all(out());
    ZipArchive archive;
    archive.maxEntries = c.entries;
    archive.maxEntryBytes = c.entryBytes;
    archive.maxTotalBytes = c.totalBytes;
    EXPECT_EQ(unpack(path, archive), c.line.empty()) << c.what;
    if (c.line.empty()) {
      EXPECT_TRUE(lines.empty()) << c.what;
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.what;
      // Only the start is compared, because the entry count message goes on after the text given
      // in the table.
      EXPECT_EQ(lines[0].substr(0, c.line.size()), c.line) << c.what;
    }
    EXPECT_EQ(tree(out()), c.after) << c.what;
  }
}

TEST_F(ZipArchiveTest, DamagedEntriesFailWithoutAPartialFile) {
  // Compressible text, so a small archive inflates well past the caps.
  std::string text;
  while (text.size() < 200000) text += "Which river flows through Paris? The Seine. ";
  // The text grows in steps of 44 characters until it reaches 200000, so big.txt really holds
  // 200024 bytes. The patched sizes below lie on either side of that.
  const std::string whole = readFile(zip({{"ok.txt", "fine"}, {"big.txt", text}}));
  struct Case {
    const char* what;
    size_t field;
    uint32_t value;
    uint64_t cap;  // bytes per entry
    std::string line;
  };
  const std::string read = "Unzip : can not read zip file big.txt, error code is ";
  // A declared size of 1000 passes the cap of 5000, so the fault shows only while reading, with
  // the same code as a wrong CRC. The last case accepts any negative code, as its expected text
  // ends at the minus sign.
  const Case kCases[] = {
      {"declared under the cap, inflating past it", zip_test::kSizeField, 1000, 5000,
       read + "-105"},
      {"overstated size", zip_test::kSizeField, 300000, ZipArchive().maxEntryBytes, read + "-103"},
      {"CRC mismatch", zip_test::kCrcField, 0x12345678u, ZipArchive().maxEntryBytes, read + "-105"},
      {"compressed data cut short", zip_test::kCompressedSizeField, 100, ZipArchive().maxEntryBytes,
       read + "-"},
  };
  for (const Case& c : kCases) {
    std::string bytes = whole;
    // Changes the central and the local header alike, so the two agree and the entry still opens;
    // the failure then has to come from reading the data. Index 1 is big.txt.
    zip_test::patchBoth(&bytes, 1, c.field, c.value);
    writeFile(root / "zips/bad.zip", bytes);
    fs::remove_all(out());
    ZipArchive archive;
    archive.maxEntryBytes = c.cap;
    EXPECT_FALSE(unpack((root / "zips/bad.zip").string(), archive)) << c.what;
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines[0].substr(0, c.line.size()), c.line) << c.what << ": " << lines[0];
    // The file being written when the error came must be gone, while ok.txt, finished earlier,
    // stays.
    EXPECT_EQ(tree(out()), (Tree{{"ok.txt", "fine"}})) << c.what;
  }
  // Headers that disagree on the size: refused when the entry is opened.
  std::string bytes = whole;
  // Only the central record changes this time. The expected message is therefore the one for
  // extracting, not the one for reading with an error code.
  zip_test::putLe32(&bytes, zip_test::centralRecord(bytes, 1) + zip_test::kSizeField, 1000);
  writeFile(root / "zips/bad.zip", bytes);
  fs::remove_all(out());
  EXPECT_FALSE(unpack((root / "zips/bad.zip").string()));
  EXPECT_EQ(lines, std::vector<std::string>{"Unzip : can not extract file big.txt"});
  EXPECT_EQ(tree(out()), (Tree{{"ok.txt", "fine"}}));
}

TEST_F(ZipArchiveTest, TruncatedArchivesWriteNothing) {
  const std::string whole = readFile(zip({{"ok.txt", "fine"}, {"b.txt", std::string(5000, 'b')}}));
  const fs::path cut = root / "zips/cut.zip";
  // Every cut loses the end record, so minizip finds no archive.
  for (size_t len : {size_t{0}, size_t{10}, size_t{30}, whole.size() / 2, whole.size() - 30}) {
    writeFile(cut, whole.substr(0, len));
    fs::remove_all(out());
    EXPECT_FALSE(unpack(cut.string())) << len;
    EXPECT_EQ(lines,
              std::vector<std::string>{"Unzip : can not open downloaded zip file " + cut.string()})
        << len;
    // The output folder must not be created for an archive that cannot be opened.
    EXPECT_FALSE(fs::exists(out())) << len;
  }
}

TEST_F(ZipArchiveTest, WhatIsNotARegularArchiveIsNotOpened) {
  const fs::path fifo = root / "zips/fifo.zip";
  // A plain open of a FIFO for reading waits until a writer appears, and none does here, so an
  // unpack that simply opened the path would hang this test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  writeFile(root / "zips/text.zip", "not an archive");
  for (const fs::path& p :
       {fifo, root / "zips/text.zip", root / "zips/missing.zip", root / "zips"}) {
    EXPECT_FALSE(unpack(p.string())) << p;
    EXPECT_EQ(lines,
              std::vector<std::string>{"Unzip : can not open downloaded zip file " + p.string()});
  }
}

TEST_F(ZipArchiveTest, FolderAndFileClashesStopTheUnpack) {
  struct Case {
    std::vector<ZipEntry> entries;
    std::string line;
  };
  // The same name is wanted as a file and as a folder. In the first two cases the file comes first
  // and blocks the folder; in the third the folder blocks the file. The table holds only the start
  // of each line.
  const Case kCases[] = {
      {{{"a", "file"}, {"a/b.txt", "B"}}, "Unzip : can not create directory "},
      {{{"a", "file"}, {"a/", ""}}, "Unzip : can not create directory "},
      {{{"a/", ""}, {"a", "file"}}, "Unzip : can not create decompress destination file "},
  };
  for (const Case& c : kCases) {
    fs::remove_all(out());
    EXPECT_FALSE(unpack(zip(c.entries)));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, c.line.size()), c.line) << lines[0];
  }
}

// A link planted as the output folder, as a folder on the way or as an
// entry's file, or a FIFO as an entry's file: refused with one line, nothing
// written through the link, no wait on the FIFO.
TEST_F(ZipArchiveTest, PlantedLinksAndFifosAreRefusedNotFollowed) {
  fs::create_directories(root / "elsewhere");
  // The text differs from what the archive carries for a.txt, so a write through any of the links
  // would change it and show in the tree check.
  writeFile(root / "elsewhere/a.txt", "keep me");
  struct Case {
    const char* what;
    std::string line;
  };
  // The part in brackets gives the obstacle. For the folder link the line names the entry's file
  // first and then the linked folder above it.
  const Case kCases[] = {
      {"output link",
       "Unzip : can not create directory " + out().string() + " (" + out().string() + ": a link)"},
      {"folder link", "Unzip : can not create directory " + (out() / "Assets/a.txt").string() +
                          " (" + (out() / "Assets").string() + ": a link)"},
      {"file link", "Unzip : can not create decompress destination file " +
                        (out() / "Assets/a.txt").string() + " (a link)"},
      {"file fifo", "Unzip : can not create decompress destination file " +
                        (out() / "Assets/a.txt").string() + " (a FIFO)"},
  };
  const std::string path = zip({{"ok.txt", "fine"}, {"Assets/a.txt", "new"}});
  for (const Case& c : kCases) {
    // Removing a symbolic link this way deletes the link and not its target, so the folder
    // elsewhere survives from case to case.
    fs::remove_all(out());
    const std::string what = c.what;
    if (what == "output link") {
      fs::create_directory_symlink(root / "elsewhere", out());
    } else {
      fs::create_directories(out() / "Assets");
    }
    if (what == "folder link") {
      // The folder was made just above and is still empty, so it can be removed to free its name
      // for the link.
      fs::remove(out() / "Assets");
      fs::create_directory_symlink(root / "elsewhere", out() / "Assets");
    }
    if (what == "file link") fs::create_symlink(root / "elsewhere/a.txt", out() / "Assets/a.txt");
    if (what == "file fifo") {
      // No reader ever opens this FIFO, so a blocking open for writing would never return.
      ASSERT_EQ(mkfifo((out() / "Assets/a.txt").c_str(), 0600), 0);
    }
    EXPECT_FALSE(unpack(path)) << c.what;
    EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.what;
    EXPECT_EQ(tree(root / "elsewhere"), (Tree{{"a.txt", "keep me"}})) << c.what;
  }
}

// Entries sharing compressible data write far more than the archive holds:
// past the named ratio the unpack stops and takes back what it wrote.
TEST_F(ZipArchiveTest, WritingFarMoreThanTheArchiveHoldsIsRefusedAndUndone) {
  const std::string zeros(size_t{4} << 20, '\0');
  const std::string path = zip({{"ok.txt", "fine"}, {"Assets/b.txt", "B"}, {"zeros.bin", zeros}});
  // Guards the test's own premise. At the ratio of 200 given in the message, 4194304 zeros exceed
  // the limit only if the archive is at most 20971 bytes long.
  ASSERT_LT(fs::file_size(path) * ZipArchive::kMaxExpansionRatio, zeros.size());
  fs::create_directories(out());
  writeFile(out() / "keep.txt", "kept");
  EXPECT_FALSE(unpack(path));
  EXPECT_EQ(lines, std::vector<std::string>{"Unzip : can not extract file zeros.bin (the archive "
                                            "would write more than 200 times its size)"});
  // The undo removes ok.txt and Assets/b.txt, which were written before the refusal, but leaves
  // the Assets folder behind. The file that was there beforehand is untouched.
  EXPECT_EQ(tree(out()), (Tree{{"Assets/", ""}, {"keep.txt", "kept"}}));
  // The ratio is a setting: one that allows it unpacks the same archive.
  ZipArchive lenient;
  lenient.maxExpansionRatio = 100000;
  EXPECT_TRUE(unpack(path, lenient)) << (lines.empty() ? "" : lines[0]);
  EXPECT_EQ(fs::file_size(out() / "zeros.bin"), zeros.size());
}

TEST_F(ZipArchiveTest, AFailedWriteRemovesThePartialFile) {
  const std::string path = zip({{"ok.txt", "fine"}, {"big.bin", std::string(200000, 'z')}});
  // A file size limit makes the write fail with EFBIG instead of filling a disk.
  struct sigaction ignore = {}, before = {};
  // By default SIGXFSZ ends the process. With the signal ignored, the write returns an error that
  // the unpack can report.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit drops, which lets the process raise it again afterwards. At 65536 bytes
  // ok.txt still fits and the 200000 bytes of big.bin do not; the archive was built before the
  // limit applied.
  small.rlim_cur = 65536;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool ok = unpack(path);
  // The limit covers the whole process, so it is lifted before the checks run, and before the
  // signal gets its old handling back.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_FALSE(ok);
  EXPECT_EQ(lines, std::vector<std::string>{"Unzip : can not create decompress destination file " +
                                            (out() / "big.bin").string() +
                                            " (errno: " + std::to_string(EFBIG) + ")"});
  EXPECT_EQ(tree(out()), (Tree{{"ok.txt", "fine"}}));
}

}  // namespace
