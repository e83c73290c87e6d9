/*
 * Checks that lock flags, focus and reset time go into the preferences with saveState and come
 * back with the next Load. The store is reached through the current activity, so one has to be in
 * place before a document is loaded. The restart tests change and save an application, let it go,
 * call restart() and load again, so that only stored values link the two runs. One test forks
 * children that die part way through a save, and the last three use a recording activity instead
 * of a folder.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "content/application.h"
#include "platform/java/desktop_activity.h"
#include "services_recording_activity.h"

namespace {

using LorvaneRuntime::LorvaneApplication;

// Chapter ids 1 and 2; levels 1..3 and 1..2.
const char kMainDocument[] = R"(<?xml version="1.0"?>
<application name="T" id="org.t">
  <src>
    <chapter id="1" name="one">
      <article id="1" name="a"/><article id="2" name="b"/><article id="3" name="c"/>
    </chapter>
    <chapter id="2" name="two">
      <article id="1" name="d"/><article id="2" name="e"/>
    </chapter>
  </src>
</application>)";

const char kMainDocumentWithNewLevel[] = R"(<?xml version="1.0"?>
<application name="T" id="org.t">
  <src>
    <chapter id="1" name="one">
      <article id="1" name="a"/><article id="2" name="b"/><article id="3" name="c"/>
      <article id="4" name="new"/>
    </chapter>
    <chapter id="2" name="two">
      <article id="1" name="d"/><article id="2" name="e"/>
    </chapter>
  </src>
</application>)";

// Load also reads the saved state from the current activity. The XML document ends with this
// function while the application lives on, so the application must not keep pointers into it.
std::unique_ptr<LorvaneApplication> loadApplication(const char* text = kMainDocument) {
  auto app = std::make_unique<LorvaneApplication>();
  tinyxml2::XMLDocument doc;
  EXPECT_EQ(doc.Parse(text), tinyxml2::XML_SUCCESS);
  app->Load(&doc);
  return app;
}

// One letter per level, L for a nonzero flag and o for zero, with a bar closing each chapter.
std::string locks(const LorvaneApplication& app) {
  std::string out;
  for (auto* chapter : app.chapters) {
    for (auto* article : chapter->articles) out += article->locked ? 'L' : 'o';
    out += '|';
  }
  return out;
}

class ApplicationStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in the buffer it is given, so folder is copied from
    // templ only afterwards.
    std::string templ = std::string(QX_BINARY_DIR) + "/app_state_XXXXXX";
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    folder = templ;
    restart();
  }
  void TearDown() override {
    platform::Activity::setCurrent(nullptr);
    std::system(("rm -rf '" + folder + "'").c_str());
  }
  // A new activity over the same store, as after a restart of the process.
  void restart() {
    // The assignment below destroys the previous activity, so the pointer is cleared first and
    // never refers to a destroyed object.
    platform::Activity::setCurrent(nullptr);
    activity = std::make_unique<platform::DesktopActivity>(folder);
    platform::Activity::setCurrent(activity.get());
  }

  std::string folder;
  std::unique_ptr<platform::DesktopActivity> activity;
};

TEST_F(ApplicationStateTest, FirstStartKeepsTheInitialLockRule) {
  auto app = loadApplication();
  EXPECT_EQ(app->focusChapter, 0);
  EXPECT_EQ(app->focusArticle, 0);
  EXPECT_EQ(app->manifest->resetTimeStamp, 0);
  EXPECT_EQ(locks(*app), "oLL|LL|");
}

TEST_F(ApplicationStateTest, SavedProgressSurvivesARestart) {
  {
    auto app = loadApplication();
    app->chapters[0]->articles[1]->locked = 0;
    app->chapters[0]->articles[2]->locked = 0;
    app->chapters[1]->articles[0]->locked = 0;
    app->focusChapter = 1;
    app->focusArticle = 0;
    app->saveState();
  }
  restart();
  // The focus is a zero-based index kept as a string, and org.t_appState marks that a state was
  // saved.
  auto app = loadApplication();
  EXPECT_EQ(locks(*app), "ooo|oL|");
  EXPECT_EQ(app->focusChapter, 1);
  EXPECT_EQ(app->focusArticle, 0);
  EXPECT_EQ(activity->getStringPreference("org.t_focusChapter"), "1");
  EXPECT_TRUE(activity->getBooleanPreference("org.t_appState"));
}

TEST_F(ApplicationStateTest, ResetTimeDecidesWhetherSavedLocksApply) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  struct Case {
    int64_t resetTime;
    const char* locksAfter;
    bool resetCleared;
  };
  const Case cases[] = {
      {0, "ooo|oo|", false},          // no reset time: never clears
      {now + 100, "ooo|oo|", false},  // inside the 30 days
      {now - 100, "oLL|LL|", true},   // past it: start over
  };
  for (const Case& c : cases) {
    {
      auto app = loadApplication();
      for (auto* chapter : app->chapters)
        for (auto* article : chapter->articles) article->locked = 0;
      app->manifest->resetTimeStamp = c.resetTime;
      app->focusChapter = 1;
      app->focusArticle = 1;
      app->saveState();
    }
    restart();
    auto app = loadApplication();
    EXPECT_EQ(locks(*app), c.locksAfter) << c.resetTime;
    EXPECT_EQ(app->manifest->resetTimeStamp, c.resetCleared ? 0 : c.resetTime) << c.resetTime;
    // The focus is restored either way.
    EXPECT_EQ(app->focusChapter, 1) << c.resetTime;
    EXPECT_EQ(app->focusArticle, 1) << c.resetTime;
    // The next save stores what this run holds.
    app->saveState();
    // An expired reset time became 0 during the load, and this save carries the 0 to the store, so
    // the next start does not reset again.
    EXPECT_EQ(activity->getStringPreference("org.t_resetTimeStamp"),
              std::to_string(c.resetCleared ? 0 : c.resetTime));
  }
}

// The reset has to be stored, not only applied in memory: the second run starts over and saves,
// and the third finds the locked flags with no reset time left. The stamp is now - 2678400 +
// 2592000, so 86400 seconds ago.
TEST_F(ApplicationStateTest, ThirtyDayResetAfterTheGameWasCompleted) {
  {
    auto app = loadApplication();
    for (auto* chapter : app->chapters)
      for (auto* article : chapter->articles) article->locked = 0;
    // Completed 31 days ago: the reset time lies one day in the past.
    app->manifest->resetTimeStamp = static_cast<int64_t>(std::time(nullptr)) - 31 * 86400 + 2592000;
    app->saveState();
  }
  restart();
  {
    auto app = loadApplication();
    EXPECT_EQ(locks(*app), "oLL|LL|");
    app->saveState();
  }
  restart();
  auto app = loadApplication();
  EXPECT_EQ(locks(*app), "oLL|LL|");
  EXPECT_EQ(app->manifest->resetTimeStamp, 0);
}

// The flags marked L come from the store. Level 4 has no key there and reads as open, since the
// initial lock rule does not apply once a state was saved.
TEST_F(ApplicationStateTest, LevelAddedAfterTheSaveLoadsUnlocked) {
  loadApplication()->saveState();
  restart();
  auto app = loadApplication(kMainDocumentWithNewLevel);
  EXPECT_EQ(locks(*app), "oLLo|LL|");
}

// Forwards to the store and ends the process at once (no destructor, no
// flush) after the k-th setter call, as a kill would.
class DyingActivity final : public platform::Activity {
 public:
  // The store is borrowed and must outlive this object. k starts at 1, because count() tests for
  // zero after decrementing.
  DyingActivity(platform::Activity& store, int k) : store_(store), left_(k) {}
  void onLevelEnd() override {}
  void onGameOverRetry() override {}
  void onGameResume() override {}
  void onSecondHomeVisit() override {}
  std::string getAppVersionInJava() override { return {}; }
  void setStringPreference(const std::string& key, const std::string& value) override {
    // The write is forwarded before it is counted, so the store has received the k-th value when
    // the process ends.
    store_.setStringPreference(key, value);
    count();
  }
  void setIntPreference(const std::string& key, int value) override {
    store_.setIntPreference(key, value);
    count();
  }
  void setFloatPreference(const std::string& key, float value) override {
    store_.setFloatPreference(key, value);
    count();
  }
  void setBooleanPreference(const std::string& key, bool value) override {
    store_.setBooleanPreference(key, value);
    count();
  }
  std::string getStringPreference(const std::string& key) override {
    return store_.getStringPreference(key);
  }
  int getIntPreference(const std::string& key) override { return store_.getIntPreference(key); }
  float getFloatPreference(const std::string& key) override {
    return store_.getFloatPreference(key);
  }
  bool getBooleanPreference(const std::string& key) override {
    return store_.getBooleanPreference(key);
  }
  // Batch calls are passed on uncounted, as reads are. Dying at the last setter therefore falls
  // before the commit, and the test below expects the old state even then.
  void beginPreferenceBatch() override { store_.beginPreferenceBatch(); }
  void commitPreferenceBatch() override { store_.commitPreferenceBatch(); }

 private:
  void count() {
    if (--left_ == 0) ::_exit(0);
  }
  platform::Activity& store_;
  int left_;
};

std::string stateOf(const LorvaneApplication& app) {
  return locks(app) + " focus " + std::to_string(app.focusChapter) + "/" +
         std::to_string(app.focusArticle);
}

// A save killed after any number of its setter calls leaves the old state or
// the new one whole: never the marker without the lock flags.
TEST_F(ApplicationStateTest, SaveKilledAtAnyPointLeavesTheOldOrTheNewState) {
  {
    auto app = loadApplication();
    app->chapters[0]->articles[1]->locked = 0;
    app->focusArticle = 1;
    app->saveState();
  }
  restart();
  const std::string oldState = stateOf(*loadApplication());
  ASSERT_EQ(oldState, "ooL|LL| focus 0/1");
  const std::string newState = "ooo|oL| focus 1/0";
  // Nine setters, so k runs from 1 to 10: up to 9 the child dies during the save, at 10 the
  // counter only gets down to 1 and the save completes.
  const int setters = 4 + 5;  // reset time, marker, two focus keys, five levels

  for (int k = 1; k <= setters + 1; ++k) {
    // The parent gives up its activity before the fork, so the child opens the folder on its own
    // and restart() later reads what the child left. Flushing stdio keeps pending output from
    // being copied into the child.
    platform::Activity::setCurrent(nullptr);
    activity.reset();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must leave through _exit, because returning would run the rest of the test program
    // a second time in this process.
    if (pid == 0) {
      platform::DesktopActivity store(folder);
      DyingActivity dying(store, k);
      platform::Activity::setCurrent(&dying);
      auto app = loadApplication();
      app->chapters[0]->articles[2]->locked = 0;
      app->chapters[1]->articles[0]->locked = 0;
      app->focusChapter = 1;
      app->focusArticle = 0;
      app->saveState();
      ::_exit(0);  // k past the last setter: the save completed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << k;
    restart();
    auto app = loadApplication();
    EXPECT_EQ(stateOf(*app), k <= setters ? oldState : newState) << "killed after " << k;
    if (k <= setters) continue;
    // Put the old state back for the next round.
    app->chapters[0]->articles[2]->locked = 1;
    app->chapters[1]->articles[0]->locked = 1;
    app->focusChapter = 0;
    app->focusArticle = 1;
    app->saveState();
  }
}

// Pins the order and type of the writes, with one flag per level in document order, where true
// means locked. Level keys count from 1 and the focus from 0. A focus of -2 is stored as it is,
// since the load does the clamping.
TEST(ApplicationState, SaveWritesTheKeysInOrder) {
  RecordingActivity activity;
  auto app = loadApplication();
  app->chapters[0]->articles[1]->locked = 0;
  app->focusChapter = 1;
  app->focusArticle = -2;
  app->manifest->resetTimeStamp = 1700000000;
  activity.calls.clear();
  app->saveState();
  const std::vector<std::string> expected = {
      "setString org.t_resetTimeStamp=1700000000",
      "setBoolean org.t_appState=true",
      "setString org.t_focusChapter=1",
      "setString org.t_focusArticle=-2",
      "setBoolean org.t_chapter#1_article#1=false",
      "setBoolean org.t_chapter#1_article#2=false",
      "setBoolean org.t_chapter#1_article#3=true",
      "setBoolean org.t_chapter#2_article#1=true",
      "setBoolean org.t_chapter#2_article#2=true",
  };
  EXPECT_EQ(activity.writes(), expected);
}

TEST(ApplicationState, SavedFocusOutsideTheContentIsClamped) {
  struct Case {
    const char* chapter;
    const char* article;
    int wantChapter;
    int wantArticle;
  };
  // The article is clamped against the chapter that results, so 9/0 becomes 1/0, 1/5 stops at
  // index 1 and 0/99 at index 2. Empty or non-numeric text counts as 0, and a number too large for
  // a 32-bit int ends at the last chapter.
  const Case cases[] = {
      {"1", "1", 1, 1},   {"9", "0", 1, 0},
      {"1", "5", 1, 1},   // chapter 2 has two levels
      {"0", "99", 0, 2},  // chapter 1 has three
      {"-3", "-1", 0, 0}, {"99999999999999", "x", 1, 0},
      {"", "", 0, 0},
  };
  for (const Case& c : cases) {
    RecordingActivity activity;
    activity.strings["org.t_focusChapter"] = c.chapter;
    activity.strings["org.t_focusArticle"] = c.article;
    auto app = loadApplication();
    EXPECT_EQ(app->focusChapter, c.wantChapter) << c.chapter << "/" << c.article;
    EXPECT_EQ(app->focusArticle, c.wantArticle) << c.chapter << "/" << c.article;
  }
}

TEST(ApplicationState, NonNumericResetTimeReadsAsNone) {
  RecordingActivity activity;
  activity.strings["org.t_resetTimeStamp"] = "soon";
  // The marker makes the load use stored flags, here absent, instead of the initial rule, which
  // would give oLL|LL|. The unreadable reset time must not count as expired.
  activity.bools["org.t_appState"] = true;
  auto app = loadApplication();
  EXPECT_EQ(app->manifest->resetTimeStamp, 0);
  // appState true and no level keys: every level reads unlocked.
  EXPECT_EQ(locks(*app), "ooo|oo|");
}

}  // namespace
