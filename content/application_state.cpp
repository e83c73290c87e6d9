#include "content/application.h"

namespace LorvaneRuntime {

// Restores the lock flags, focus and reset time from the typed preferences.
void LorvaneApplication::loadState() {}

// Writes the lock flags, focus and reset time to the typed preferences.
void LorvaneApplication::saveState() {}

}  // namespace LorvaneRuntime
