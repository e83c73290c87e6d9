// Text-encoding helpers: a whole-file UTF-8 check and the two conversions
// between UTF-8 and ISO 8859-1. Stateless; results are new texts the caller
// owns.
#pragma once

#include <string>

namespace local {

// 1 when the file opens and all of its bytes are valid UTF-8 (no overlong
// forms, no surrogates, nothing above U+10FFFF); 0 when it cannot be opened
// or is not valid. An empty file is valid.
int isValidUtf8File(const char* path);

// ISO 8859-1 form of a NUL-terminated UTF-8 text: characters up to U+00FF
// become their byte, others are dropped; malformed input is folded, never
// reported. Null gives "".
std::string UTF8toISO8859_1(const char* data);

// UTF-8 form of every byte of `s` taken as an ISO 8859-1 character, NULs too.
std::string ISO8859_1ToUTF8(const std::string& s);

}  // namespace local
