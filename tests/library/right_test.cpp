/*
 * Pins the byte form of the right record and the way it is read back. The helpers build the
 * expected bytes by hand, from single text records up to a whole file, so the library's writer is
 * checked against something other than itself. Tests compare these bytes with what >> writes, then
 * feed whole, altered or shortened copies to <<. Both operators answer 1 for success and 0 for
 * failure, and a refused load must leave the record as it was. Loading a record or its space
 * prints to stdout, so those loads run between a capture and its release.
 */
#include "qxapi/library/right.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "library/library_test_util.h"

using namespace qxapi::right;
using library_test::le;
using library_test::readAll;
using library_test::writeAll;

namespace {

// Text form: a four-byte length, then that many bytes with no terminator, so "USA" takes 7 bytes.
std::string record(const std::string& s) { return le<int32_t>(static_cast<int32_t>(s.size())) + s; }

// Five flag bytes, one per continent and all allowed, then a country count of zero: 9 bytes.
std::string defaultElement() { return std::string(5, '\1') + le<int32_t>(0); }

// A box is 31 elements back to back with no count in front, 31 * 9 = 279 bytes while no element
// lists a country.
std::string defaultBox() {
  std::string out;
  for (int i = 0; i < 31; ++i) out += defaultElement();
  return out;
}

std::string defaultSpace() {
  return record("en-US") + record("America") + record("USA") + record("California") +
         record("Bekerly") + record("Silicon valley") + le<int32_t>(2) + le<int32_t>(2) +
         le<int32_t>(0);
}

// Period i is 48 copies of the character fill + i, so each period can be told from its neighbours:
// three periods from 'x' hold 'x', 'y' and 'z'.
std::string defaultFile(int32_t periods = 0, char fill = 0) {
  std::string out = le<int32_t>(1) + le<int32_t>(-1) + le<int32_t>(-1) + le<int32_t>(-1) +
                    le<int32_t>(4) + defaultSpace() + defaultBox() + le<int32_t>(periods);
  for (int32_t i = 0; i < periods; ++i) out += std::string(48, static_cast<char>(fill + i));
  return out;
}

template <typename T>
std::string formOf(const T& part) {
  // The EXPECT inside the lambda does not stop the test, so after a failed write the caller still
  // compares whatever bytes came out.
  return library_test::written([&](FILE* f) { EXPECT_EQ(part >> f, 1); });
}

using library_test::fileWith;

class RightTest : public library_test::ScratchTest {};

// The size adds up as version 4, age 16, space 82, box 279 and period count 4. The space is six
// texts of 70 bytes with their lengths, plus three integers.
TEST_F(RightTest, DefaultFileIs385Bytes) {
  QX_Right r;
  ASSERT_EQ(r >> path("r.bin"), 1);
  const std::string bytes = readAll(path("r.bin"));
  EXPECT_EQ(bytes.size(), 385u);
  EXPECT_EQ(bytes, defaultFile());
  EXPECT_EQ(formOf(r.boxRight()).size(), 279u);
}

TEST_F(RightTest, ReadEchoesEveryValue) {
  writeAll(path("r.bin"), defaultFile());
  QX_Right r;
  // A value unlike the default makes the final comparison with a new record prove that the load
  // replaced the city.
  r.setCity("elsewhere");
  testing::internal::CaptureStdout();
  ASSERT_EQ(r << path("r.bin"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Right loader version: 1\n"
            "Age ciblee: -1\nAge minimum: -1\nAge maximum: -1\nNiveau de l'age: 4\n"
            "Language loaded: en-US\nContinent loaded: America\nCountry loaded: USA\n"
            "State loaded: California\nTown loaded: Bekerly\nCity loaded: Silicon valley\n"
            "Space loaded\nRight loaded\n");
  EXPECT_EQ(r, QX_Right());
}

TEST_F(RightTest, RoundTripOfChangedRecord) {
  QX_Right r;
  r.setAge(12);
  r.setMinAge(10);
  r.setMaxAge(99);
  r.setLanguage("fr-FR");
  r.setContinent("Europe");
  r.setCountry("France");
  // An empty text must survive too: it is stored as length 0 with no bytes after it.
  r.setState("");
  r.setTown(std::string(1000, 't'));  // longer than any fixed buffer
  r.setCity("Lyon");
  r.setArea(7);
  r.setProfession(8);
  r.setAreaMode(9);
  // One listed country makes its element four bytes longer, so what follows in the file moves and
  // the reader has to go by the stored count, not by fixed offsets.
  r.boxRight().critic.elements[9].addCountry(250);
  r.boxRight().bad.elements[0].allowAsia(false);
  ASSERT_EQ(r >> path("r.bin"), 1);
  QX_Right back;
  testing::internal::CaptureStdout();
  ASSERT_EQ(back << path("r.bin"), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(back, r);
  // These checks do not lean on operator==, which could miss a field.
  EXPECT_EQ(back.getTown().size(), 1000u);
  EXPECT_EQ(back.getArea(), 7);
  EXPECT_EQ(back.getProfession(), 8);
  EXPECT_EQ(back.getAreaMode(), 9);
}

TEST_F(RightTest, OtherVersionsAreRefused) {
  for (int32_t version : {2, 0}) {
    // Only the first four bytes change; the rest is a valid file, so the version alone causes the
    // refusal.
    writeAll(path("v.bin"), le<int32_t>(version) + defaultFile().substr(4));
    QX_Right r;
    r.setAge(5);
    testing::internal::CaptureStdout();
    EXPECT_EQ(r << path("v.bin"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Right loader version: " + std::to_string(version) +
                  "\nFile not recognize us an intelligent file\n");
    // The refused number is printed but not stored: the record keeps its own version and the age
    // set before the load.
    EXPECT_EQ(r.getVersion(), 1);
    EXPECT_EQ(r.getAge(), 5);
  }
  // With no bytes to read, the version counts as 0 and takes the same refusal as a stored 0. An
  // absent file is refused earlier, before the version line is printed.
  writeAll(path("empty.bin"), "");
  QX_Right r;
  testing::internal::CaptureStdout();
  EXPECT_EQ(r << path("empty.bin"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Right loader version: 0\nFile not recognize us an intelligent file\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(r << path("absent.bin"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(RightTest, TruncatedOrOvercountedFilesLeaveRecord) {
  const std::string good = defaultFile(2, 'a');
  // Offset 381, where the period count starts: version, age, space and box lie before it.
  const size_t boxEnd = 4 + 16 + 82 + 279;
  std::vector<std::pair<const char*, std::string>> cases;
  // The cuts fall in the age, just before the first text, in the second text's length, in the area
  // mode, in the box, before the period count, and one byte short of the end of the first and of
  // the second period.
  for (size_t cut : {size_t{5}, size_t{20}, size_t{30}, size_t{100}, size_t{200}, boxEnd,
                     boxEnd + 4 + 47, good.size() - 1}) {
    cases.push_back({"cut", good.substr(0, cut)});
  }
  // The counts below promise far more than the file holds. 1 << 30 periods of 48 bytes would be
  // about 51 GB, so the reader must refuse rather than reserve room by the stored number.
  std::string counted = good;
  counted.replace(boxEnd, 4, le<int32_t>(1 << 30));
  cases.push_back({"period count", counted});
  std::string negative = good;
  negative.replace(boxEnd, 4, le<int32_t>(-1));
  cases.push_back({"negative period count", negative});
  // Offset 107 is the country count of the first element, just after its five flags. 1 << 29 ids
  // of four bytes make 2^31 bytes, one more than a signed 32-bit size can hold.
  std::string ids = good;
  ids.replace(4 + 16 + 82 + 5, 4, le<int32_t>(1 << 29));
  cases.push_back({"country count", ids});
  // Offset 20 is the length of the language, the first text after version and age.
  std::string text = good;
  text.replace(20, 4, le<int32_t>(1 << 30));
  cases.push_back({"text length", text});

  for (const auto& [what, bytes] : cases) {
    writeAll(path("t.bin"), bytes);
    // Each case gets a new record, so nothing left by one load can hide a change made by the next.
    QX_Right r;
    r.setCity("kept");
    r.setAge(3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(r << path("t.bin"), 0) << what << " " << bytes.size();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.getCity(), "kept") << what << " " << bytes.size();
    EXPECT_EQ(r.getAge(), 3) << what;
    // In the last cut the first period is complete, yet it must not show up in the record either.
    EXPECT_TRUE(r.periodes().empty()) << what;
  }
}

TEST_F(RightTest, PeriodsReadTwiceAreNotAppended) {
  writeAll(path("p.bin"), defaultFile(3, 'x'));
  QX_Right r;
  testing::internal::CaptureStdout();
  ASSERT_EQ(r << path("p.bin"), 1);
  ASSERT_EQ(r << path("p.bin"), 1);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(r.periodes().size(), 3u);
  // The third period is filled with 'x' + 2.
  EXPECT_EQ(r.periodes()[2].first()[0], 'z');
  ASSERT_EQ(r >> path("again.bin"), 1);
  EXPECT_EQ(readAll(path("again.bin")), defaultFile(3, 'x'));

  QX_Right copy(r);
  EXPECT_EQ(copy.periodes(), r.periodes());
  // Assigning a default record must also drop the periods the copy held.
  copy = QX_Right();
  EXPECT_TRUE(copy.periodes().empty());
}

TEST_F(RightTest, ComponentForms) {
  EXPECT_EQ(formOf(QX_Age()), le<int32_t>(-1) + le<int32_t>(-1) + le<int32_t>(-1) + le<int32_t>(4));
  EXPECT_EQ(formOf(QX_Area()), le<int32_t>(2) + le<int32_t>(2) + le<int32_t>(0));
  EXPECT_EQ(formOf(QX_Space()), defaultSpace());
  EXPECT_EQ(formOf(QX_Periode()), std::string(48, '\0'));

  QX_Space s;
  // The explicit length keeps the zero byte inside the string. The text is written only up to that
  // byte, as length 2 and "ab". The city is the last text, so the area follows at once, which the
  // search below relies on.
  s.setCibledCity(std::string("ab\0cd", 5));
  const std::string form = formOf(s);
  EXPECT_NE(form.find(record("ab") + le<int32_t>(2)), std::string::npos);

  // A stored length of 0 or below reads as the empty text.
  std::string lengths = le<int32_t>(0) + le<int32_t>(-7) + record("x") + record("y") + record("z") +
                        record("w") + le<int32_t>(1) + le<int32_t>(2) + le<int32_t>(3);
  FILE* f = fileWith(lengths);
  QX_Space read;
  testing::internal::CaptureStdout();
  ASSERT_EQ(read << f, 1);
  testing::internal::GetCapturedStdout();
  std::fclose(f);
  EXPECT_EQ(read.getAreaLanguage(), "");
  EXPECT_EQ(read.getCibledContinent(), "");
  // Getting "w" and 3 shows that the length of -7 took no bytes after it; otherwise the later
  // fields would be read from the wrong place.
  EXPECT_EQ(read.getCibledCity(), "w");
  EXPECT_EQ(read.getAreaMode(), 3);

  // Short reads answer 0 and change nothing.
  FILE* shortAge = fileWith(le<int32_t>(5) + le<int32_t>(6));
  QX_Age age;
  EXPECT_EQ(age << shortAge, 0);
  // The first integer, 5, could be read in full but must not be taken over while the rest is
  // missing.
  EXPECT_EQ(age.getCibledAge(), -1);
  std::fclose(shortAge);
  FILE* shortArea = fileWith(le<int32_t>(5) + le<int32_t>(6));
  QX_Area area;
  EXPECT_EQ(area << shortArea, 0);
  EXPECT_EQ(formOf(area), formOf(QX_Area()));
  std::fclose(shortArea);
  // Only the last byte of the area mode is missing, so all six texts are read before the failure
  // and still must not reach the space.
  FILE* shortSpace = fileWith(defaultSpace().substr(0, defaultSpace().size() - 1));
  QX_Space space;
  space.setCibledCity("kept");
  testing::internal::CaptureStdout();
  EXPECT_EQ(space << shortSpace, 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(space.getCibledCity(), "kept");
  EXPECT_EQ(space.getAreaLanguage(), "en-US");
  std::fclose(shortSpace);
  FILE* shortPeriod = fileWith(std::string(47, 'p'));
  QX_Periode period;
  EXPECT_EQ(period << shortPeriod, 0);
  EXPECT_EQ(period, QX_Periode());
  std::fclose(shortPeriod);
}

TEST_F(RightTest, BoxElements) {
  QX_BoxElement e;
  for (int c = 0; c <= 4; ++c) EXPECT_TRUE(e.isContinentAllow(static_cast<CONTINENT>(c))) << c;
  // Continents run from 0 to 4; a number outside that range counts as not allowed, and trying to
  // set one below has to be harmless.
  EXPECT_FALSE(e.isContinentAllow(static_cast<CONTINENT>(5)));
  EXPECT_FALSE(e.isContinentAllow(static_cast<CONTINENT>(-1)));
  e.allowContinent(static_cast<CONTINENT>(7), false);
  EXPECT_EQ(formOf(QX_Box()).substr(0, 9), defaultElement());
  e.allowContinent(CONTINENT_EUROPE, false);
  EXPECT_FALSE(e.isEuropeAllow());

  const int32_t ids[] = {33, 49, 250};
  QX_BoxElement listed(true, false, true, false, true, ids, 3);
  FILE* f = std::tmpfile();
  ASSERT_EQ(listed.exportRight(f), 1);
  // A stream that was just written must be repositioned before it is read.
  std::rewind(f);
  char bytes[21];
  ASSERT_EQ(std::fread(bytes, 1, 21, f), 21u);
  // The text needs its length of 5 because it holds zero bytes. The whole form is 5 + 4 + 3 * 4 =
  // 21 bytes.
  EXPECT_EQ(std::string(bytes, 21), std::string("\1\0\1\0\1", 5) + le<int32_t>(3) +
                                        le<int32_t>(33) + le<int32_t>(49) + le<int32_t>(250));
  std::rewind(f);
  QX_BoxElement back;
  // Country 7 has to disappear: a load replaces the list instead of adding to it.
  back.addCountry(7);
  ASSERT_EQ(back.loadRight(f), 1);
  std::fclose(f);
  EXPECT_EQ(back.getCountries(), std::vector<int32_t>({33, 49, 250}));
  EXPECT_FALSE(back.isAfricaAllow());

  // The answer tells whether the list changed: 0 for a country already there, and 0 again for
  // removing one that is gone.
  EXPECT_EQ(back.addCountry(49), 0);
  EXPECT_EQ(back.addCountry(1), 1);
  EXPECT_EQ(back.isCountryAllow(1), 1);
  EXPECT_EQ(back.removeCountry(33), 1);
  EXPECT_EQ(back.removeCountry(33), 0);
  EXPECT_EQ(back.isCountryAllow(33), 0);
  back.formatCountry();
  EXPECT_TRUE(back.getCountries().empty());
  // A negative count gives an empty list even though the array is valid.
  EXPECT_TRUE(QX_BoxElement(true, true, true, true, true, ids, -1).getCountries().empty());
}

}  // namespace

namespace {

// A stream that cannot tell its size: the read end of a pipe holding `bytes`.
FILE* pipeWith(const std::string& bytes) {
  int fds[2];
  if (pipe(fds) != 0) return nullptr;
  // Nobody reads until this function returns, so the bytes must fit in the pipe's own buffer or
  // the write would block.
  if (write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    return nullptr;
  // The reader meets end of file only once the write end is closed; left open, a short read would
  // wait forever.
  close(fds[1]);
  // The stream takes over the read end, so the caller's fclose closes it.
  return fdopen(fds[0], "rb");
}

TEST_F(RightTest, ShortElementAndBoxReads) {
  const std::string head = std::string("\0\0\0\0\0", 5);
  for (bool piped : {false, true}) {
    // Three short inputs: flags with no count, a count of 3 with one id, and a huge count with one
    // id. Running them on a file and on a pipe covers a stream whose remaining size can be asked
    // and one where it cannot.
    for (const std::string& bytes : {head, head + le<int32_t>(3) + le<int32_t>(1),
                                     head + le<int32_t>(1 << 29) + le<int32_t>(1)}) {
      FILE* f = piped ? pipeWith(bytes) : fileWith(bytes);
      ASSERT_NE(f, nullptr);
      QX_BoxElement e;
      e.addCountry(7);
      EXPECT_EQ(e.loadRight(f), 0) << piped << " " << bytes.size();
      std::fclose(f);
      EXPECT_EQ(e.getCountries(), std::vector<int32_t>({7}));  // unchanged
      // The stored flags are all 0, so Europe would be refused here if the flags were taken before
      // the list was complete.
      EXPECT_TRUE(e.isEuropeAllow());
    }
  }
  // A box stops at the first element it cannot read.
  QX_Box box;
  std::string form = formOf(box);
  form.resize(form.size() - 1);
  FILE* f = fileWith(form);
  EXPECT_EQ(box << f, 0);
  std::fclose(f);
}

TEST_F(RightTest, WritersReportFailure) {
  QX_Right r;
  EXPECT_EQ(r >> path("no/such/dir/r.bin"), 0);
  // On Linux this device accepts the open but fails writes for lack of space. The 385 bytes fit in
  // the stream's buffer, so the error may appear only when it is flushed or closed. Systems
  // without the device skip the check.
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_EQ(r >> std::string("/dev/full"), 0);
  }
  // The casts pick the FILE* overloads; a bare nullptr could also match a path.
  EXPECT_EQ(r >> static_cast<FILE*>(nullptr), 0);
  EXPECT_EQ(r << static_cast<FILE*>(nullptr), 0);
}

}  // namespace
