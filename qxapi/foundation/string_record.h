// String records: the text field of the library's plain binary files, an
// int32 byte count (native little-endian) followed by that many bytes, no
// terminator. A count of 0 or below is the empty text. Free functions on a
// C file the caller owns and keeps open.
#pragma once

#include <cstdio>
#include <string>

namespace qxapi::io {

// Writes the length of `s` up to its first NUL, then those bytes. Returns the
// number of items written: 1 for the count plus the number of bytes.
size_t writeString(FILE* file, const std::string& s);

// Writes the count `n` (its low 32 bits) and then the first n bytes of `s`,
// not cut at a NUL; bytes past the end of `s` are written as NUL. Returns the
// number of items written as above.
size_t writeString(FILE* file, const std::string& s, unsigned long n);

// Reads one record into `s`, keeping the text up to its first NUL while
// consuming all bytes of the record. A count below 1 (or one that cannot be
// read) empties `s`. A record cut short by the end of the file keeps the bytes
// that were there. Returns the number of items read: 1 for the count plus the
// number of bytes read (0 when not even the count could be read).
size_t readString(FILE* file, std::string& s);

// Bytes between the position of `file` and its end, or -1 when that cannot be
// told (a pipe). Readers check counts from a file against it before they
// allocate.
long long remainingBytes(FILE* file);

// As readString, but answers whether the whole record was there. Readers of
// tables use it to refuse a damaged file instead of keeping half of it.
bool readStringChecked(FILE* file, std::string& s);

}  // namespace qxapi::io
