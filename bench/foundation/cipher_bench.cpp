// The cipher toolkit on the sizes it codes: secret strings of 8 B, 128 B,
// 4 KiB and 1 MiB (node-tree files code every name, value and content as
// its own short string), each beside a std::string copy of the same bytes;
// and the block scramble of a 1 MiB buffer.
//
// Fairness: every run makes a fresh object on both sides (a new secret
// string and its codes, a new std::string), in one benchmark, interleaved
// (the order swaps every iteration), with glibc trimming off for both
// (bench/side_by_side.h). The ratio is a counter of the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "qxapi/foundation/buffer_array.h"
#include "qxapi/foundation/secret_string.h"
#include "qxapi/foundation/string_key.h"

using namespace qxapi::certificate;

namespace {

// Text without NUL bytes, so the whole of it is coded.
std::string text(size_t n) {
  std::string t(n, '\0');
  for (size_t i = 0; i < n; ++i) t[i] = static_cast<char>(1 + (i * 2654435761u >> 13) % 255);
  return t;
}

// Repeats a small job so that one timed sample is long enough to read.
size_t repeatsFor(size_t bytes) { return bytes >= (1 << 20) ? 1 : (1 << 20) / bytes; }

template <class Ours>
void sideBySide(benchmark::State& state, const std::string& src, Ours ours) {
  bench::steadyHeap();
  const size_t repeats = repeatsFor(src.size());
  bench::Side mine, copy;
  int64_t round = 0;
  for (auto _ : state) {
    auto runOurs = [&] {
      return bench::runSide(
          mine,
          [&] {
            size_t sum = 0;
            for (size_t r = 0; r < repeats; ++r) sum += ours(src);
            return sum;
          },
          [](size_t&) {});
    };
    auto runCopy = [&] {
      bench::runSide(
          copy,
          [&] {
            size_t sum = 0;
            for (size_t r = 0; r < repeats; ++r) {
              std::string c(src);
              benchmark::DoNotOptimize(c.data());
              sum += c.size();
            }
            return sum;
          },
          [](size_t&) {});
    };
    state.SetIterationTime(bench::interleave(round++, runOurs, runCopy));
  }
  bench::report(state, mine, copy, "string_copy");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(src.size() * repeats));
}

void BM_SecretStringCode(benchmark::State& state) {
  const std::string src = text(static_cast<size_t>(state.range(0)));
  sideBySide(state, src, [](const std::string& s) {
    QX_SecretString coded(&GLOBAL_QUICK_CERT_KEY, s);
    benchmark::DoNotOptimize(coded.codes());
    return static_cast<size_t>(coded.size());
  });
}

void BM_SecretStringDecode(benchmark::State& state) {
  const std::string src = text(static_cast<size_t>(state.range(0)));
  const QX_SecretString coded(&GLOBAL_QUICK_CERT_KEY, src);
  sideBySide(state, src, [&coded](const std::string&) {
    std::string out = coded.getString();
    benchmark::DoNotOptimize(out.data());
    return out.size();
  });
}

// One direction per call, so the figure is bytes per second per direction.
void BM_CriptThenUncript(benchmark::State& state) {
  const size_t n = size_t{1} << 20;
  const std::string src = text(n);
  std::vector<char> buf(src.begin(), src.end());
  for (auto _ : state) {
    QX_BufferArray b(buf.data(), static_cast<int>(n), true, false);
    b.cript();
    b.uncript();
    benchmark::DoNotOptimize(buf.data());
  }
  if (std::memcmp(buf.data(), src.data(), n) != 0) state.SkipWithError("not restored");
  state.SetBytesProcessed(state.iterations() * 2 * static_cast<int64_t>(n));
}

}  // namespace

BENCHMARK(BM_SecretStringCode)->Arg(8)->Arg(128)->Arg(4096)->Arg(1 << 20)->UseManualTime();
BENCHMARK(BM_SecretStringDecode)->Arg(8)->Arg(128)->Arg(4096)->Arg(1 << 20)->UseManualTime();
BENCHMARK(BM_CriptThenUncript)->Unit(benchmark::kMicrosecond);
