/*
 * Pins how QX_SecretString codes text with a QX_CertKey: each byte becomes one 32-bit code by
 * adding or subtracting a key value, and decoding undoes it. Values and signs are both picked by
 * position, each table wrapping at its own length. Tests with the tiny key compare exact records,
 * a 32-bit count followed by the codes, while larger keys are checked by round trips or by working
 * the formula out again. A string refers to its key by address, so the key has to outlive it. The
 * global key is state of the whole process, which the WithBuiltInKey fixture installs and
 * detaches.
 */
#include "qxapi/foundation/secret_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/cipher_test_util.h"
#include "qxapi/foundation/string_key.h"

using namespace qxapi::certificate;
using namespace std::string_literals;
using cipher_test::fileBytes;
using cipher_test::fileWith;
using cipher_test::words;

namespace {

// A sign of 1 adds the value on coding and 0 subtracts it. With lengths 2 and 3 the pairing of
// value and sign repeats only after six positions, so mixing up the two indexes shows within four
// letters.
const int32_t kTinyValues[] = {10, 20};
const int32_t kTinySigns[] = {1, 0, 1};

QX_CertKey tinyKey() {
  return QX_CertKey(QX_Oscillation(kTinyValues, 2), QX_Oscillator(kTinySigns, 3));
}

std::vector<char> record(const QX_SecretString& s) {
  FILE* f = std::tmpfile();
  // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
  // function that returns one.
  EXPECT_EQ(s >> f, 1);
  std::vector<char> out = fileBytes(f);
  std::fclose(f);
  return out;
}

std::vector<char> memoryRecord(const QX_SecretString& s) {
  // saveToMemory gets a bare pointer and no length, so the buffer must have getInMemorySize()
  // bytes before the call.
  std::vector<char> out(static_cast<size_t>(s.getInMemorySize()));
  EXPECT_EQ(s.saveToMemory(out.data()), 1);
  return out;
}

// Every byte but NUL, several times over, so both key indexes wrap.
std::string allBytes() {
  // NUL is left out because coding stops at the first one, which would cut the text short. The
  // result has 3 * 255 = 765 bytes.
  std::string s;
  for (int round = 0; round < 3; ++round) {
    for (int b = 1; b < 256; ++b) s.push_back(static_cast<char>(b));
  }
  return s;
}

// Whether setGlobalStringKey accepts an argument of type T.
template <typename T, typename = void>
struct CanInstall : std::false_type {};
// Chosen only when the call compiles; otherwise substitution fails quietly and the false case
// above stands. declval gives an lvalue for T& and a temporary for plain T, which is how the two
// kinds of argument are told apart.
template <typename T>
struct CanInstall<T, std::void_t<decltype(setGlobalStringKey(std::declval<T>()))>>
    : std::true_type {};

// Installs the built-in key for one test and removes it afterwards.
class WithBuiltInKey : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(updateStringKey(), 1); }
  // A key left installed would be picked up by strings in later tests that name no key.
  void TearDown() override { detachGlobalStringKey(); }
};

}  // namespace

TEST(SecretString, TinyKeyCodesAreExact) {
  QX_CertKey key = tinyKey();
  struct Case {
    std::string text;
    std::vector<char> record;
  };
  // Fourth letter of "abcd": position 3 takes value 3 % 2 = 1, which is 20, and sign 3 % 3 = 0,
  // which adds, so 100 + 20 = 120. For 0x80 the sum is -128 + 10 = -118. The last row has a NUL
  // inside, and only the two letters before it are coded.
  const Case kCases[] = {
      // 'a'+10, 'b'-20, 'c'+10, 'd'+20: values wrap every 2, signs every 3.
      {"abcd", words({4, 107, 78, 109, 120})},
      // Bytes from 0x80 count as negative.
      {"\x80\xff", words({2, -118, -21})},
      {"", words({0})},
      {"ab\0cd"s, words({2, 107, 78})},
  };
  for (const Case& c : kCases) {
    QX_SecretString s(&key, c.text);
    EXPECT_EQ(record(s), c.record) << c.text;
    EXPECT_EQ(memoryRecord(s), c.record) << c.text;
    // The size covers the count as well: four codes take 4 + 4 * 4 = 20 bytes.
    EXPECT_EQ(s.getInMemorySize(), static_cast<long>(c.record.size())) << c.text;
    EXPECT_EQ(s.getString(), std::string(c.text.c_str())) << c.text;
  }
}

// 'a' is 97, and INT_MAX + 97 wraps to INT_MIN + 96. Going down, -128 - INT_MAX wraps to
// 2147483521. Decoding wraps the other way, so both texts come back.
TEST(SecretString, ArithmeticWrapsIn32Bits) {
  const int32_t values[] = {INT_MAX};
  const int32_t up[] = {1};
  const int32_t down[] = {0};
  QX_CertKey add(QX_Oscillation(values, 1), QX_Oscillator(up, 1));
  QX_CertKey sub(QX_Oscillation(values, 1), QX_Oscillator(down, 1));
  QX_SecretString a(&add, "a");
  QX_SecretString b(&sub, "\x80");
  EXPECT_EQ(record(a), words({1, INT_MIN + 96}));
  EXPECT_EQ(record(b), words({1, 2147483521}));
  EXPECT_EQ(a.getString(), "a");
  EXPECT_EQ(b.getString(), "\x80");
}

TEST(SecretString, PositionsContinueAcrossAppends) {
  QX_CertKey key(7, 3);
  QX_SecretString whole(&key, "abcdefghij");
  QX_SecretString parts(&key, "abc");
  // These letters start at position 3, not 0. If an append began the key again, the codes would
  // differ from those of the whole text.
  parts.append("defg");
  parts += "hij";
  EXPECT_EQ(record(parts), record(whole));

  parts.clear();
  EXPECT_EQ(parts.size(), 0);
  // clear() also takes the position back to 0, so the next text is coded like that of a new
  // string.
  parts.append("abc");
  EXPECT_EQ(record(parts), record(QX_SecretString(&key, "abc")));

  // Assignment replaces the codes and starts again at position 0, but the string keeps its key.
  parts = "abcdefghij";
  EXPECT_EQ(record(parts), record(whole));
  EXPECT_EQ(parts.getKey(), &key);
}

TEST(SecretString, EveryByteRoundTripsOnLongTexts) {
  for (const QX_CertKey& key :
       {QX_CertKey(100, 5), QX_CertKey(1, 1), QX_CertKey(1024, 64), QX_CertKey(4099, 7)}) {
    std::string text = allBytes();
    QX_SecretString s(&key, text);
    ASSERT_EQ(s.size(), static_cast<int32_t>(text.size()));
    EXPECT_EQ(s.getString(), text);
    EXPECT_EQ(s == text, 1);

    // Appending in uneven pieces gives the same codes.
    QX_SecretString pieces(&key, "");
    // 765 bytes make twenty pieces of 37 and a last one of 25, so the pieces begin at many
    // different key positions.
    for (size_t at = 0; at < text.size(); at += 37) pieces += text.substr(at, 37);
    EXPECT_EQ(record(pieces), record(s));
  }
}

// Decoding by the key's formula, byte for byte, for any codes (high bits
// set too): short texts have a path of their own, taken when the key's
// table is the one used last; the first decode after another key's takes
// the general one. Both must give the formula's bytes at every length.
TEST(SecretString, EveryLengthDecodesByTheFormulaOnBothPaths) {
  const QX_CertKey other = tinyKey();
  const QX_SecretString otherText(&other, "x");
  for (const QX_CertKey& key : {tinyKey(), QX_CertKey(100, 5), QX_CertKey(1024, 64),
                                QX_CertKey(4099, 7)}) {
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 40; ++n) lengths.push_back(n);
    for (size_t n : {100, 1029, 1030, 1031, 3000}) lengths.push_back(n);
    // A fixed start value makes the same codes on each run, so a failing length can be repeated.
    // The sequence runs on from one length to the next.
    uint32_t seed = 12345;
    for (size_t n : lengths) {
      // The string takes the array over in setBuffer, so it is not deleted here.
      int32_t* codes = new int32_t[n + 1];
      std::string expected;
      for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        codes[i] = static_cast<int32_t>(seed);
        const uint32_t v = static_cast<uint32_t>(key.getValue(i % key.getLength()));
        // Unsigned arithmetic wraps where signed would overflow, and only the low byte of the
        // difference is kept. Codes with high bits set therefore still have one defined result.
        const uint32_t term = key.getIterator(i % key.getItrLength()) == 1 ? v : 0u - v;
        expected.push_back(static_cast<char>(static_cast<uint8_t>(seed - term)));
      }
      QX_SecretString s(&key, "");
      s.setBuffer(codes, static_cast<int32_t>(n));
      // Decoding with the other key makes that key's table the last one used. The first decode
      // below then takes the general path, and the second finds its own table ready and may take
      // the short one.
      ASSERT_EQ(otherText.getString(), "x");
      EXPECT_EQ(s.getString(), expected) << n << " bytes, first decode";
      EXPECT_EQ(s.getString(), expected) << n << " bytes, again";
      EXPECT_EQ(s == expected, 1) << n << " bytes";
    }
  }
}

// Coding keeps work per key; a key whose tables change afterwards (in place,
// by a read, or by a move) codes with its new tables.
TEST(SecretString, KeyChangedAfterUseCodesWithItsNewTables) {
  const int32_t values[] = {10, 20};
  const int32_t signs[] = {1, 0, 1};
  const int32_t otherValues[] = {3};
  QX_CertKey key(QX_Oscillation(values, 2), QX_Oscillator(signs, 3));
  const std::string text(300, 'a');  // long enough for every coding path
  auto codesOf = [&](const QX_CertKey& k) { return record(QX_SecretString(&k, text)); };
  const std::vector<char> before = codesOf(key);
  EXPECT_EQ(record(QX_SecretString(&key, "a")), words({1, 'a' + 10}));

  key.getOscillation() = QX_Oscillation(otherValues, 1);
  // Only the values are replaced: the single value 3 now serves both positions, and the signs
  // still add first and subtract second.
  EXPECT_EQ(record(QX_SecretString(&key, "ab")), words({2, 'a' + 3, 'b' - 3}));
  EXPECT_NE(codesOf(key), before);

  cipher_test::ScratchDir dir;
  const std::string path = dir.file("k.key");
  ASSERT_EQ(QX_CertKey(QX_Oscillation(values, 2), QX_Oscillator(signs, 3)) >> path, 1);
  // Reading the original tables back into the changed key must give the first codes again, byte
  // for byte.
  ASSERT_EQ(key << path, 1);
  EXPECT_EQ(codesOf(key), before);

  key.getOscillation().sizeTo(5);
  QX_SecretString fresh(&key, text);
  // Only the round trip is checked after the resize, so the test does not depend on what the added
  // values are.
  EXPECT_EQ(fresh.getString(), text);
  QX_CertKey moved = std::move(key);
  EXPECT_EQ(QX_SecretString(&moved, text).getString(), text);
  EXPECT_EQ(QX_SecretString(&key, text).size(), 0);  // left empty: refuses

  // The version the kept work is filed under: a copy keeps it, a change or
  // a move away from the table gives a new one.
  QX_Oscillation table(values, 2);
  const uint64_t version = table.version();
  QX_Oscillation copy = table;
  EXPECT_EQ(copy.version(), version);
  QX_Oscillation taken = std::move(copy);
  EXPECT_EQ(taken.version(), version);
  EXPECT_NE(copy.version(), version);  // NOLINT(bugprone-use-after-move): left empty
  // The table already has two values, yet the call still gives a new version. A resize counts as a
  // change even when the length stays the same.
  table.sizeTo(2);
  EXPECT_NE(table.version(), version);
}

TEST(SecretString, Comparison) {
  QX_CertKey key = tinyKey();
  QX_SecretString s(&key, "hello");
  EXPECT_EQ(s == "hello", 1);
  EXPECT_EQ(s != "hello", 0);
  // Equal length is part of equality: a text that is only the beginning of the other does not
  // match, whichever of the two is longer.
  EXPECT_EQ(s == "hell", 0);
  EXPECT_EQ(s == "hello!", 0);
  EXPECT_EQ(s != "hellp", 1);
  EXPECT_EQ(QX_SecretString(&key, "") == "", 1);
}

TEST(SecretString, OtherKeyGivesOtherBytesWithoutError) {
  QX_CertKey key = tinyKey();
  const int32_t values[] = {11, 20};
  QX_CertKey other(QX_Oscillation(values, 2), QX_Oscillator(kTinySigns, 3));
  std::vector<char> bytes = record(QX_SecretString(&key, "abcd"));
  FILE* f = fileWith(bytes);
  QX_SecretString read(&other, "");
  ASSERT_EQ(read << f, 1);
  std::fclose(f);
  // Nothing in the record tells which key made it, so the read succeeds and the text is simply
  // wrong. The first code, 107, gives 107 - 11 = 96, the backquote, where the right key gives 'a'.
  // The second position has the same value in both keys and still gives 'b'.
  EXPECT_EQ(read.getString(), "`bbd");
}

TEST(SecretString, RecordsRoundTripThroughFilePathAndMemory) {
  QX_CertKey key(100, 5);
  QX_SecretString s(&key, "a text of some length, longer than nothing");
  cipher_test::ScratchDir dir;
  const std::string path = dir.file("s.rec");
  ASSERT_EQ(s >> path, 1);
  // Starting from "old" shows that a read replaces the codes instead of adding to them.
  QX_SecretString fromPath(&key, "old");
  ASSERT_EQ(fromPath << path, 1);
  EXPECT_EQ(fromPath.getString(), s.getString());

  std::vector<char> image = memoryRecord(s);
  QX_SecretString fromMemory(&key, "old");
  ASSERT_EQ(fromMemory.loadFromMemory(image.data(), image.size()), 1);
  EXPECT_EQ(fromMemory.getString(), s.getString());

  // A count of 0 or below means no codes.
  for (int32_t count : {0, -5}) {
    // The two codes after the count are spare bytes; they must be neither taken as text nor
    // treated as an error.
    std::vector<char> empty = words({count, 1, 2});
    QX_SecretString r(&key, "old");
    ASSERT_EQ(r.loadFromMemory(empty.data(), empty.size()), 1);
    EXPECT_EQ(r.size(), 0);
    FILE* f = fileWith(empty);
    // The string is filled again, so that the empty result comes from the file read and not from
    // the memory load before it.
    r = "old";
    ASSERT_EQ(r << f, 1);
    std::fclose(f);
    EXPECT_EQ(r.getString(), "");
  }
}

TEST(SecretString, EmptyTextWritesCountZero) {
  // An empty text has nothing to code, so it needs no key and gives the same record with or
  // without a global one.
  QX_SecretString s(nullptr, "");
  EXPECT_EQ(s.size(), 0);
  EXPECT_EQ(record(s), words({0}));
  // The buffer is filled with another byte first, so the four zeros can only come from
  // saveToMemory.
  std::vector<char> image(4, '\x55');
  ASSERT_EQ(s.saveToMemory(image.data()), 1);
  EXPECT_EQ(image, words({0}));
  EXPECT_EQ(s.saveToMemory(nullptr), 0);
}

// A record has to be found complete before the old codes are given up. The huge count, with a
// single code behind it, must fail as an ordinary short record does.
TEST(SecretString, BadRecordsFailAndLeaveTheString) {
  QX_CertKey key = tinyKey();
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  const Case kCases[] = {
      {"nothing", {}},
      {"half a count", {'\2', '\0'}},
      {"fewer codes than counted", words({3, 107, 78})},
      {"huge count", words({0x7fffffff, 1})},
  };
  for (const Case& c : kCases) {
    QX_SecretString s(&key, "keep");
    FILE* f = fileWith(c.bytes);
    EXPECT_EQ(s << f, 0) << c.what;
    std::fclose(f);
    EXPECT_EQ(s.loadFromMemory(c.bytes.data(), c.bytes.size()), 0) << c.what;
    EXPECT_EQ(s.getString(), "keep") << c.what;
  }
  QX_SecretString s(&key, "keep");
  EXPECT_EQ(s << static_cast<FILE*>(nullptr), 0);
  EXPECT_EQ(s >> static_cast<FILE*>(nullptr), 0);
  EXPECT_EQ(s.loadFromMemory(nullptr, 4), 0);
  cipher_test::ScratchDir dir;
  EXPECT_EQ(s << dir.file("absent"), 0);
  EXPECT_EQ(s >> dir.file("no/folder"), 0);
  EXPECT_EQ(s.getString(), "keep");
}

// Both tables are needed, so a key with only values or only signs refuses like an empty one.
// Appending "" still succeeds, as there is nothing to code.
TEST(SecretString, KeyWithoutValuesOrSignsRefuses) {
  const QX_CertKey kUnusable[] = {
      QX_CertKey(0, 0),
      QX_CertKey(QX_Oscillation(kTinyValues, 2), QX_Oscillator()),
      QX_CertKey(QX_Oscillation(), QX_Oscillator(kTinySigns, 3)),
  };
  for (const QX_CertKey& key : kUnusable) {
    QX_SecretString s(&key, "abc");
    EXPECT_EQ(s.size(), 0);
    EXPECT_EQ(s.append("abc"), 0);
    EXPECT_EQ(s.size(), 0);
    EXPECT_EQ(s.append(""), 1);

    // Codes read from a record cannot be decoded with it.
    std::vector<char> bytes = words({2, 107, 78});
    ASSERT_EQ(s.loadFromMemory(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(s.getString(), "");
    // The codes are there but cannot be read, and this must not pass for an empty text:
    // getString() gives "", yet the comparison with "" fails. The refused append leaves both codes
    // in place.
    EXPECT_EQ(s == "", 0);
    EXPECT_EQ(s.append("x"), 0);
    EXPECT_EQ(s.size(), 2);
  }
}

TEST(SecretString, NoKeyAtAllRefuses) {
  // Detached here as well, so the result does not depend on which tests ran before.
  detachGlobalStringKey();
  QX_SecretString s("abc");
  EXPECT_EQ(s.getKey(), nullptr);
  // A constructor has no result to return, so the refusal shows only as a size of 0.
  EXPECT_EQ(s.size(), 0);
  EXPECT_EQ(s.append("abc"), 0);
  EXPECT_EQ(record(s), words({0}));
}

TEST(SecretString, SetBufferTakesTheCodes) {
  QX_CertKey key = tinyKey();
  QX_SecretString s(&key, "zz");
  int32_t* codes = new int32_t[4]{107, 78, 109, 120};
  s.setBuffer(codes, 4);
  EXPECT_EQ(s.getString(), "abcd");
  s.setBuffer(nullptr, 0);
  EXPECT_EQ(s.size(), 0);
}

TEST(SecretString, StreamOutput) {
  QX_CertKey key = tinyKey();
  QX_SecretString s(&key, "line");
  std::ostringstream a;
  a << s << '|';
  s >> a;
  // On a general output stream << writes the bare text and >> adds a newline. For an ofstream <<
  // adds the newline too, as the second half checks.
  EXPECT_EQ(a.str(), "line|line\n");

  cipher_test::ScratchDir dir;
  const std::string path = dir.file("out.txt");
  {
    // The stream closes at the end of this block, so the text is in the file before it is read
    // back.
    std::ofstream out(path);
    out << s;
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "line\n");
}

TEST_F(WithBuiltInKey, NullKeyUsesTheBuiltInKey) {
  // SetUp has already installed the key; a repeated call must succeed too.
  EXPECT_EQ(updateStringKey(), 1);
  EXPECT_EQ(globalStringKey(), &GLOBAL_QUICK_CERT_KEY);
  std::string text = allBytes();
  QX_SecretString byNull(nullptr, text);
  QX_SecretString byDefault(text);
  QX_SecretString byKey(&GLOBAL_QUICK_CERT_KEY, text);
  EXPECT_EQ(byNull.getKey(), &GLOBAL_QUICK_CERT_KEY);
  EXPECT_EQ(record(byNull), record(byKey));
  EXPECT_EQ(record(byDefault), record(byKey));
  EXPECT_EQ(byNull.getString(), text);
}

// These checks are made by the compiler, so a mistake stops the build. The const temporary has a
// line of its own because it would otherwise bind to a const reference.
TEST(GlobalStringKey, RefusesATemporaryKey) {
  // Only the address is kept: a temporary would be gone before first use.
  static_assert(CanInstall<QX_CertKey&>::value);
  static_assert(CanInstall<const QX_CertKey&>::value);
  static_assert(!CanInstall<QX_CertKey>::value);
  static_assert(!CanInstall<const QX_CertKey>::value);
}

TEST_F(WithBuiltInKey, StringKeepsTheKeyItWasMadeWith) {
  QX_SecretString before("abc");
  QX_CertKey other = tinyKey();
  EXPECT_EQ(setGlobalStringKey(other), 1);
  // The key is looked up when the string is made. Installing another one later neither changes the
  // key of the earlier string nor spoils its codes.
  QX_SecretString after("abc");
  EXPECT_EQ(before.getKey(), &GLOBAL_QUICK_CERT_KEY);
  EXPECT_EQ(after.getKey(), &other);
  EXPECT_EQ(before.getString(), "abc");
  EXPECT_EQ(record(after), words({3, 107, 78, 109}));
}
