#include "qxapi/foundation/key_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "file_test_util.h"

using namespace qxapi::io;

namespace {

std::string le32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                     static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
  return std::string(b, 4);
}

std::string record(const std::string& s) { return le32(static_cast<int32_t>(s.size())) + s; }

using file_test::contents;
using file_test::fileWith;

std::string echoed(const QX_Arch& t) {
  testing::internal::CaptureStdout();
  t.echo();
  return testing::internal::GetCapturedStdout();
}

std::vector<int32_t> ids(QX_Arch& t) {
  std::vector<int32_t> out;
  for (const QX_Key& k : t.getArch()) out.push_back(k.id);
  return out;
}

// Entries 1 "a", 2 "b", 3 "c" with values "va".. and comments "ca"..
void fill(QX_Arch& t) {
  for (const char* n : {"a", "b", "c"}) {
    t.addKey(n, std::string("v") + n, std::string("c") + n);
  }
}

}  // namespace

TEST(KeyTable, HandsOutIdsInOrder) {
  QX_Arch t;
  EXPECT_EQ(t.getNewId(), 1);
  EXPECT_EQ(t.addKey("a", "1", ""), 1);
  EXPECT_EQ(t.addKey("b", "2", ""), 2);
  EXPECT_EQ(t.addKey("c", "3", ""), 3);
  EXPECT_EQ(t.getNewId(), 4);
}

TEST(KeyTable, ReusesFreedIdsFirstInFirstOut) {
  QX_Arch t;
  fill(t);
  t.deleteKey(2);
  t.deleteKey(1);
  EXPECT_EQ(echoed(t), "2 1 \n3. {\tc :: \tvc}\n\n");
  EXPECT_EQ(t.addKey("x", "", ""), 2);
  EXPECT_EQ(t.addKey("y", "", ""), 1);
  EXPECT_EQ(t.addKey("z", "", ""), 4);
  EXPECT_EQ(ids(t), (std::vector<int32_t>{3, 2, 1, 4}));
  EXPECT_EQ(echoed(t), "\n3. {\tc :: \tvc}\n2. {\tx :: \t}\n1. {\ty :: \t}\n4. {\tz :: \t}\n\n");
}

TEST(KeyTable, FreedListEdges) {
  QX_Arch t;
  EXPECT_EQ(t.popDeletedId(), -1);
  EXPECT_EQ(echoed(t), "\n\n");
  t.addKey("a", "", "");
  t.deleteKey(7);  // no entry carries it: not queued
  EXPECT_EQ(t.popDeletedId(), -1);
  t.deleteKey(1);
  t.deleteKey(1);  // already gone
  EXPECT_EQ(t.popDeletedId(), 1);
  EXPECT_EQ(t.popDeletedId(), -1);

  // getNewId ignores the freed list.
  QX_Arch u;
  fill(u);
  u.deleteKey(2);
  u.deleteKey(3);
  u.addKey("e", "", "");  // takes 2
  EXPECT_EQ(ids(u), (std::vector<int32_t>{1, 2}));
  FILE* f = fileWith(le32(2) + le32(-4) + le32(2) + le32(2) + le32(1) + record("a") + record("") +
                     record("") + le32(5) + record("b") + record("") + record(""));
  ASSERT_EQ(u.loadData(f), 1);
  fclose(f);
  EXPECT_EQ(u.getNewId(), 6);
  // A negative front id is used up and the id comes from the entries.
  EXPECT_EQ(u.addKey("n", "", ""), 6);
  EXPECT_EQ(u.addKey("m", "", ""), 2);
}

TEST(KeyTable, LookupsTakeTheFirstMatch) {
  QX_Arch t;
  FILE* f = fileWith(le32(0) + le32(3) + le32(4) + record("n") + record("v1") + record("c1") +
                     le32(4) + record("n") + record("v2") + record("c2") + le32(-3) + record("m") +
                     record("v1") + record(""));
  ASSERT_EQ(t.loadData(f), 1);
  fclose(f);
  EXPECT_EQ(t.getId("n"), 4);
  EXPECT_EQ(t.getId("m"), -3);
  EXPECT_EQ(t.getId("N"), -1);
  EXPECT_EQ(t.getId("m", "v1"), -3);
  EXPECT_EQ(t.getId("n", "v3"), -1);
  EXPECT_EQ(t.getValue(4), "v1");
  EXPECT_EQ(t.getValue(4, "n"), "v1");
  EXPECT_EQ(t.getValue(4, "m"), "");
  EXPECT_EQ(t.getValue(9), "");
  EXPECT_EQ(t.getComment(4), "c1");
  EXPECT_EQ(t.getComment(4, "x"), "");
  ASSERT_NE(t.getKey(-3), nullptr);
  EXPECT_EQ(t.getKey(-3)->name, "m");
  EXPECT_EQ(t.getKey(4, "m"), nullptr);
  EXPECT_EQ(t.getKey(5), nullptr);
  t.deleteKey(4);
  EXPECT_EQ(t.getValue(4), "v2");
}

TEST(KeyTable, Setters) {
  QX_Arch t;
  fill(t);
  EXPECT_EQ(t.setName(2, "bee-long", 3), 1);
  EXPECT_EQ(t.setValue(2, "whole", 0), 1);
  EXPECT_EQ(t.setComment(2, "note"), 1);
  const QX_Key* k = t.getKey(2);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->name, "bee");
  EXPECT_EQ(k->value, "whole");
  EXPECT_EQ(k->comment, "note");
  EXPECT_EQ(t.setKey(3, "n", "v", "c"), 1);
  EXPECT_EQ(t.getId("n", "v"), 3);
  EXPECT_EQ(t.getComment(3), "c");
  for (int r : {t.setName(9, "x", 0), t.setValue(9, "x", 0), t.setComment(9, "x"),
                t.setKey(9, "x", "y", "z")}) {
    EXPECT_EQ(r, 0);
  }
  QX_Key copy = *t.getKey(3);
  EXPECT_EQ(copy.name, "n");
  t.formate();
  EXPECT_TRUE(t.getArch().empty());
  EXPECT_EQ(copy.value, "v");
}

TEST(KeyTable, FormateKeepsFreedIds) {
  QX_Arch t;
  fill(t);
  t.deleteKey(2);
  t.formate();
  EXPECT_EQ(echoed(t), "2 \n\n");
  EXPECT_EQ(t.addKey("a", "", ""), 2);
}

TEST(KeyTable, ExportBytes) {
  QX_Arch t;
  fill(t);
  t.deleteKey(1);
  t.setComment(2, std::string("x\0y", 3));
  FILE* f = tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(t.exportData(f), 1);
  EXPECT_EQ(contents(f), le32(1) + le32(1) + le32(2) + le32(2) + record("b") + record("vb") +
                             record("x") + le32(3) + record("c") + record("vc") + record("cc"));
  fclose(f);
}

TEST(KeyTable, ExportFixedSizesPadsShortTexts) {
  QX_Arch t;
  t.addKey("ab", "value-long", "");
  FILE* f = tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(t.exportData(f, 4, 5, 2), 1);
  const std::string expected = le32(0) + le32(1) + le32(1) + le32(4) + std::string("ab\0\0", 4) +
                               le32(5) + "value" + le32(2) + std::string("\0\0", 2);
  EXPECT_EQ(contents(f), expected);
  // Read back, the padding ends each text.
  QX_Arch back;
  rewind(f);
  ASSERT_EQ(back.loadData(f), 1);
  EXPECT_EQ(back.getValue(1, "ab"), "value");
  EXPECT_EQ(back.getComment(1), "");
  fclose(f);
}

TEST(KeyTable, SaveAndLoadRoundTrip) {
  std::string root = std::string(QX_BINARY_DIR) + "/archXXXXXX";
  ASSERT_NE(mkdtemp(root.data()), nullptr);
  // Library paths use backslashes; both forms name the same file.
  std::string path = root + "\\ids.arch";
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  QX_Arch t;
  fill(t);
  t.deleteKey(2);
  t.deleteKey(3);
  t.addKey("d", "vd", "cd");  // takes 2
  EXPECT_EQ(t.saveArch(path), 1);

  QX_Arch back;
  EXPECT_EQ(back.loadArch(root + "/ids.arch"), 1);
  EXPECT_EQ(echoed(back), echoed(t));
  EXPECT_EQ(back.getComment(2), "cd");
  EXPECT_EQ(back.addKey("e", "", ""), 3);

  // Fixed sizes save and load as well.
  EXPECT_EQ(t.saveArch(path, 8, 8, 8), 1);
  EXPECT_EQ(back.loadArch(path), 1);
  EXPECT_EQ(echoed(back), echoed(t));

  // A missing file changes nothing; a missing folder writes nothing.
  EXPECT_EQ(back.loadArch(root + "/missing"), 0);
  EXPECT_EQ(echoed(back), echoed(t));
  EXPECT_EQ(t.saveArch(root + "/no/such/ids.arch"), 0);
  EXPECT_NE(access((root + "/no").c_str(), F_OK), 0);

  remove((root + "/ids.arch").c_str());
  rmdir(root.c_str());
}

TEST(KeyTable, EmptyFileIsAnEmptyTable) {
  QX_Arch t;
  fill(t);
  FILE* f = fileWith("");
  EXPECT_EQ(t.loadData(f), 1);
  fclose(f);
  EXPECT_EQ(echoed(t), "\n\n");
}

TEST(KeyTable, DamagedFilesFailAndKeepTheTable) {
  const std::string good =
      le32(1) + le32(2) + le32(1) + le32(1) + record("a") + record("b") + record("c");
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case kCases[] = {
      {"short freed count", good.substr(0, 2)},
      {"freed ids cut", good.substr(0, 6)},
      {"no entry count", good.substr(0, 8)},
      {"entry cut in its id", good.substr(0, 14)},
      {"entry cut in a record", good.substr(0, good.size() - 1)},
      {"entry without comment", good.substr(0, good.size() - 5)},
      {"huge freed count", le32(INT32_MAX) + le32(1)},
      {"huge entry count", le32(0) + le32(INT32_MAX) + le32(1) + record("a")},
      {"huge text count", le32(0) + le32(1) + le32(1) + le32(INT32_MAX) + "abc"},
      {"second entry missing",
       le32(0) + le32(2) + le32(1) + record("a") + record("b") + record("c")},
  };
  for (const Case& c : kCases) {
    QX_Arch t;
    fill(t);
    t.deleteKey(3);
    const std::string before = echoed(t);
    FILE* f = fileWith(c.bytes);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(t.loadData(f), 0) << c.what;
    fclose(f);
    EXPECT_EQ(echoed(t), before) << c.what;
  }
  QX_Arch t;
  FILE* f = fileWith(good);
  EXPECT_EQ(t.loadData(f), 1);
  fclose(f);
  EXPECT_EQ(echoed(t), "2 \n1. {\ta :: \tb}\n\n");
}

// A read error is not an empty file: a folder, or a file whose reads fail
// part way, answers 0 and the table stays for the next save.
TEST(KeyTable, ReadErrorsFailAndKeepTheTable) {
  QX_Arch t;
  fill(t);
  const std::string before = echoed(t);
  char folder[] = "/tmp/key_table_dir_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  EXPECT_EQ(t.loadArch(folder), 0);
  EXPECT_EQ(echoed(t), before);
  rmdir(folder);

  // A stream that hands out `left` bytes, then fails.
  struct Failing {
    std::string bytes;
    size_t at = 0;
    size_t left;
  };
  cookie_io_functions_t io{};
  io.read = [](void* cookie, char* buf, size_t size) -> ssize_t {
    auto* f = static_cast<Failing*>(cookie);
    if (f->left == 0) {
      errno = EIO;
      return -1;
    }
    size_t n = std::min({size, f->left, f->bytes.size() - f->at});
    std::copy_n(f->bytes.data() + f->at, n, buf);
    f->at += n;
    f->left -= n;
    return static_cast<ssize_t>(n);
  };
  const std::string good =
      le32(1) + le32(2) + le32(1) + le32(1) + record("a") + record("b") + record("c");
  for (size_t left : {size_t{0}, size_t{4}, size_t{10}, good.size() - 2}) {
    Failing source{good, 0, left};
    FILE* f = fopencookie(&source, "r", io);
    ASSERT_NE(f, nullptr);
    setvbuf(f, nullptr, _IONBF, 0);
    EXPECT_EQ(t.loadData(f), 0) << left;
    fclose(f);
    EXPECT_EQ(echoed(t), before) << left;
  }
}

// Ids stop at the top of their 32-bit field instead of wrapping to negative
// ones; a freed id still serves.
TEST(KeyTable, AddKeyFailsAtTheTopId) {
  QX_Arch t;
  FILE* f = fileWith(le32(0) + le32(1) + le32(INT32_MAX) + record("top") + record("") +
                     record(""));
  ASSERT_EQ(t.loadData(f), 1);
  fclose(f);
  EXPECT_EQ(t.addKey("next", "", ""), -1);
  EXPECT_EQ(ids(t), (std::vector<int32_t>{INT32_MAX}));
  // getNewId still wraps as the 32-bit field does; addKey refuses that id.
  EXPECT_EQ(t.getNewId(), INT32_MIN);
  t.addKey("x", "", "");
  EXPECT_EQ(t.getArch().size(), 1u);

  f = fileWith(le32(2) + le32(-4) + le32(7) + le32(1) + le32(INT32_MAX) + record("top") +
               record("") + record(""));
  ASSERT_EQ(t.loadData(f), 1);
  fclose(f);
  // A negative front id waits for an id that can be given.
  EXPECT_EQ(t.addKey("next", "", ""), -1);
  EXPECT_EQ(t.popDeletedId(), -4);
  EXPECT_EQ(t.addKey("reused", "", ""), 7);
  EXPECT_EQ(ids(t), (std::vector<int32_t>{INT32_MAX, 7}));
}

TEST(KeyTable, NegativeCountsStandForNone) {
  QX_Arch t;
  FILE* f = fileWith(le32(-5) + le32(-1));
  EXPECT_EQ(t.loadData(f), 1);
  fclose(f);
  EXPECT_EQ(echoed(t), "\n\n");
}
