/*
 * Checks the read window that a package gives for one entry, and the loaders that decode records
 * through it. The fixture lets writer functions fill the entries of a new package, closes it and
 * reopens it for reading; entry ids count from 1 in the order of the writers. Window positions are
 * relative to the entry, and reads and seeks are held inside it. The loaders must take back what
 * the FILE writers produced, and on cut, negative or oversized counts they must fail without
 * touching their target.
 */
#include "qxapi/library/lib_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "library/library_test_util.h"
#include "qxapi/foundation/node_tree_file.h"
#include "qxapi/library/library.h"

using namespace qxapi::library;
using namespace qxapi::certificate;
using library_test::le;

namespace {

using Writer = std::function<void(FILE*)>;

class WindowTest : public library_test::ScratchTest {
 protected:
  // A package whose entries are written by `writers`, opened for reading.
  QX_Library& open(const std::vector<Writer>& writers) {
    const std::string p = path("w.qxl");
    {
      QX_Library lib;
      lib.setPrestationAllow(false);
      EXPECT_EQ(lib.init(p, LIBRARY_CREATE_MODE, -1), 1);
      // Each `openFile` call starts the next entry and thereby ends the one before it, so a writer
      // only appends its bytes.
      for (const Writer& w : writers) w(lib.openFile());
      EXPECT_EQ(lib.close(), 1);
    }
    EXPECT_EQ(lib_.init(p, LIBRARY_READ_MODE, -1), 1);
    return lib_;
  }
  static Writer bytes(const std::string& b) {
    // The bytes are captured by value because the writer runs later, when the argument it was
    // built from may be gone.
    return [b](FILE* f) { std::fwrite(b.data(), 1, b.size(), f); };
  }
  // The bytes a writer produces, for cutting.
  static std::string image(const Writer& w) { return library_test::written(w); }

  // It stays open for the length of a test, since the windows are taken from it.
  QX_Library lib_;
};

TEST_F(WindowTest, Edges) {
  QX_Library& lib = open({bytes("0123456789"), bytes("xyz")});
  LIB_FILE w = lib.openFile(1);
  ASSERT_TRUE(w.exist());
  EXPECT_EQ(w.length(), 10);
  EXPECT_EQ(w.tell(), 0);
  char buf[16] = {};
  ASSERT_EQ(w.seek(2, 0), 0);
  EXPECT_EQ(w.remaining(), 8);
  // Twelve bytes are asked for and 8 are left. The answer is the 8 bytes, where `fread` would
  // count 2 whole items.
  EXPECT_EQ(w.read(buf, 4, 3), 8u);  // counts bytes when cut
  EXPECT_EQ(w.remaining(), 0);
  EXPECT_EQ(std::string(buf, 8), "23456789");
  EXPECT_EQ(w.read(buf, 1, 1), 0u);  // at the end
  ASSERT_EQ(w.seek(0, 0), 0);
  // A request that fits answers in items, as `fread` does: 3 items of 2 bytes, which leaves the
  // position at 6.
  EXPECT_EQ(w.read(buf, 2, 3), 3u);
  // The product of size and count would wrap in 64 bits; the read is cut to the 4 bytes left.
  EXPECT_EQ(w.read(buf, UINT64_MAX, 2), 4u);  // no overflow in size x count

  struct Seek {
    int64_t offset;
    int whence;
    int result;
  };
  // The entry is 10 bytes long, so 10 itself is a valid position and 11 is not. From the end, -10
  // reaches the start and -11 passes it; whence 7 is no known origin.
  const Seek seeks[] = {{-1, 0, -1}, {1, 2, -1},   {11, 0, -1}, {10, 0, 0},        {0, 2, 0},
                        {-10, 2, 0}, {-11, 2, -1}, {3, 7, -1},  {INT64_MAX, 0, -1}};
  for (const Seek& s : seeks) {
    // Each case starts at 4, so a refused seek can be seen to leave the position alone.
    ASSERT_EQ(w.seek(4, 0), 0);
    EXPECT_EQ(w.seek(s.offset, s.whence), s.result) << s.offset << " " << s.whence;
    if (s.result != 0) {
      EXPECT_EQ(w.tell(), 4) << s.offset;
    }
  }
  ASSERT_EQ(w.seek(0, 2), 0);
  EXPECT_EQ(w.tell(), w.length());
  ASSERT_EQ(w.seek(4, 0), 0);
  // From position 4, -5 would give -1 and 7 would give 11. Both refusals keep the 4, so the last
  // seek lands on 10, the end.
  EXPECT_EQ(w.seek(-5, 1), -1);
  EXPECT_EQ(w.seek(7, 1), -1);
  EXPECT_EQ(w.seek(6, 1), 0);

  LIB_FILE second = lib.openFile(2);
  EXPECT_EQ(second.read(buf, 1, 3), 3u);
  EXPECT_EQ(std::string(buf, 3), "xyz");

  // With two entries the valid ids are 1 and 2; other ids give an empty window of length 0 instead
  // of an error.
  for (int id : {0, 3, -1}) {
    LIB_FILE none = lib.openFile(id);
    EXPECT_TRUE(none.empty()) << id;
    EXPECT_EQ(none.length(), 0) << id;
  }
  QX_Library creating;
  EXPECT_TRUE(creating.openFile(1).empty());
}

TEST_F(WindowTest, EntriesOutOfOrderAreFoundByTheirId) {
  open({bytes("first"), bytes("second"), bytes("third")});
  lib_.close();
  // Renumber the table records 3, 1, 2: no record stands at id - 1.
  const std::string p = path("w.qxl");
  std::string b = library_test::readAll(p);
  // The last 8 bytes say how far the state offset lies from its usual place, 16 bytes before the
  // end of the file.
  const int64_t n = library_test::at<int64_t>(b, b.size() - 8);
  const int64_t state = library_test::at<int64_t>(b, static_cast<size_t>(b.size() - n - 16));
  // The table ends with a 4-byte count just before the state node, and each of its three records
  // takes 20 bytes.
  const size_t table = static_cast<size_t>(state - 4 - 3 * 20);
  // Only the 4-byte id at the head of a record is replaced. Start and end stay, so id 3 now leads
  // to the first payload.
  for (int i = 0; i < 3; ++i) b.replace(table + 20 * i, 4, le<int32_t>(i == 0 ? 3 : i));
  library_test::writeAll(p, b);
  ASSERT_EQ(lib_.init(p, LIBRARY_READ_MODE, -1), 1);
  const std::pair<int, const char*> cases[] = {{3, "first"}, {1, "second"}, {2, "third"}};
  for (auto [id, text] : cases) {
    LIB_FILE w = lib_.openFile(id);
    std::string got(static_cast<size_t>(w.length()), '\0');
    EXPECT_EQ(w.read(got.data(), 1, got.size()), got.size()) << id;
    EXPECT_EQ(got, text) << id;
  }
  EXPECT_TRUE(lib_.openFile(4).empty());
}

TEST_F(WindowTest, LoadersReadWhatTheWritersWrote) {
  const QX_CertKey key(16, 4);
  QX_SecretString text("hello package");
  std::string raw = "scrambled bytes";
  QX_BufferArray shaken(raw.data(), static_cast<int>(raw.size()), true, false);
  // Scrambled before writing, because the loader returns the stored bytes as they are and the test
  // unscrambles them afterwards.
  shaken.shake();
  QX_Node tree("LIBRARY");
  tree.addAttribute("VERSION_NAME", "HYBRID_STREAMING");
  auto* child = new QX_Node("FILTER");
  tree.children.push_back(child);
  // The flag is kept apart from the vector, so a child pushed directly needs it set by hand.
  tree.hasChildren = true;

  QX_Library& lib = open({
      [&](FILE* f) { key.getOscillation() >> f; },
      [&](FILE* f) { key.getOscillator() >> f; },
      [&](FILE* f) { key >> f; },
      [&](FILE* f) { text >> f; },
      [&](FILE* f) { shaken >> f; },
      [&](FILE* f) { qxapi::io::saveENode(&tree, f, nullptr); },
  });
  QX_Oscillation values;
  LIB_FILE w1 = lib.openFile(1);
  ASSERT_EQ(loadOscillation(&values, w1), 1);
  EXPECT_EQ(values, key.getOscillation());
  // The loader moves the caller's window and must stop exactly at the end of its record.
  EXPECT_EQ(w1.tell(), w1.length());
  QX_Oscillator signs;
  LIB_FILE w2 = lib.openFile(2);
  ASSERT_EQ(loadOscillator(&signs, w2), 1);
  EXPECT_EQ(signs, key.getOscillator());
  QX_CertKey k;
  LIB_FILE w3 = lib.openFile(3);
  ASSERT_EQ(loadCertKey(&k, w3), 1);
  EXPECT_EQ(k, key);
  QX_SecretString s;
  LIB_FILE w4 = lib.openFile(4);
  ASSERT_EQ(loadSecretString(&s, w4), 1);
  EXPECT_EQ(s.getString(), "hello package");
  QX_BufferArray b;
  LIB_FILE w5 = lib.openFile(5);
  ASSERT_EQ(loadBufferArray(&b, w5), 1);
  EXPECT_EQ(w5.tell(), w5.length());
  b.unshake();
  EXPECT_EQ(std::string(b.getBuffer(), static_cast<size_t>(b.size())), "scrambled bytes");
  LIB_FILE w6 = lib.openFile(6);
  // The reader returns a node that the caller has to delete.
  std::unique_ptr<QX_Node> read(takeENode(w6, nullptr));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->name, "LIBRARY");
  EXPECT_EQ(read->getAttribute("VERSION_NAME", false), "HYBRID_STREAMING");
  ASSERT_EQ(read->children.size(), 1u);
  EXPECT_EQ(read->children[0]->name, "FILTER");

  LIB_FILE empty;
  EXPECT_EQ(loadSecretString(&s, empty), 0);
  EXPECT_EQ(loadCertKey(&k, empty), 0);
  EXPECT_EQ(takeENode(empty, nullptr), nullptr);
}

TEST_F(WindowTest, CutAndNegativeRecordsFail) {
  const QX_CertKey key(8, 3);
  const std::string keyImage = image([&](FILE* f) { key >> f; });
  const std::string textImage = image([](FILE* f) { QX_SecretString("abcdef") >> f; });
  std::string raw = "0123456789";
  QX_BufferArray shaken(raw.data(), 10, true, false);
  shaken.shake();
  const std::string bufferImage = image([&](FILE* f) { shaken >> f; });
  QX_Node node("N");
  node.addAttribute("A", "B");
  const std::string nodeImage = image([&](FILE* f) { qxapi::io::saveENode(&node, f, nullptr); });

  // Four records are whole except for missing end bytes, one holds a negative count, and two claim
  // 1 << 30 elements in entries of 8 and 4 bytes. The last is a valid empty string.
  QX_Library& lib = open({
      bytes(keyImage.substr(0, keyImage.size() - 1)),
      bytes(le<int32_t>(3) + le<int32_t>(1) + le<int32_t>(-4)),
      bytes(le<int32_t>(1) + le<int32_t>(1 << 30)),
      bytes(textImage.substr(0, textImage.size() - 2)),
      bytes(le<int32_t>(1 << 30)),
      bytes(bufferImage.substr(0, bufferImage.size() - 1)),
      bytes(nodeImage.substr(0, nodeImage.size() - 1)),
      bytes(le<int32_t>(0)),
  });
  // The targets start with known contents, so a load that fails halfway and still changes them is
  // noticed.
  QX_CertKey k(2, 2);
  const QX_CertKey before = k;
  LIB_FILE w = lib.openFile(1);
  EXPECT_EQ(loadCertKey(&k, w), 0);
  w = lib.openFile(2);
  EXPECT_EQ(loadCertKey(&k, w), 0);
  EXPECT_EQ(k, before);
  QX_Oscillation values(std::vector<int32_t>{7}.data(), 1);
  w = lib.openFile(3);
  EXPECT_EQ(loadOscillation(&values, w), 0);
  // The count of 1 << 30 must be refused before the old value is dropped, so the one element is
  // still there.
  EXPECT_EQ(values.count(), 1);

  QX_SecretString s("kept");
  w = lib.openFile(4);
  EXPECT_EQ(loadSecretString(&s, w), 0);
  w = lib.openFile(5);
  EXPECT_EQ(loadSecretString(&s, w), 0);
  EXPECT_EQ(s.getString(), "kept");
  w = lib.openFile(8);
  EXPECT_EQ(loadSecretString(&s, w), 1);  // count 0 empties it
  EXPECT_EQ(s.getString(), "");

  QX_BufferArray b;
  w = lib.openFile(6);
  EXPECT_EQ(loadBufferArray(&b, w), 0);
  EXPECT_EQ(b.size(), 0);
  w = lib.openFile(7);
  EXPECT_EQ(takeENode(w, nullptr), nullptr);
}

TEST_F(WindowTest, DeepTreeKeepsTheDepthLimit) {
  // A chain of element records deeper than the reader allows, written by hand.
  std::string deep;
  const std::string name = le<int32_t>(0);
  // Each round nests one element inside the last, which puts the innermost one level beyond the
  // limit.
  for (int i = 0; i < qxapi::io::kMaxENodeDepth + 1; ++i) {
    deep += le<int32_t>(2) + name + le<int32_t>(4) + name + le<int32_t>(5) + le<int32_t>(1);
  }
  QX_Library& lib = open({bytes(deep)});
  LIB_FILE w = lib.openFile(1);
  EXPECT_EQ(takeENode(w, nullptr), nullptr);
}

}  // namespace
