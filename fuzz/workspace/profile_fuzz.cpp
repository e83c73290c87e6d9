// Reads one input as a user profile from a stream that cannot tell its size.
// A profile that loads writes back to bytes that load the same and write back
// unchanged; one that does not load leaves the user as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_streams.h"
#include "qxapi/foundation/cert_key.h"
#include "qxapi/workspace/user.h"

namespace {

using fuzz::check;
using fuzz::written;
using qxapi::workspace::QX_User;
using qxapi::workspace::USER_TYPE;

constexpr size_t kMaxInput = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  FILE* f = fuzz::openInput(data, size);
  if (f == nullptr) return 0;
  QX_User first(1, "kept", "", "", "", 1, 1, "", "", "", "", "", USER_TYPE{});
  const int loaded = first << f;
  std::fclose(f);
  if (loaded != 1) {
    check(first.getStatement()->text1 == "kept" && first.getPublicKey() == nullptr);
    return 0;
  }
  // Keys of a loaded profile are all there, so writing adds none.
  const std::string once = written([&](FILE* out) { check((first >> out) == 1); });
  FILE* again = fuzz::openInput(once.data(), once.size());
  QX_User second(1, "", "", "", "", 1, 1, "", "", "", "", "", USER_TYPE{});
  check((second << again) == 1);
  std::fclose(again);
  check(second.getStatement()->text9 == first.getStatement()->text9);
  check(*second.getPrivateKey() == *first.getPrivateKey());
  check(written([&](FILE* out) { second >> out; }) == once);
  return 0;
}
