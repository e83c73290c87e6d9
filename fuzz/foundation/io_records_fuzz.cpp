// Reads one input as the library's plain binary files: a run of string
// records and a key-table file, each from a regular (memory-backed) file and
// from a stream that cannot tell its size; then checks the UTF-8 file test
// and the ISO 8859-1 conversions on the same bytes. What loads must write
// back to a file that loads the same.
#include <sys/mman.h>
#include <unistd.h>
#include <utf8.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_streams.h"
#include "qxapi/foundation/encodings.h"
#include "qxapi/foundation/key_table.h"
#include "qxapi/foundation/string_record.h"

namespace {

using fuzz::check;
using fuzz::written;

using qxapi::io::QX_Arch;
using qxapi::io::QX_Key;

// Inputs past this many bytes add nothing but time per run.
constexpr size_t kMaxInput = 1 << 16;
// Records read from one input at most; each takes at least four bytes.
constexpr int kMaxRecords = kMaxInput / 4 + 1;

// A regular file in memory holding the current input, reopened per read.
class InputFile {
 public:
  InputFile() : fd_(memfd_create("io_records_fuzz", 0)) { check(fd_ >= 0); }

  void fill(const uint8_t* data, size_t size) {
    check(ftruncate(fd_, 0) == 0);
    check(pwrite(fd_, data, size, 0) == static_cast<ssize_t>(size));
  }
  // A fresh stream at the start of the file; the caller closes it. The
  // duplicate shares the file offset, so each stream starts by rewinding.
  FILE* open() const {
    FILE* f = fdopen(dup(fd_), "rb");
    check(f != nullptr);
    std::rewind(f);
    return f;
  }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

InputFile& inputFile() {
  static InputFile file;
  return file;
}

struct Record {
  size_t items;
  bool complete;
  std::string text;
  bool operator==(const Record& o) const {
    return items == o.items && complete == o.complete && text == o.text;
  }
};

// Every record up to the first one that is not whole; the stream is read
// once with each reader form, from the same start.
std::vector<Record> readRecords(FILE* f) {
  std::vector<Record> out;
  for (int i = 0; i < kMaxRecords; ++i) {
    const long at = std::ftell(f);
    Record r;
    r.items = qxapi::io::readString(f, r.text);
    check(std::fseek(f, at, SEEK_SET) == 0);
    std::string again;
    r.complete = qxapi::io::readStringChecked(f, again);
    check(again == r.text);
    out.push_back(std::move(r));
    if (!out.back().complete) break;
  }
  return out;
}

void fuzzStringRecords(const uint8_t* data, size_t size) {
  FILE* f = inputFile().open();
  const std::vector<Record> fromFile = readRecords(f);
  std::fclose(f);
  // A complete record writes back to the same items.
  for (const Record& r : fromFile) {
    check(r.items >= 1 || !r.complete);
    if (!r.complete) continue;
    const std::string bytes = written([&](FILE* out) { qxapi::io::writeString(out, r.text); });
    check(bytes.size() == 4 + r.text.size());
  }
  // A memory stream, whose size cannot be asked through fstat.
  FILE* s = fuzz::openInput(data, size);
  if (s == nullptr) return;
  const std::vector<Record> fromStream = readRecords(s);
  std::fclose(s);
  // Without a size to check against, a short record still reads the same text.
  check(fromStream.size() == fromFile.size());
  for (size_t i = 0; i < fromFile.size(); ++i) {
    check(fromStream[i].text == fromFile[i].text && fromStream[i].items == fromFile[i].items);
  }
}

bool sameTables(QX_Arch& a, QX_Arch& b) {
  const std::vector<QX_Key>& x = a.getArch();
  const std::vector<QX_Key>& y = b.getArch();
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (x[i].id != y[i].id || x[i].name != y[i].name || x[i].value != y[i].value ||
        x[i].comment != y[i].comment) {
      return false;
    }
  }
  return true;
}

int loadFrom(QX_Arch* table, const std::string& bytes) {
  if (bytes.empty()) {
    FILE* f = std::tmpfile();
    check(f != nullptr);
    const int ok = table->loadData(f);
    std::fclose(f);
    return ok;
  }
  FILE* f = fuzz::openInput(bytes.data(), bytes.size());
  check(f != nullptr);
  const int ok = table->loadData(f);
  std::fclose(f);
  return ok;
}

void fuzzKeyTable(const uint8_t* data, size_t size) {
  QX_Arch table;
  FILE* f = inputFile().open();
  const int fromFile = table.loadData(f);
  std::fclose(f);

  // The stream form agrees: counts are then only bounded by the bytes read.
  QX_Arch streamed;
  const int fromStream =
      loadFrom(&streamed, std::string(reinterpret_cast<const char*>(data), size));
  check(fromStream == fromFile);
  if (fromFile != 1) return;
  check(sameTables(table, streamed));

  const std::string bytes = written([&](FILE* out) { check(table.exportData(out) == 1); });
  QX_Arch again;
  check(loadFrom(&again, bytes) == 1);
  check(sameTables(table, again));
  check(written([&](FILE* out) { again.exportData(out); }) == bytes);

  // Fixed-width fields cut or pad every text and still load.
  const std::string fixed = written([&](FILE* out) { check(table.exportData(out, 3, 1, 5) == 1); });
  QX_Arch cut;
  check(loadFrom(&cut, fixed) == 1);
  check(cut.getArch().size() == table.getArch().size());

  // Id bookkeeping on loaded content.
  const std::vector<QX_Key>& keys = table.getArch();
  if (!keys.empty()) {
    const QX_Key first = keys.front();
    check(table.getId(first.name) == first.id);
    table.getValue(first.id, first.name);
    table.setName(first.id, first.name, 2);
    table.deleteKey(first.id);
  }
  table.getNewId();
  table.addKey("name", "value", "comment");
  table.popDeletedId();
  table.addKey("other", "value", "");
}

void fuzzEncodings(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool valid = utf8::is_valid(bytes.begin(), bytes.end());
  check(local::isValidUtf8File(inputFile().path().c_str()) == (valid ? 1 : 0));

  const std::string iso = local::UTF8toISO8859_1(bytes.c_str());
  // Every ISO 8859-1 text has a valid UTF-8 form that converts back.
  const std::string utf8 = local::ISO8859_1ToUTF8(bytes);
  check(utf8::is_valid(utf8.begin(), utf8.end()));
  check(local::UTF8toISO8859_1(utf8.c_str()) == bytes.substr(0, bytes.find('\0')));
  check(local::ISO8859_1ToUTF8(iso).size() <= 2 * iso.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  inputFile().fill(data, size);
  fuzzStringRecords(data, size);
  fuzzKeyTable(data, size);
  fuzzEncodings(data, size);
  return 0;
}
