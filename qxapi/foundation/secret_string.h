// A text kept coded as one int32 word per character under a key object, and
// its record form (int32 count C, then C int32 codes; native little-endian).
// The string owns its codes and only points to its key: the key given to the
// constructor, else the global string key as it stood then. The key must
// outlive the string. Not shared between threads.
//
// Coding of the character at position i (byte b taken as signed 8-bit):
//   code = b + v[i mod N] when s[i mod M] is 1, else b - v[i mod N]
// in wrapping 32-bit arithmetic; positions continue across appends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "qxapi/foundation/cert_key.h"
#include "qxapi/foundation/string_key.h"

namespace qxapi::certificate {

class QX_SecretString {
 public:
  // Uses the global string key; codes `s` up to its first NUL.
  explicit QX_SecretString(std::string_view s = {});
  // Uses `key`, or the global string key when `key` is null.
  QX_SecretString(const QX_CertKey* key, std::string_view s);

  // Codes the characters of `s` up to its first NUL after those held.
  // 1 done; 0 when there is something to code but the key has no value or
  // no sign (or there is no key): nothing changes then.
  int append(std::string_view s);
  // The decoded text; "" when the codes cannot be decoded (no usable key).
  std::string getString() const;
  // Drops the codes; the key stays and positions start again at 0.
  void clear() { codes_.clear(); }
  // Takes ownership of `codes` (allocated with new[]) holding `count` codes.
  void setBuffer(int32_t* codes, int32_t count);

  long getInMemorySize() const { return 4 + 4 * static_cast<long>(codes_.size()); }

  // Record form. Writers: 1 done, 0 for a null / unopenable file or a failed
  // write. Readers: 1 done; 0 for a null / unopenable file or a record that
  // ends early, and the string is then left as it was. A count of 0 or below
  // means no codes.
  int operator>>(FILE* f) const;
  int operator>>(const std::string& path) const;
  int operator<<(FILE* f);
  int operator<<(const std::string& path);
  // `p` holds getInMemorySize() bytes; an empty string writes the count 0.
  int saveToMemory(char* p) const;
  // Reads a record from the `available` bytes at `p`.
  int loadFromMemory(const char* p, size_t available);

  // Clears, then codes `s` from position 0.
  QX_SecretString& operator=(std::string_view s);
  QX_SecretString& operator+=(std::string_view s);
  int operator==(std::string_view s) const;
  int operator!=(std::string_view s) const { return operator==(s) ? 0 : 1; }

  // Writes the decoded text, then a line end.
  void operator>>(std::ostream& os) const;

  const QX_CertKey* getKey() const { return key_; }
  int32_t size() const { return static_cast<int32_t>(codes_.size()); }
  const int32_t* codes() const { return codes_.data(); }

 private:
  std::vector<int32_t> codes_;
  const QX_CertKey* key_;
};

// Writes the decoded text.
std::ostream& operator<<(std::ostream& os, const QX_SecretString& s);
// Writes the decoded text and a line end, as QX_SecretString::operator>> does.
std::ofstream& operator<<(std::ofstream& os, const QX_SecretString& s);

}  // namespace qxapi::certificate
