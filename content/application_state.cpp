#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "content/application.h"
#include "content/mobile_platform.h"

namespace LorvaneRuntime {
namespace {

// atoll without its undefined overflow: out-of-range text saturates.
int64_t readInt64(const std::string& text) {
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int64_t>(v);
}

// atoi of the text, saturated to the int32 range.
int32_t readInt32(const std::string& text) {
  int64_t v = readInt64(text);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int32_t clampIndex(int32_t value, size_t count) {
  if (value < 0 || count == 0) return 0;
  if (static_cast<size_t>(value) >= count) return static_cast<int32_t>(count - 1);
  return value;
}

std::string levelKey(const std::string& id, const LorvaneChapter* chapter,
                     const LorvaneArticle* article) {
  return id + "_chapter#" + std::to_string(chapter->id) + "_article#" + std::to_string(article->id);
}

}  // namespace

// Restores the lock flags, focus and reset time from the typed preferences.
void LorvaneApplication::loadState() {
  const std::string& id = manifest->id;
  manifest->resetTimeStamp = readInt64(MobilePlatform::getStringPreference(id + "_resetTimeStamp"));
  focusChapter = readInt32(MobilePlatform::getStringPreference(id + "_focusChapter"));
  focusArticle = readInt32(MobilePlatform::getStringPreference(id + "_focusArticle"));
  // A focus saved against other content must still name a real level.
  focusChapter = clampIndex(focusChapter, chapters.size());
  focusArticle =
      chapters.empty()
          ? 0
          : clampIndex(focusArticle, chapters[static_cast<size_t>(focusChapter)]->articles.size());

  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  if (manifest->resetTimeStamp != 0 && now > manifest->resetTimeStamp) {
    // The completed game's grace period is over: progress starts again.
    manifest->resetTimeStamp = 0;
    return;
  }
  if (!MobilePlatform::getBooleanPreference(id + "_appState")) return;
  for (LorvaneChapter* chapter : chapters) {
    for (LorvaneArticle* article : chapter->articles) {
      article->locked =
          MobilePlatform::getBooleanPreference(levelKey(id, chapter, article)) ? 1 : 0;
    }
  }
}

// Writes the lock flags, focus and reset time to the typed preferences.
void LorvaneApplication::saveState() {
  const std::string& id = manifest->id;
  // One commit for the whole state: a kill mid-save must not leave the
  // marker without the lock flags (missing flags load as unlocked).
  MobilePlatform::PreferenceBatch batch;
  MobilePlatform::setStringPreference(id + "_resetTimeStamp",
                                      std::to_string(manifest->resetTimeStamp));
  MobilePlatform::setBooleanPreference(id + "_appState", true);
  MobilePlatform::setStringPreference(id + "_focusChapter", std::to_string(focusChapter));
  MobilePlatform::setStringPreference(id + "_focusArticle", std::to_string(focusArticle));
  for (LorvaneChapter* chapter : chapters) {
    for (LorvaneArticle* article : chapter->articles) {
      MobilePlatform::setBooleanPreference(levelKey(id, chapter, article), article->locked != 0);
    }
  }
}

}  // namespace LorvaneRuntime
