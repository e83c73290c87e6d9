// Throughput of the cipher toolkit on 64 MiB: secret-string coding and
// decoding and the block scramble, beside a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qxapi/foundation/buffer_array.h"
#include "qxapi/foundation/secret_string.h"
#include "qxapi/foundation/string_key.h"

using namespace qxapi::certificate;

namespace {

constexpr size_t kBytes = size_t{64} << 20;

// Text without NUL bytes, so the whole of it is coded.
const std::string& text() {
  static const std::string s = [] {
    std::string t(kBytes, '\0');
    for (size_t i = 0; i < kBytes; ++i) t[i] = static_cast<char>(1 + (i * 2654435761u >> 13) % 255);
    return t;
  }();
  return s;
}

void BM_Memcpy(benchmark::State& state) {
  const std::string& src = text();
  std::vector<char> dst(kBytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kBytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

void BM_SecretStringCode(benchmark::State& state) {
  const std::string& src = text();
  QX_SecretString s(&GLOBAL_QUICK_CERT_KEY, "");
  for (auto _ : state) {
    s = src;
    benchmark::DoNotOptimize(s.codes());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

void BM_SecretStringDecode(benchmark::State& state) {
  QX_SecretString s(&GLOBAL_QUICK_CERT_KEY, text());
  for (auto _ : state) {
    std::string out = s.getString();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

void BM_CriptUncript(benchmark::State& state) {
  std::vector<char> buf(text().begin(), text().end());
  QX_BufferArray b(buf.data(), static_cast<int>(kBytes), true, false);
  for (auto _ : state) {
    b.cript();
    b.uncript();
    benchmark::DoNotOptimize(buf.data());
  }
  // Both directions touch every byte.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * kBytes));
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecretStringCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecretStringDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriptUncript)->Unit(benchmark::kMillisecond);
