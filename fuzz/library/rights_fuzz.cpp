// Fuzzes the rights readers: the input through QX_Right's reader and through
// each component reader. A record read whole must write out and read back
// equal.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_streams.h"
#include "qxapi/library/right.h"

using namespace qxapi::right;

namespace {

template <typename Part>
void readPart(const uint8_t* data, size_t size) {
  FILE* in = fuzz::openInput(data, size);
  if (!in) return;
  Part part;
  part << in;
  std::fclose(in);
}

template <typename Element>
void loadPart(const uint8_t* data, size_t size) {
  FILE* in = fuzz::openInput(data, size);
  if (!in) return;
  Element part;
  part.loadRight(in);
  std::fclose(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A real file, so the reader can check counts against the bytes left.
  FILE* in = std::tmpfile();
  if (!in) return 0;
  std::fwrite(data, 1, size, in);
  std::rewind(in);
  QX_Right r;
  const int ok = r << in;
  std::fclose(in);
  if (ok == 1) {
    const std::string bytes = fuzz::written([&](FILE* out) { fuzz::check((r >> out) == 1); });
    FILE* again = fuzz::openInput(bytes.data(), bytes.size());
    QX_Right back;
    fuzz::check((back << again) == 1);
    std::fclose(again);
    fuzz::check(back == r);
  }
  readPart<QX_Age>(data, size);
  readPart<QX_Area>(data, size);
  readPart<QX_Space>(data, size);
  readPart<QX_Periode>(data, size);
  readPart<QX_Box>(data, size);
  loadPart<QX_BoxElement>(data, size);
  loadPart<QX_BadBox>(data, size);
  return 0;
}
