// Fuzzes the affiliate texts: the input split at its first NUL into a
// settings text and a link text, read by both setters and the three-argument
// constructor, shares computed by every method. The settings text written
// must read back to the same fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_streams.h"
#include "qxapi/library/network_marketing.h"

using namespace qxapi::marketing_utils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  const size_t cut = in.find('\0');
  const std::string settings = in.substr(0, cut);
  const std::string link = cut == std::string::npos ? std::string() : in.substr(cut + 1);

  QX_NetworkMarketingManager m;
  m.setAffiliateSettings(settings);
  m.setAffiliateLink(link);
  for (int method = SHARE_EQUAL; method <= SHARE_DESCENDENT_POWER; ++method) {
    m.setSharedMethod(static_cast<ShareMethod>(method));
    m.shareMarket();
  }
  QX_NetworkMarketingManager again;
  again.setAffiliateSettings(m.getAffiliatePartnersSettings());
  fuzz::check(again.getNetworkLevel() == m.getNetworkLevel());
  fuzz::check(again.getAffiliationStatic() == m.getAffiliationStatic());
  fuzz::check(again.getAffiliatePartnersSettings() == m.getAffiliatePartnersSettings());

  QX_NetworkMarketingManager built(link, settings, static_cast<int>(size % 40));
  built.shareMarket();
  return 0;
}
