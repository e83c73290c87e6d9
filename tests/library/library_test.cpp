/*
 * Builds packages in a scratch folder, reopens them and checks the file layout byte by byte, along
 * with header values, usage metering and the refusal of damaged files. A package is set up before
 * a create-mode `init`, which writes the header; `openFile` then starts each entry, and `close`
 * writes the entry table, the state node and the trailer. A read-mode `close` writes only when the
 * state has changed or use was metered for a positive user. Time comes from a stepped clock, so
 * metered delays are exact. Several tests detach the global string key to make writing fail, and
 * must restore it before the next package is made.
 */
#include "qxapi/library/library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "library/library_test_util.h"
#include "qxapi/foundation/node_tree_file.h"

using namespace qxapi::library;
using library_test::at;
using library_test::le;
using library_test::readAll;
using library_test::writeAll;

namespace {

// The time that the metering sees, moved on by hand; a step of 5 shows up as a delay of 5.
int64_t gNow = 0;
int64_t steppedClock() { return gNow; }

class LibraryTest : public library_test::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    gNow = 5000;
    // The clock source is shared by the whole process, which is why `TearDown` takes it back even
    // though each test sets its own.
    QX_PrestationManager::setClockSource(steppedClock);
  }
  void TearDown() override {
    QX_PrestationManager::setClockSource(nullptr);
    ScratchTest::TearDown();
  }

  // A package with the given entries; `setup` runs before init.
  std::string makePackage(const std::string& name, const std::vector<std::string>& entries,
                          const std::function<void(QX_Library&)>& setup = {}) {
    QX_Library lib;
    // Header values have to be in place before `init`, since create mode writes the header there.
    if (setup) setup(lib);
    const std::string p = path(name);
    EXPECT_EQ(lib.init(p, LIBRARY_CREATE_MODE, -1), 1);
    for (const std::string& e : entries) {
      // Opening the next entry, or closing the package, ends the current one; nothing here closes
      // the FILE itself.
      FILE* f = lib.openFile();
      EXPECT_NE(f, nullptr);
      std::fwrite(e.data(), 1, e.size(), f);
    }
    EXPECT_EQ(lib.close(), 1);
    return p;
  }

  static void noMetering(QX_Library& lib) { lib.setPrestationAllow(false); }
};

// Positions read from the end of a package. `n` is 0 in a fresh file and grows by the bytes that a
// shorter state node leaves unused.
struct Layout {
  int64_t stateOffset;
  int64_t n;
  int32_t count;
  int64_t tableStart;
};

Layout layoutOf(const std::string& bytes) {
  Layout l{};
  // The file is read backwards: the last 8 bytes give `n`, and the state offset lies 16 + `n`
  // bytes before the end.
  l.n = at<int64_t>(bytes, bytes.size() - 8);
  l.stateOffset = at<int64_t>(bytes, bytes.size() - l.n - 16);
  l.count = at<int32_t>(bytes, static_cast<size_t>(l.stateOffset - 4));
  // A record is a 4-byte id and two 8-byte offsets, 20 bytes in all, so with two entries the table
  // starts 44 bytes before the state node.
  l.tableStart = l.stateOffset - 4 - 20 * int64_t{l.count};
  return l;
}

TEST_F(LibraryTest, EmptyPackageLayout) {
  const std::string p = makePackage("empty.qxl", {}, noMetering);
  const std::string bytes = readAll(p);
  const Layout l = layoutOf(bytes);
  EXPECT_EQ(l.n, 0);
  EXPECT_EQ(l.count, 0);

  // Header records, key block, then the 64-byte album-art block and the table.
  FILE* f = std::fopen(p.c_str(), "rb");
  // The records have no index, so they must be read in file order: library node, filter node, key.
  // Each reader leaves the file at the next record.
  std::unique_ptr<QX_Node> lib(qxapi::io::takeENode(f, nullptr));
  std::unique_ptr<QX_Node> filter(qxapi::io::takeENode(f, nullptr));
  qxapi::certificate::QX_CertKey key;
  ASSERT_EQ(key << f, 1);
  const long afterKey = std::ftell(f);
  std::fclose(f);
  ASSERT_TRUE(lib && filter);
  EXPECT_EQ(lib->name, "LIBRARY");
  EXPECT_EQ(lib->getAttribute("VERSION_NAME", false), "HYBRID_STREAMING");
  EXPECT_EQ(lib->getAttribute("VERSION_NUMBER", false), "2");
  EXPECT_EQ(key.getLength(), 1024u);
  EXPECT_EQ(key.getItrLength(), 64u);
  std::string block = le<int32_t>(7) + le<int32_t>(7);
  for (int i = 0; i < 7; ++i) block += le<int64_t>(8);
  // Without entries the table is just its count of 0, so 64 + 4 = 68 bytes separate the key from
  // the state node.
  EXPECT_EQ(bytes.substr(static_cast<size_t>(afterKey), 68), block + le<int32_t>(0));
  EXPECT_EQ(l.stateOffset, afterKey + 68);

  QX_Library r;
  ASSERT_EQ(r.init(p, LIBRARY_READ_MODE, -1), 1);
  EXPECT_EQ(r.size(), 0);
  EXPECT_EQ(r.length(), 0);
  EXPECT_EQ(r.getStateNode()->getAttribute("HOST_SOURCE", false), "WINDOWS");
  EXPECT_EQ(r.close(), 1);
  // An open and close in read mode with unchanged state must leave each byte as it was.
  EXPECT_EQ(readAll(p), bytes);
}

TEST_F(LibraryTest, EntriesAndTable) {
  const std::string p = makePackage("two.qxl", {"abc", "defgh"}, noMetering);
  const std::string bytes = readAll(p);
  const Layout l = layoutOf(bytes);
  ASSERT_EQ(l.count, 2);
  const int64_t s1 = at<int64_t>(bytes, l.tableStart + 4);
  const int64_t e1 = at<int64_t>(bytes, l.tableStart + 12);
  EXPECT_EQ(at<int32_t>(bytes, l.tableStart), 1);
  EXPECT_EQ(e1 - s1, 3);
  EXPECT_EQ(at<int32_t>(bytes, l.tableStart + 20), 2);
  // Payloads touch: the end of the first entry is the start of the second, and the last one ends
  // where the table begins.
  EXPECT_EQ(at<int64_t>(bytes, l.tableStart + 24), e1);
  EXPECT_EQ(at<int64_t>(bytes, l.tableStart + 32), l.tableStart);
  EXPECT_EQ(bytes.substr(s1, 8), "abcdefgh");

  QX_Library r;
  ASSERT_EQ(r.init(p, LIBRARY_READ_MODE, -1), 1);
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r.getEntries().at(0).id, 1);
  EXPECT_EQ(r.getEntries().at(0).start, s1);
  EXPECT_EQ(r.getEntries().at(1).end, l.tableStart);
  EXPECT_EQ(r.openFile(), nullptr);  // read mode
  // In read mode there is no open entry to end, so this must not add to or alter the table.
  r.closeFile();
  EXPECT_EQ(r.size(), 2);
  EXPECT_EQ(r.close(), 1);
  EXPECT_EQ(readAll(p), bytes);
}

TEST_F(LibraryTest, HeaderRoundTrip) {
  qxapi::certificate::QX_CertKey second;
  const std::string p = makePackage("head.qxl", {"x"}, [&](QX_Library& lib) {
    lib.setPrestationAllow(false);
    lib.setAffiliationType(AFFILIATION_STATIC);
    lib.setAffiliationType(static_cast<AFFILIATION_TYPE>(5));  // ignored
    lib.setAffiliateValue("av");
    lib.setValidatorLink("https://v");
    lib.setPrice("9.99", "EUR");
    lib.setCooperationTeam("team");
    lib.setObjectId("obj");
    lib.setPropertyTitle("T");
    lib.setPropertyArtist("A");
    lib.setPropertyAlbum("Al");
    lib.setPropertyStyle("S");
    lib.setPropertyCompositor("C");
    lib.setPropertyPublisher("P");
    lib.setPropertyCopyright("(c)");
    lib.setMimeType("audio/x");
    lib.setAffiliateLink("1:%f;");
    // The text is set on the node directly, as `setType` would write its own spelling. Lower case
    // tells apart the type lookup, which minds case, from the reading of the second key, which
    // does not.
    initStringAttribute(lib.getLibraryNode(), "TYPE", "signed");
    EXPECT_EQ(lib.initializeFilter(), 1);
    // The filter nodes exist after the first call, so the second creates nothing and answers 0.
    EXPECT_EQ(lib.initializeFilter(), 0);
    lib.getAgeFilterNode()->addAttribute("MIN", "12");
    lib.getNetworkMarketingManager()->setNetworkLevel(3);
    // Copied out here because the package object is gone once `makePackage` returns.
    second = *lib.getSecondKey();
  });
  QX_Library r;
  ASSERT_EQ(r.init(p, LIBRARY_READ_MODE, -1), 1);
  EXPECT_EQ(r.getType(), LIBRARY_UNREADABLE);  // case-sensitive
  EXPECT_EQ(*r.getSecondKey(), second);        // yet the second key was read
  EXPECT_EQ(r.getAffiliationType(), AFFILIATION_STATIC);
  EXPECT_EQ(r.getAffiliationValue(), "av");
  EXPECT_EQ(r.getValidatorLink(), "https://v");
  EXPECT_EQ(r.getPrice(), "9.99");
  EXPECT_EQ(r.getPriceDevise(), "EUR");
  EXPECT_EQ(r.getCooperationTeam(), "team");
  EXPECT_EQ(r.getObjectId(), "obj");
  EXPECT_EQ(r.getPropertyTitle(), "T");
  EXPECT_EQ(r.getPropertyArtist(), "A");
  EXPECT_EQ(r.getPropertyAlbum(), "Al");
  EXPECT_EQ(r.getPropertyStyle(), "S");
  EXPECT_EQ(r.getPropertyCompositor(), "C");
  EXPECT_EQ(r.getPropertyPublisher(), "P");
  EXPECT_EQ(r.getPropertyCopyright(), "(c)");
  EXPECT_EQ(r.getMimeType(), "audio/x");
  EXPECT_EQ(r.getAffiliateLink(), "1:%f;");
  EXPECT_FALSE(r.getPrestationAllow());
  EXPECT_TRUE(r.isFilterInitialized());
  ASSERT_NE(r.getBoxFilterNode(), nullptr);
  EXPECT_NE(r.getVigilenceFilterNode(), nullptr);
  EXPECT_NE(r.getSpaceFilterNode(), nullptr);
  EXPECT_NE(r.getTimeFilterNode(), nullptr);
  EXPECT_EQ(r.getAgeFilterNode()->getAttribute("MIN", false), "12");
  // The box, vigilance, space, time and age nodes, as created by the single successful
  // `initializeFilter`.
  EXPECT_EQ(r.getFilterNode()->children.size(), 5u);
  // The stored settings text describes the level that was set.
  EXPECT_EQ(r.getNetworkMarketingManager()->getNetworkLevel(), 3);
  EXPECT_EQ(r.size(), 1);

  // Read mode: header setters do nothing; mime type and owner act.
  r.setPropertyTitle("changed");
  r.setType(LIBRARY_UNSIGNED);
  r.setAffiliateLink("2:%f;");
  r.setMimeType("video/y");
  // The title comes from the header, which is already on disk, so the setter has no effect in read
  // mode.
  EXPECT_EQ(r.getPropertyTitle(), "T");
  EXPECT_EQ(r.getAffiliateLink(), "1:%f;");
  EXPECT_EQ(r.getMimeType(), "video/y");
  EXPECT_EQ(r.close(), 1);

  // After close the object is back in create mode with fresh header values.
  EXPECT_EQ(r.getMode(), LIBRARY_CREATE_MODE);
  EXPECT_EQ(r.getPropertyTitle(), "");
  EXPECT_FALSE(r.isFilterInitialized());
  EXPECT_EQ(r.getAgeFilterNode(), nullptr);
  EXPECT_EQ(r.getAffiliationType(), AFFILIATION_DYNAMIC);
}

TEST_F(LibraryTest, TypeTexts) {
  // Each pair holds the type that is set and the one read back; a value outside the enum comes
  // back as unreadable.
  const std::pair<LIBRARY_TYPE, LIBRARY_TYPE> cases[] = {
      {LIBRARY_SIGNED, LIBRARY_SIGNED},
      {LIBRARY_UNSIGNED, LIBRARY_UNSIGNED},
      {LIBRARY_RETURNCODE, LIBRARY_RETURNCODE},
      {static_cast<LIBRARY_TYPE>(9), LIBRARY_UNREADABLE}};
  for (auto [set, got] : cases) {
    QX_Library lib;
    lib.setType(set);
    EXPECT_EQ(lib.getType(), got) << set;
  }
  QX_Library lib;
  lib.setType(static_cast<LIBRARY_TYPE>(9));
  EXPECT_EQ(lib.getLibraryNode()->getAttribute("TYPE", false), "UNREADABLE");
}

TEST_F(LibraryTest, SubscriptionOnlyWhileMetered) {
  QX_SubscriptionManager account;
  QX_Library lib;
  lib.setSubscriptionManager(&account);
  // The manager is kept by address and not copied, so the caller's object has to outlive its use
  // by the package.
  EXPECT_EQ(lib.getSubscriptionManager(), &account);
  QX_Library off;
  off.setPrestationAllow(false);
  // Metering is switched off first; from then on the package drops the manager it is given.
  off.setSubscriptionManager(&account);
  EXPECT_EQ(off.getSubscriptionManager(), nullptr);
}

TEST_F(LibraryTest, PicturesThroughThePackage) {
  std::string big(1048576, '\0');
  // The period 251 is prime, so data shifted by a power-of-two block size would not match.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
  writeAll(path("big.bin"), big);
  writeAll(path("huge.bin"), big + "!");
  const std::string p = makePackage("art.qxl", {"payload"}, [&](QX_Library& lib) {
    lib.setPrestationAllow(false);
    // Pictures are set before `init` because the album-art block is written ahead of the entries.
    // The second file is one byte over the limit.
    lib.getAlbumArtManager()->setPicture(path("big.bin"), 2);
    lib.getAlbumArtManager()->setPicture(path("huge.bin"), 3);
  });
  QX_Library r;
  ASSERT_EQ(r.init(p, LIBRARY_READ_MODE, -1), 1);
  // Pictures are fetched from the package file on demand, so this has to happen before `close`.
  QX_AlbumArt two = r.getAlbumArtManager()->getAlbumArt(2);
  ASSERT_EQ(two.size(), 1048576);
  EXPECT_EQ(std::string(two.getBuffer(), big.size()), big);
  EXPECT_EQ(r.getAlbumArtManager()->getAlbumArt(3).size(), 0);
  EXPECT_EQ(r.getAlbumArtManager()->getAlbumArt(1).size(), 0);
  EXPECT_EQ(r.close(), 1);
}

std::string stateValue(const std::string& p, const char* name) {
  QX_Library r;
  r.setPrestationAllow(false);
  // A marker that no stored value uses tells a refused package from a missing attribute, which
  // gives an empty string.
  if (r.init(p, LIBRARY_READ_MODE, -1) != 1) return "<refused>";
  // Copied before `close`, which resets the object.
  std::string v = r.getStateNode()->getAttribute(name, false);
  // Metered packages print the meter at close; the anonymous open stores nothing.
  testing::internal::CaptureStdout();
  r.close();
  testing::internal::GetCapturedStdout();
  return v;
}

int useFor(const std::string& p, int64_t user, int64_t seconds, std::string* printed = nullptr) {
  QX_Library r;
  if (r.init(p, LIBRARY_READ_MODE, user) != 1) return 0;
  // The meter starts in `init` and is settled in `close`, so moving the clock between them sets
  // the metered time.
  gNow += seconds;
  testing::internal::CaptureStdout();
  int ok = r.close();
  const std::string out = testing::internal::GetCapturedStdout();
  if (printed != nullptr) *printed = out;
  return ok;
}

TEST_F(LibraryTest, MeteringRoad) {
  const std::string p = makePackage("meter.qxl", {"e"}, [](QX_Library& lib) {
    lib.getPrestationManager()->setPrestationLevel(PRESTATION_HIGH);
    lib.setOwnerId("42");
  });
  {
    QX_Library r;
    ASSERT_EQ(r.init(p, LIBRARY_READ_MODE, -1), 1);
    EXPECT_TRUE(r.getPrestationAllow());
    EXPECT_EQ(r.getPrestationManager()->getPrestationLevel(), PRESTATION_HIGH);
    EXPECT_TRUE(r.getPrestationManager()->isRunning());
    testing::internal::CaptureStdout();
    // The clock has not moved since `init` and the user is anonymous, so the stored delay must
    // still be 0.
    r.close();
    testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ(stateValue(p, "OWNER_ID"), "42");
  EXPECT_EQ(stateValue(p, "GLOBAL_STREAMING_DELAY"), "0");

  // The owner accumulates.
  ASSERT_EQ(useFor(p, 42, 5), 1);
  // The owner's sessions add up across separate opens: 5, then 5 + 3 = 8.
  EXPECT_EQ(stateValue(p, "GLOBAL_STREAMING_DELAY"), "5");
  ASSERT_EQ(useFor(p, 42, 3), 1);
  EXPECT_EQ(stateValue(p, "GLOBAL_STREAMING_DELAY"), "8");
  EXPECT_EQ(stateValue(p, "UNSAVED_STREAMING_DELAY"), "8");

  // An anonymous open leaves the owner's totals, and the file, as they were.
  const std::string before = readAll(p);
  std::string printed;
  ASSERT_EQ(useFor(p, -1, 100, &printed), 1);
  // The printed meter shows 100 and not 108, so an anonymous session counts from zero instead of
  // from the owner's total.
  EXPECT_NE(printed.find("UNSAVED_STREAMING_DELAY: 100 Secondes"), std::string::npos) << printed;
  // User 0 is treated like -1: only a positive user is stored.
  ASSERT_EQ(useFor(p, 0, 100), 1);
  EXPECT_EQ(readAll(p), before);

  // A new positive owner starts from zero.
  ASSERT_EQ(useFor(p, 7, 2), 1);
  EXPECT_EQ(stateValue(p, "OWNER_ID"), "7");
  // The 8 of the earlier owner are dropped, so the total is 2 and not 10, and the next session
  // brings it to 3.
  EXPECT_EQ(stateValue(p, "GLOBAL_STREAMING_DELAY"), "2");
  ASSERT_EQ(useFor(p, 7, 1), 1);
  EXPECT_EQ(stateValue(p, "GLOBAL_STREAMING_DELAY"), "3");
  // The name is no attribute, so an opened package yields an empty string; a package that failed
  // to open would yield the marker itself.
  EXPECT_EQ(stateValue(p, "<refused>"), "");  // the package still opens
}

TEST_F(LibraryTest, StateRewrittenShorterAndLonger) {
  const std::string p = makePackage("state.qxl", {"abc"}, [](QX_Library& lib) {
    lib.setPrestationAllow(false);
    // Eighteen digits, the length against which both rewrites below are measured.
    lib.setOwnerId("123456789012345678");
  });
  const std::string original = readAll(p);
  const Layout l0 = layoutOf(original);

  {  // shorter: same length, N grows by the bytes saved
    QX_Library r;
    ASSERT_EQ(r.init(p, LIBRARY_READ_MODE, -1), 1);
    r.setOwnerId("1");
    ASSERT_EQ(r.close(), 1);
  }
  const std::string shorter = readAll(p);
  // The file is not cut when the state shrinks. The unused bytes stay in it, and `n` tells the
  // reader how far to step back over them.
  ASSERT_EQ(shorter.size(), original.size());
  const Layout l1 = layoutOf(shorter);
  EXPECT_EQ(l1.stateOffset, l0.stateOffset);
  EXPECT_EQ(l1.n, 17 * 4);  // 17 characters fewer, 4 bytes each
  // A state rewrite leaves the header, the payloads and the table alone.
  EXPECT_EQ(shorter.substr(0, l0.stateOffset), original.substr(0, l0.stateOffset));
  EXPECT_EQ(stateValue(p, "OWNER_ID"), "1");

  {  // longer: the file grows and ends with {offset, 0}
    QX_Library r;
    ASSERT_EQ(r.init(p, LIBRARY_READ_MODE, -1), 1);
    r.setOwnerId(std::string(40, '9'));
    ASSERT_EQ(r.close(), 1);
  }
  const std::string longer = readAll(p);
  const Layout l2 = layoutOf(longer);
  EXPECT_EQ(l2.n, 0);
  EXPECT_EQ(l2.stateOffset, l0.stateOffset);
  // The owner grows from 18 to 40 characters, 22 * 4 = 88 bytes beyond the original. The slack
  // left by the shorter rewrite is used up first.
  EXPECT_EQ(longer.size(), original.size() + 22 * 4);
  EXPECT_EQ(stateValue(p, "OWNER_ID"), std::string(40, '9'));
  QX_Library r;
  ASSERT_EQ(r.init(p, LIBRARY_READ_MODE, -1), 1);
  EXPECT_EQ(r.size(), 1);
}

TEST_F(LibraryTest, DamagedPackagesAreRefused) {
  const std::string p = makePackage("good.qxl", {"abc", "defgh"}, noMetering);
  const std::string good = readAll(p);
  const Layout l = layoutOf(good);
  const size_t len = good.size();
  // The first payload follows the 64-byte album-art block directly, so offsets before this one
  // address the block.
  const int64_t firstStart = at<int64_t>(good, l.tableStart + 4);
  FILE* f = std::fopen(p.c_str(), "rb");
  std::unique_ptr<QX_Node> libNode(qxapi::io::takeENode(f, nullptr));
  // Reading one node at a time gives the offsets at which the filter node and the key begin.
  const size_t filterAt = static_cast<size_t>(std::ftell(f));
  std::unique_ptr<QX_Node> filterNode(qxapi::io::takeENode(f, nullptr));
  const size_t keyAt = static_cast<size_t>(std::ftell(f));
  std::fclose(f);
  ASSERT_TRUE(libNode && filterNode);
  auto put = [&](size_t offset, const std::string& bytes) {
    std::string b = good;
    // Overwrites in place and keeps the file length, so the other offsets taken from the good
    // package still hold.
    b.replace(offset, bytes.size(), bytes);
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The trailer holds the state offset at `len - 16` and `n` at `len - 8`. In the table, +4 and
  // +12 are the start and end of the first entry and +32 is the end of the second. In the art
  // block, `firstStart - 60` is the maximum and `firstStart - 8` the length of the seventh
  // picture, where 4 is less than the field itself.
  const std::vector<Case> cases = {
      {"empty file", ""},
      {"ten bytes", good.substr(0, 10)},
      {"cut in half", good.substr(0, len / 2)},
      {"cut trailer", good.substr(0, len - 1)},
      {"damaged header record", put(0, le<int32_t>(77) + le<int32_t>(-1))},
      {"damaged filter record", put(filterAt, le<int32_t>(77) + le<int32_t>(-1))},
      {"negative key count", put(keyAt + 8, le<int32_t>(-1))},
      {"key count past the end", put(keyAt + 8, le<int32_t>(1 << 30))},
      {"negative N", put(len - 8, le<int64_t>(-1))},
      {"N past the start", put(len - 8, le<int64_t>(static_cast<int64_t>(len)))},
      {"offset past the end", put(len - 16, le<int64_t>(static_cast<int64_t>(len) + 1))},
      {"offset before the table", put(len - 16, le<int64_t>(firstStart - 60))},
      {"offset negative", put(len - 16, le<int64_t>(-5))},
      {"trailer {INT64_MIN, 0}", put(len - 16, le<int64_t>(INT64_MIN) + le<int64_t>(0))},
      {"trailer {INT64_MAX, 0}", put(len - 16, le<int64_t>(INT64_MAX) + le<int64_t>(0))},
      {"offset inside the trailer", put(len - 16, le<int64_t>(static_cast<int64_t>(len) - 8))},
      {"negative count", put(l.stateOffset - 4, le<int32_t>(-1))},
      {"count past the header", put(l.stateOffset - 4, le<int32_t>(100000))},
      {"entry before the payloads", put(l.tableStart + 4, le<int64_t>(firstStart - 1))},
      {"entry end past the table", put(l.tableStart + 32, le<int64_t>(l.tableStart + 1))},
      {"entry end before start", put(l.tableStart + 12, le<int64_t>(firstStart - 1))},
      {"damaged state node", put(l.stateOffset, le<int32_t>(2) + le<int32_t>(1 << 30))},
      {"album-art maximum", put(firstStart - 60, le<int32_t>(1 << 20))},
      {"album-art length", put(firstStart - 8, le<int64_t>(4))},
  };
  for (const Case& c : cases) {
    const std::string bad = path("bad.qxl");
    writeAll(bad, c.bytes);
    QX_Library r;
    // Set beforehand so that a failed `init` can be seen to clear the object and not just to
    // answer 0.
    r.setPropertyTitle("before");
    // A positive user is the one whose use would be stored, so the unchanged bytes below show that
    // a refused package is not written either.
    EXPECT_EQ(r.init(bad, LIBRARY_READ_MODE, 5), 0) << c.what;
    EXPECT_EQ(r.size(), 0) << c.what;
    EXPECT_EQ(r.getMode(), LIBRARY_CREATE_MODE) << c.what;
    EXPECT_EQ(r.getPropertyTitle(), "") << c.what;  // back to the constructed state
    EXPECT_EQ(r.openFile(), nullptr) << c.what;
    EXPECT_EQ(r.close(), 0) << c.what;
    EXPECT_EQ(readAll(bad), c.bytes) << c.what;
  }
  // Only a regular file is a package.
  library_test::fs::create_directory(path("folder.qxl"));
  QX_Library dir;
  EXPECT_EQ(dir.init(path("folder.qxl"), LIBRARY_READ_MODE, -1), 0);
  EXPECT_EQ(dir.close(), 0);
}

TEST_F(LibraryTest, DamagedSecondKeyIsRefused) {
  const std::string p = makePackage("signed.qxl", {"a"}, [](QX_Library& lib) {
    lib.setPrestationAllow(false);
    lib.setType(LIBRARY_SIGNED);
  });
  std::string bytes = readAll(p);
  const Layout l = layoutOf(bytes);
  QX_Library ok;
  // The intact package must open first, so that the refusal below can only come from the cut.
  ASSERT_EQ(ok.init(p, LIBRARY_READ_MODE, -1), 1);
  EXPECT_EQ(ok.getType(), LIBRARY_SIGNED);
  ok.close();
  // The second key sits between the state node and the trailer; cut it short.
  bytes.erase(bytes.size() - 16 - 100, 100);
  writeAll(p, bytes);
  (void)l;
  QX_Library r;
  EXPECT_EQ(r.init(p, LIBRARY_READ_MODE, -1), 0);
}

TEST_F(LibraryTest, ReadOnlyPackageOpensAndWritesNothing) {
  const std::string p = makePackage("ro.qxl", {"abc"});
  chmod(p.c_str(), 0444);
  // Root writes any file it may not: an immutable one refuses it too.
  const std::string immutable = "chattr +i '" + p + "' 2>/dev/null";
  if (geteuid() == 0 && std::system(immutable.c_str()) != 0) GTEST_SKIP() << "no chattr";
  // Unlocks in its destructor, because a failed ASSERT leaves the test early and an immutable file
  // could not be removed with the scratch folder.
  struct Unlock {
    std::string cmd;
    ~Unlock() {
      if (geteuid() == 0) (void)std::system(cmd.c_str());
    }
  } unlock{"chattr -i '" + p + "' 2>/dev/null"};
  const std::string before = readAll(p);
  QX_Library r;
  ASSERT_EQ(r.init(p, LIBRARY_READ_MODE, 9), 1);
  EXPECT_TRUE(r.isReadOnly());
  EXPECT_EQ(r.size(), 1);
  // Four seconds for a positive user would normally be stored; here `close` answers 1 and leaves
  // the file alone.
  gNow += 4;
  testing::internal::CaptureStdout();
  EXPECT_EQ(r.close(), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(readAll(p), before);
}

TEST_F(LibraryTest, FailedWritesAnswerZero) {
  QX_Library lib;
  EXPECT_EQ(lib.init(path("no/such/dir/p.qxl"), LIBRARY_CREATE_MODE, -1), 0);
  EXPECT_EQ(lib.openFile(), nullptr);
  EXPECT_EQ(lib.close(), 0);

  // No usable global string key: no header can be written.
  qxapi::certificate::detachGlobalStringKey();
  EXPECT_EQ(lib.init(path("nokey.qxl"), LIBRARY_CREATE_MODE, -1), 0);
  // The failed `init` leaves no package open, so there is no entry to start.
  EXPECT_EQ(lib.openFile(), nullptr);
  writeAll(path("existing.qxl"), "kept");
  EXPECT_EQ(lib.init(path("existing.qxl"), LIBRARY_CREATE_MODE, -1), 0);
  // The failure must come before the existing file is truncated, or its contents would be lost.
  EXPECT_EQ(readAll(path("existing.qxl")), "kept");
  // The key is shared by the process; without this the package below could not be written.
  updateStringKey();

  // A needed state rewrite that fails answers 0 and leaves the file.
  const std::string p = makePackage("rw.qxl", {"a"}, noMetering);
  const std::string before = readAll(p);
  QX_Library r;
  ASSERT_EQ(r.init(p, LIBRARY_READ_MODE, -1), 1);
  // Changes the state, so that `close` has something to rewrite and runs into the detached key.
  r.setOwnerId("3");
  qxapi::certificate::detachGlobalStringKey();
  EXPECT_EQ(r.close(), 0);
  updateStringKey();
  EXPECT_EQ(readAll(p), before);

  // A full device: init or close reports it.
  if (access("/dev/full", W_OK) == 0) {
    QX_Library full;
    // Writes to this device fail for lack of space, but stdio may hold the header back in its
    // buffer, so `init` can still succeed.
    int ok = full.init("/dev/full", LIBRARY_CREATE_MODE, -1);
    if (ok == 1) {
      // One mebibyte is far beyond a usual stdio buffer, so the data reaches the device at the
      // latest in `close`.
      std::string chunk(1 << 20, 'x');
      std::fwrite(chunk.data(), 1, chunk.size(), full.openFile());
      ok = full.close();
    }
    EXPECT_EQ(ok, 0);
  }
}

TEST_F(LibraryTest, StateChangedMarkSurvivesClose) {
  const std::string a = makePackage("a.qxl", {"a"}, noMetering);
  const std::string b = makePackage("b.qxl", {"b"}, noMetering);
  // Without the key a state rewrite must fail, so the answer tells whether `close` tried one: 1
  // means it did not, 0 that it did.
  const auto closeWithoutKey = [](QX_Library& lib) {
    qxapi::certificate::detachGlobalStringKey();
    const int ok = lib.close();
    updateStringKey();
    return ok;
  };
  QX_Library fresh;
  ASSERT_EQ(fresh.init(b, LIBRARY_READ_MODE, -1), 1);
  EXPECT_EQ(closeWithoutKey(fresh), 1);  // nothing to rewrite

  QX_Library r;
  ASSERT_EQ(r.init(a, LIBRARY_READ_MODE, -1), 1);
  r.setOwnerId("3");
  ASSERT_EQ(r.close(), 1);
  // The same object's next read-mode close still rewrites the state node.
  ASSERT_EQ(r.init(b, LIBRARY_READ_MODE, -1), 1);
  // The owner was changed while the first package was open, and the mark outlives both that
  // `close` and the `init` on the second.
  EXPECT_EQ(closeWithoutKey(r), 0);
}

TEST_F(LibraryTest, DestructorFinishesNothing) {
  const std::string p = path("unfinished.qxl");
  {
    // This constructor opens the package itself, with no separate `init`.
    QX_Library lib(p, LIBRARY_CREATE_MODE);
    FILE* f = lib.openFile();
    ASSERT_NE(f, nullptr);
    std::fwrite("data", 1, 4, f);
  }
  QX_Library r;
  // Without `close` the file has no table and no trailer, so it is refused. The archive class
  // differs here: its destructor does finish the package.
  EXPECT_EQ(r.init(p, LIBRARY_READ_MODE, -1), 0);
}

TEST_F(LibraryTest, UserFormReportsOpenFile) {
  const std::string p = makePackage("u.qxl", {}, noMetering);
  QX_Library r;
  const auto& user = *reinterpret_cast<const qxapi::workspace::QX_User*>(&r);
  // This overload opens nothing and reports whether a package is already open, so it answers 0
  // here and 1 after the `init` with an id.
  EXPECT_EQ(r.init(p, LIBRARY_READ_MODE, user), 0);
  r.init(p, LIBRARY_READ_MODE, -1);
  EXPECT_EQ(r.init(p, LIBRARY_READ_MODE, user), 1);
  EXPECT_EQ(r.close(), 1);
}

}  // namespace
