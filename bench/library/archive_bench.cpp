// The package archive beside minizip on the same 10,000 files (100 folders,
// 0.5 to 3.5 KiB each, a tenth of them XML), one interleaved run each:
// looking up a fixed shuffled sample of 200 paths and reading each payload
// (inside_open against unzLocateFile), and extracting every entry into a
// fresh folder (extract against a minizip loop creating folders the same
// way). Ratios are counters.
#include <benchmark/benchmark.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "qxapi/foundation/folder_helpers.h"
#include "qxapi/foundation/string_key.h"
#include "qxapi/library/archive.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qxapi::archive::QX_Archive;

namespace {

constexpr int kFolders = 100;
constexpr int kFiles = 10000;
constexpr int kSample = 200;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Fixture {
  fs::path root;
  std::string package, zip;
  std::vector<std::string> paths;   // relative, '/'
  std::vector<std::string> sample;  // shuffled subset of paths

  Fixture() {
    updateStringKey();
    root = fs::temp_directory_path() / ("qx_archive_bench_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "src");
    std::mt19937 rng(42);
    for (int i = 0; i < kFiles; ++i) {
      const bool xml = i % 10 == 0;
      const std::string rel = "Assets/f" + std::to_string(i % kFolders) + "/file" +
                              std::to_string(i) + (xml ? ".xml" : ".png");
      paths.push_back(rel);
      const size_t size = 512 + rng() % 3072;
      std::string data;
      if (xml) {
        data = "<?xml version=\"1.0\"?>\n<items>\n";
        while (data.size() < size) {
          data += "  <item id=\"" + std::to_string(rng() % 1000) + "\" name=\"entry " +
                  std::to_string(rng() % 97) + "\"/>\n";
        }
        data += "</items>\n";
      } else {
        // Picture-like bytes: runs and noise, as small images hold.
        data.resize(size);
        for (size_t k = 0; k < size; ++k) data[k] = static_cast<char>(k % 64 < 40 ? k / 64 : rng());
      }
      fs::create_directories((root / "src" / rel).parent_path());
      FILE* f = std::fopen((root / "src" / rel).c_str(), "wb");
      std::fwrite(data.data(), 1, data.size(), f);
      std::fclose(f);
    }
    sample = paths;
    std::shuffle(sample.begin(), sample.end(), rng);
    sample.resize(kSample);

    package = (root / "files.qxl").string();
    {
      // The archive greets on standard output: keep the report clean.
      std::fflush(stdout);
      const int saved = dup(1);
      FILE* null = std::fopen("/dev/null", "w");
      dup2(fileno(null), 1);
      QX_Archive greeting;
      std::fflush(stdout);
      dup2(saved, 1);
      ::close(saved);
      std::fclose(null);
      auto* created = new qxapi::library::QX_Library;
      created->setPrestationAllow(false);  // a header setting: before init
      created->init(package, qxapi::library::LIBRARY_CREATE_MODE, -1);
      QX_Archive a(created);
      for (const std::string& rel : paths)
        a.addFileAs((root / "src" / rel).string(), rel, backslashed(rel));
    }
    zip = (root / "files.zip").string();
    zipFile z = zipOpen64(zip.c_str(), APPEND_STATUS_CREATE);
    for (const std::string& rel : paths) {
      std::string data = readFile((root / "src" / rel).string());
      zip_fileinfo info{};
      zipOpenNewFileInZip64(z, rel.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, 0);
      zipWriteInFileInZip(z, data.data(), static_cast<unsigned>(data.size()));
      zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
  }
  ~Fixture() { fs::remove_all(root); }

  static std::string backslashed(std::string s) {
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
  }
  static std::string readFile(const std::string& p) {
    FILE* f = std::fopen(p.c_str(), "rb");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_LookupVsMinizip(benchmark::State& state) {
  Fixture& fx = fixture();
  QX_Archive archive(nullptr);
  archive.open(fx.package, qxapi::library::LIBRARY_READ_MODE);
  unzFile z = unzOpen64(fx.zip.c_str());
  std::vector<std::string> keys;
  for (const std::string& rel : fx.sample) keys.push_back(Fixture::backslashed(rel));
  std::vector<char> buf(1 << 20);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const std::string& key : keys) {
      qxapi::library::LIB_FILE w = archive.inside_open(key, false);
      benchmark::DoNotOptimize(w.read(buf.data(), 1, static_cast<uint64_t>(w.remaining())));
    }
    auto t1 = Clock::now();
    for (const std::string& rel : fx.sample) {
      unzLocateFile(z, rel.c_str(), 1);
      unzOpenCurrentFile(z);
      benchmark::DoNotOptimize(
          unzReadCurrentFile(z, buf.data(), static_cast<unsigned>(buf.size())));
      unzCloseCurrentFile(z);
    }
    auto t2 = Clock::now();
    ours += seconds(t1 - t0);
    theirs += seconds(t2 - t1);
    state.SetIterationTime(seconds(t2 - t0));
  }
  unzClose(z);
  // How many times faster the indexed lookup is (target at least 10).
  state.counters["speedup_vs_minizip"] = theirs / ours;
}

// minizip's side of the extraction, making folders as extract does: once per folder.
void minizipExtract(const std::string& zip, const std::string& folder) {
  unzFile z = unzOpen64(zip.c_str());
  std::vector<char> buf(1 << 16);
  std::string madeFolder;
  for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
    char name[512];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    const std::string out = folder + name;
    const std::string parent = out.substr(0, out.rfind('/'));
    if (parent != madeFolder && qxapi::io::makeDirectories(parent)) madeFolder = parent;
    FILE* f = std::fopen(out.c_str(), "wb");
    if (!f) continue;
    unzOpenCurrentFile(z);
    int n;
    while ((n = unzReadCurrentFile(z, buf.data(), static_cast<unsigned>(buf.size()))) > 0) {
      std::fwrite(buf.data(), 1, static_cast<size_t>(n), f);
    }
    unzCloseCurrentFile(z);
    std::fclose(f);
  }
  unzClose(z);
}

void BM_ExtractVsMinizip(benchmark::State& state) {
  Fixture& fx = fixture();
  QX_Archive archive(nullptr);
  archive.open(fx.package, qxapi::library::LIBRARY_READ_MODE);
  const std::string ourFolder = (fx.root / "ours").string() + "/";
  const std::string theirFolder = (fx.root / "theirs").string() + "/";
  double ours = 0, theirs = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(ourFolder);
    fs::remove_all(theirFolder);
    state.ResumeTiming();
    double a = 0, b = 0;
    for (int side = 0; side < 2; ++side) {
      const bool mine = (side == 0) == oursFirst;
      auto t0 = Clock::now();
      if (mine) {
        archive.extract("", ourFolder);
      } else {
        minizipExtract(fx.zip, theirFolder);
      }
      (mine ? a : b) += seconds(Clock::now() - t0);
    }
    oursFirst = !oursFirst;
    ours += a;
    theirs += b;
    state.SetIterationTime(a + b);
  }
  // Extraction time as a multiple of minizip's (target at most 1.25).
  state.counters["time_vs_minizip"] = ours / theirs;
}

}  // namespace

BENCHMARK(BM_LookupVsMinizip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExtractVsMinizip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
