#include "platform/engine/xml_parse.h"

#include <tinyxml2.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// Bit masks of the bytes the scan stops at in 64 bytes from `p`: '<' and '>'
// together (told apart by the byte itself), and the quotes. The '=' are only
// needed for tags longer than a block, and found then.
struct Marks {
  uint64_t angles = 0, dquote = 0, squote = 0;
};

#if defined(__SSE2__)
uint64_t maskOf(__m128i a, __m128i b, __m128i c, __m128i d, char byte) {
  const __m128i k = _mm_set1_epi8(byte);
  const auto bits = [&k](__m128i v) {
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, k))));
  };
  return bits(a) | bits(b) << 16 | bits(c) << 32 | bits(d) << 48;
}

Marks marksOf(const char* p) {
  const auto load = [p](int i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
  };
  const __m128i a = load(0), b = load(1), c = load(2), d = load(3);
  // '<' (0x3c) and '>' (0x3e) are the only bytes that read 0x3e with bit 1 set.
  const __m128i two = _mm_set1_epi8(2);
  const uint64_t angles = maskOf(_mm_or_si128(a, two), _mm_or_si128(b, two),
                                 _mm_or_si128(c, two), _mm_or_si128(d, two), '>');
  Marks m{angles, maskOf(a, b, c, d, '"'), 0};
  // Editors write double quotes: look for single ones at all first.
  const __m128i k = _mm_set1_epi8('\'');
  const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, k), _mm_cmpeq_epi8(b, k)),
                                   _mm_or_si128(_mm_cmpeq_epi8(c, k), _mm_cmpeq_epi8(d, k)));
  if (_mm_movemask_epi8(any) != 0) m.squote = maskOf(a, b, c, d, '\'');
  return m;
}
#else
Marks marksOf(const char* p) {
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
#endif

// Bits at or above `from` (0..64).
uint64_t from(uint64_t mask, unsigned bit) {
  return mask & (~uint64_t{0} << (bit & 63)) & (uint64_t{0} - (bit < 64));
}

// Bit i set when an odd number of bits 0..i of `x` are set.
uint64_t prefixXor(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  return x ^ (x << 32);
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

}  // namespace

int crowdedElementLine(const char* data, size_t size, size_t limit) {
  if (data == nullptr) return 0;
  const char* const last = data + size;
  Scan state = Scan::kText;
  const char* tag = nullptr;  // the start tag being read
  const char* block = data;
  // Blocks of 64 bytes, found by bit masks; the tail is copied into a block
  // padded with blanks. A tag within 64 bytes cannot hold more than 64
  // attributes: only a longer one is counted, byte by byte.
  char tail[64];
  while (block < last) {
    const char* base = block;
    size_t length = static_cast<size_t>(last - block);
    if (length < 64) {
      std::memset(tail, ' ', sizeof tail);
      std::memcpy(tail, block, length);
      base = tail;
    } else {
      length = 64;
    }
    const Marks m = marksOf(base);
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
          parity = prefixXor(m.dquote);
          haveParity = true;
        }
        // The parity counted from `bit`: flipped when the quotes below it are odd.
        const uint64_t below = bit == 0 ? 0 : (parity >> (bit - 1)) & 1;
        const uint64_t inValue = parity ^ (uint64_t{0} - below);
        const uint64_t ends = from(m.angles, bit) & ~inValue;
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
          stops = m.angles;
          break;
        case Scan::kStartTag:
          stops = m.angles | m.dquote | m.squote;
          break;
        case Scan::kDoubleQuoted:
          stops = m.dquote;
          break;
        case Scan::kSingleQuoted:
          stops = m.squote;
          break;
        case Scan::kEndTag:
          stops = m.angles;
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
            const uint64_t ends = from(m.angles, bit);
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
