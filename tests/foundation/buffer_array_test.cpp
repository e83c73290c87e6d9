#include "qxapi/foundation/buffer_array.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <type_traits>

#include "foundation/cipher_test_util.h"

using namespace qxapi::certificate;
using cipher_test::concat;
using cipher_test::fileBytes;
using cipher_test::fileWith;
using cipher_test::words;

namespace {

// A malloc'd copy of `text`, for a QX_BufferArray to own.
char* mallocCopy(const std::string& text) {
  char* p = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(p, text.data(), text.size());
  return p;
}

std::string bytesOf(QX_BufferArray& b) { return std::string(b.getBuffer(), b.size()); }

std::string pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7) % 256);
  return s;
}

std::vector<char> record(const QX_BufferArray& b) {
  FILE* f = std::tmpfile();
  EXPECT_EQ(b >> f, 1);
  std::vector<char> out = fileBytes(f);
  std::fclose(f);
  return out;
}

// An implicit copy would free the same buffer twice.
static_assert(!std::is_copy_constructible_v<QX_BufferArray> &&
              !std::is_copy_assignable_v<QX_BufferArray>);

const size_t kSizes[] = {0, 1, 2, 3, 4, 5, 7, 11, 12, 13, 31, 64, 1000, 65537};

}  // namespace

TEST(BufferArray, ShakeRestoresAnySize) {
  for (size_t n : kSizes) {
    std::string text = pattern(n);
    QX_BufferArray b(mallocCopy(text), static_cast<int>(n), false, true);
    b.shake();
    std::vector<int32_t> steps = b.getShakedIterator();
    ASSERT_GE(steps.size(), 30u) << n;
    ASSERT_LE(steps.size(), 50u) << n;
    for (int32_t s : steps) ASSERT_TRUE(s >= 1 && s <= 4) << n;
    if (n > 8) {
      EXPECT_NE(bytesOf(b), text) << n;
    }

    // A second shake without unshake changes nothing.
    std::string shaken = bytesOf(b);
    b.shake();
    EXPECT_EQ(bytesOf(b), shaken) << n;
    EXPECT_EQ(b.getShakedIterator(), steps) << n;

    b.unshake();
    EXPECT_EQ(bytesOf(b), text) << n;
    EXPECT_TRUE(b.getShakedIterator().empty()) << n;
    b.unshake();
    EXPECT_EQ(bytesOf(b), text) << n;
  }
}

// The shake's bytes are part of stored records: whatever steps a record
// holds, unshake gives exactly the swaps of the plain walk.
TEST(BufferArray, ShakeSwapsExactlyAlongTheWalk) {
  auto walked = [](std::string text, const std::vector<int32_t>& steps) {
    const int64_t last = static_cast<int64_t>(text.size()) - 1;
    size_t k = 0;
    for (int64_t pos = 0; pos < last; pos += steps[k], k = (k + 1) % steps.size()) {
      std::swap(text[static_cast<size_t>(pos)], text[static_cast<size_t>(last - pos)]);
    }
    return text;
  };
  const std::vector<std::vector<int32_t>> kSteps = {
      {1}, {4}, {2, 3}, {1, 2, 3, 4, 1, 1, 4, 2, 3, 3, 2, 4, 1, 3, 2, 4, 4, 1, 2, 3, 1, 1, 1, 4,
                         2, 2, 3, 4, 1, 2, 3},
      {70000}, {40000, 40000}, {7, 1}};
  for (const auto& steps : kSteps) {
    for (size_t n : {2, 3, 15, 16, 17, 30, 31, 32, 33, 100, 257, 1000, 4099, 65537}) {
      const std::string text = pattern(n);
      QX_BufferArray b(mallocCopy(text), static_cast<int>(n), false, true);
      b.getShakedIterator() = steps;
      b.unshake();
      ASSERT_EQ(bytesOf(b), walked(text, steps)) << n << " " << steps.size();
    }
  }
}

TEST(BufferArray, ShakenRecordReadsBackAndUnshakes) {
  std::string text = pattern(5000);
  QX_BufferArray b(mallocCopy(text), 5000, false, true);
  b.shake();
  cipher_test::ScratchDir dir;
  const std::string path = dir.file("shaken.rec");
  ASSERT_EQ(b >> path, 1);
  QX_BufferArray read;
  ASSERT_EQ(read << path, 1);
  EXPECT_EQ(read.getShakedIterator(), b.getShakedIterator());
  read.unshake();
  EXPECT_EQ(bytesOf(read), text);
}

TEST(BufferArray, RecordBytesAreExact) {
  EXPECT_EQ(record(QX_BufferArray()), words({0, 0, 0, 0}));

  // Two lines of 5 / 2 + 5 % 2 = 3 bytes, steps and a pair set by hand.
  QX_BufferArray b(mallocCopy("abcde"), 5, 2, false, true);
  b.getShakedIterator() = {1, 2};
  b.getSwapedLine().push_back({0, 1});
  std::vector<char> expected =
      concat(words({1, 2, 1, 2, 1, 1, 0, 1, 1, 2, 3, 3, 5, 0}), {'a', 'b', 'c', 'd', 'e'});
  EXPECT_EQ(record(b), expected);

  FILE* f = fileWith(expected);
  QX_BufferArray read;
  ASSERT_EQ(read << f, 1);
  std::fclose(f);
  EXPECT_EQ(bytesOf(read), "abcde");
  EXPECT_EQ(read.getShakedIterator(), (std::vector<int32_t>{1, 2}));
  ASSERT_EQ(read.getSwapedLine().size(), 1u);
  EXPECT_EQ(read.getSwapedLine()[0], QX_BufferArray::LinePair(0, 1));
  EXPECT_EQ(read.lineLength(), 2);
  EXPECT_EQ(read.columnLength(1), 3);
  EXPECT_EQ(read.isCript(), 0);
  EXPECT_EQ(record(read), expected);

  // Flags other than 1 skip their block.
  std::vector<char> odd = concat(words({7, 2, 0, 3, 1}), {'x', 'y', 'z'});
  f = fileWith(odd);
  ASSERT_EQ(read << f, 1);
  std::fclose(f);
  EXPECT_EQ(bytesOf(read), "xyz");
  EXPECT_EQ(read.isCript(), 1);
  EXPECT_TRUE(read.getShakedIterator().empty());
}

TEST(BufferArray, BadRecordsFailAndLeaveTheObjectEmpty) {
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  const Case kCases[] = {
      {"nothing", {}},
      {"steps flag only", words({1})},
      {"step count past the end", words({1, 100, 1, 2})},
      {"huge step count", words({1, 0x7fffffff})},
      {"negative step count", words({1, -1, 0, 0, 0})},
      {"a zero step", words({1, 2, 1, 0, 0, 0, 0})},
      {"pair count past the end", words({0, 1, 3, 0, 1, 1, 2, 3, 3, 0})},
      {"huge pair count", words({0, 1, 0x40000000, 0, 0})},
      {"pair names a missing line", words({0, 1, 1, 0, 2, 1, 2, 3, 3, 0})},
      {"pair without lines", words({0, 1, 1, 0, 1, 0, 0})},
      {"pairs out of order", words({0, 1, 2, 1, 0, 0, 1, 1, 2, 3, 3, 0})},
      {"line count past the end", words({0, 0, 1, 9, 3})},
      {"negative line length", words({0, 0, 1, 1, -3, 0})},
      {"no size", words({0, 0, 0})},
      {"negative size", words({0, 0, 0, -1})},
      {"size past the end", concat(words({0, 0, 0, 10, 0}), {'a', 'b'})},
      {"huge size", words({0, 0, 0, 0x7fffffff, 0})},
      {"no state", words({0, 0, 0, 2})},
  };
  for (const Case& c : kCases) {
    QX_BufferArray b(mallocCopy("keep"), 4, false, true);
    FILE* f = fileWith(c.bytes);
    EXPECT_EQ(b << f, 0) << c.what;
    std::fclose(f);
    EXPECT_EQ(b.size(), 0) << c.what;
    EXPECT_EQ(b.getBuffer(), nullptr) << c.what;
    EXPECT_TRUE(b.getShakedIterator().empty()) << c.what;
    EXPECT_TRUE(b.getSwapedLine().empty()) << c.what;
    EXPECT_EQ(record(b), words({0, 0, 0, 0})) << c.what;
  }
  QX_BufferArray b;
  EXPECT_EQ(b << static_cast<FILE*>(nullptr), 0);
  EXPECT_EQ(b >> static_cast<FILE*>(nullptr), 0);
  cipher_test::ScratchDir dir;
  EXPECT_EQ(b << dir.file("absent"), 0);
  EXPECT_EQ(b >> dir.file("no/folder"), 0);
}

TEST(BufferArray, CriptRestoresAnySize) {
  for (int round = 0; round < 20; ++round) {
    for (size_t n : kSizes) {
      std::string text = pattern(n);
      QX_BufferArray b(mallocCopy(text), static_cast<int>(n), false, true);
      ASSERT_EQ(b.cript(), 1) << n;
      // An empty buffer too: cript and uncript agree on every size.
      EXPECT_EQ(b.isCript(), 1) << n;
      EXPECT_EQ(b.cript(), 0) << n;
      ASSERT_EQ(b.uncript(), 1) << n;
      EXPECT_EQ(b.isCript(), 0) << n;
      EXPECT_EQ(bytesOf(b), text) << n;
      EXPECT_EQ(b.uncript(), 0) << n;
      EXPECT_TRUE(b.getShakedIterator().empty()) << n;
      EXPECT_TRUE(b.getSwapedLine().empty()) << n;

      // Again on the same cut, and through a record.
      ASSERT_EQ(b.cript(), 1) << n;
      std::vector<char> bytes = record(b);
      if (n == 0) {
        EXPECT_EQ(bytes.size(), 16u);
      }
      FILE* f = fileWith(bytes);
      QX_BufferArray read;
      ASSERT_EQ(read << f, 1) << n;
      std::fclose(f);
      // The record of an empty buffer holds no state word (16 bytes).
      EXPECT_EQ(read.uncript(), n == 0 ? 0 : 1) << n;
      EXPECT_EQ(bytesOf(read), text) << n;
    }
  }
}

TEST(BufferArray, CriptKeepsAnEarlierShake) {
  std::string text = pattern(3000);
  QX_BufferArray b(mallocCopy(text), 3000, false, true);
  b.shake();
  std::vector<int32_t> steps = b.getShakedIterator();
  ASSERT_EQ(b.cript(), 1);
  EXPECT_EQ(b.getShakedIterator(), steps);
  ASSERT_EQ(b.uncript(), 1);
  EXPECT_EQ(bytesOf(b), text);
  EXPECT_TRUE(b.getShakedIterator().empty());
}

TEST(BufferArray, BlockCutCoversTheLength) {
  for (int round = 0; round < 50; ++round) {
    for (int length : {1, 3, 4, 11, 12, 13, 50, 1000, 1 << 20}) {
      std::vector<int32_t> blocks = QX_ShakedArray(length).getArray();
      ASSERT_FALSE(blocks.empty()) << length;
      int64_t sum = 0;
      std::map<int32_t, int> seen;
      for (int32_t d : blocks) {
        ASSERT_GE(d, 0) << length;
        sum += d;
        ++seen[d];
      }
      EXPECT_GE(sum, length) << length;
      if (blocks.size() == 1) {
        EXPECT_EQ(blocks[0], length);  // too short to cut
        EXPECT_LT(length, 12);
      } else {
        for (const auto& [d, count] : seen) EXPECT_EQ(count % 2, 0) << length << " " << d;
      }
    }
  }
  EXPECT_TRUE(QX_ShakedArray(3).getArray() == std::vector<int32_t>{3});
  EXPECT_TRUE(QX_ShakedArray(0).getArray().empty());
  EXPECT_TRUE(QX_ShakedArray(-5).getArray().empty());
}

TEST(BufferArray, ResizeTakesTheCut) {
  QX_BufferArray b(mallocCopy("abc"), 3, 2, false, true);
  EXPECT_EQ(b.resize(), 0);
  EXPECT_EQ(b.lineLength(), 2);
  ASSERT_EQ(b.cript(), 1);
  EXPECT_EQ(b.lineLength(), 1);
  EXPECT_EQ(b.columnLength(0), 3);
}

TEST(BufferArray, WholeBufferSwap) {
  struct Case {
    std::string in, out;
  };
  const Case kCases[] = {{"", ""}, {"a", "a"}, {"ab", "ba"}, {"abc", "cba"}, {"abcd", "dcba"}};
  for (const Case& c : kCases) {
    QX_BufferArray b(mallocCopy(c.in), static_cast<int>(c.in.size()), false, true);
    b.swap();
    EXPECT_EQ(bytesOf(b), c.out);
    std::string s = c.in;
    swap(s);
    EXPECT_EQ(s, c.out);
    s = c.in;
    swap(s, nullptr);
    EXPECT_EQ(s, c.out);
    std::string raw = c.in;
    swap(raw.data(), raw.size());
    EXPECT_EQ(raw, c.out);
    raw = c.in;
    swap(reinterpret_cast<unsigned char*>(raw.data()), raw.size(), nullptr);
    EXPECT_EQ(raw, c.out);
  }
  for (size_t n = 0; n < 70; ++n) {
    std::string text = pattern(n);
    QX_BufferArray b(mallocCopy(text), static_cast<int>(n), false, true);
    b.swap();
    EXPECT_EQ(bytesOf(b), std::string(text.rbegin(), text.rend())) << n;
  }
}

TEST(BufferArray, LineGeometry) {
  char text[] = "abcde";
  QX_BufferArray b(text, 5, 2, 3, true, false);
  EXPECT_EQ(b.lineLength(), 2);
  EXPECT_EQ(b.columnLength(0), 3);
  EXPECT_EQ(b.columnLength(1), 3);
  EXPECT_EQ(b.columnLength(2), 0);
  EXPECT_EQ(b.columnLength(-1), 0);
  EXPECT_EQ(b.at(1, 1), text + 4);
  EXPECT_EQ(b.at(1, 2), nullptr);  // inside the line, past the buffer
  EXPECT_EQ(b.at(2, 0), nullptr);
  b.set(1, 0, 'X');
  b.set(1, 2, 'Y');
  EXPECT_STREQ(text, "abcXe");

  QX_BufferArray none(text, 5, false, true);
  none.detachBuffer();
  EXPECT_EQ(none.lineLength(), 1);
  EXPECT_EQ(none.columnLength(0), 0);
  EXPECT_EQ(none.at(0, 4), text + 4);

  // A line count of 0 or below is one line.
  QX_BufferArray one(text, 5, 0, true, true);
  EXPECT_EQ(one.lineLength(), 1);
  EXPECT_EQ(one.columnLength(0), 5);
}

TEST(BufferArray, LineReversalAndExchange) {
  struct Case {
    const char* what;
    std::vector<int> table;
    void (*op)(QX_BufferArray&);
    std::string out;
  };
  const Case kCases[] = {
      {"middle line", {2, 5, 9}, [](QX_BufferArray& b) { b.swap(1); }, "abgfedch"},
      {"line past the end is clipped", {2, 8, 1}, [](QX_BufferArray& b) { b.swap(1); }, "abcdhgfe"},
      {"last line starting past the end",
       {2, 8, 1},
       [](QX_BufferArray& b) { b.swap(2); },
       "abcdefgh"},
      {"last line runs to the end", {3, 2}, [](QX_BufferArray& b) { b.swap(1); }, "abchgfed"},
      {"swapLastLine", {3, 2}, [](QX_BufferArray& b) { b.swapLastLine(); }, "abchgfed"},
      {"swapLine keeps the last line's length",
       {3, 2},
       [](QX_BufferArray& b) { b.swapLine(1); },
       "abcedfgh"},
      {"zero-length line", {0, 8}, [](QX_BufferArray& b) { b.swap(0); }, "abcdefgh"},
      {"exchange equal lines",
       {3, 3, 2},
       [](QX_BufferArray& b) { b.inverseLine(0, 1); },
       "defabcgh"},
      {"exchange clipped at the end",
       {3, 3, 3},
       [](QX_BufferArray& b) { b.inverseLine(1, 2); },
       "abcghfde"},
      {"unequal lines stay", {3, 2, 3}, [](QX_BufferArray& b) { b.inverseLine(0, 1); }, "abcdefgh"},
      {"free swap of a line", {3, 5}, [](QX_BufferArray& b) { swap(b, 0); }, "cbadefgh"},
  };
  for (const Case& c : kCases) {
    QX_BufferArray b(mallocCopy("abcdefgh"), 8, false, true);
    int* table = new int[c.table.size()];
    std::copy(c.table.begin(), c.table.end(), table);
    b.setAxe(table, static_cast<int>(c.table.size()));
    c.op(b);
    EXPECT_EQ(bytesOf(b), c.out) << c.what;
  }
}

// Long lines go 16 bytes at a time: every length up to past a few blocks.
TEST(BufferArray, LongLinesExchangeExactly) {
  for (int n = 1; n < 70; ++n) {
    const std::string text = pattern(static_cast<size_t>(2 * n));
    QX_BufferArray b(mallocCopy(text), 2 * n, false, true);
    b.setAxe(new int[2]{n, n}, 2);
    b.inverseLine(0, 1);
    const size_t half = static_cast<size_t>(n);
    EXPECT_EQ(bytesOf(b), text.substr(half) + text.substr(0, half)) << n;
  }
}

TEST(BufferArray, OwnershipFollowsTheFlags) {
  // Freed with delete[] (the sanitizer builds catch a mismatch).
  { QX_BufferArray arrayOwned(new char[4]{'a', 'b', 'c', 'd'}, 4, false, false); }

  char stack[3] = {'x', 'y', 'z'};
  {
    QX_BufferArray detached(stack, 3, true, true);
    detached.swap();
    EXPECT_EQ(detached.detachBuffer(), 0);
  }
  EXPECT_EQ(std::string(stack, 3), "zyx");
  {
    QX_BufferArray later(stack, 3, false, true);
    EXPECT_EQ(later.detachBuffer(), 1);
    EXPECT_EQ(later.detachBuffer(), 0);
  }

  QX_BufferArray b(mallocCopy("old"), 3, false, true);
  b.setBuffer(mallocCopy("newer"), 5, 1);
  EXPECT_EQ(bytesOf(b), "newer");
  EXPECT_EQ(b.isCript(), 1);
  EXPECT_EQ(b.clear(), 1);
  EXPECT_EQ(b.size(), 0);
  EXPECT_EQ(b.isCript(), 0);
  EXPECT_EQ(b.erase(), 1);
}

TEST(ByteHelpers, UnkeyedRotateIsABijection) {
  unsigned char u[256];
  char c[256];
  for (int i = 0; i < 256; ++i) u[i] = static_cast<unsigned char>(i);
  std::memcpy(c, u, 256);
  rotate(u, 256);
  rotate(c, 256);
  EXPECT_EQ(u[0], 32);
  EXPECT_EQ(u[223], 255);
  EXPECT_EQ(u[224], 0);
  EXPECT_EQ(u[255], 31);
  EXPECT_EQ(std::memcmp(u, c, 256), 0);
  unrotate(u, 256);
  unrotate(c, 256);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(u[i], i);
    EXPECT_EQ(static_cast<unsigned char>(c[i]), i);
  }
}

TEST(ByteHelpers, KeyedRotateIsExact) {
  const char values[] = {'\x10', '\xF0'};
  const unsigned char signs[] = {0, 1, 2};
  QX_MonoBitsCertKey key(QX_MonoBitsOscillation(values, 2), QX_MonoBitsOscillator(signs, 3));

  // Positions count from the last byte: d = 16, -16 / 2, (sign 2: none), -16.
  unsigned char u[] = {0x00, 0x10, 0xFF, 0x80};
  rotate(u, 4, &key);
  EXPECT_EQ(std::vector<unsigned char>(u, u + 4),
            (std::vector<unsigned char>{0xF0, 0x10, 0xF7, 0x90}));
  unrotate(u, 4, &key);
  EXPECT_EQ(std::vector<unsigned char>(u, u + 4),
            (std::vector<unsigned char>{0x00, 0x10, 0xFF, 0x80}));

  char c[] = {'\x00', '\x10', '\xFF', '\x80'};
  rotate(c, 4, &key);
  EXPECT_EQ(std::string(c, 4), "\xF0\x10\x0F\x90");
  unrotate(c, 4, &key);
  EXPECT_EQ(std::string(c, 4), std::string("\x00\x10\xFF\x80", 4));
}

TEST(ByteHelpers, KeyedRotateRestoresEveryByte) {
  QX_MonoBitsCertKey key(0, 0);
  const char values[] = {'\x7F', '\x80', '\x01', '\xFF', '\x00', '\x33', '\xC5'};
  const unsigned char signs[] = {0, 1, 1, 0, 5};
  key = QX_MonoBitsCertKey(QX_MonoBitsOscillation(values, 7), QX_MonoBitsOscillator(signs, 5));
  std::string text;
  for (int round = 0; round < 9; ++round) {
    for (int b = 0; b < 256; ++b) text.push_back(static_cast<char>(b));
  }
  std::string u = text;
  unsigned char* up = reinterpret_cast<unsigned char*>(u.data());
  rotate(up, static_cast<int>(u.size()), &key);
  EXPECT_NE(u, text);
  unrotate(up, static_cast<int>(u.size()), &key);
  EXPECT_EQ(u, text);
  std::string c = text;
  rotate(c.data(), static_cast<int>(c.size()), &key);
  EXPECT_NE(c, text);
  unrotate(c.data(), static_cast<int>(c.size()), &key);
  EXPECT_EQ(c, text);

  // No key, or one without values or signs, leaves the bytes.
  QX_MonoBitsCertKey empty(0, 0);
  for (QX_MonoBitsCertKey* k : {static_cast<QX_MonoBitsCertKey*>(nullptr), &empty}) {
    std::string s = text;
    rotate(s.data(), static_cast<int>(s.size()), k);
    rotate(reinterpret_cast<unsigned char*>(s.data()), static_cast<int>(s.size()), k);
    EXPECT_EQ(s, text);
  }
}

TEST(ByteHelpers, XorTwiceRestores) {
  std::string data = pattern(100);
  std::string key = pattern(101).substr(1);
  std::string d = data;
  xor_cript(d.data(), key.data(), 100);
  EXPECT_NE(d, data);
  EXPECT_EQ(static_cast<char>(d[0] ^ key[0]), data[0]);
  xor_cript(d.data(), key.data(), 100);
  EXPECT_EQ(d, data);
}
