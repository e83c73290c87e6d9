/*
 * Packs small files into a package through the archive class, reopens it and checks lookup,
 * extraction, listing and finishing. Text kinds are stored as secret strings and other kinds as
 * scrambled buffers, so the tests decode an entry according to its extension. A package must be
 * finished, by `close` or by the archive's destructor, before it can be opened for reading.
 * Extraction is tried against entry paths that lead outside, planted links and files that cannot
 * be written, and it answers 1 even when it skips entries. Console output is captured because the
 * default constructor prints a line.
 */
#include "qxapi/library/archive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <set>

#include "library/library_test_util.h"

using namespace qxapi::archive;
using namespace qxapi::library;
using library_test::readAll;
using library_test::writeAll;
using library_test::fs::exists;

namespace {

// `pack` builds a.qxl in the scratch folder and leaves it open for reading in `archive_`, where
// the tests pick it up.
class ArchiveTest : public library_test::ScratchTest {
 protected:
  // Packs `files` ({entry path, contents}) and reopens the package for reading.
  void pack(const std::vector<std::pair<std::string, std::string>>& files) {
    {
      testing::internal::CaptureStdout();
      // This archive lives only in the inner block: its destructor finishes the package, which the
      // read-mode open below depends on.
      QX_Archive a;
      testing::internal::GetCapturedStdout();
      ASSERT_EQ(a.open(path("a.qxl"), LIBRARY_CREATE_MODE), 1);
      int i = 0;
      for (const auto& [entry, contents] : files) {
        // The counter gives each source its own file, so a list may repeat an entry path with
        // different contents.
        const std::string src = path("src" + std::to_string(i++) + ".bin");
        writeAll(src, contents);
        ASSERT_EQ(a.addFileAs(src, entry, entry), 1) << entry;
      }
    }
    testing::internal::CaptureStdout();
    archive_ = std::make_unique<QX_Archive>();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(archive_->open(path("a.qxl"), LIBRARY_READ_MODE), 1);
  }

  // Null until `pack` has run. Resetting it lets go of a.qxl before a test opens the file in
  // another way.
  std::unique_ptr<QX_Archive> archive_;
};

std::string binary(size_t n) {
  std::string s(n, '\0');
  // Repeatable data that starts 0, 16, 32, 49; the leading NUL shows up any code that treats the
  // contents as a C string.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131) >> 3);
  return s;
}

TEST_F(ArchiveTest, AddAndLookUp) {
  const std::string png = binary(5000);
  pack({{"Assets\\Data.xml", "<data a=\"1\"/>"}, {"Assets\\pic.PNG", png}, {"notes", "plain"}});
  QX_Archive& a = *archive_;
  EXPECT_EQ(a.getFileDataFromSecretString("Assets\\Data.xml"), "<data a=\"1\"/>");
  EXPECT_EQ(a.getFileDataFromSecretString("assets\\data.xml"), "");  // byte for byte
  EXPECT_EQ(a.getFileDataFromSecretString("Assets\\missing.xml"), "");
  // With true the lookup goes by the bare file name, with false by the full entry path; both must
  // reach the same payload.
  LIB_FILE byName = a.inside_open("Data.xml", true);
  ASSERT_TRUE(byName.exist());
  EXPECT_EQ(byName.start(), a.inside_open("Assets\\Data.xml", false).start());
  EXPECT_TRUE(a.inside_open("Data.xml", false).empty());

  // The payload exactly: a scrambled-buffer record for the picture.
  int64_t length = -1;
  // The returned memory is the caller's to free with `std::free`. It holds the entry as stored, so
  // its length matches the window's and not the 5000 bytes of the picture.
  char* data = a.getFileData("Assets\\pic.PNG", &length);
  ASSERT_NE(data, nullptr);
  LIB_FILE w = a.inside_open("Assets\\pic.PNG", false);
  EXPECT_EQ(length, w.remaining());
  qxapi::certificate::QX_BufferArray b;
  ASSERT_EQ(loadBufferArray(&b, w), 1);
  // The loader hands the bytes back still scrambled, so `unshake` has to come before the
  // comparison.
  b.unshake();
  EXPECT_EQ(std::string(b.getBuffer(), static_cast<size_t>(b.size())), png);
  std::free(data);
  EXPECT_EQ(a.getFileData("nope", &length), nullptr);

  // A path without '.' is its own extension: stored scrambled.
  w = a.inside_open("notes", false);
  ASSERT_EQ(loadBufferArray(&b, w), 1);
  b.unshake();
  EXPECT_EQ(std::string(b.getBuffer(), 5), "plain");
}

TEST_F(ArchiveTest, FirstEntryOfAPathOrNameWins) {
  // The third entry repeats the path of the first, and the second shares only its file name; the
  // first must win in both kinds of lookup.
  pack({{"a\\x.txt", "first"}, {"b\\x.txt", "second"}, {"a\\x.txt", "third"}});
  EXPECT_EQ(archive_->getFileDataFromSecretString("a\\x.txt"), "first");
  LIB_FILE w = archive_->inside_open("x.txt", true);
  qxapi::certificate::QX_SecretString s;
  // `inside_open` gives a window on the stored record, so a text entry has to be decoded here,
  // whereas `getFileDataFromSecretString` returns the text itself.
  ASSERT_EQ(loadSecretString(&s, w), 1);
  EXPECT_EQ(s.getString(), "first");
  archive_.reset();

  // A package handed to the archive is indexed on first use.
  auto* package = new QX_Library;
  ASSERT_EQ(package->init(path("a.qxl"), LIBRARY_READ_MODE, -1), 1);
  testing::internal::CaptureStdout();
  QX_Archive handed(package);
  testing::internal::GetCapturedStdout();
  // No `open` call came before this lookup; the archive builds its index from the package it was
  // given.
  EXPECT_EQ(handed.getFileDataFromSecretString("b\\x.txt"), "second");
  EXPECT_EQ(handed.getFileDataFromSecretString("a\\x.txt"), "first");
}

TEST_F(ArchiveTest, KindsByExtension) {
  // Case is ignored and only the last extension counts, so "a.xml.bak" is no text. A path without
  // a dot is its own extension, which makes "xml" text, while the empty path is not.
  const std::pair<const char*, bool> cases[] = {
      {"a.txt", true},      {"a.XML", true}, {"x\\b.MrScene", true}, {"b.vqscene", true},
      {"m.tmx", true},      {"t.TSX", true}, {"p.png", false},       {"xml", true},
      {"a.xml.bak", false}, {"", false},
  };
  for (auto [p, text] : cases) EXPECT_EQ(QX_Archive::isTextKind(p), text) << p;
}

TEST_F(ArchiveTest, ExtractPrefixRulesAndNesting) {
  const std::string png = binary(3000);
  pack({{"Assets\\MarketData.xml", "<m/>"},
        {"Assets\\MediasData.xml", "<x/>"},
        {"Assets\\Sprites\\deep\\a.png", png},
        {"AssetsExtra\\b.txt", "bee"},
        {"Other\\c.txt", "sea"}});
  const std::string out = path("out") + "/";
  // The filter is a plain string prefix and not a folder name, so "Assets" also takes in
  // "AssetsExtra\b.txt". Backslashes in entry paths become folders on disk.
  ASSERT_EQ(archive_->extract("Assets", out), 1);
  // MarketData.xml matches the prefix too but is left out by extraction, while its neighbour
  // MediasData.xml is written.
  EXPECT_FALSE(exists(out + "Assets/MarketData.xml"));
  EXPECT_EQ(readAll(out + "Assets/MediasData.xml"), "<x/>");
  EXPECT_EQ(readAll(out + "Assets/Sprites/deep/a.png"), png);
  EXPECT_EQ(readAll(out + "AssetsExtra/b.txt"), "bee");
  EXPECT_FALSE(exists(out + "Other"));

  QX_Archive none;
  // With no package attached there is nothing to extract from, and the answer is 0 even for the
  // empty prefix.
  EXPECT_EQ(none.extract("", out), 0);
}

TEST_F(ArchiveTest, ExtractSkipsWhatCannotBeWritten) {
  // The explicit length 7 carries the NUL and the four bytes after it into the package; a plain
  // literal would end at "ee".
  pack({{"Assets\\d.txt", "dee"},
        {"Assets\\e.txt", std::string("ee\0tail", 7)},
        {"Assets\\f.bin", std::string("ff\0tail", 7)}});
  const std::string out = path("out") + "/";
  library_test::fs::create_directories(out + "Assets/d.txt");  // occupied by a folder
  // The entry whose place is taken is skipped, and the answer is still 1 because the rest goes on.
  ASSERT_EQ(archive_->extract("", out), 1);
  EXPECT_TRUE(library_test::fs::is_directory(out + "Assets/d.txt"));
  // A text kind is a secret string, which ends at its first NUL; other kinds keep every byte.
  EXPECT_EQ(readAll(out + "Assets/e.txt"), "ee");
  EXPECT_EQ(readAll(out + "Assets/f.bin"), std::string("ff\0tail", 7));
  // The archive's own create-mode open leaves metering allowed.
  EXPECT_TRUE(archive_->getPackage()->getPrestationAllow());
}

TEST_F(ArchiveTest, HostileEntryPathsStayInside) {
  const std::vector<std::string> hostile = {
      "..\\x",           "Assets\\..\\..\\x",
      "/etc/qx_hostile", "\\x",
      "C:\\x",           "C:x",
      "Assets/../x",     std::string("Assets\\ok\0..\\x", 15)};
  std::vector<std::pair<std::string, std::string>> files;
  // The hostile entries come before the good one, so extraction has to skip them and carry on to
  // reach it.
  for (const std::string& h : hostile) files.push_back({h, "bad"});
  files.push_back({"Assets\\ok", "good"});
  pack(files);
  // The output folder lies one level below `area`, so a path that climbs out of it, such as
  // "..\x", would leave an "x" that the listing below finds.
  const std::string area = path("area");
  library_test::fs::create_directories(area);
  ASSERT_EQ(archive_->extract("", area + "/out/"), 1);

  std::set<std::string> inArea;
  for (const auto& e : library_test::fs::recursive_directory_iterator(area)) {
    inArea.insert(e.path().string().substr(area.size()));
  }
  // The NUL-cut path is stored as "Assets\ok": the later good one is written too.
  EXPECT_EQ(inArea, (std::set<std::string>{"/out", "/out/Assets", "/out/Assets/ok"}));
  EXPECT_FALSE(exists("/etc/qx_hostile"));
  EXPECT_FALSE(exists(path("x")));
}

TEST_F(ArchiveTest, ExtractFollowsNoPlantedLink) {
  pack({{"Assets\\a.png", "A"},
        {"Assets\\Sprites\\b.png", "B"},
        {"Docs\\c.txt", "C"},
        {"Docs\\d.txt", "D"},
        {"e.txt", "E"}});
  const std::string out = path("out") + "/";
  const std::string elsewhere = path("elsewhere");
  library_test::fs::create_directories(elsewhere);
  // Docs is a real folder, so its entries get past the folder check and meet the planted file link
  // and FIFO, while Assets stops at the folder link.
  library_test::fs::create_directories(out + "Docs");
  writeAll(path("victim.txt"), "victim");
  // A folder link, a file link to a file outside, and a FIFO with no reader.
  library_test::fs::create_directory_symlink(elsewhere, out + "Assets");
  library_test::fs::create_symlink(path("victim.txt"), out + "Docs/c.txt");
  // Opening a FIFO for writing blocks until a reader comes, so an extraction that opened it in
  // place would hang here.
  ASSERT_EQ(mkfifo((out + "Docs/d.txt").c_str(), 0600), 0);
  // A link named like the temporary that replacing c.txt writes.
  library_test::fs::create_symlink(path("victim.txt"),
                                   out + "Docs/.qx-extract-" + std::to_string(getpid()) + ".tmp");

  ASSERT_EQ(archive_->extract("", out), 1);
  EXPECT_TRUE(library_test::fs::is_empty(elsewhere));
  EXPECT_TRUE(library_test::fs::is_symlink(out + "Assets"));
  EXPECT_EQ(readAll(path("victim.txt")), "victim");
  for (const char* f : {"Docs/c.txt", "Docs/d.txt", "e.txt"}) {
    // `symlink_status` looks at the link itself; following it would let a surviving link to a
    // regular file pass.
    EXPECT_TRUE(library_test::fs::is_regular_file(library_test::fs::symlink_status(out + f))) << f;
  }
  EXPECT_EQ(readAll(out + "Docs/c.txt"), "C");
  EXPECT_EQ(readAll(out + "Docs/d.txt"), "D");
  EXPECT_EQ(readAll(out + "e.txt"), "E");
  // Nothing but what was planted and written stands in the folder.
  std::set<std::string> left;
  // The iterator does not descend into directory links, so Assets appears once, as the link. The
  // planted temporary must be gone as well.
  for (const auto& e : library_test::fs::recursive_directory_iterator(out)) {
    left.insert(e.path().string().substr(out.size()));
  }
  EXPECT_EQ(left, (std::set<std::string>{"Assets", "Docs", "Docs/c.txt", "Docs/d.txt", "e.txt"}));
}

// Holds the file size limit at `bytes` (SIGXFSZ ignored) for its lifetime.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
    // the write fails with an error that the code can report.
    previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = saved;
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
  }
  // The limit and the signal handler belong to the whole process, so both earlier values are kept
  // and put back.
  rlimit saved{};
  void (*previous)(int) = nullptr;
};

TEST_F(ArchiveTest, CloseAnswersAFailedFinish) {
  writeAll(path("s.png"), binary(3000));
  // The same draws each time, so every package has the same length.
  const auto create = [&](const std::string& p) {
    std::srand(7);
    auto a = std::make_unique<QX_Archive>(p);
    EXPECT_EQ(a->addFile(path("s.png"), "Assets\\s.png"), 1);
    return a;
  };
  ASSERT_EQ(create(path("whole.qxl"))->close(), 1);
  const auto whole = static_cast<rlim_t>(library_test::fs::file_size(path("whole.qxl")));
  QX_Library check;
  // Shows that the measured length is that of a complete package before the limit is derived from
  // it.
  ASSERT_EQ(check.init(path("whole.qxl"), LIBRARY_READ_MODE, -1), 1);
  check.close();

  std::string logged;
  {
    // The limit ends 40 bytes before the full length, so adding the picture still succeeds and the
    // failure falls in the finish.
    FileSizeLimit limit(whole - 40);
    EXPECT_EQ(create(path("short.qxl"))->close(), 0);
    auto dropped = create(path("dropped.qxl"));
    testing::internal::CaptureStdout();
    // A destructor has no return value, so a failed finish shows up only as a log line, where
    // `close` answers 0.
    dropped.reset();
    logged = testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ(logged, "Archive: package " + path("dropped.qxl") + " could not be finished\n");
  for (const char* name : {"short.qxl", "dropped.qxl"}) {
    QX_Library r;
    EXPECT_EQ(r.init(path(name), LIBRARY_READ_MODE, -1), 0) << name;
  }
  // A finish that works logs nothing.
  testing::internal::CaptureStdout();
  // The creation runs inside the capture too, so the constructor that takes a path must print
  // nothing, unlike the default one.
  create(path("fine.qxl")).reset();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ArchiveTest, ExtractKeepsAFileItCannotReplace) {
  // Each payload is twice the limit of 10000 bytes set below. One has an older file in its place
  // and the other has none, so both replacing and creating fail.
  pack({{"Assets\\big.bin", binary(20000)}, {"Assets\\new.bin", binary(20000)}});
  const std::string out = path("out") + "/";
  library_test::fs::create_directories(out + "Assets");
  writeAll(out + "Assets/big.bin", "old");
  {
    FileSizeLimit limit(10000);
    ASSERT_EQ(archive_->extract("", out), 1);
  }
  EXPECT_EQ(readAll(out + "Assets/big.bin"), "old");
  std::set<std::string> left;
  for (const auto& e : library_test::fs::directory_iterator(out + "Assets")) {
    left.insert(e.path().filename().string());
  }
  EXPECT_EQ(left, std::set<std::string>{"big.bin"});  // no temporary, no partial file
}

TEST_F(ArchiveTest, OpenAddAndStubs) {
  testing::internal::CaptureStdout();
  QX_Archive a;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Archive initialized\n");
  EXPECT_EQ(a.open(path("missing.qxl"), LIBRARY_READ_MODE), 0);
  // A failed open attaches nothing, so the same object can be opened again.
  EXPECT_EQ(a.getPackage(), nullptr);
  EXPECT_EQ(a.open(path("n.qxl"), LIBRARY_CREATE_MODE), 1);
  QX_Library* first = a.getPackage();
  // While a package is attached a second open is refused, and the first package stays in use.
  EXPECT_EQ(a.open(path("m.qxl"), LIBRARY_CREATE_MODE), 0);
  EXPECT_EQ(a.getPackage(), first);
  EXPECT_EQ(a.addFolder(path(""), "*"), 0);
  EXPECT_EQ(a.addFile(path("absent"), "x.txt"), 0);
  writeAll(path("s.txt"), "s");
  // The entry is stored under the second argument, which is why the lookup by name below asks for
  // "renamed.txt".
  EXPECT_EQ(a.addFileAs(path("s.txt"), "dir\\renamed.txt", "x.txt"), 1);
  EXPECT_EQ(a.chdir("Assets"), "Assets");
  EXPECT_EQ(a.close(), 1);
  EXPECT_EQ(a.getPackage(), nullptr);
  EXPECT_EQ(a.close(), 0);  // nothing attached

  ASSERT_EQ(a.open(path("n.qxl"), LIBRARY_READ_MODE), 1);
  EXPECT_TRUE(a.inside_open("renamed.txt", true).exist());
  EXPECT_EQ(a.addFile(path("s.txt"), "y.txt"), 0);  // read mode
}

TEST_F(ArchiveTest, TreeListing) {
  pack({{"Assets\\big.bin", binary(3000000)}, {"a.txt", "x"}});
  testing::internal::CaptureStdout();
  archive_->tree();
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string p = path("a.qxl");
  // Searching backwards from position 0 is a starts-with test. Each line gives the package path,
  // the file name and the full entry path in brackets.
  EXPECT_EQ(out.rfind(p + "\\{big.bin[Assets\\big.bin]}\n" + p + "\\{a.txt[a.txt]}\n", 0), 0u)
      << out;
  // 3000000 bytes are about 2.86 times 1048576, and the total is cut to the whole number 2.
  EXPECT_EQ(out.substr(out.size() - 6), "\n2 Mo\n");
  testing::internal::CaptureStdout();
  QX_Archive empty;
  empty.tree();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Archive initialized\n0 Mo\n");
}

}  // namespace
