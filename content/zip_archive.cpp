#include "content/zip_archive.h"

#include <minizip/unzip.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/engine/file_utils.h"
#include "platform/engine/log.h"
#include "platform/engine/tree_text.h"
#include "platform/engine/zip_reader.h"
#include "qxapi/guard/path_guard.h"

namespace {

constexpr size_t kCopyBufferBytes = 8192;
// The host system of an entry made on Unix, in the upper byte of its
// "version made by"; only then do the upper 16 bits of the external
// attributes hold a file mode.
constexpr uLong kUnixHost = 3;

bool isLink(const unz_file_info64& info) {
  return (info.version >> 8) == kUnixHost && ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
}

std::string printable(const std::string& name) { return engine::escapeControls(name); }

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
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(0, slash);
}

bool ZipArchive::decompress(const std::string& zipPath, const std::string& outputFolder) {
  std::string folder = outputFolder;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += "/";

  void* handle = nullptr;
  const engine::ZipOpenResult opened =
      engine::openZipArchive(fileUtils->getSuitableFOpen(zipPath), &handle);
  if (opened == engine::ZipOpenResult::kEmpty) return true;
  if (opened == engine::ZipOpenResult::kFailed) {
    engine::log("Unzip : can not open downloaded zip file %s\n", printable(zipPath).c_str());
    return false;
  }
  unzFile zf = static_cast<unzFile>(handle);
  ArchiveCloser closer(zf);

  unz_global_info64 global;
  if (unzGetGlobalInfo64(zf, &global) != UNZ_OK || global.number_entry > maxEntries) {
    engine::log("Unzip : can not read file global info of %s\n", printable(zipPath).c_str());
    return false;
  }

  uint64_t written = 0;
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
    const std::string rawName(nameBuffer, info.size_filename);
    const std::string name = qxapi::guard::toSystemPath(rawName);
    std::string full;
    if (!qxapi::guard::isSafeRelativePath(name) || isLink(info) ||
        !qxapi::guard::resolveUnder(folder, name, &full)) {
      engine::log("Unzip : can not extract file %s\n", printable(rawName).c_str());
      return false;
    }

    if (name.back() == '/') {
      if (!fileUtils->createDirectory(basename(full))) {
        engine::log("Unzip : can not create directory %s\n", printable(full).c_str());
        return false;
      }
    } else {
      engine::ZipEntryReader reader(zf);
      if (reader.open(maxEntryBytes) != engine::ZipEntryReader::Status::kOpened ||
          reader.declaredSize() > maxTotalBytes - written) {
        engine::log("Unzip : can not extract file %s\n", printable(rawName).c_str());
        return false;
      }
      // A root entry under an empty output folder has no parent to make.
      if (full.find('/') != std::string::npos) {
        const std::string dir = basename(full);
        if (!fileUtils->isDirectoryExist(dir) && !fileUtils->createDirectory(dir)) {
          engine::log("Unzip : can not create directory %s\n", printable(full).c_str());
          return false;
        }
      }
      const std::string target = fileUtils->getSuitableFOpen(full);
      FILE* out = std::fopen(target.c_str(), "wb");
      if (out == nullptr) {
        engine::log("Unzip : can not create decompress destination file %s (errno: %d)\n",
                    printable(full).c_str(), errno);
        return false;
      }
      unsigned char buffer[kCopyBufferBytes];
      int damage = 0;
      int writeError = 0;
      for (;;) {
        const int n = reader.read(buffer, sizeof buffer);
        if (n < 0) damage = n;
        if (n <= 0) break;
        if (std::fwrite(buffer, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
          writeError = errno != 0 ? errno : EIO;
          break;
        }
      }
      if (damage == 0 && writeError == 0) damage = reader.close();
      if (std::fclose(out) != 0 && writeError == 0) writeError = errno != 0 ? errno : EIO;
      if (damage != 0 || writeError != 0) {
        std::remove(target.c_str());
        if (damage != 0) {
          engine::log("Unzip : can not read zip file %s, error code is %d\n",
                      printable(rawName).c_str(), damage);
        } else {
          engine::log("Unzip : can not create decompress destination file %s (errno: %d)\n",
                      printable(full).c_str(), writeError);
        }
        return false;
      }
      written += reader.declaredSize();
    }

    if (i + 1 < global.number_entry && unzGoToNextFile(zf) != UNZ_OK) {
      engine::log("Unzip : can not read next file for decompressing\n");
      return false;
    }
  }
  return true;
}
