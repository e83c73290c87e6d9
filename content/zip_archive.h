// Unpacks a whole zip archive into a folder, entry by entry in archive order,
// streaming each file through a small buffer. Entry names and sizes come from
// the file: each name must stay under the output folder and hold no control
// byte, links and encrypted entries are refused, and the caps below bound
// what one archive can write. Every file is written whole under a temporary
// name and renamed; a link or FIFO planted at its name, or a link on the way
// to it, is refused.
// The first failure stops the unpack with one line in the engine's log and
// keeps what was written before it. Engine thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/zip_file.h"

namespace engine {
class FileUtils;
}  // namespace engine

class ZipArchive {
 public:
  // A zip without its 64-bit extension counts at most this many entries; no
  // package of ours comes near it.
  static constexpr uint64_t kMaxEntries = 65535;
  // Bounds the disk one hostile archive can fill; a package is far smaller.
  static constexpr uint64_t kMaxTotalBytes = uint64_t{1} << 30;
  // Entries that share one compressed stream let a small archive write far
  // more than its size; a package writes a few times its size at most.
  static constexpr uint64_t kMaxExpansionRatio = 200;
  // Whatever its size, an archive may write this much.
  static constexpr uint64_t kExpansionFloorBytes = uint64_t{1} << 20;
  // Names of this length or more do not fit the name buffer.
  static constexpr size_t kNameBufferBytes = 512;

  ZipArchive();

  // Unpacks every entry of the archive at `zipPath` (used as given) into
  // `outputFolder`, creating folders as needed and overwriting files. True
  // when every entry was written. A damaged entry leaves no partial file.
  bool decompress(const std::string& zipPath, const std::string& outputFolder);

  // The part of `path` before its last '/' or '\', or the whole path when it
  // holds neither.
  std::string basename(const std::string& path) const;

  // Caps checked on the declared sizes before an entry is written and on
  // what really inflates; the fuzz target lowers them.
  uint64_t maxEntries = kMaxEntries;
  uint64_t maxEntryBytes = engine::ZipFile::kMaxEntryBytes;
  uint64_t maxTotalBytes = kMaxTotalBytes;
  // Bytes written, in all, per byte of the archive file (see above). Past
  // it the unpack stops with one line and removes the files it wrote.
  uint64_t maxExpansionRatio = kMaxExpansionRatio;

 private:
  engine::FileUtils* fileUtils;  // the engine's singleton, not owned
};
