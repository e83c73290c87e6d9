// Number packing: several small digits folded into one integer, most
// significant first (P = (d0 x base + d1) x base + ...), and back. The int
// forms wrap in 32 bits, the long long forms in 64 bits. Stateless; digit
// arrays belong to the caller.
#pragma once

#include <cstdint>

namespace qxapi::io {

// P over digits[0 .. count-1]; 0 for a null array or a count below 1.
int32_t compress_numbers(const int* digits, int count, int base);
// P of a, b, c, d; prints the running values after b, c and d ("%d %d %d \n").
int32_t compress_4numbers(int a, int b, int c, int d, int base);
int64_t compress_8bits_numbers(const long long* digits, int count, long long base);
int64_t compress_8bits_4numbers(long long a, long long b, long long c, long long d, long long base);

// Fills digits[0 .. count-1] from `packed`. Digits 1 .. count-1 come out in
// 1 .. base (a remainder of 0 is the digit base, borrowing one from above);
// digit 0 takes what is left. Answers 1, or 0 (nothing written) for a null
// array, a count below 2 or a base of 0.
int uncompress_numbers(int* digits, int packed, int count, int base);
int uncompress_8bits_numbers(long long* digits, long long packed, int count, long long base);

}  // namespace qxapi::io
