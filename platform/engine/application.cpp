/*
 * Tracks the live application object, runs its launch steps in order and maps the device language
 * to the enum.
 */
#include "platform/engine/application.h"

#include "platform/engine/device_language.h"

namespace engine {

namespace {
Application* gInstance = nullptr;
constexpr int kLanguageCount = 19;
}  // namespace

Application::Application() { gInstance = this; }

Application::~Application() {
  // Destroying an older object must not clear the registration of a newer one.
  if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() { return gInstance; }

bool Application::run() {
  initGLContextAttrs();
  return applicationDidFinishLaunching();
}

bool Application::openURL(const std::string& url) {
  openedUrls_.push_back(url);
  if (urlHandler_) urlHandler_(url);
  return true;
}

Application::LanguageType Application::getCurrentLanguage() const {
  const int index = deviceLanguageIndex();
  // An index outside 0..18 falls back to ENGLISH.
  return static_cast<LanguageType>(index >= 0 && index < kLanguageCount ? index : 0);
}

}  // namespace engine
