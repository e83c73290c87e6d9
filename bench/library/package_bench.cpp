// Content packages against the plain C library on the same bytes, one
// interleaved run each: 64 MiB written as 1,024 entries through openFile()
// beside fwrite of the same chunks to a plain file with the same 256 KiB
// stdio buffer, after a warm-up round of both; a read-mode open and
// close of a package with 10,000 entries and seven 1 MiB pictures (metering
// off) beside fopen and one fread of its table bytes. Ratios are counters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qxapi/foundation/string_key.h"
#include "qxapi/library/library.h"

using namespace qxapi::library;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kEntryBytes = size_t{64} << 10;
constexpr int kEntries = 1024;

std::string scratch(const char* name) {
  return "/tmp/qx_package_bench_" + std::to_string(getpid()) + "_" + name;
}

const std::vector<char>& chunk() {
  static const std::vector<char> c = [] {
    std::vector<char> v(kEntryBytes);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<char>(i * 2654435761u >> 11);
    return v;
  }();
  return c;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_EntryWritesVsFwrite(benchmark::State& state) {
  updateStringKey();
  const std::string pkg = scratch("entries.qxl"), plain = scratch("plain.bin");
  auto writePackage = [&] {
    QX_Library lib;
    lib.setPrestationAllow(false);
    lib.init(pkg, LIBRARY_CREATE_MODE, -1);
    for (int i = 0; i < kEntries; ++i) std::fwrite(chunk().data(), 1, kEntryBytes, lib.openFile());
    lib.close();
  };
  auto writePlain = [&] {
    // The package's stdio buffer, allocated per file as the package does.
    std::unique_ptr<char[]> buffer(new char[kWriteBufferBytes]);
    FILE* f = std::fopen(plain.c_str(), "wb");
    std::setvbuf(f, buffer.get(), _IOFBF, kWriteBufferBytes);
    for (int i = 0; i < kEntries; ++i) std::fwrite(chunk().data(), 1, kEntryBytes, f);
    std::fclose(f);
  };
  // One untimed round of each side: the page cache and the allocator warm.
  writePackage();
  writePlain();
  double libTime = 0, rawTime = 0;
  bool packageFirst = true;
  for (auto _ : state) {
    // Old files go outside the timing; the order alternates so that neither
    // side always meets the other's dirty pages.
    state.PauseTiming();
    std::remove(pkg.c_str());
    std::remove(plain.c_str());
    state.ResumeTiming();
    double lib = 0, raw = 0;
    for (int side = 0; side < 2; ++side) {
      const bool package = (side == 0) == packageFirst;
      auto t0 = Clock::now();
      package ? writePackage() : writePlain();
      (package ? lib : raw) += seconds(Clock::now() - t0);
    }
    packageFirst = !packageFirst;
    libTime += lib;
    rawTime += raw;
    state.SetIterationTime(lib + raw);
  }
  // Throughput of the package writes as a share of fwrite's (1.0 = equal).
  state.counters["throughput_vs_fwrite"] = rawTime / libTime;
  std::remove(pkg.c_str());
  std::remove(plain.c_str());
}

void BM_OpenVsTableRead(benchmark::State& state) {
  updateStringKey();
  const std::string pkg = scratch("open.qxl");
  std::vector<std::string> pictures;
  {
    std::vector<char> pic(size_t{1} << 20);
    for (size_t i = 0; i < pic.size(); ++i) pic[i] = static_cast<char>(i * 40503u >> 7);
    QX_Library lib;
    lib.setPrestationAllow(false);
    for (int n = 1; n <= 7; ++n) {
      pictures.push_back(scratch(("pic" + std::to_string(n)).c_str()));
      FILE* f = std::fopen(pictures.back().c_str(), "wb");
      std::fwrite(pic.data(), 1, pic.size(), f);
      std::fclose(f);
      lib.getAlbumArtManager()->setPicture(pictures.back(), n);
    }
    lib.init(pkg, LIBRARY_CREATE_MODE, -1);
    for (int i = 0; i < 10000; ++i) std::fwrite(chunk().data(), 1, 200 + i % 300, lib.openFile());
    lib.close();
  }
  QX_Library probe;
  probe.init(pkg, LIBRARY_READ_MODE, -1);
  const int64_t tableStart = probe.getEntries().back().end;
  const size_t tableBytes = probe.getEntries().size() * 20 + 4;
  probe.close();

  double libTime = 0, rawTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    {
      QX_Library lib;
      lib.init(pkg, LIBRARY_READ_MODE, -1);
      benchmark::DoNotOptimize(lib.size());
      lib.close();
    }
    auto t1 = Clock::now();
    {
      // The package allocates its table on every open: so does this side.
      std::unique_ptr<char[]> buf(new char[tableBytes]);
      FILE* f = std::fopen(pkg.c_str(), "rb");
      fseeko(f, tableStart, SEEK_SET);
      benchmark::DoNotOptimize(std::fread(buf.get(), 1, tableBytes, f));
      std::fclose(f);
    }
    auto t2 = Clock::now();
    libTime += seconds(t1 - t0);
    rawTime += seconds(t2 - t1);
    state.SetIterationTime(seconds(t2 - t0));
  }
  // Time of the package open as a multiple of the plain read (target at most 4).
  state.counters["open_vs_plain_read"] = libTime / rawTime;
  std::remove(pkg.c_str());
  for (const std::string& p : pictures) std::remove(p.c_str());
}

}  // namespace

BENCHMARK(BM_EntryWritesVsFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenVsTableRead)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
