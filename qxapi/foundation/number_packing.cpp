#include "qxapi/foundation/number_packing.h"

#include <cstdio>

namespace qxapi::io {
namespace {

// Folding in unsigned arithmetic gives the two's-complement wrap without
// signed overflow.
template <typename S, typename U, typename D>
S fold(const D* digits, int count, S base) {
  U p = static_cast<U>(digits[0]);
  for (int i = 1; i < count; ++i) p = p * static_cast<U>(base) + static_cast<U>(digits[i]);
  return static_cast<S>(p);
}

// One unpacking step: returns the digit and leaves the quotient in `a`.
template <typename S, typename U>
S unpackStep(S* a, S base) {
  S q;
  S r;
  if (base == -1) {
    // a / -1 overflows for the smallest value; every remainder is 0.
    q = static_cast<S>(U(0) - static_cast<U>(*a));
    r = 0;
  } else {
    q = *a / base;
    r = *a % base;
  }
  S digit = r;
  if (r == 0) {
    digit = base;
    q = static_cast<S>(static_cast<U>(q) - U(1));
  }
  *a = q;
  return digit;
}

template <typename S, typename U, typename D>
int unfold(D* digits, S packed, int count, S base) {
  if (digits == nullptr || count < 2 || base == 0) return 0;
  S a = packed;
  for (int i = count - 1; i >= 1; --i) digits[i] = static_cast<D>(unpackStep<S, U>(&a, base));
  digits[0] = static_cast<D>(a);
  return 1;
}

}  // namespace

int32_t compress_numbers(const int* digits, int count, int base) {
  if (digits == nullptr || count < 1) return 0;
  return fold<int32_t, uint32_t>(digits, count, base);
}

int32_t compress_4numbers(int a, int b, int c, int d, int base) {
  const uint32_t ub = static_cast<uint32_t>(base);
  uint32_t p = static_cast<uint32_t>(a) * ub + static_cast<uint32_t>(b);
  printf("%d ", static_cast<int32_t>(p));
  p = p * ub + static_cast<uint32_t>(c);
  printf("%d ", static_cast<int32_t>(p));
  p = p * ub + static_cast<uint32_t>(d);
  printf("%d \n", static_cast<int32_t>(p));
  fflush(stdout);
  return static_cast<int32_t>(p);
}

int64_t compress_8bits_numbers(const long long* digits, int count, long long base) {
  if (digits == nullptr || count < 1) return 0;
  return fold<int64_t, uint64_t>(digits, count, static_cast<int64_t>(base));
}

int64_t compress_8bits_4numbers(long long a, long long b, long long c, long long d,
                                long long base) {
  const long long digits[4] = {a, b, c, d};
  return fold<int64_t, uint64_t>(digits, 4, static_cast<int64_t>(base));
}

int uncompress_numbers(int* digits, int packed, int count, int base) {
  return unfold<int32_t, uint32_t>(digits, packed, count, base);
}

int uncompress_8bits_numbers(long long* digits, long long packed, int count, long long base) {
  return unfold<int64_t, uint64_t>(digits, static_cast<int64_t>(packed), count,
                                   static_cast<int64_t>(base));
}

}  // namespace qxapi::io
