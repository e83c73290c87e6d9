// File helpers shared by the workspace's registries, tables and profiles.
// Stateless; the caller owns every file it is handed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "qxapi/foundation/key_table.h"

namespace qxapi::workspace::detail {

// Loads a key table file into `table`. A missing file is an empty table;
// a file that exists but cannot be opened or read whole answers false and
// leaves `table` as it was, so that nobody saves over it.
bool loadTableFile(const std::string& path, io::QX_Arch& table);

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

}  // namespace qxapi::workspace::detail
