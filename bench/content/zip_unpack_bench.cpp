// Unpacking a zipped quiz application with ZipArchive::decompress, beside
// zlib inflating the same deflate streams from memory, alone and with its
// output written to files. All three run in each iteration, in turn, into a
// RAM-backed folder when the system has one, so the disk does not set the
// pace. Each side inflates through an 8 KiB buffer, starts a fresh inflate
// state per entry and overwrites the files of the previous iteration.
#include <benchmark/benchmark.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/statfs.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/zip_archive.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 32;
constexpr size_t kEntryBytes = size_t{2} << 20;
constexpr size_t kChunk = 8192;
constexpr long kTmpfsMagic = 0x01021994;

// Text as a quiz editor writes it: questions, answers and timers with
// words made of syllables and varying numbers, so it compresses about as
// well as real content (some 6 to 7 times).
std::string quizText(unsigned seed) {
  static const char* const kSyllables[] = {
      "ra", "ne", "to", "li", "vo", "ka", "mi", "su", "de",  "pa",  "ri", "go", "be", "lu", "fe",
      "sa", "no", "ti", "ma", "ze", "qu", "bo", "ch", "ste", "ion", "ar", "el", "or", "un", "is"};
  constexpr unsigned kCount = sizeof kSyllables / sizeof kSyllables[0];
  std::string out;
  out.reserve(kEntryBytes + 512);
  unsigned x = seed * 2654435761u + 1;
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  auto word = [&] {
    const unsigned n = 1 + next() % 3;
    for (unsigned i = 0; i < n; ++i) out += kSyllables[next() % kCount];
  };
  while (out.size() < kEntryBytes) {
    out += "  <question type=\"clicker\" answerLength=\"4\"><question>Which ";
    for (int w = 0; w < 8; ++w) {
      word();
      out += ' ';
    }
    out += std::to_string(next() % 10000) + "?</question><answer attribute=\"true\">";
    word();
    out += "</answer><answer>";
    word();
    out += "</answer><timer interval=\"" + std::to_string(10 + next() % 50) +
           "\" unit=\"seconds\"/></question>\n";
  }
  out.resize(kEntryBytes);
  return out;
}

fs::path benchFolder() {
  struct statfs st;
  const bool tmpfs = statfs("/dev/shm", &st) == 0 && static_cast<long>(st.f_type) == kTmpfsMagic;
  const fs::path base = tmpfs ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string templ = (base / "zip_unpack_bench_XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) std::abort();
  return templ;
}

struct Fixture {
  fs::path folder;
  fs::path archive;
  std::vector<std::string> streams;  // each entry's raw deflate stream
  uint64_t bytes = 0;                // all entries inflated
  double compressed = 0;             // the archive's size

  Fixture() : folder(benchFolder()), archive(folder / "quiz.zip") {
    zipFile zf = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    for (int i = 0; i < kEntries; ++i) {
      const std::string text = quizText(static_cast<unsigned>(i));
      const std::string name = "Assets/part" + std::to_string(i) + ".xml";
      zip_fileinfo info;
      std::memset(&info, 0, sizeof info);
      zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, 0);
      zipWriteInFileInZip(zf, text.data(), static_cast<unsigned>(text.size()));
      zipCloseFileInZip(zf);
      bytes += text.size();
    }
    zipClose(zf, nullptr);
    // The same streams, read raw back out of the archive.
    unzFile uf = unzOpen64(archive.c_str());
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
      int method = 0, level = 0;
      unzOpenCurrentFile2(uf, &method, &level, 1);
      std::string raw;
      char buf[kChunk];
      int n;
      while ((n = unzReadCurrentFile(uf, buf, sizeof buf)) > 0) raw.append(buf, n);
      unzCloseCurrentFile(uf);
      streams.push_back(std::move(raw));
    }
    unzClose(uf);
    fs::create_directories(folder / "write");
    compressed = static_cast<double>(fs::file_size(archive));
  }
  ~Fixture() { fs::remove_all(folder); }
};

// Inflates `stream` through an 8 KiB buffer, handing each chunk to `sink`.
template <typename Sink>
bool inflateStream(const std::string& stream, Sink sink) {
  z_stream z;
  std::memset(&z, 0, sizeof z);
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  unsigned char out[kChunk];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = out;
    z.avail_out = sizeof out;
    rc = inflate(&z, Z_NO_FLUSH);
    sink(out, sizeof out - z.avail_out);
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_UnpackBesideInflate(benchmark::State& state) {
  static Fixture fixture;
  double unpackTime = 0, inflateTime = 0, writeTime = 0;
  size_t sink = 0;
  int turn = 0;
  for (auto _ : state) {
    // The order rotates so that no side always runs after the same one.
    for (int step = 0; step < 3; ++step) {
      const auto start = std::chrono::steady_clock::now();
      switch ((turn + step) % 3) {
        case 0:
          if (!ZipArchive().decompress(fixture.archive.string(),
                                       (fixture.folder / "unpack").string()))
            state.SkipWithError("unpack failed");
          unpackTime += seconds(start);
          break;
        case 1:
          for (const std::string& s : fixture.streams) {
            inflateStream(s, [&sink](const unsigned char* p, size_t n) { sink += n ? p[0] : 0; });
          }
          inflateTime += seconds(start);
          break;
        default:
          for (size_t i = 0; i < fixture.streams.size(); ++i) {
            const fs::path file = fixture.folder / "write" / ("part" + std::to_string(i) + ".xml");
            FILE* f = std::fopen(file.c_str(), "wb");
            inflateStream(fixture.streams[i],
                          [f](const unsigned char* p, size_t n) { std::fwrite(p, 1, n, f); });
            std::fclose(f);
          }
          writeTime += seconds(start);
          break;
      }
    }
    ++turn;
  }
  benchmark::DoNotOptimize(sink);
  const double total = static_cast<double>(fixture.bytes) * static_cast<double>(state.iterations());
  state.counters["compression_ratio"] = static_cast<double>(fixture.bytes) / fixture.compressed;
  state.counters["unpack_MBps"] = total / unpackTime / 1e6;
  state.counters["inflate_MBps"] = total / inflateTime / 1e6;
  state.counters["inflate_write_MBps"] = total / writeTime / 1e6;
  state.counters["unpack_vs_inflate_write"] = writeTime / unpackTime;
  state.counters["unpack_vs_inflate"] = inflateTime / unpackTime;
  state.counters["inflate_write_vs_inflate"] = inflateTime / writeTime;
}

}  // namespace

BENCHMARK(BM_UnpackBesideInflate)->Iterations(6)->Unit(benchmark::kMillisecond);
