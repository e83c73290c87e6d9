#include "platform/engine/xml_parse.h"

#include <tinyxml2.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// A wider search for x86-64 processors that have it, chosen at run time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QX_SCAN_AVX2 1
#include <immintrin.h>
#endif

namespace engine {
namespace {

// Just past the first `end` at or after `p`, or `last` when there is none.
const char* skipPast(const char* p, const char* last, const char* end, size_t endSize) {
  while (p < last) {
    const void* hit = std::memchr(p, end[0], static_cast<size_t>(last - p));
    if (hit == nullptr) return last;
    p = static_cast<const char*>(hit);
    if (static_cast<size_t>(last - p) >= endSize && std::memcmp(p, end, endSize) == 0) {
      return p + endSize;
    }
    ++p;
  }
  return last;
}

bool startsWith(const char* p, const char* last, const char* text, size_t n) {
  return static_cast<size_t>(last - p) >= n && std::memcmp(p, text, n) == 0;
}

int lineOf(const char* data, const char* at) {
  int line = 1;
  for (const char* p = data; p < at; ++p) line += *p == '\n';
  return line;
}

}  // namespace

namespace {

// Where the scan stands between bytes.
enum class Scan { kText, kStartTag, kDoubleQuoted, kSingleQuoted, kEndTag };

// Bit masks of the bytes the scan stops at in 64 bytes from `p` (bit i is
// p[i]). The '=' are only needed for tags longer than a block, and found then.
struct Marks {
  uint64_t angles = 0;  // '<' and '>', told apart by the byte itself
  uint64_t dquote = 0, squote = 0;
  // Only for the searches that read whole blocks (they read p[64] too):
  uint64_t open = 0;     // '<'
  uint64_t endTags = 0;  // '<' followed by '/'
  bool markup = false;   // some '<' followed by '!' or '?'
};

// Bit i set when an odd number of bits 0..i of `x` are set.
uint64_t prefixXorByShifts(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  return x ^ (x << 32);
}

// Bits at or above `from` (0..64).
uint64_t from(uint64_t mask, unsigned bit) {
  return mask & (~uint64_t{0} << (bit & 63)) & (uint64_t{0} - (bit < 64));
}

// The byte search, one per instruction set: marksOf() and prefixXor().
#if defined(__SSE2__)
struct Sse2Search {
  static constexpr bool kWholeBlocks = false;
  static uint64_t maskOf(__m128i a, __m128i b, __m128i c, __m128i d, char byte) {
    const __m128i k = _mm_set1_epi8(byte);
    const auto bits = [&k](__m128i v) {
      return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, k))));
    };
    return bits(a) | bits(b) << 16 | bits(c) << 32 | bits(d) << 48;
  }
  static Marks marksOf(const char* p) {
    const auto load = [p](int i) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    };
    const __m128i a = load(0), b = load(1), c = load(2), d = load(3);
    // '<' (0x3c) and '>' (0x3e) are the only bytes that read 0x3e with bit 1 set.
    const __m128i two = _mm_set1_epi8(2);
    Marks m;
    m.angles = maskOf(_mm_or_si128(a, two), _mm_or_si128(b, two), _mm_or_si128(c, two),
                      _mm_or_si128(d, two), '>');
    m.dquote = maskOf(a, b, c, d, '"');
    // Editors write double quotes: look for single ones at all first.
    const __m128i k = _mm_set1_epi8('\'');
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, k), _mm_cmpeq_epi8(b, k)),
                                     _mm_or_si128(_mm_cmpeq_epi8(c, k), _mm_cmpeq_epi8(d, k)));
    if (_mm_movemask_epi8(any) != 0) m.squote = maskOf(a, b, c, d, '\'');
    return m;
  }
  static uint64_t prefixXor(uint64_t x) { return prefixXorByShifts(x); }
};
using DefaultSearch = Sse2Search;
#else
struct PlainSearch {
  static constexpr bool kWholeBlocks = false;
  static Marks marksOf(const char* p) {
    Marks m;
    for (int i = 0; i < 64; ++i) {
      const uint64_t bit = uint64_t{1} << i;
      switch (p[i]) {
        case '<':
        case '>':
          m.angles |= bit;
          break;
        case '"':
          m.dquote |= bit;
          break;
        case '\'':
          m.squote |= bit;
          break;
        default:
          break;
      }
    }
    return m;
  }
  static uint64_t prefixXor(uint64_t x) { return prefixXorByShifts(x); }
};
using DefaultSearch = PlainSearch;
#endif

#if defined(QX_SCAN_AVX2)
// Two 32-byte steps, and the prefix parity in one carry-less multiply. Only
// run where the processor says it has AVX2, PCLMUL and POPCNT.
struct Avx2Search {
  static constexpr bool kWholeBlocks = true;
  __attribute__((target("avx2"))) static uint64_t bitsOf(__m256i eq, int shift) {
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(eq))) << shift;
  }
  __attribute__((target("avx2"))) static __m256i eq(__m256i v, char byte) {
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(byte));
  }
  __attribute__((target("avx2"))) static void addMarks(Marks* m, __m256i* markup, const char* p,
                                                       int shift) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + shift));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + shift + 1));
    const __m256i open = eq(v, '<');
    m->open |= bitsOf(open, shift);
    m->angles |= bitsOf(_mm256_or_si256(open, eq(v, '>')), shift);
    m->dquote |= bitsOf(eq(v, '"'), shift);
    m->squote |= bitsOf(eq(v, '\''), shift);
    m->endTags |= bitsOf(_mm256_and_si256(open, eq(next, '/')), shift);
    *markup = _mm256_or_si256(
        *markup, _mm256_and_si256(open, _mm256_or_si256(eq(next, '!'), eq(next, '?'))));
  }
  __attribute__((target("avx2"))) static Marks marksOf(const char* p) {
    Marks m;
    __m256i markup = _mm256_setzero_si256();
    addMarks(&m, &markup, p, 0);
    addMarks(&m, &markup, p, 32);
    m.markup = _mm256_testz_si256(markup, markup) == 0;
    return m;
  }
  // Carry-less multiplying by all ones xors each bit into every bit above it.
  __attribute__((target("pclmul"))) static uint64_t prefixXor(uint64_t x) {
    const __m128i product =
        _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(x)), _mm_set1_epi8(-1), 0);
    return static_cast<uint64_t>(_mm_cvtsi128_si64(product));
  }
};
#endif

uint64_t allIf(bool b) { return uint64_t{0} - static_cast<uint64_t>(b); }

// Reads a whole block at once when its tags are plain, as editors write
// them: '<' and '>' alternate (none in text or values), no comment, CDATA or
// declaration starts, start tags quote with '"' only. Then a tag ends at the
// next '>', and the quotes need checking only for an even count per start
// tag: a '<' in a value would show as two '<' in a row, a '>' in a value as
// an odd count before it. Tags wholly inside the block hold fewer than 64
// attributes (blocks are read whole only for limits of 64 or more), so only
// the state at its end matters: the new `*state` and `*tag`. False, with
// nothing changed, when the block is not plain.
template <class Search>
bool plainBlock(const Marks& m, const char* block, Scan* state, const char** tag) {
  const bool inTag = *state != Scan::kText;
  const uint64_t close = m.angles & ~m.open;
  // 1 from each '<' up to (not at) the '>' after it.
  const uint64_t tags = Search::prefixXor(m.angles) ^ allIf(inTag);
  uint64_t bad = (m.open & ~tags) | (close & tags) | allIf(m.markup);
  // Adding a run's lowest bit clears the run: the end tags' runs are the ones
  // seeded by a "</" (or by an end tag open since the last block).
  const uint64_t seeds = m.endTags | static_cast<uint64_t>(*state == Scan::kEndTag);
  const uint64_t startTags = tags & (tags + seeds);
  const uint64_t inValue =
      Search::prefixXor(m.dquote & startTags) ^ allIf(*state == Scan::kDoubleQuoted);
  // A value still open at a tag's '>' means that '>' lies in the value.
  bad |= (inValue & ~startTags) | (m.squote & startTags);
  if (bad != 0) return false;
  if (m.angles == 0) {  // no tag starts or ends here
    if (*state == Scan::kStartTag || *state == Scan::kDoubleQuoted) {
      *state = (inValue >> 63) != 0 ? Scan::kDoubleQuoted : Scan::kStartTag;
    }
    return true;
  }
  // Else the state after the block follows from the block alone, found
  // without branches: the next block need not wait for this one. The masks
  // are disjoint, so the larger holds the last angle.
  const uint64_t endsInTag = m.open > close;
  const unsigned at = 63u - static_cast<unsigned>(__builtin_clzll(m.open | 1));  // the last '<'
  const uint64_t endTag = (m.endTags >> at) & 1;
  const uint64_t quoted = static_cast<uint64_t>(__builtin_parityll(m.dquote >> at));
  static constexpr Scan kAfter[] = {Scan::kText, Scan::kStartTag, Scan::kDoubleQuoted,
                                    Scan::kEndTag, Scan::kEndTag};
  // A mask, not a select: for a select a compiler may reuse `bad` (zero
  // here), which ties the next block to this one's checks again.
  *state = kAfter[(1 + 2 * endTag + quoted) & (uint64_t{0} - endsInTag)];
  *tag = m.open != 0 ? block + at : *tag;
  return true;
}

// Counts the attributes of the start tag at `tag` byte by byte: each has
// one '=' outside the quoted values, which may hold '>' and '='. True when
// there are more than `limit`; else `*end` is just past the tag.
bool crowdedTag(const char* tag, const char* last, size_t limit, const char** end) {
  size_t attributes = 0;
  const char* p = tag + 1;
  for (; p < last && *p != '>'; ++p) {
    if (*p == '=') {
      if (++attributes > limit) return true;
    } else if (*p == '"' || *p == '\'') {
      const void* close = std::memchr(p + 1, *p, static_cast<size_t>(last - p - 1));
      if (close == nullptr) {
        p = last;
        break;
      }
      p = static_cast<const char*>(close);
    }
  }
  *end = p < last ? p + 1 : last;
  return false;
}

template <class Search>
int scanBlocks(const char* data, size_t size, size_t limit) {
  const char* const last = data + size;
  Scan state = Scan::kText;
  const char* tag = nullptr;  // the start tag being read
  const char* block = data;
  // Blocks of 64 bytes, found by bit masks; the tail (and the last block,
  // whose 65th byte is read) is copied into a block padded with blanks. A tag
  // within 64 bytes cannot hold more than 64 attributes: only a longer one
  // is counted, byte by byte.
  char tail[80];
  while (block < last) {
    const char* base = block;
    size_t length = static_cast<size_t>(last - block);
    if (length <= 64) {
      std::memset(tail, ' ', sizeof tail);
      std::memcpy(tail, block, length);
      base = tail;
    } else {
      length = 64;
    }
    const Marks m = Search::marksOf(base);
    const bool inStartTag = state != Scan::kText && state != Scan::kEndTag;
    if (Search::kWholeBlocks && limit >= 64 && state != Scan::kSingleQuoted &&
        !(inStartTag && static_cast<size_t>(block + length - tag) > limit) &&
        plainBlock<Search>(m, block, &state, &tag)) {
      block += length;
      continue;
    }
    // Any other block, one stop at a time.
    const uint64_t angles = m.angles;
    unsigned bit = 0;
    const char* restart = nullptr;  // set when the scan leaves this block early
    uint64_t parity = 0;            // the double quotes' prefix parity, found once a block
    bool haveParity = false;
    while (restart == nullptr) {
      if (state != Scan::kText && state != Scan::kEndTag &&
          static_cast<size_t>(block + length - tag) > limit) {
        const char* end = nullptr;
        if (crowdedTag(tag, last, limit, &end)) return lineOf(data, tag);
        state = Scan::kText;
        restart = end;
        break;
      }
      if (state == Scan::kStartTag && from(m.squote, bit) == 0) {
        // Double quotes only: the parity of the quotes before each byte says
        // whether it lies in a value, so the tag's '>' is found at once.
        if (!haveParity) {
          parity = Search::prefixXor(m.dquote);
          haveParity = true;
        }
        // The parity counted from `bit`: flipped when the quotes below it are odd.
        const uint64_t below = bit == 0 ? 0 : (parity >> (bit - 1)) & 1;
        const uint64_t inValue = parity ^ (uint64_t{0} - below);
        const uint64_t ends = from(angles, bit) & ~inValue;
        if (ends == 0) {
          if ((inValue >> 63) != 0) state = Scan::kDoubleQuoted;
          break;
        }
        // A '<' outside a value ends the tag too: tinyxml2 stops the whole
        // parse there, so nothing after it is read.
        state = Scan::kText;
        bit = static_cast<unsigned>(__builtin_ctzll(ends)) + 1;
        continue;
      }
      uint64_t stops = 0;
      switch (state) {
        case Scan::kText:
          stops = angles;
          break;
        case Scan::kStartTag:
          stops = angles | m.dquote | m.squote;
          break;
        case Scan::kDoubleQuoted:
          stops = m.dquote;
          break;
        case Scan::kSingleQuoted:
          stops = m.squote;
          break;
        case Scan::kEndTag:
          stops = angles;
          break;
      }
      stops = from(stops, bit);
      if (stops == 0) break;
      const unsigned at = static_cast<unsigned>(__builtin_ctzll(stops));
      if (at >= length) break;
      const char* p = block + at;
      bit = at + 1;
      switch (state) {
        case Scan::kText: {
          if (*p == '>') break;  // text may hold one
          const char next = p + 1 < last ? p[1] : '\0';
          if (next == '/') {
            // An end tag holds no quotes: its '>' is the next one.
            const uint64_t ends = from(angles, bit);
            if (ends == 0) {
              state = Scan::kEndTag;
            } else {
              bit = static_cast<unsigned>(__builtin_ctzll(ends)) + 1;
            }
          } else if (next == '!' || next == '?') {
            if (startsWith(p, last, "<!--", 4)) {
              restart = skipPast(p + 4, last, "-->", 3);
            } else if (startsWith(p, last, "<![CDATA[", 9)) {
              restart = skipPast(p + 9, last, "]]>", 3);
            } else if (next == '?') {
              restart = skipPast(p + 2, last, "?>", 2);
            } else {
              restart = skipPast(p + 2, last, ">", 1);
            }
          } else {
            state = Scan::kStartTag;
            tag = p;
          }
          break;
        }
        case Scan::kStartTag:
          if (*p == '>' || *p == '<') {
            state = Scan::kText;  // a '<' as above
          } else {
            state = *p == '"' ? Scan::kDoubleQuoted : Scan::kSingleQuoted;
          }
          break;
        case Scan::kDoubleQuoted:
        case Scan::kSingleQuoted:
          state = Scan::kStartTag;
          break;
        case Scan::kEndTag:
          state = Scan::kText;
          break;
      }
    }
    block = restart != nullptr ? restart : block + length;
  }
  return 0;
}

#if defined(QX_SCAN_AVX2)
// The scan and the search's functions inlined into one function built for
// AVX2: a function built for the default processor would not inline them.
__attribute__((target("avx2,pclmul,popcnt"), flatten)) int scanBlocksAvx2(const char* data,
                                                                          size_t size,
                                                                          size_t limit) {
  return scanBlocks<Avx2Search>(data, size, limit);
}

bool haveAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul") &&
         __builtin_cpu_supports("popcnt");
}
#endif

}  // namespace

int crowdedElementLine(const char* data, size_t size, size_t limit) {
  if (data == nullptr) return 0;
#if defined(QX_SCAN_AVX2)
  static const bool avx2 = haveAvx2();
  if (avx2) return scanBlocksAvx2(data, size, limit);
#endif
  return scanBlocks<DefaultSearch>(data, size, limit);
}

namespace detail {

int crowdedElementLineDefault(const char* data, size_t size, size_t limit) {
  if (data == nullptr) return 0;
  return scanBlocks<DefaultSearch>(data, size, limit);
}

int crowdedElementLineAvx2(const char* data, size_t size, size_t limit) {
#if defined(QX_SCAN_AVX2)
  static const bool avx2 = haveAvx2();
  if (avx2) return data == nullptr ? 0 : scanBlocksAvx2(data, size, limit);
#endif
  (void)data;
  (void)size;
  (void)limit;
  return -1;
}

}  // namespace detail

bool parseXml(tinyxml2::XMLDocument* document, const char* data, size_t size, std::string* why) {
  if (const int line = crowdedElementLine(data, size)) {
    if (why != nullptr) {
      *why = "more than " + std::to_string(kMaxAttributesPerElement) +
             " attributes on one element (line " + std::to_string(line) + ")";
    }
    document->Clear();
    return false;
  }
  if (document->Parse(data, size) == tinyxml2::XML_SUCCESS) return true;
  if (why != nullptr) {
    *why = "not valid XML (line " + std::to_string(document->ErrorLineNum()) + ": " +
           document->ErrorName() + ")";
  }
  return false;
}

}  // namespace engine
