/*
 * Runs DesktopActivity on a throwaway folder and checks its answers together with the bytes it
 * leaves on disk. A setter changes the value in memory and, outside a batch, saves the whole store
 * through a temporary file that is renamed into place. The store is read when an activity is made,
 * so a second DesktopActivity on the same folder plays the part of the next start. Many tests
 * capture stderr around a start or a save, since the number of messages is part of what is
 * checked. The last tests cover the record of calls, the ad handlers and the process-wide current
 * activity.
 */
#include "platform/java/desktop_activity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <sstream>

namespace fs = std::filesystem;
using platform::Activity;
using platform::DesktopActivity;

namespace {

// A file that cannot be opened reads as "", so callers that must tell a missing file from an empty
// one have to check for themselves.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream closes on return, so the bytes are in the file before the next start reads it.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class DesktopActivityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "qx_prefs_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path store() const { return dir / DesktopActivity::kStoreFileName; }

  fs::path dir;
};

// Names in the folder other than the store itself: temporaries left behind.
std::vector<std::string> strayFiles(const fs::path& dir) {
  std::vector<std::string> out;
  // The order of a folder listing is unspecified, so a caller that expects several names has to
  // sort them.
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name != DesktopActivity::kStoreFileName) out.push_back(name);
  }
  return out;
}

std::string allBytes() {
  std::string s;
  for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
  return s;
}

TEST_F(DesktopActivityTest, ValuesSurviveANewInstance) {
  // Several texts look like parts of the format itself: '=' and line breaks separate entries, "end
  // 0" resembles the closing line, and "\x41" is four characters that must not come back as "A".
  const std::string kStrings[] = {"", "plain", "a=b=c", "line\nbreak\r\n", "back\\slash\\",
                                  "\\x41", "end 0", "h\xc3\xa9llo \xf0\x9f\x98\x80", allBytes()};
  const int kInts[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  const float kFloats[] = {0.1f, -0.0f, 1e-45f, 3.4028235e38f,
                           std::numeric_limits<float>::infinity()};
  {
    DesktopActivity a(dir.string());
    // The text is part of the key too, so keys have to survive the same escaping as values.
    for (const std::string& s : kStrings) a.setStringPreference("s:" + s, s);
    for (int i : kInts) a.setIntPreference("i:" + std::to_string(i), i);
    for (size_t n = 0; n < std::size(kFloats); ++n) a.setFloatPreference("f" + std::to_string(n), kFloats[n]);
    // NaN is kept out of the table because it is not equal even to itself.
    a.setFloatPreference("nan", std::nanf(""));
    a.setBooleanPreference("yes", true);
    a.setBooleanPreference("no", false);
  }
  testing::internal::CaptureStderr();
  DesktopActivity b(dir.string());
  // A silent start shows that the store was accepted as a whole, not just that some values could
  // be found.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  for (const std::string& s : kStrings) EXPECT_EQ(b.getStringPreference("s:" + s), s) << s;
  for (int i : kInts) EXPECT_EQ(b.getIntPreference("i:" + std::to_string(i)), i);
  for (size_t n = 0; n < std::size(kFloats); ++n) {
    float f = b.getFloatPreference("f" + std::to_string(n));
    EXPECT_EQ(f, kFloats[n]) << n;
    // -0.0 compares equal to 0.0, so a lost sign would pass the comparison above.
    EXPECT_EQ(std::signbit(f), std::signbit(kFloats[n])) << n;
  }
  EXPECT_TRUE(std::isnan(b.getFloatPreference("nan")));
  EXPECT_TRUE(b.getBooleanPreference("yes"));
  EXPECT_FALSE(b.getBooleanPreference("no"));
  EXPECT_FALSE(fs::exists(dir / "preferences.txt.tmp"));
}

TEST_F(DesktopActivityTest, MissingKeysAndOtherTypesReadAsDefaults) {
  DesktopActivity a(dir.string());
  EXPECT_EQ(a.getStringPreference("none"), "");
  EXPECT_EQ(a.getIntPreference("none"), 0);
  EXPECT_EQ(a.getFloatPreference("none"), 0.0f);
  EXPECT_FALSE(a.getBooleanPreference("none"));
  EXPECT_FALSE(fs::exists(store())) << "reads alone write nothing";

  a.setStringPreference("k", "12");
  // The text "12" is not converted: a value answers only to the type it was stored with.
  EXPECT_EQ(a.getIntPreference("k"), 0);
  EXPECT_FALSE(a.getBooleanPreference("k"));
  a.setIntPreference("k", 7);  // a key holds one value: the newer type wins
  EXPECT_EQ(a.getStringPreference("k"), "");
  EXPECT_EQ(DesktopActivity(dir.string()).getIntPreference("k"), 7);
}

// Pins the stored text: stores from earlier runs must stay readable.
TEST_F(DesktopActivityTest, ReadsAndWritesTheStoreFormat) {
  const std::string good = readBytes(fs::path(QX_FIXTURES) / "good.txt");
  writeBytes(store(), good);
  DesktopActivity a(dir.string());
  EXPECT_TRUE(a.getBooleanPreference("Rirarir_state"));
  EXPECT_EQ(a.getIntPreference("count"), -42);
  EXPECT_EQ(a.getStringPreference("key=with\nnewline"), "value\\with\x01=");
  EXPECT_EQ(a.getStringPreference("plain"), "h\xc3\xa9llo");
  EXPECT_EQ(a.getFloatPreference("volume"), 0.5f);

  a.setIntPreference("count", -42);  // unchanged: no rewrite
  a.setIntPreference("count", 3);
  a.setIntPreference("count", -42);
  // After two real rewrites the bytes match the fixture again, so the output depends on the
  // contents alone and not on the order of the changes.
  EXPECT_EQ(readBytes(store()), good);
}

TEST_F(DesktopActivityTest, CreatesAMissingFolder) {
  fs::path nested = dir / "a" / "b";
  DesktopActivity(nested.string()).setIntPreference("x", 5);
  EXPECT_EQ(DesktopActivity(nested.string()).getIntPreference("x"), 5);
}

TEST_F(DesktopActivityTest, LeftoverTemporaryFileIsIgnored) {
  DesktopActivity(dir.string()).setStringPreference("k", "v");
  // This name lacks the extra suffix that a save's own temporaries carry, so it is neither read at
  // the start nor cleaned up by a save.
  writeBytes(dir / "preferences.txt.tmp", "half a sto");  // a crash mid-write
  testing::internal::CaptureStderr();
  DesktopActivity a(dir.string());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(a.getStringPreference("k"), "v");
  a.setStringPreference("k", "w");
  EXPECT_EQ(DesktopActivity(dir.string()).getStringPreference("k"), "w");
  EXPECT_EQ(readBytes(dir / "preferences.txt.tmp"), "half a sto") << "not ours to remove";
}

// A save killed before its rename leaves its temporary: the next save
// removes the store's leftovers of that name and nothing else (not a
// folder, not other names).
TEST_F(DesktopActivityTest, TheNextSaveRemovesLeftoverTemporaries) {
  DesktopActivity a(dir.string());
  for (const char* name : {"preferences.txt.tmp.Ab12Cd", "preferences.txt.tmp.zzzzzz"}) {
    writeBytes(dir / name, "half a sto");
  }
  // The suffix "Folder" has the six characters of a real leftover, so only its being a folder
  // saves it. ".tmp.a" is a file, but its suffix is too short.
  fs::create_directory(dir / "preferences.txt.tmp.Folder");
  for (const char* name : {"preferences.txt.tmp.a", "other.tmp.Ab12Cd"}) writeBytes(dir / name, "x");
  a.setStringPreference("k", "v");
  std::vector<std::string> left = strayFiles(dir);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"other.tmp.Ab12Cd", "preferences.txt.tmp.Folder",
                                             "preferences.txt.tmp.a"}));
  EXPECT_EQ(DesktopActivity(dir.string()).getStringPreference("k"), "v");
}

// The temporary file gets a fresh name per save: another process's temporary
// (here a folder squatting on the obvious name) never collides with ours.
TEST_F(DesktopActivityTest, TemporaryFileNameIsUniquePerSave) {
  // A save that used this fixed name would fail to open it, because a folder is in the way.
  fs::create_directory(dir / "preferences.txt.tmp");
  DesktopActivity a(dir.string());
  a.setStringPreference("k", "v");
  EXPECT_EQ(DesktopActivity(dir.string()).getStringPreference("k"), "v");
  EXPECT_EQ(strayFiles(dir), std::vector<std::string>{"preferences.txt.tmp"});
}

// Setters inside a batch reach the file at the outermost commit, once.
TEST_F(DesktopActivityTest, BatchWritesTheStoreOnceAtTheOutermostCommit) {
  DesktopActivity a(dir.string());
  a.setIntPreference("old", 1);
  const std::string before = readBytes(store());
  a.beginPreferenceBatch();
  a.setIntPreference("x", 2);
  a.beginPreferenceBatch();
  a.setStringPreference("y", "z");
  a.commitPreferenceBatch();
  EXPECT_EQ(readBytes(store()), before) << "inner commit writes nothing";
  EXPECT_EQ(a.getIntPreference("x"), 2) << "reads see the batch";
  a.commitPreferenceBatch();
  DesktopActivity b(dir.string());
  EXPECT_EQ(b.getIntPreference("x"), 2);
  EXPECT_EQ(b.getStringPreference("y"), "z");
  // An empty or unchanged batch, and an unmatched commit, rewrite nothing.
  struct stat st1, st2;
  ASSERT_EQ(::stat(store().c_str(), &st1), 0);
  a.beginPreferenceBatch();
  a.setIntPreference("x", 2);
  a.commitPreferenceBatch();
  // This commit has no matching begin. It must be ignored and not counted, or the setter after it
  // would no longer save at once.
  a.commitPreferenceBatch();
  ASSERT_EQ(::stat(store().c_str(), &st2), 0);
  EXPECT_EQ(st1.st_ino, st2.st_ino);
  a.setIntPreference("after", 3);  // back to one write per setter
  EXPECT_EQ(DesktopActivity(dir.string()).getIntPreference("after"), 3);
}

TEST_F(DesktopActivityTest, CreatedFoldersArePrivate) {
  fs::path nested = dir / "a" / "b";
  DesktopActivity(nested.string()).setIntPreference("x", 5);
  // Both new levels are checked, since a private inner folder says nothing about the parent made
  // on the way to it.
  for (const fs::path& p : {dir / "a", nested}) {
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
}

// A write that fails part way (file size limit) must leave the old store as
// it was and no temporary file behind.
TEST_F(DesktopActivityTest, FailedSaveKeepsTheOldStore) {
  DesktopActivity a(dir.string());
  a.setStringPreference("keep", "old");
  const std::string before = readBytes(store());

  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write returns an error that the save can handle.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, because an ordinary process may not raise its hard limit
  // again.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStderr();
  // Each value is 64 KiB against a limit of 4096 bytes, so both saves fail part way, yet together
  // they may report only once.
  a.setStringPreference("big", std::string(64 * 1024, 'x'));
  a.setStringPreference("big2", std::string(64 * 1024, 'y'));
  std::string err = testing::internal::GetCapturedStderr();
  // The limit holds for the whole process, so it is lifted before the checks and the later save
  // write files of their own.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(readBytes(store()), before);
  EXPECT_EQ(strayFiles(dir), std::vector<std::string>{});
  EXPECT_NE(err.find("cannot save"), std::string::npos) << err;
  EXPECT_EQ(err.find("cannot save"), err.rfind("cannot save")) << "reported once: " << err;
  EXPECT_EQ(a.getStringPreference("big").size(), 64u * 1024) << "kept in memory";

  // The values whose saves failed are still in memory, and each save writes all of them, so one
  // good save makes up for the two that were lost.
  a.setBooleanPreference("later", true);  // the next save writes everything
  DesktopActivity b(dir.string());
  EXPECT_EQ(b.getStringPreference("keep"), "old");
  EXPECT_EQ(b.getStringPreference("big2").size(), 64u * 1024);
  EXPECT_TRUE(b.getBooleanPreference("later"));
}

// A store the next start would refuse as too large must not replace a good one.
TEST_F(DesktopActivityTest, SaveTooLargeToReadBackKeepsTheOldStore) {
  DesktopActivity a(dir.string());
  a.setStringPreference("keep", "old");
  const std::string before = readBytes(store());

  testing::internal::CaptureStderr();
  // The value alone is as long as the largest store allowed, so the key and the surrounding lines
  // take the file over the limit.
  a.setStringPreference("big", std::string(DesktopActivity::kMaxStoreBytes, 'x'));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot save"), std::string::npos) << err;
  EXPECT_EQ(readBytes(store()), before);
  EXPECT_EQ(strayFiles(dir), std::vector<std::string>{});

  testing::internal::CaptureStderr();
  DesktopActivity b(dir.string());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(b.storeUnreadable());
  // The old store is still whole: the next start accepts it without a message and finds the
  // earlier value.
  EXPECT_EQ(b.getStringPreference("keep"), "old");

  // The large value is still in memory and would make each later save fail as well. Replacing it
  // brings the store back under the limit.
  a.setStringPreference("big", "small");  // fits again: saved whole
  EXPECT_EQ(DesktopActivity(dir.string()).getStringPreference("big"), "small");
}

// A FIFO in place of the store has no writer: opening it must not wait for one.
TEST_F(DesktopActivityTest, FifoInPlaceOfTheStoreDoesNotHangTheStart) {
  ASSERT_EQ(::mkfifo(store().c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  // The start runs on a thread of its own so that the test can limit the wait. The future of
  // std::async waits in its destructor, so even a failed test could not end while the start is
  // blocked.
  auto started = std::async(std::launch::async,
                            [this] { return DesktopActivity(dir.string()).storeUnreadable(); });
  const bool finished = started.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!finished) {
    // Give the blocked open its writer so the test can end.
    int fd = ::open(store().c_str(), O_WRONLY | O_NONBLOCK);
    // A writer that opens a FIFO with O_NONBLOCK gets an error when there is no reader, instead of
    // waiting for one, so the descriptor may be negative.
    if (fd >= 0) ::close(fd);
  }
  const bool unreadable = started.get();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(finished) << "the start waited for a writer";
  EXPECT_TRUE(unreadable);
  // One line break means one message of one line.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// A link or a FIFO planted as the store is neither read through nor written
// through: the start reports it, the first save keeps it aside and writes a
// store of its own, and the link's target is untouched.
TEST_F(DesktopActivityTest, PlantedLinkOrFifoIsKeptAsideNotFollowed) {
  const fs::path outside = dir / "outside.txt";
  for (const char* what : {"link", "fifo"}) {
    // Clears what the previous round left. remove_all deletes a link itself and not its target.
    fs::remove_all(store());
    fs::remove_all(dir / "preferences.txt.bad");
    // The target is a valid store, so following the link would give "outside" instead of the
    // default and show up in the checks below.
    writeBytes(outside, "quizgame-preferences 1\ns key=outside\nend 1\n");
    if (std::string(what) == "link") {
      fs::create_symlink(outside, store());
    } else {
      ASSERT_EQ(::mkfifo(store().c_str(), 0600), 0);
    }
    std::vector<std::string> lines;
    auto started = std::async(std::launch::async, [&] {
      // The second argument receives the message lines that otherwise go to stderr, so they can be
      // counted and compared.
      DesktopActivity a(dir.string(), [&](const std::string& l) { lines.push_back(l); });
      const std::string before = a.getStringPreference("key");
      a.setStringPreference("key", "inside");
      return before;
    });
    ASSERT_EQ(started.wait_for(std::chrono::seconds(10)), std::future_status::ready) << what;
    EXPECT_EQ(started.get(), "") << what << ": not read through";
    // The start and the save that follows it share this one message; keeping the planted entry
    // aside adds no second line.
    ASSERT_EQ(lines.size(), 1u) << what;
    // rfind with position 0 tests only the beginning, so the text after the kind of entry is left
    // open.
    EXPECT_EQ(lines[0].rfind("preferences: cannot read " + store().string() + " (a " +
                                 (std::string(what) == "link" ? "link" : "FIFO"),
                             0),
              0u)
        << lines[0];
    EXPECT_EQ(readBytes(outside), "quizgame-preferences 1\ns key=outside\nend 1\n") << what;
    // symlink_status looks at the entry itself. A link that was still in place would fail here
    // even though it points to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store()))) << what;
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(dir / "preferences.txt.bad"))) << what;
    EXPECT_EQ(DesktopActivity(dir.string()).getStringPreference("key"), "inside") << what;
  }
}

// A long session's record of calls stays bounded, the latest kept.
TEST_F(DesktopActivityTest, CallRecordIsBounded) {
  DesktopActivity a(dir.string());
  for (size_t i = 0; i < 3 * DesktopActivity::kMaxCalls; ++i) a.onLevelEnd();
  a.getAppVersionInJava();
  EXPECT_LE(a.calls().size(), DesktopActivity::kMaxCalls);
  // The record may drop old calls in bulk, up to half of the limit at a time, but it may not start
  // again from nothing.
  EXPECT_GE(a.calls().size(), DesktopActivity::kMaxCalls / 2);
  EXPECT_EQ(a.calls().back(), "getAppVersionInJava");
}

TEST_F(DesktopActivityTest, UnreadableStoreGivesDefaultsOneMessageAndStaysUntilAGoodSave) {
  const char* kFiles[] = {"no_trailer.txt",    "bad_int.txt",    "bad_bool.txt",
                          "bad_escape.txt",    "duplicate_key.txt", "wrong_count.txt",
                          "unknown_type.txt",  "int_overflow.txt", "other_format.txt",
                          "binary.txt"};
  for (const char* name : kFiles) {
    const std::string bytes = readBytes(fs::path(QX_FIXTURES) / name);
    // readBytes gives "" for a fixture it cannot find, so a wrong name is caught here and not
    // taken for a store.
    ASSERT_FALSE(bytes.empty()) << name;
    writeBytes(store(), bytes);

    testing::internal::CaptureStderr();
    DesktopActivity a(dir.string());
    EXPECT_EQ(a.getIntPreference("count"), 0) << name;
    EXPECT_EQ(a.getIntPreference("a"), 0) << name;
    EXPECT_FALSE(a.getBooleanPreference("Rirarir_state")) << name;
    EXPECT_EQ(a.getStringPreference("key"), "") << name;
    // A call that saves nothing must neither repeat the message nor touch the store.
    a.onLevelEnd();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(a.storeUnreadable()) << name;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << name << ": " << err;
    EXPECT_NE(err.find(store().string()), std::string::npos) << name;
    const std::string bad = store().string() + ".bad";
    EXPECT_NE(err.find(bad), std::string::npos) << "names where it will be kept: " << err;
    // Starting and reading leave the unreadable file in place; it is moved only when a save needs
    // its name.
    EXPECT_EQ(readBytes(store()), bytes) << name;

    a.setIntPreference("fresh", 1);
    // The first good save clears the state. If it stayed set, the next save would treat the good
    // store as unreadable and put it over the kept copy.
    EXPECT_FALSE(a.storeUnreadable()) << name;
    EXPECT_EQ(DesktopActivity(dir.string()).getIntPreference("fresh"), 1) << name;
    EXPECT_EQ(readBytes(bad), bytes) << "kept for recovery: " << name;
    a.setIntPreference("fresh", 2);  // later saves leave the kept copy alone
    EXPECT_EQ(readBytes(bad), bytes) << name;
  }
}

// The kept copy replaces an older one; when it cannot be kept at all, the
// save fails and the unreadable store stays where it was.
TEST_F(DesktopActivityTest, UnreadableStoreIsKeptOrNotReplaced) {
  const std::string bytes = readBytes(fs::path(QX_FIXTURES) / "bad_int.txt");
  const fs::path bad = store().string() + ".bad";
  writeBytes(store(), bytes);
  // An older copy is already there, so keeping the new one has to replace it and not stop at the
  // taken name.
  writeBytes(bad, "an older copy");
  testing::internal::CaptureStderr();
  DesktopActivity a(dir.string());
  a.setIntPreference("fresh", 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(readBytes(bad), bytes);
  EXPECT_EQ(DesktopActivity(dir.string()).getIntPreference("fresh"), 1);

  fs::remove(bad);
  writeBytes(store(), bytes);
  fs::create_directory(bad);
  writeBytes(bad / "inside", "x");  // a folder that neither unlink nor rename replaces
  testing::internal::CaptureStderr();
  DesktopActivity b(dir.string());
  b.setIntPreference("fresh", 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("keep unreadable store"), std::string::npos) << err;
  EXPECT_EQ(readBytes(store()), bytes);
  // Nothing has been kept yet, so the state stays as it was and the unreadable bytes are not given
  // up.
  EXPECT_TRUE(b.storeUnreadable());
}

TEST_F(DesktopActivityTest, EveryTruncationOfAStoreIsRejected) {
  const std::string good = readBytes(fs::path(QX_FIXTURES) / "good.txt");
  // The longest cut lacks only the last byte, and even that one has to be refused. The reader must
  // therefore need the very end of the file and not just well-formed lines.
  for (size_t len = 1; len < good.size(); ++len) {
    writeBytes(store(), good.substr(0, len));
    // The output is captured only to keep the test quiet; the message itself is checked elsewhere.
    testing::internal::CaptureStderr();
    DesktopActivity a(dir.string());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(a.storeUnreadable()) << len;
    // A cut may fall after this entry, yet its value must not show: a store is accepted whole or
    // not at all.
    EXPECT_FALSE(a.getBooleanPreference("Rirarir_state")) << len;
  }
}

TEST_F(DesktopActivityTest, RecordsRequestsAndHandsAdsToTheHandler) {
  DesktopActivity a(dir.string());
  std::vector<DesktopActivity::AdRequest> handled;
  a.setAdRequestHandler([&](DesktopActivity::AdRequest r) { handled.push_back(r); });
  a.setAppVersion("2.3.1");
  a.onLevelEnd();
  a.onGameOverRetry();
  EXPECT_EQ(a.getAppVersionInJava(), "2.3.1");
  a.onGameResume();
  a.onSecondHomeVisit();
  // Asking for the version is recorded as a call but is no ad request, so five calls stand against
  // four requests handed on.
  const std::vector<std::string> kCalls = {"onLevelEnd", "onGameOverRetry", "getAppVersionInJava",
                                           "onGameResume", "onSecondHomeVisit"};
  EXPECT_EQ(a.calls(), kCalls);
  using R = DesktopActivity::AdRequest;
  EXPECT_EQ(handled, (std::vector<R>{R::LevelEnd, R::GameOverRetry, R::GameResume,
                                     R::SecondHomeVisit}));
  a.clearCalls();
  EXPECT_TRUE(a.calls().empty());
}

TEST_F(DesktopActivityTest, AnswersEachRequestByThePolicyAfterTheRequestHandler) {
  using R = DesktopActivity::AdRequest;
  using A = DesktopActivity::AdAnswer;
  DesktopActivity a(dir.string());
  std::vector<std::string> order;
  std::vector<std::pair<R, A>> answers;
  a.setAdRequestHandler([&](R) { order.push_back("request"); });
  a.setAdAnswerHandler([&](R r, A ans) {
    order.push_back("answer");
    answers.emplace_back(r, ans);
  });

  // With the starting policy a request still reaches the request handler, but no answer is given.
  EXPECT_EQ(a.adAnswerPolicy(), A::NoAnswer);
  a.onLevelEnd();
  EXPECT_TRUE(answers.empty());

  // The policy is looked up at each request. Setting it does not answer the request made before.
  a.setAdAnswerPolicy(A::Reward);
  a.onLevelEnd();
  a.setAdAnswerPolicy(A::FailedToLoad);
  a.onGameOverRetry();
  a.setAdAnswerPolicy(A::Dismissed);
  a.onGameResume();
  a.onSecondHomeVisit();
  a.setAdAnswerPolicy(A::NoAnswer);
  a.onSecondHomeVisit();

  EXPECT_EQ(answers, (std::vector<std::pair<R, A>>{{R::LevelEnd, A::Reward},
                                                   {R::GameOverRetry, A::FailedToLoad},
                                                   {R::GameResume, A::Dismissed},
                                                   {R::SecondHomeVisit, A::Dismissed}}));
  // Six requests and four answers: the first and the last were made under NoAnswer and have none.
  // Each answer comes after its own request and before the next one.
  EXPECT_EQ(order, (std::vector<std::string>{"request", "request", "answer", "request", "answer",
                                             "request", "answer", "request", "answer",
                                             "request"}));
  EXPECT_EQ(a.calls().size(), 6u);
}

TEST_F(DesktopActivityTest, CurrentActivityFallsBackToDefaults) {
  // Without an activity set, current() still returns one that can be called. It accepts values but
  // forgets them, so the 3 stored here reads back as 0.
  Activity::setCurrent(nullptr);
  Activity::current().setIntPreference("x", 3);
  Activity::current().onLevelEnd();
  EXPECT_EQ(Activity::current().getIntPreference("x"), 0);
  EXPECT_EQ(Activity::current().getAppVersionInJava(), "");

  DesktopActivity a(dir.string());
  Activity::setCurrent(&a);
  Activity::current().setIntPreference("x", 3);
  Activity::current().onLevelEnd();
  EXPECT_EQ(a.getIntPreference("x"), 3);
  EXPECT_EQ(a.calls(), std::vector<std::string>{"onLevelEnd"});
  // The activity is a local and is about to be destroyed, while the pointer to it belongs to the
  // whole process and has to be cleared first.
  Activity::setCurrent(nullptr);
}

}  // namespace
