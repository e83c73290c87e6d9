/*
 * Leaves settings and arguments untouched, and reports loading as finished once three progress
 * bytes are nonzero.
 */
#include "content/settings.h"

void ParseLorvaneSettings(LorvaneSettings& /*settings*/, std::vector<std::string>& /*arguments*/) {}

namespace LorvaneEngine {

bool LorvaneDataCollection::IsLoadingFinished() {
  return loadingFinished1 != 0 && loadingFinished2 != 0 && loadingFinished3 != 0;
}

}  // namespace LorvaneEngine
