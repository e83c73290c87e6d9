// The application base the game derives from: one instance per process,
// reached through getInstance(). The host creates the derived object, calls
// run() once, and forwards background and foreground changes. The instance
// is not owned by the engine. Single-threaded: the engine thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Application {
 public:
  // The 19 UI languages, numbered as the device reports them.
  enum class LanguageType : int {
    ENGLISH = 0,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    DUTCH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    HUNGARIAN,
    PORTUGUESE,
    ARABIC,
    NORWEGIAN,
    POLISH,
    TURKISH,
    UKRAINIAN,
    ROMANIAN,
    BULGARIAN,
  };

  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The live instance (the last one constructed and not yet destroyed).
  static Application* getInstance();

  // Asked once, before the window exists, for the GL context attributes.
  virtual void initGLContextAttrs() {}
  // The engine has started; returns whether the launch succeeded.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // Start-up for the host: the context attributes, then the launch step.
  bool run();
  // The host's notices of losing and regaining the foreground.
  void enterBackground() { applicationDidEnterBackground(); }
  void enterForeground() { applicationWillEnterForeground(); }

  // Records the address; the host's handler, when set, shows it. True.
  bool openURL(const std::string& url);
  const std::vector<std::string>& getOpenedURLs() const { return openedUrls_; }
  void setOpenURLHandler(std::function<void(const std::string&)> handler) {
    urlHandler_ = std::move(handler);
  }

  // The device language (engine/device_language.h).
  LanguageType getCurrentLanguage() const;

 private:
  std::vector<std::string> openedUrls_;
  std::function<void(const std::string&)> urlHandler_;
};

}  // namespace engine
