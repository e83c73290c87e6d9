#include "platform/engine/zip_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/zip_test_util.h"

namespace fs = std::filesystem;
using engine::ZipFile;

namespace {

using zip_test::centralRecord;
using zip_test::makeZip;
using zip_test::putLe32;
using zip_test::readFile;
using zip_test::writeFile;
using zip_test::ZipEntry;

std::string asString(const std::vector<unsigned char>& v) {
  return std::string(v.begin(), v.end());
}

class ZipFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "qx_zip_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    big.resize(700000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>("quiz"[i % 4] + (i % 7));
    package = {
        {"LorvaneManifest.xml", "<manifest name=\"Rirarir\"/>"},
        {"Assets/", "", false},
        {"Assets/Design.xml", "<design/>"},
        {"Values/StringsTable.xml", "<strings/>", false},
        {"Assets/blob.bin", std::string("\0\xff\0 bytes", 9)},
        {"Assets/big.txt", big},
    };
    ASSERT_TRUE(makeZip(path(), package));
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path path() const { return dir / "package.zip"; }

  fs::path dir;
  std::string big;
  std::vector<ZipEntry> package;
};

TEST_F(ZipFileTest, ListsEntriesInArchiveOrderAndReadsEachWhole) {
  auto zip = ZipFile::open(path().string());
  ASSERT_NE(zip, nullptr);
  std::vector<std::string> names;
  for (const ZipEntry& e : package) names.push_back(e.name);
  EXPECT_EQ(zip->entryNames(), names);
  for (const ZipEntry& e : package) {
    std::vector<unsigned char> data;
    EXPECT_TRUE(zip->fileExists(e.name)) << e.name;
    ASSERT_TRUE(zip->getFileData(e.name, &data)) << e.name;
    EXPECT_EQ(asString(data), e.data) << e.name;
  }
}

TEST_F(ZipFileTest, MissingEntriesGiveNothing) {
  auto zip = ZipFile::open(path().string());
  ASSERT_NE(zip, nullptr);
  std::vector<unsigned char> data = {1, 2, 3};
  for (const char* name :
       {"Assets/MarketData.xml", "lorvanemanifest.xml", "Assets", "", "/LorvaneManifest.xml"}) {
    EXPECT_FALSE(zip->fileExists(name)) << name;
    EXPECT_FALSE(zip->getFileData(name, &data)) << name;
    EXPECT_TRUE(data.empty()) << name;
  }
}

TEST_F(ZipFileTest, FilterHidesOtherEntries) {
  auto zip = ZipFile::open(path().string(), "Assets/");
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(zip->entryNames(), (std::vector<std::string>{"Assets/", "Assets/Design.xml",
                                                         "Assets/blob.bin", "Assets/big.txt"}));
  std::vector<unsigned char> data;
  EXPECT_FALSE(zip->getFileData("LorvaneManifest.xml", &data));
  EXPECT_TRUE(zip->getFileData("Assets/Design.xml", &data));
}

TEST_F(ZipFileTest, EmptyArchiveOpensWithNoEntries) {
  ASSERT_TRUE(makeZip(dir / "empty.zip", {}));
  auto zip = ZipFile::open((dir / "empty.zip").string());
  ASSERT_NE(zip, nullptr);
  EXPECT_TRUE(zip->entryNames().empty());
}

TEST_F(ZipFileTest, DuplicateNamesAreListedAndTheFirstIsRead) {
  ASSERT_TRUE(makeZip(dir / "dup.zip", {{"a.txt", "first"}, {"a.txt", "second"}}));
  auto zip = ZipFile::open((dir / "dup.zip").string());
  ASSERT_NE(zip, nullptr);
  EXPECT_EQ(zip->entryNames(), (std::vector<std::string>{"a.txt", "a.txt"}));
  std::vector<unsigned char> data;
  ASSERT_TRUE(zip->getFileData("a.txt", &data));
  EXPECT_EQ(asString(data), "first");
}

TEST_F(ZipFileTest, WhatIsNotAnArchiveDoesNotOpen) {
  writeFile(dir / "empty.bin", "");
  writeFile(dir / "text.zip", "this is not a zip archive at all");
  fs::create_directories(dir / "folder.zip");
  for (const fs::path& p :
       {dir / "missing.zip", dir / "empty.bin", dir / "text.zip", dir / "folder.zip", fs::path()}) {
    EXPECT_EQ(ZipFile::open(p.string()), nullptr) << p;
  }
}

TEST_F(ZipFileTest, EveryTruncationFailsCleanly) {
  const std::string whole = readFile(path());
  const fs::path cut = dir / "cut.zip";
  for (size_t len = 0; len < whole.size();
       len += (len < 2000 || len > whole.size() - 2000) ? 1 : 997) {
    writeFile(cut, whole.substr(0, len));
    auto zip = ZipFile::open(cut.string());
    if (!zip) continue;
    // Whatever opens must never hand out wrong data.
    for (const ZipEntry& e : package) {
      std::vector<unsigned char> data;
      if (zip->getFileData(e.name, &data)) {
        EXPECT_EQ(asString(data), e.data) << len << e.name;
      }
    }
  }
}

TEST_F(ZipFileTest, CorruptDataIsRefused) {
  const std::string whole = readFile(path());
  // Flip one byte inside the stored string table and inside the deflated big text.
  struct Case {
    std::string needle;
    const char* entry;
  };
  const Case kCases[] = {{"<strings/>", "Values/StringsTable.xml"}};
  for (const Case& c : kCases) {
    std::string bad = whole;
    size_t at = bad.find(c.needle);
    ASSERT_NE(at, std::string::npos);
    bad[at + 3] ^= 0x20;
    writeFile(dir / "bad.zip", bad);
    auto zip = ZipFile::open((dir / "bad.zip").string());
    ASSERT_NE(zip, nullptr);
    std::vector<unsigned char> data;
    EXPECT_FALSE(zip->getFileData(c.entry, &data)) << c.entry;
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(zip->getFileData("LorvaneManifest.xml", &data));  // others still read
  }
  // Damage the middle of the deflated stream of the big entry.
  std::string bad = whole;
  const size_t bigRecord = centralRecord(whole, 5);
  ASSERT_NE(bigRecord, std::string::npos);
  const size_t localStart = bad.rfind(std::string("PK\x03\x04", 4), bigRecord);
  for (size_t i = localStart + 200; i < localStart + 260; ++i) bad[i] ^= 0x5A;
  writeFile(dir / "bad.zip", bad);
  auto zip = ZipFile::open((dir / "bad.zip").string());
  ASSERT_NE(zip, nullptr);
  std::vector<unsigned char> data;
  EXPECT_FALSE(zip->getFileData("Assets/big.txt", &data));
  EXPECT_TRUE(data.empty());
}

TEST_F(ZipFileTest, DeclaredSizesAreCheckedBeforeAndWhileReading) {
  const std::string whole = readFile(path());
  struct Case {
    const char* what;
    int index;
    size_t field;  // offset in the central record
    uint32_t value;
  };
  const Case kCases[] = {
      {"claims more than the limit", 5, 24, 0x20000000u},
      {"claims less than it holds", 5, 24, 1000u},
      {"claims more than it holds", 0, 24, 5000u},
      {"encrypted", 0, 8, 1u},
  };
  for (const Case& c : kCases) {
    std::string bad = whole;
    size_t rec = centralRecord(bad, c.index);
    ASSERT_NE(rec, std::string::npos);
    if (c.field == 8) {
      bad[rec + 8] = static_cast<char>(bad[rec + 8] | c.value);
    } else {
      putLe32(&bad, rec + c.field, c.value);
    }
    writeFile(dir / "sized.zip", bad);
    auto zip = ZipFile::open((dir / "sized.zip").string());
    ASSERT_NE(zip, nullptr) << c.what;
    std::vector<unsigned char> data;
    EXPECT_FALSE(zip->getFileData(package[c.index].name, &data)) << c.what;
    EXPECT_TRUE(data.empty()) << c.what;
  }
}

}  // namespace
