/*
 * Drives Application through a subclass that notes each hook as it is called. The tests cover the
 * single instance and its lifetime, the order of the hooks, the opening of URLs and the mapping of
 * the device language.
 */
#include "platform/engine/application.h"

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine/device_language.h"
#include "platform/engine/gl_view.h"

namespace {

using namespace engine;

struct Recorder : Application {
  std::vector<std::string> calls;
  void initGLContextAttrs() override {
    calls.push_back("attrs");
    GLContextAttrs a;
    a.depthBits = 16;
    // The attributes are kept outside the object, so the depth of 16 read back after run() shows
    // that this hook took effect.
    GLView::setGLContextAttrs(a);
  }
  bool applicationDidFinishLaunching() override {
    calls.push_back("launch");
    return true;
  }
  void applicationDidEnterBackground() override { calls.push_back("background"); }
  void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

using Applications = EngineTest;

TEST_F(Applications, SingletonRunsTheHooksInOrder) {
  EXPECT_EQ(Application::getInstance(), nullptr);
  {
    Recorder app;
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_TRUE(app.run());
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch", "background", "foreground"}));
    EXPECT_EQ(GLView::getGLContextAttrs().depthBits, 16);
  }
  EXPECT_EQ(Application::getInstance(), nullptr);
  // Static attributes outlive the recorder, so the defaults are restored for later tests.
  GLView::setGLContextAttrs(GLContextAttrs());
}

TEST_F(Applications, OpenUrlIsRecordedAndHandedToTheHost) {
  Recorder app;
  std::string shown;
  app.setOpenURLHandler([&shown](const std::string& url) { shown = url; });
  // One call must do both: add to the recorded list and reach the handler.
  EXPECT_TRUE(app.openURL("https://example.invalid/page"));
  EXPECT_EQ(app.getOpenedURLs(), std::vector<std::string>{"https://example.invalid/page"});
  EXPECT_EQ(shown, "https://example.invalid/page");
}

TEST_F(Applications, CurrentLanguageIsTheDeviceLanguage) {
  Recorder app;
  setDeviceLanguageOverride(2);
  EXPECT_EQ(app.getCurrentLanguage(), Application::LanguageType::FRENCH);
  // Value 18 must pass through unchanged as a number, while 40 below falls back to English.
  setDeviceLanguageOverride(18);
  EXPECT_EQ(static_cast<int>(app.getCurrentLanguage()), 18);
  setDeviceLanguageOverride(40);  // outside the table
  EXPECT_EQ(app.getCurrentLanguage(), Application::LanguageType::ENGLISH);
  // The override is set through a free function and does not end with the recorder, so the value
  // 40 must not be left for later tests.
  setDeviceLanguageOverride(-1);
}

}  // namespace
