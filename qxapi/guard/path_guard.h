// The one containment check for paths built from outside input (content
// values, package and zip entry names, script arguments, request paths), and
// the one place where the library's backslash paths meet the C library.
// Pure functions on texts; nothing here touches the file system.
#pragma once

#include <string>
#include <string_view>

namespace qxapi::guard {

// Maps every '\' to '/' so a library path can be handed to the C library.
std::string toSystemPath(std::string_view path);

// True for a non-empty relative name that cannot leave the folder it is
// joined to: no leading separator, no drive or scheme prefix ("C:", "file:"),
// no ".." segment, no NUL byte. Both separators count.
bool isSafeRelativePath(std::string_view name);

// True for an id that may name one folder: letters, digits, '.', '_' and '-',
// not empty, not "." or "..".
bool isSafeId(std::string_view id);

// Joins `name` under `root` with '/' when `name` is a safe relative path and
// the result stays under `root` (compared on a separator boundary). Returns
// false and leaves `out` untouched otherwise.
bool resolveUnder(std::string_view root, std::string_view name, std::string* out);

}  // namespace qxapi::guard
