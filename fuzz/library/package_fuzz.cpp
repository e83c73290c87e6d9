// Fuzzes opening a content package: the input is written to a scratch file
// and opened for reading (anonymous and as a user), every getter and picture
// is asked for, the package is closed (which may rewrite its state node) and
// opened again. A package that opened must open again after its close.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_streams.h"
#include "qxapi/foundation/string_key.h"
#include "qxapi/library/library.h"

using namespace qxapi::library;

namespace {

int64_t fixedClock() { return 1700000000; }

void touchAll(QX_Library& lib) {
  lib.getType();
  lib.getMimeType();
  lib.getPropertyTitle();
  lib.getPropertyArtist();
  lib.getPropertyAlbum();
  lib.getPropertyStyle();
  lib.getPropertyCompositor();
  lib.getPropertyPublisher();
  lib.getPropertyCopyright();
  lib.getAffiliationValue();
  lib.getAffiliationType();
  lib.getValidatorLink();
  lib.getPrice();
  lib.getPriceDevise();
  lib.getCooperationTeam();
  lib.getObjectId();
  lib.getAffiliateLink();
  lib.isFilterInitialized();
  lib.getVigilenceFilterNode();
  lib.getAgeFilterNode();
  lib.getSpaceFilterNode();
  lib.getTimeFilterNode();
  lib.getBoxFilterNode();
  lib.getNetworkMarketingManager()->shareMarket();
  for (int n = 1; n <= 7; ++n) {
    QX_AlbumArt art = lib.getAlbumArtManager()->getAlbumArt(n);
    fuzz::check(art.size() >= 0);
  }
  fuzz::check(lib.size() >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/qx_package_fuzz_" + std::to_string(getpid()) + ".qxl";
  static bool ready = [] {
    updateStringKey();
    QX_PrestationManager::setClockSource(fixedClock);
    return true;
  }();
  (void)ready;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  const int64_t user = size % 2 ? 5 : -1;
  QX_Library lib;
  if (lib.init(path, LIBRARY_READ_MODE, user) == 1) {
    touchAll(lib);
    lib.close();
    fuzz::check(lib.init(path, LIBRARY_READ_MODE, user) == 1);
    touchAll(lib);
    lib.close();
  }
  std::remove(path.c_str());
  return 0;
}
