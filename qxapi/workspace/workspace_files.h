// File helpers shared by the workspace's registries, tables and profiles.
// Stateless; the caller owns every file it is handed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "qxapi/foundation/key_table.h"

class QX_Node;

namespace qxapi::workspace::detail {

// Loads a key table file into `table`. A missing file is an empty table;
// a file that exists but cannot be opened or read whole (a FIFO or a folder
// included) answers false and leaves `table` as it was, so that nobody
// saves over it.
bool loadTableFile(const std::string& path, io::QX_Arch& table);

// Opens a regular file (either separator; links followed) for reading
// without ever waiting: a FIFO or a device is refused. Null when it cannot be
// opened; errno is then ENOENT for a missing file, EINVAL for one that is no
// regular file. The caller closes it.
FILE* openRegularFile(const std::string& path);

// Who may read a file that saveWhole writes.
enum class FileAccess {
  kShared,   // a new file 0666 less the umask; a replaced one keeps its mode
  kPrivate,  // 0600, also when replacing
};

// Rewrites `path` (either separator) whole: `write` fills a new temporary
// file beside it, which is then renamed over `path`, so a failed write or a
// crash keeps the old file. A `path` naming a link or anything but a regular
// file is refused, and the temporary is never opened through a link.
// True when `write` answered true and the file was replaced.
bool saveWhole(const std::string& path, const std::function<bool(FILE*)>& write,
               FileAccess access = FileAccess::kShared);

// A key table file written whole (saveWhole); true when it was replaced.
bool saveTableFile(const std::string& path, const io::QX_Arch& table);

bool writeInt32(FILE* file, int32_t v);
bool readInt32(FILE* file, int32_t* v);

}  // namespace qxapi::workspace::detail

namespace qxapi::workspace::detail {

// How copyFile opens its destination.
enum class CopyMode {
  kTruncate,  // "wb"
  kAppend,    // "ab"
  // "wb", but refuse a link at either end and a source that is not a
  // regular file: for copies named by outside input.
  kTruncateNoFollow,
  // A regular source (links followed, never waited on) written whole with
  // saveWhole: for files the workspace keeps.
  kReplace,
};

// Copies `source` into `destination` (either separator): 0 when all of it was
// written; -1 when either cannot be opened, when both are the same file, or
// on a failed read, write or close.
int copyFile(const std::string& source, const std::string& destination, CopyMode mode);

}  // namespace qxapi::workspace::detail

namespace qxapi::workspace::detail {

// True when a segment between separators (either kind) is exactly "..".
bool hasParentSegment(std::string_view path);

// The real path of an existing entry (either separator), links resolved;
// "" when it cannot be resolved.
std::string realPathOf(const std::string& path);

// True when the real path `real` is `root` or lies below it, compared at a
// separator boundary. Both come from realPathOf; "" is under nothing.
bool isUnderFolder(const std::string& real, const std::string& root);

// File name of the extension registry in the common program-files folder.
constexpr const char* kExtensionRegistryName = "Do0vedo5";

// The installed name of an extension description, name_lang_platform_age;
// "" when it would not be one folder component.
std::string extensionName(const QX_Node* rule);

// Runs an install script as QX_Environ::cmd does, for the extension named
// `own` (extensionName; "" for none): the files linked by every other
// registered extension are refused as destinations.
int runInstallScript(const std::string& path, const std::string& own);

}  // namespace qxapi::workspace::detail
