// Fuzzes the typed-answer check with content answer patterns: the bytes
// before the first NUL are the pattern, the rest the typed text (the same
// bytes when there is no NUL); the first byte's low bit picks caseRespect.
// The check must answer in bounded time and agree with itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "content/answer_matcher.h"
#include "fuzz/fuzz_streams.h"

using LorvaneArtificialIntelligence::MatchTypedAnswer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const char* data = reinterpret_cast<const char*>(bytes);
  const void* nul = std::memchr(data, 0, size);
  const size_t split = nul ? static_cast<size_t>(static_cast<const char*>(nul) - data) : size;
  const std::string pattern(data, split);
  const std::string typed = nul ? std::string(data + split + 1, size - split - 1) : pattern;
  const bool caseRespect = size > 0 && (bytes[0] & 1) != 0;
  const bool first = MatchTypedAnswer(pattern, typed, caseRespect);
  fuzz::check(first == MatchTypedAnswer(pattern, typed, caseRespect));
  // Byte-exact comparison when the case must match.
  if (caseRespect)
    fuzz::check(first == (!typed.empty() && typed.size() <= 256 && typed == pattern));
  return 0;
}
