// Fuzzes the account record: the input as an account file (load), and the
// same bytes as a style-sheet text (setUserInfos). A loaded record must save
// and load back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_streams.h"
#include "qxapi/foundation/string_key.h"
#include "qxapi/library/subscription_manager.h"

using qxapi::library::QX_SubscriptionManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/qx_account_fuzz_" + std::to_string(getpid());
  static bool ready = (updateStringKey(), true);
  (void)ready;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  QX_SubscriptionManager a;
  if (a.load(path) == 1) {
    fuzz::check(a.save(path) == 1);
    QX_SubscriptionManager b;
    fuzz::check(b.load(path) == 1);
    fuzz::check(b.getId() == a.getId() && b.getPassword() == a.getPassword());
  }
  std::remove(path.c_str());

  std::string text(reinterpret_cast<const char*>(data), size);
  QX_SubscriptionManager c;
  c.setUserInfos(text.c_str());
  return 0;
}
