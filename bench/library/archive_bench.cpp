// The package archive beside minizip on the same 10,000 files (100 folders,
// 0.5 to 3.5 KiB each, a tenth of them XML), one interleaved run each, after
// a warm-up round of both sides, on the same compression method:
// - looking up a fixed shuffled sample of 200 paths and decoding each file
//   (inside_open and the payload's decode against unzLocateFile and reading
//   a stored entry);
// - extracting every entry into a fresh folder, stored: extract against
//   minizip's loop on a stored zip, which makes folders the same way, once
//   per folder;
// - extracting deflated: the package holds each file as the raw deflate
//   stream minizip writes (same zlib level and window), our side walks the
//   entries and inflates each payload, both sides write through the same
//   loop with the same 64 KiB buffer.
// Ratios are counters.
#include <benchmark/benchmark.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "qxapi/foundation/buffer_array.h"
#include "qxapi/foundation/folder_helpers.h"
#include "qxapi/foundation/secret_string.h"
#include "qxapi/foundation/string_key.h"
#include "qxapi/library/archive.h"
#include "qxapi/library/lib_file.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qxapi::archive::QX_Archive;
using qxapi::library::LIB_FILE;

namespace {

constexpr int kFolders = 100;
constexpr int kFiles = 10000;
constexpr int kSample = 200;
constexpr size_t kCopyBytes = size_t{64} << 10;
// What the deflated package's entry paths carry beyond the file's own path.
constexpr const char* kDeflatedSuffix = ".z";

// `data` as the raw deflate stream minizip writes for Z_DEFLATED at the
// default level.
std::string deflateRaw(const std::string& data) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Fixture {
  fs::path root;
  std::string package, deflatedPackage, storedZip, deflatedZip;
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
    }
    package = (root / "files.qxl").string();
    deflatedPackage = (root / "deflated.qxl").string();
    {
      QX_Archive stored(newPackage(package));
      QX_Archive deflated(newPackage(deflatedPackage));
      const std::string scratch = (root / "deflated.bin").string();
      for (const std::string& rel : paths) {
        const std::string src = (root / "src" / rel).string();
        stored.addFileAs(src, rel, backslashed(rel));
        writeFile(scratch, deflateRaw(readFile(src)));
        deflated.addFileAs(scratch, rel, backslashed(rel) + kDeflatedSuffix);
      }
    }
    storedZip = (root / "stored.zip").string();
    deflatedZip = (root / "deflated.zip").string();
    writeZip(storedZip, 0);
    writeZip(deflatedZip, Z_DEFLATED);
  }
  ~Fixture() { fs::remove_all(root); }

  static qxapi::library::QX_Library* newPackage(const std::string& path) {
    auto* created = new qxapi::library::QX_Library;
    created->setPrestationAllow(false);  // a header setting: before init
    created->init(path, qxapi::library::LIBRARY_CREATE_MODE, -1);
    return created;
  }
  void writeZip(const std::string& path, int method) const {
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (const std::string& rel : paths) {
      std::string data = readFile((root / "src" / rel).string());
      zip_fileinfo info{};
      zipOpenNewFileInZip64(z, rel.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                            method ? Z_DEFAULT_COMPRESSION : 0, 0);
      zipWriteInFileInZip(z, data.data(), static_cast<unsigned>(data.size()));
      zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
  }
  static void writeFile(const std::string& p, const std::string& data) {
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
  }
  static std::string backslashed(std::string s) {
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
  }
  static std::string readFile(const std::string& p) {
    FILE* f = std::fopen(p.c_str(), "rb");
    std::string out;
    if (!f) return out;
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

// The file's bytes from the payload at the window's position, decoded.
size_t decodePayload(LIB_FILE& w, bool textKind, std::vector<char>* out) {
  if (textKind) {
    qxapi::certificate::QX_SecretString text;
    if (loadSecretString(&text, w) != 1) return 0;
    const std::string& t = text.getString();
    out->assign(t.begin(), t.end());
    return t.size();
  }
  qxapi::certificate::QX_BufferArray bytes;
  if (loadBufferArray(&bytes, w) != 1) return 0;
  bytes.unshake();
  out->assign(bytes.getBuffer(), bytes.getBuffer() + bytes.size());
  return out->size();
}

void BM_LookupVsMinizip(benchmark::State& state) {
  Fixture& fx = fixture();
  QX_Archive archive(nullptr);
  archive.open(fx.package, qxapi::library::LIBRARY_READ_MODE);
  unzFile z = unzOpen64(fx.storedZip.c_str());
  std::vector<std::string> keys;
  std::vector<bool> text;
  for (const std::string& rel : fx.sample) {
    keys.push_back(Fixture::backslashed(rel));
    text.push_back(QX_Archive::isTextKind(keys.back()));
  }
  std::vector<char> ourFile, theirFile(kCopyBytes);
  auto ourSide = [&] {
    for (size_t i = 0; i < keys.size(); ++i) {
      LIB_FILE w = archive.inside_open(keys[i], false);
      benchmark::DoNotOptimize(decodePayload(w, text[i], &ourFile));
    }
  };
  auto theirSide = [&] {
    for (const std::string& rel : fx.sample) {
      unzLocateFile(z, rel.c_str(), 1);
      unzOpenCurrentFile(z);
      benchmark::DoNotOptimize(
          unzReadCurrentFile(z, theirFile.data(), static_cast<unsigned>(theirFile.size())));
      unzCloseCurrentFile(z);
    }
  };
  ourSide();
  theirSide();
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ourSide();
    auto t1 = Clock::now();
    theirSide();
    auto t2 = Clock::now();
    ours += seconds(t1 - t0);
    theirs += seconds(t2 - t1);
    state.SetIterationTime(seconds(t2 - t0));
  }
  unzClose(z);
  // How many times faster the indexed lookup is (target at least 10).
  state.counters["speedup_vs_minizip"] = theirs / ours;
}

// Where an extracted file goes, making its folder once per folder as
// minizip's own example does; both sides of the deflated row write here.
class OutFiles {
 public:
  explicit OutFiles(std::string folder) : folder_(std::move(folder)) {}
  FILE* open(const std::string& rel) {
    const std::string out = folder_ + rel;
    const std::string parent = out.substr(0, out.rfind('/'));
    if (parent != madeFolder_ && qxapi::io::makeDirectories(parent)) madeFolder_ = parent;
    return std::fopen(out.c_str(), "wb");
  }

 private:
  std::string folder_;
  std::string madeFolder_;
};

// minizip's side of either row: every entry, read through unzReadCurrentFile.
void minizipExtract(const std::string& zip, const std::string& folder, std::vector<char>& buf) {
  unzFile z = unzOpen64(zip.c_str());
  OutFiles files(folder);
  for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
    char name[512];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    FILE* f = files.open(name);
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

// Our side of the deflated row: each entry's payload decoded, then inflated
// as minizip inflates, into the same loop.
void packageInflateExtract(qxapi::library::QX_Library& package, const std::string& folder,
                           std::vector<char>& buf) {
  OutFiles files(folder);
  const size_t suffix = std::strlen(kDeflatedSuffix);
  for (int64_t id = 1; id <= package.length(); ++id) {
    LIB_FILE w = package.openFile(static_cast<int>(id));
    qxapi::certificate::QX_SecretString name, entryPath;
    qxapi::certificate::QX_BufferArray payload;
    if (loadSecretString(&name, w) != 1 || loadSecretString(&entryPath, w) != 1 ||
        loadBufferArray(&payload, w) != 1) {
      continue;
    }
    payload.unshake();
    std::string rel = entryPath.getString();
    rel.resize(rel.size() - suffix);
    std::replace(rel.begin(), rel.end(), '\\', '/');
    FILE* f = files.open(rel);
    if (!f) continue;
    z_stream z{};
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(payload.getBuffer());
    z.avail_in = static_cast<uInt>(payload.size());
    int r = Z_OK;
    while (r == Z_OK) {
      z.next_out = reinterpret_cast<Bytef*>(buf.data());
      z.avail_out = static_cast<uInt>(buf.size());
      r = inflate(&z, Z_SYNC_FLUSH);
      std::fwrite(buf.data(), 1, buf.size() - z.avail_out, f);
    }
    inflateEnd(&z);
    std::fclose(f);
  }
}

enum class Method { kStored, kDeflated };

void BM_ExtractVsMinizip(benchmark::State& state, Method method) {
  Fixture& fx = fixture();
  const bool deflated = method == Method::kDeflated;
  QX_Archive archive(nullptr);
  archive.open(deflated ? fx.deflatedPackage : fx.package, qxapi::library::LIBRARY_READ_MODE);
  const std::string& zip = deflated ? fx.deflatedZip : fx.storedZip;
  const std::string ourFolder = (fx.root / "ours").string() + "/";
  const std::string theirFolder = (fx.root / "theirs").string() + "/";
  std::vector<char> ourBuf(kCopyBytes), theirBuf(kCopyBytes);
  auto run = [&](bool mine) {
    if (!mine) {
      minizipExtract(zip, theirFolder, theirBuf);
    } else if (deflated) {
      packageInflateExtract(*archive.getPackage(), ourFolder, ourBuf);
    } else {
      archive.extract("", ourFolder);
    }
  };
  run(true);
  run(false);
  // Both sides must have written the same files.
  for (const std::string& rel : fx.sample) {
    if (Fixture::readFile(ourFolder + rel) != Fixture::readFile(theirFolder + rel)) {
      state.SkipWithError(("sides differ on " + rel).c_str());
      return;
    }
  }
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
      run(mine);
      (mine ? a : b) += seconds(Clock::now() - t0);
    }
    oursFirst = !oursFirst;
    ours += a;
    theirs += b;
    state.SetIterationTime(a + b);
  }
  // Extraction time as a multiple of minizip's on the same method (target at most 1.25).
  state.counters["time_vs_minizip"] = ours / theirs;
}

}  // namespace

BENCHMARK(BM_LookupVsMinizip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ExtractVsMinizip, stored, Method::kStored)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK_CAPTURE(BM_ExtractVsMinizip, deflated, Method::kDeflated)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
