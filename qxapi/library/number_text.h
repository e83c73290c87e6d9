// Number texts as the package and settings texts hold them, read the way
// atoi and atol read them (leading blanks, a sign, digits; 0 for no number)
// but held at the type's limits instead of overflowing. Stateless.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace qxapi::library::detail {

inline int64_t textToInt64(const std::string& text) {
  errno = 0;
  long long v = std::strtoll(text.c_str(), nullptr, 10);  // already held at the limits
  return static_cast<int64_t>(v);
}

inline int textToInt(const std::string& text) {
  int64_t v = textToInt64(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// a + b held at the int64 limits: stored totals come from files.
inline int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

}  // namespace qxapi::library::detail
