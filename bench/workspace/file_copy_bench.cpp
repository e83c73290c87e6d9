// fcopy against std::filesystem::copy_file on the same 64 MiB file, in one
// run: each iteration copies with both, in alternating order, onto an
// existing destination of its own, and the ratio of their times is reported.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "qxapi/workspace/address.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kBytes = size_t{64} << 20;

// Owns the scratch folder: the constructor writes the source file, and the destructor removes the
// folder with both copies.
struct Files {
  Files() {
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("qx_copy_bench." + std::to_string(getpid()));
    fs::create_directories(dir);
    source = (dir / "source.bin").string();
    ours = (dir / "ours.bin").string();
    theirs = (dir / "theirs.bin").string();
    std::string bytes(kBytes, '\0');
    // Keeps bits 13 to 20 of the product, so neighbouring bytes differ: i = 1 gives 324027, stored
    // as 0xBB, and i = 2 gives 648055, stored as 0x77.
    for (size_t i = 0; i < kBytes; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    // The temporary stream is closed at the end of this statement, so the data is flushed before
    // any copy begins.
    std::ofstream(source, std::ios::binary) << bytes;
    root = dir;
  }
  ~Files() {
    // With an error code, remove_all reports a failed removal without throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
  std::string source, ours, theirs;
};

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void BM_FcopyAgainstCopyFile(benchmark::State& state) {
  Files f;
  double oursTotal = 0;
  double theirsTotal = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    auto runOurs = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      if (fcopy(f.source.c_str(), f.ours.c_str()) != 0) state.SkipWithError("fcopy failed");
      oursTotal += seconds(std::chrono::steady_clock::now() - t0);
    };
    auto runTheirs = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      // From the second iteration on the destination exists, and without this option copy_file
      // would throw.
      fs::copy_file(f.source, f.theirs, fs::copy_options::overwrite_existing);
      theirsTotal += seconds(std::chrono::steady_clock::now() - t0);
    };
    if (oursFirst) {
      runOurs();
      runTheirs();
    } else {
      runTheirs();
      runOurs();
    }
    oursFirst = !oursFirst;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["fcopy_ms"] = 1000 * oursTotal / n;
  state.counters["copy_file_ms"] = 1000 * theirsTotal / n;
  state.counters["ratio"] = theirsTotal > 0 ? oursTotal / theirsTotal : 0;
  // Each iteration copies the file twice, once per side, hence 128 MiB per iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * kBytes);
}

}  // namespace

// The iteration time is wall time and spans both copies; the counters separate them. Ten
// iterations let each side go first five times.
BENCHMARK(BM_FcopyAgainstCopyFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
