// Reads one input as an id-only table file and as a user point record, from
// a stream that cannot tell its size. What loads must write back to bytes
// that load the same and write back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_streams.h"
#include "qxapi/workspace/environ.h"
#include "qxapi/workspace/id_arch.h"

namespace {

using fuzz::check;
using fuzz::written;
using qxapi::workspace::QX_Arch;
using qxapi::workspace::userPoint;

// Inputs past this many bytes add nothing but time per run.
constexpr size_t kMaxInput = 1 << 16;

QX_Arch loadTable(const std::string& bytes) {
  QX_Arch t("a", "b");
  FILE* f = fuzz::openInput(bytes.data(), bytes.size());
  if (f != nullptr) {
    t.loadData(f);
    std::fclose(f);
  }
  return t;
}

void checkTable(const uint8_t* data, size_t size) {
  const QX_Arch first = loadTable(std::string(reinterpret_cast<const char*>(data), size));
  const std::string once = written([&](FILE* f) { check(first.exportData(f) == 1); });
  const QX_Arch second = loadTable(once);
  check(second.freedIds() == first.freedIds());
  check(second.usedIds() == first.usedIds());
  check(second.firstText() == first.firstText());
  check(second.secondText() == first.secondText());
  check(written([&](FILE* f) { second.exportData(f); }) == once);
}

void checkPoint(const uint8_t* data, size_t size) {
  FILE* f = fuzz::openInput(data, size);
  if (f == nullptr) return;
  userPoint p{1, 2, "kept"};
  const int loaded = p << f;
  std::fclose(f);
  if (loaded != 1) {
    check(p.first == 1 && p.second == 2 && p.text == "kept");
    return;
  }
  const std::string once = written([&](FILE* out) { check((p >> out) == 1); });
  FILE* again = fuzz::openInput(once.data(), once.size());
  userPoint q;
  check((q << again) == 1);
  std::fclose(again);
  check(q.first == p.first && q.second == p.second && q.text == p.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  checkTable(data, size);
  checkPoint(data, size);
  return 0;
}
