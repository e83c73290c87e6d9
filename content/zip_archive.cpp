/*
 * Unpacks an archive in one pass over its entries. An entry's name is checked first, then its
 * declared size, then its parent folders are made, and only then is its data copied, so a refused
 * name or size leaves nothing of that entry on disk. The running total of declared bytes carries
 * over from entry to entry, and both the overall cap and the expansion allowance are measured
 * against it. A failure returns at once and leaves earlier files in place, except the allowance
 * refusal, which deletes them.
 */
#include "content/zip_archive.h"

#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/file_utils.h"
#include "platform/engine/log.h"
#include "platform/engine/tree_text.h"
#include "platform/engine/zip_reader.h"
#include "platform/files/safe_write.h"
#include "qxapi/guard/path_guard.h"

namespace {

constexpr size_t kCopyBufferBytes = 8192;
// The host system of an entry made on Unix, in the upper byte of its
// "version made by"; only then do the upper 16 bits of the external
// attributes hold a file mode.
constexpr uLong kUnixHost = 3;

// Without the host test, another system's attribute bits could pass for a file type. Version
// 0x0314 has 3 in its upper byte; attributes 0xA1FF0000 shift down to 0xA1FF, whose type bits
// 0xA000 mean a link.
bool isLink(const unz_file_info64& info) {
  return (info.version >> 8) == kUnixHost && ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
}

std::string printable(const std::string& name) { return engine::escapeControls(name); }

// Control bytes make names that terminals and file managers show wrongly.
bool hasControlBytes(const std::string& name) {
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as below 0x20.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// Closes the archive on whichever return decompress takes; a copy would close the same handle
// twice, so copying is off.
class ArchiveCloser {
 public:
  explicit ArchiveCloser(unzFile archive) : archive_(archive) {}
  ~ArchiveCloser() { unzClose(archive_); }
  ArchiveCloser(const ArchiveCloser&) = delete;
  ArchiveCloser& operator=(const ArchiveCloser&) = delete;

 private:
  unzFile archive_;
};

}  // namespace

ZipArchive::ZipArchive() : fileUtils(&engine::FileUtils::getInstance()) {}

std::string ZipArchive::basename(const std::string& path) const {
  // For "/b.zip" the slash is at 0 and the result is empty.
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(0, slash);
}

bool ZipArchive::decompress(const std::string& zipPath, const std::string& outputFolder) {
  std::string folder = outputFolder;
  // An empty folder stays empty: adding "/" would turn the current folder into the file system's
  // root.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += "/";

  void* handle = nullptr;
  const std::string archivePath = fileUtils->getSuitableFOpen(zipPath);
  const engine::ZipOpenResult opened = engine::openZipArchive(archivePath, &handle);
  if (opened == engine::ZipOpenResult::kEmpty) return true;
  if (opened == engine::ZipOpenResult::kFailed) {
    engine::log("Unzip : can not open downloaded zip file %s\n", printable(zipPath).c_str());
    return false;
  }
  unzFile zf = static_cast<unzFile>(handle);
  // Made before any entry reader, so it is destroyed after them and the handle outlives its users.
  ArchiveCloser closer(zf);

  unz_global_info64 global;
  if (unzGetGlobalInfo64(zf, &global) != UNZ_OK || global.number_entry > maxEntries) {
    engine::log("Unzip : can not read file global info of %s\n", printable(zipPath).c_str());
    return false;
  }

  // Everything is written below `root`, which must be a folder of its own and
  // not a link to one elsewhere; so must every folder on the way to a file.
  std::string root = folder.empty() ? std::string(".") : folder.substr(0, folder.size() - 1);
  // Cutting the last character of "/" leaves nothing, so the name is put back.
  if (root.empty()) root = "/";
  std::string why;
  if (!fileUtils->isDirectoryExist(root)) fileUtils->createDirectory(root);
  if (!platform::makeRealFolders(root, "", &why)) {
    engine::log("Unzip : can not create directory %s (%s)\n", printable(root).c_str(),
                printable(why).c_str());
    return false;
  }
  // Bytes this archive may write in all: entries that share their
  // compressed data can make a small file write far more than its size.
  struct stat archiveStat;
  // An archive whose size cannot be read counts as 0 bytes and gets only the floor below.
  const uint64_t archiveBytes = ::stat(archivePath.c_str(), &archiveStat) == 0
                                    ? static_cast<uint64_t>(archiveStat.st_size)
                                    : 0;
  // Dividing first keeps the product from wrapping, and the max avoids a division by zero when the
  // ratio is set to 0.
  const uint64_t byRatio = archiveBytes > UINT64_MAX / std::max<uint64_t>(maxExpansionRatio, 1)
                               ? UINT64_MAX
                               : archiveBytes * maxExpansionRatio;
  // At ratio 200, a 1,000-byte archive earns 200,000 bytes and is raised to the floor of
  // 1,048,576; a 10,000-byte one keeps its 2,000,000.
  const uint64_t allowance = std::max(byRatio, kExpansionFloorBytes);

  std::vector<std::string> written;  // files of this unpack, for a refusal by ratio
  uint64_t total = 0;
  for (uint64_t i = 0; i < global.number_entry; ++i) {
    unz_file_info64 info;
    char nameBuffer[kNameBufferBytes];
    // A name that fills the buffer has no terminator in it: refused, not cut.
    if (unzGetCurrentFileInfo64(zf, &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0) !=
            UNZ_OK ||
        info.size_filename >= sizeof nameBuffer) {
      engine::log("Unzip : can not read compressed file info\n");
      return false;
    }
    // Built with the stated length, so a zero byte inside the name reaches the checks below
    // instead of cutting the name short.
    const std::string rawName(nameBuffer, info.size_filename);
    const std::string name = qxapi::guard::toSystemPath(rawName);
    std::string full;
    if (!qxapi::guard::isSafeRelativePath(name) || hasControlBytes(name) || isLink(info) ||
        !qxapi::guard::resolveUnder(folder, name, &full)) {
      engine::log("Unzip : can not extract file %s\n", printable(rawName).c_str());
      return false;
    }

    if (name.back() == '/') {
      if (!platform::makeRealFolders(root, name.substr(0, name.size() - 1), &why)) {
        engine::log("Unzip : can not create directory %s (%s)\n", printable(full).c_str(),
                    printable(why).c_str());
        return false;
      }
    } else {
      engine::ZipEntryReader reader(zf);
      // Subtracting from the cap cannot wrap: every size added to the total has passed this test,
      // so the total stays within the cap. Adding a huge declared size to the total could
      // overflow.
      if (reader.open(maxEntryBytes) != engine::ZipEntryReader::Status::kOpened ||
          reader.declaredSize() > maxTotalBytes - total) {
        engine::log("Unzip : can not extract file %s\n", printable(rawName).c_str());
        return false;
      }
      if (reader.declaredSize() > allowance - total) {
        engine::log(
            "Unzip : can not extract file %s (the archive would write more than %llu "
            "times its size)\n",
            printable(rawName).c_str(), static_cast<unsigned long long>(maxExpansionRatio));
        // Removes files only; folders made on the way stay, and a file that was overwritten does
        // not come back.
        for (const std::string& path : written) ::unlink(path.c_str());
        return false;
      }
      const size_t slash = name.find_last_of('/');
      // An archive need not list a folder before the files in it, so the parents are made here as
      // well.
      if (slash != std::string::npos &&
          !platform::makeRealFolders(root, name.substr(0, slash), &why)) {
        engine::log("Unzip : can not create directory %s (%s)\n", printable(full).c_str(),
                    printable(why).c_str());
        return false;
      }
      // Written whole under a temporary name and renamed: a link or FIFO
      // planted at the entry's name is refused, never written through.
      const std::string target = fileUtils->getSuitableFOpen(full);
      const std::string planted = platform::plantedKind(target);
      platform::ReplacingFile out;
      if (!planted.empty() || !out.open(target, &why)) {
        if (!planted.empty()) {
          engine::log("Unzip : can not create decompress destination file %s (%s)\n",
                      printable(full).c_str(), planted.c_str());
        } else {
          engine::log("Unzip : can not create decompress destination file %s (errno: %d)\n",
                      printable(full).c_str(), errno);
        }
        return false;
      }
      unsigned char buffer[kCopyBufferBytes];
      int damage = 0;
      int writeError = 0;
      // At most one of the two codes gets set: damage from the reader or an errno from writing. A
      // read of 0 is the normal end.
      for (;;) {
        const int n = reader.read(buffer, sizeof buffer);
        if (n < 0) damage = n;
        if (n <= 0) break;
        if (!out.write(buffer, static_cast<size_t>(n), &why)) {
          // With errno at 0 the failure would look like success and the partial file would be
          // committed, so EIO stands in.
          writeError = errno != 0 ? errno : EIO;
          break;
        }
      }
      // The entry is closed before the commit, so an error reported only at its end still keeps
      // the target from being replaced.
      if (damage == 0 && writeError == 0) damage = reader.close();
      if (damage == 0 && writeError == 0 && !out.commit(false, &why)) {
        writeError = errno != 0 ? errno : EIO;
      }
      if (damage != 0 || writeError != 0) {
        if (damage != 0) {
          engine::log("Unzip : can not read zip file %s, error code is %d\n",
                      printable(rawName).c_str(), damage);
        } else {
          engine::log("Unzip : can not create decompress destination file %s (errno: %d)\n",
                      printable(full).c_str(), writeError);
        }
        return false;
      }
      // Recorded only after the commit, so the cleanup above deletes only files that this unpack
      // put in place.
      written.push_back(target);
      total += reader.declaredSize();
    }

    // Moves on only between entries, since stepping past the last one returns an end-of-list code
    // that would count as a failure. With 3 entries it steps after i = 0 and 1.
    if (i + 1 < global.number_entry && unzGoToNextFile(zf) != UNZ_OK) {
      engine::log("Unzip : can not read next file for decompressing\n");
      return false;
    }
  }
  return true;
}
