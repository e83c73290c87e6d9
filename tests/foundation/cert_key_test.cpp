#include "qxapi/foundation/cert_key.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "foundation/cipher_test_util.h"
#include "qxapi/foundation/buffer_array.h"
#include "qxapi/foundation/node_tree_file.h"
#include "qxapi/foundation/secret_string.h"
#include "qxapi/foundation/string_key.h"

using namespace qxapi::certificate;
using cipher_test::concat;
using cipher_test::fileBytes;
using cipher_test::fileWith;
using cipher_test::words;
using namespace std::string_literals;

namespace {

const int32_t kTinyValues[] = {10, 20};
const int32_t kTinySigns[] = {1, 0, 1};

QX_CertKey tinyKey() {
  return QX_CertKey(QX_Oscillation(kTinyValues, 2), QX_Oscillator(kTinySigns, 3));
}

std::vector<char> tinyKeyBytes() { return words({3, 1, 2, 10, 20, 2, 3, 1, 0, 1}); }

std::vector<char> memoryImage(const QX_CertKey& key) {
  std::vector<char> out(static_cast<size_t>(key.getInMemorySize()));
  EXPECT_EQ(key.saveToMemory(out.data()), 1);
  return out;
}

}  // namespace

TEST(CertKey, TinyKeyFileAndMemoryImageAreExact) {
  QX_CertKey key = tinyKey();
  FILE* f = std::tmpfile();
  ASSERT_EQ(key >> f, 1);
  EXPECT_EQ(fileBytes(f), tinyKeyBytes());
  std::fclose(f);

  EXPECT_EQ(key.getInMemorySize(), 40);
  EXPECT_EQ(memoryImage(key), tinyKeyBytes());

  // Each table on its own writes its block.
  f = std::tmpfile();
  ASSERT_EQ(key.getOscillation() >> f, 1);
  ASSERT_EQ(key.getOscillator() >> f, 1);
  EXPECT_EQ(fileBytes(f), words({1, 2, 10, 20, 2, 3, 1, 0, 1}));
  std::fclose(f);
}

TEST(CertKey, EmptyKeyIsFiveWords) {
  QX_CertKey key(0, 0);
  EXPECT_EQ(key.empty(), 1);
  FILE* f = std::tmpfile();
  ASSERT_EQ(key >> f, 1);
  EXPECT_EQ(fileBytes(f), words({3, 1, 0, 2, 0}));
  std::fclose(f);
  EXPECT_EQ(memoryImage(key), words({3, 1, 0, 2, 0}));
}

TEST(CertKey, ReadsTinyKeyFromFileAndMemory) {
  FILE* f = fileWith(tinyKeyBytes());
  QX_CertKey fromFile(0, 0);
  ASSERT_EQ(fromFile << f, 1);
  std::fclose(f);
  EXPECT_EQ(fromFile.getLength(), 2u);
  EXPECT_EQ(fromFile.getItrLength(), 3u);
  EXPECT_EQ(fromFile.getValue(1), 20);
  EXPECT_EQ(fromFile.getIterator(2), 1);
  EXPECT_EQ(fromFile == tinyKey(), 1);

  std::vector<char> image = tinyKeyBytes();
  QX_CertKey fromMemory(0, 0);
  ASSERT_EQ(fromMemory.loadFromMemory(image.data(), image.size()), 1);
  EXPECT_EQ(fromMemory == tinyKey(), 1);
}

TEST(CertKey, RandomKeyRoundTripsThroughFilePathAndMemory) {
  QX_CertKey key(1024, 64);
  EXPECT_EQ(key.getLength(), 1024u);
  EXPECT_EQ(key.getItrLength(), 64u);

  cipher_test::ScratchDir dir;
  const std::string path = dir.file("k.key");
  ASSERT_EQ(key >> path, 1);
  QX_CertKey read(0, 0);
  ASSERT_EQ(read << path, 1);
  EXPECT_EQ(read == key, 1);
  EXPECT_EQ(read != key, 0);

  QX_CertKey fromPath(path);
  EXPECT_EQ(fromPath.isValid(), 1);
  EXPECT_EQ(fromPath == key, 1);

  std::vector<char> image = memoryImage(key);
  QX_CertKey fromMemory(0, 0);
  ASSERT_EQ(fromMemory.loadFromMemory(image.data(), image.size()), 1);
  EXPECT_EQ(fromMemory == key, 1);

  QX_CertKey small(100, 5);
  EXPECT_EQ(small.getInMemorySize(), 440);
}

TEST(CertKey, FreshEntriesStayInTheirRanges) {
  QX_CertKey key(2000, 200);
  for (unsigned long i = 0; i < key.getLength(); ++i) {
    ASSERT_GE(key.getValue(i), 0);
    ASSERT_LE(key.getValue(i), 2000000000);
  }
  for (unsigned long i = 0; i < key.getItrLength(); ++i) {
    ASSERT_GE(key.getIterator(i), 0);
    ASSERT_LE(key.getIterator(i), 2);
  }
  key.sizeTo(3, 0);
  EXPECT_EQ(key.getLength(), 3u);
  EXPECT_EQ(key.getOscillator().empty(), 1);
}

TEST(CertKey, PathConstructorReportsAMissingFile) {
  cipher_test::ScratchDir dir;
  QX_CertKey key(dir.file("absent.key"));
  EXPECT_EQ(key.isValid(), 0);
  EXPECT_EQ(key.getLength(), 1024u);
  EXPECT_EQ(key.getItrLength(), 64u);
  // Its fresh tables are not the file's: it refuses to code, as an empty key.
  EXPECT_FALSE(key.usable());
  QX_SecretString secret(&key, {});
  EXPECT_EQ(secret.append("text"), 0);
  EXPECT_EQ(secret.size(), 0);
  QX_Node node("n");
  EXPECT_EQ(qxapi::io::saveENode(&node, dir.file("tree.enode"), &key), 0);
  QX_MonoBitsCertKey mono(dir.file("absent.key"));
  char bytes[] = "abc";
  rotate(bytes, 3, &mono);
  EXPECT_STREQ(bytes, "abc");

  // A later successful read makes it the file's key.
  const std::string path = dir.file("k.key");
  ASSERT_EQ(tinyKey() >> path, 1);
  ASSERT_EQ(key << path, 1);
  EXPECT_EQ(key.isValid(), 1);
  EXPECT_EQ(key == tinyKey(), 1);
  EXPECT_EQ(secret.append("text"), 1);
  EXPECT_EQ(secret == "text", 1);

  // A key file with no signs is completed with fresh ones, and reported.
  ASSERT_EQ(QX_CertKey(QX_Oscillation(kTinyValues, 2), QX_Oscillator()) >> path, 1);
  QX_CertKey partial(path);
  EXPECT_EQ(partial.isValid(), 0);
  EXPECT_EQ(partial.getLength(), 2u);
  EXPECT_EQ(partial.getItrLength(), 64u);
  EXPECT_FALSE(partial.usable());
}

TEST(CertKey, PathOperationsFailOnUnopenableFiles) {
  cipher_test::ScratchDir dir;
  QX_CertKey key = tinyKey();
  EXPECT_EQ(key << dir.file("absent.key"), 0);
  EXPECT_EQ(key == tinyKey(), 1);
  EXPECT_EQ(key >> dir.file("no/such/folder.key"), 0);
  EXPECT_EQ(key.getOscillation() << dir.file("absent.key"), 0);
  EXPECT_EQ(key.getOscillation() >> dir.file("no/such/folder.key"), 0);
  EXPECT_EQ(key >> static_cast<FILE*>(nullptr), 0);
  EXPECT_EQ(key << static_cast<FILE*>(nullptr), 0);
  EXPECT_EQ(key.saveToMemory(nullptr), 0);
  EXPECT_EQ(key.loadFromMemory(nullptr, 100), 0);
}

TEST(CertKey, MalformedKeyDataFailsAndLeavesTheKey) {
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  const Case kCases[] = {
      {"nothing", {}},
      {"kind word only", words({3})},
      {"value count past the end", words({3, 1, 1000000, 10})},
      {"huge value count", words({3, 1, 0x7fffffff})},
      {"negative value count", words({3, 1, -1, 2, 0})},
      {"no sign block", words({3, 1, 1, 10})},
      {"sign count past the end", words({3, 1, 1, 10, 2, 5, 1})},
      {"negative sign count", words({3, 1, 1, 10, 2, -3})},
      {"half a word", concat(words({3, 1, 1, 10, 2, 1}), {'\1', '\0'})},
  };
  for (const Case& c : kCases) {
    QX_CertKey key = tinyKey();
    FILE* f = fileWith(c.bytes);
    EXPECT_EQ(key << f, 0) << c.what;
    std::fclose(f);
    EXPECT_EQ(key == tinyKey(), 1) << c.what;
    EXPECT_EQ(key.loadFromMemory(c.bytes.data(), c.bytes.size()), 0) << c.what;
    EXPECT_EQ(key == tinyKey(), 1) << c.what;
  }
}

TEST(CertKey, TableReadsCheckTheirCounts) {
  QX_Oscillation table(kTinyValues, 2);
  std::vector<char> bad = words({1, 3, 7, 8});
  FILE* f = fileWith(bad);
  EXPECT_EQ(table << f, 0);
  std::fclose(f);
  EXPECT_EQ(table.loadFromMemory(bad.data(), bad.size()), 0);
  EXPECT_EQ(table == QX_Oscillation(kTinyValues, 2), 1);

  std::vector<char> good = words({1, 2, 7, 8});
  ASSERT_EQ(table.loadFromMemory(good.data(), good.size()), 1);
  EXPECT_EQ(table.at(0), 7);
  EXPECT_EQ(table.getInMemorySize(), 16);
}

TEST(CertKey, Comparison) {
  const int32_t other[] = {10, 21};
  const int32_t three[] = {10, 20, 30};
  struct Case {
    const char* what;
    QX_CertKey a, b;
    int equal;
  };
  const Case kCases[] = {
      {"same tables", tinyKey(), tinyKey(), 1},
      {"no values, different signs", QX_CertKey(QX_Oscillation(), QX_Oscillator(kTinySigns, 3)),
       QX_CertKey(QX_Oscillation(), QX_Oscillator(kTinySigns, 1)), 1},
      {"values absent on one side", QX_CertKey(QX_Oscillation(), QX_Oscillator(kTinySigns, 3)),
       tinyKey(), 0},
      {"value differs", QX_CertKey(QX_Oscillation(other, 2), QX_Oscillator(kTinySigns, 3)),
       tinyKey(), 0},
      {"value count differs", QX_CertKey(QX_Oscillation(three, 3), QX_Oscillator(kTinySigns, 3)),
       tinyKey(), 0},
      {"signs absent on one side", QX_CertKey(QX_Oscillation(kTinyValues, 2), QX_Oscillator()),
       tinyKey(), 0},
      {"sign count differs",
       QX_CertKey(QX_Oscillation(kTinyValues, 2), QX_Oscillator(kTinySigns, 2)), tinyKey(), 0},
      {"both signs absent", QX_CertKey(QX_Oscillation(kTinyValues, 2), QX_Oscillator()),
       QX_CertKey(QX_Oscillation(kTinyValues, 2), QX_Oscillator()), 1},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    EXPECT_EQ(c.a != c.b, 1 - c.equal) << c.what;
  }
  EXPECT_EQ(QX_Oscillation() == QX_Oscillation(), 1);
  EXPECT_EQ(QX_Oscillation() == QX_Oscillation(kTinyValues, 2), 0);
  EXPECT_EQ(QX_Oscillation(kTinyValues, 1) != QX_Oscillation(kTinyValues, 2), 1);
}

TEST(CertKey, DumpAndSourceExport) {
  const int32_t values[] = {1, 2, 3, 4, 5, 6, 7};
  const int32_t signs[] = {1, 0};
  QX_CertKey key(QX_Oscillation(values, 7), QX_Oscillator(signs, 2));
  std::ostringstream dump;
  key >> static_cast<std::ostream&>(dump);
  EXPECT_EQ(dump.str(),
            "OSC[]={\n\t1,\t\t2,\t\t3,\t\t4,\t\t5,\t\t\n\t6,\t\t7,\t\t\n}\n"
            "ITR[]={\n\t1, 0, \n}\n");

  cipher_test::ScratchDir dir;
  const std::string path = dir.file("key.inc");
  {
    std::ofstream out(path);
    key >> out;
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "static int OSC[7]=\n{\n\t1,\t\t2,\t\t3,\t\t4,\t\t5,\t\t\n\t6,\t\t7,\t\t\n}\n\n"
            "static int ITR[2]=\n{\n\t1, 0, \n}\n");
}

TEST(MonoBitsCertKey, BlocksHoldOneBytePerEntry) {
  const char values[] = {'a', 'b'};
  const unsigned char signs[] = {1, 0, 1};
  QX_MonoBitsCertKey key(QX_MonoBitsOscillation(values, 2), QX_MonoBitsOscillator(signs, 3));
  std::vector<char> expected =
      concat(concat(words({3, 1, 2}), {'a', 'b'}), concat(words({2, 3}), {1, 0, 1}));
  FILE* f = std::tmpfile();
  ASSERT_EQ(key >> f, 1);
  EXPECT_EQ(fileBytes(f), expected);
  std::rewind(f);
  QX_MonoBitsCertKey read(0, 0);
  ASSERT_EQ(read << f, 1);
  std::fclose(f);
  EXPECT_EQ(read == key, 1);
  EXPECT_EQ(read.getValue(1), 'b');

  std::ostringstream dump;
  key >> static_cast<std::ostream&>(dump);
  EXPECT_EQ(dump.str(), "OSC[]={\n\ta,\t\tb,\t\t\n}\nITR[]={\n\t\1, \0, \1, \n}\n"s);
}

TEST(MonoBitsCertKey, FreshTablesAndMissingFile) {
  QX_MonoBitsCertKey key(4, 50);
  for (unsigned long i = 0; i < 4; ++i) EXPECT_EQ(key.getValue(i), 'A');
  for (unsigned long i = 0; i < 50; ++i) EXPECT_LE(key.getIterator(i), 1);
  cipher_test::ScratchDir dir;
  QX_MonoBitsCertKey fromPath(dir.file("absent.key"));
  EXPECT_EQ(fromPath.isValid(), 0);
  EXPECT_EQ(fromPath.getLength(), 1024u);
  EXPECT_EQ(fromPath.getItrLength(), 64u);
}

TEST(BuiltInKey, HasFixedNonTrivialTables) {
  const QX_CertKey& key = GLOBAL_QUICK_CERT_KEY;
  ASSERT_EQ(key.getLength(), 100u);
  ASSERT_EQ(key.getItrLength(), 5u);
  std::set<int32_t> distinct;
  bool sequence = true;
  for (unsigned long i = 0; i < 100; ++i) {
    distinct.insert(key.getValue(i));
    if (i > 0 && key.getValue(i) != key.getValue(i - 1) + 1) sequence = false;
  }
  EXPECT_GT(distinct.size(), 90u);
  EXPECT_FALSE(sequence);
  std::set<int32_t> signs;
  for (unsigned long i = 0; i < 5; ++i) signs.insert(key.getIterator(i));
  EXPECT_EQ(signs, (std::set<int32_t>{0, 1}));
  // The same object every time, and equal to the tables built without a setting.
  EXPECT_EQ(&GLOBAL_QUICK_CERT_KEY, &key);
  EXPECT_EQ(makeBuiltInCertKey(nullptr, nullptr) == key, 1);
}

TEST(BuiltInKey, TablesArePinned) {
  // Stored data coded with the built-in key depends on these entries.
  const QX_CertKey key = makeBuiltInCertKey(nullptr, nullptr);
  EXPECT_EQ(key.getValue(0), 128103253);
  EXPECT_EQ(key.getValue(1), 614246104);
  EXPECT_EQ(key.getValue(99), 1579481394);
  uint32_t sum = 0;
  for (unsigned long i = 0; i < 100; ++i) sum = sum * 31u + static_cast<uint32_t>(key.getValue(i));
  EXPECT_EQ(sum, 3898041050u);
  const int32_t signs[] = {1, 0, 1, 1, 0};
  for (unsigned long i = 0; i < 5; ++i) EXPECT_EQ(key.getIterator(i), signs[i]);
}

TEST(BuiltInKey, SettingFileReplacesTheTables) {
  cipher_test::ScratchDir dir;
  const std::string path = dir.file("string.key");
  ASSERT_EQ(tinyKey() >> path, 1);
  EXPECT_EQ(makeBuiltInCertKey(path.c_str(), nullptr) == tinyKey(), 1);

  // Unreadable or unusable settings keep the built-in tables and name only the path.
  const QX_CertKey builtIn = makeBuiltInCertKey(nullptr, nullptr);
  EXPECT_EQ(makeBuiltInCertKey("", nullptr) == builtIn, 1);
  const std::string empty = dir.file("empty.key");
  ASSERT_EQ(QX_CertKey(0, 0) >> empty, 1);
  for (const std::string& bad : {dir.file("absent.key"), empty}) {
    FILE* err = std::tmpfile();
    EXPECT_EQ(makeBuiltInCertKey(bad.c_str(), err) == builtIn, 1) << bad;
    std::vector<char> msg = fileBytes(err);
    std::fclose(err);
    std::string text(msg.begin(), msg.end());
    EXPECT_NE(text.find(bad), std::string::npos) << text;
    EXPECT_EQ(text.find(std::to_string(builtIn.getValue(0))), std::string::npos) << text;
  }
}

TEST(BuiltInKeyDeathTest, EnvironmentSettingIsReadOnFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  cipher_test::ScratchDir dir;
  const std::string path = dir.file("string.key");
  ASSERT_EQ(tinyKey() >> path, 1);
  // The child process runs this test afresh, so its built-in key is made
  // only here, after the setting.
  EXPECT_EXIT(
      {
        setenv("QX_STRING_KEY_FILE", path.c_str(), 1);
        std::exit(GLOBAL_QUICK_CERT_KEY == tinyKey() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
