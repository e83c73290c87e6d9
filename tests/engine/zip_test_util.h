// Archives for the zip tests, written with minizip's own writer, the byte
// patches for the cases it will not write (a bad CRC, a wrong size, an
// encrypted flag), and a listing of what an unpack left in a folder. Files
// are the caller's to remove.
#pragma once

#include <minizip/zip.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace zip_test {

namespace fs = std::filesystem;

struct ZipEntry {
  std::string name;
  std::string data;
  bool deflate = true;
  uint32_t unixMode = 0;  // a Unix file mode for the external attributes, 0 for none
};

// Writes an archive of `entries` in the order given.
inline bool makeZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  bool ok = true;
  for (const ZipEntry& e : entries) {
    zip_fileinfo info;
    std::memset(&info, 0, sizeof info);
    info.external_fa = static_cast<uLong>(e.unixMode) << 16;
    // Version made by: host 3 (Unix) when a mode is given, else 0 (FAT).
    const uLong madeBy = e.unixMode != 0 ? (3u << 8) | 20u : 0u;
    ok = ok &&
         zipOpenNewFileInZip4_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                 e.deflate ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                 DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, madeBy, 0,
                                 0) == ZIP_OK &&
         zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK &&
         zipCloseFileInZip(zf) == ZIP_OK;
  }
  return zipClose(zf, nullptr) == ZIP_OK && ok;
}

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

using Tree = std::map<std::string, std::string>;

// Every path below `root`, relative, folders with a trailing '/' and no
// content, files with their bytes, links marked. Nothing is followed.
inline Tree tree(const fs::path& root) {
  Tree out;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(root, ec))) return out;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::end(it); it.increment(ec)) {
    const std::string rel = fs::relative(it->path(), root).string();
    const fs::file_status st = it->symlink_status();
    if (fs::is_symlink(st)) {
      out[rel] = "<link>";
    } else if (fs::is_directory(st)) {
      out[rel + "/"] = "";
    } else {
      out[rel] = readFile(it->path());
    }
  }
  return out;
}

// Offset of the central directory record of entry `index`, npos when none.
inline size_t centralRecord(const std::string& zip, int index) {
  size_t pos = 0;
  for (int i = 0; i <= index; ++i) {
    pos = zip.find(std::string("PK\x01\x02", 4), i == 0 ? 0 : pos + 4);
    if (pos == std::string::npos) return pos;
  }
  return pos;
}

// Offsets in a central directory record; the local header holds the same
// fields two bytes earlier.
constexpr size_t kFlagField = 8;
constexpr size_t kCrcField = 16;
constexpr size_t kCompressedSizeField = 20;
constexpr size_t kSizeField = 24;
constexpr size_t kLocalHeaderField = 42;
constexpr size_t kLocalShift = 2;

inline void putLe32(std::string* s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*s)[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline uint32_t getLe32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// Writes `v` into the field at `field` of entry `index`'s central record and
// into the same field of its local header, so that both agree.
inline void patchBoth(std::string* zip, int index, size_t field, uint32_t v) {
  const size_t central = centralRecord(*zip, index);
  const size_t local = getLe32(*zip, central + kLocalHeaderField);
  putLe32(zip, central + field, v);
  putLe32(zip, local + field - kLocalShift, v);
}

}  // namespace zip_test
