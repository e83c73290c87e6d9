// The game's native entry points called from a real JVM: the test activity
// declares GameActivity's nineteen natives, and the JVM binds each to this
// executable's exported function of the same short name once bindEvents has
// loaded the built-in library "quizgame_events" (nothing registers them, so
// a misspelt name fails the call). Strings arrive null, empty and beyond
// ASCII; -Xcheck:jni must stay silent.
#include "scenes/java_events.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "content/mobile_platform.h"
#include "jvm_fixture.h"
#include "platform/engine/director.h"
#include "scenes/final_note_layers.h"
#include "scenes/final_note_scene.h"
#include "scenes/game_over_scene.h"
#include "scenes/home_scene.h"
#include "scenes/level_selection_scene.h"
#include "scenes/pause_menu_scene.h"
#include "scenes/scenes_fixture.h"

// Makes the game's entry points, linked into this executable, the built-in
// library "quizgame_events" for System.loadLibrary.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_quizgame_events(JavaVM*, void*) {
  return JNI_VERSION_1_8;
}

namespace {

class JavaEventsJvmTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    env = jvm_test::startJvm();
    ASSERT_NE(env, nullptr);
    cls = env->FindClass(jvm_test::kActivity);
    ASSERT_NE(cls, nullptr);
    static bool bound = false;
    if (!bound) {
      env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "bindEvents", "()V"));
      ASSERT_FALSE(takeException()) << "System.loadLibrary(\"quizgame_events\") failed";
      bound = true;
    }
    jvm_test::output().clear();
  }

  void TearDown() override {
    MobilePlatform::setCurrentLevelSelectionScene(nullptr);
    MobilePlatform::setCurrentFinalNoteScene(nullptr);
    MobilePlatform::setCurrentGameOverScene(nullptr);
    MobilePlatform::setCurrentPauseMenuScene(nullptr);
    if (cls != nullptr) env->DeleteLocalRef(cls);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(jvm_test::output().find("WARNING"), std::string::npos) << jvm_test::output();
    ScenesTest::TearDown();
  }

  // Clears a pending exception; true when there was one (an unbound native
  // leaves an UnsatisfiedLinkError).
  bool takeException() {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
  }

  // A new local Java String of these UTF-16 units.
  jstring javaString(const std::u16string& units) {
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
  }

  // Calls the native `name` as the activity would. False when the JVM could
  // not bind or call it.
  bool fire(const char* name) {
    jmethodID m = env->GetStaticMethodID(cls, name, "()V");
    if (m == nullptr) {
      takeException();
      return false;
    }
    env->CallStaticVoidMethod(cls, m);
    return !takeException();
  }
  bool fireWithString(const char* name, jstring text) {
    jmethodID m = env->GetStaticMethodID(cls, name, "(Ljava/lang/String;)V");
    if (m == nullptr) {
      takeException();
      return false;
    }
    env->CallStaticVoidMethod(cls, m, text);
    return !takeException();
  }
  bool fireReward(jint amount, jstring type) {
    jmethodID m =
        env->GetStaticMethodID(cls, "onUnlockLevelEarnedReward", "(ILjava/lang/String;)V");
    if (m == nullptr) {
      takeException();
      return false;
    }
    env->CallStaticVoidMethod(cls, m, amount, type);
    return !takeException();
  }

  // A running level selection waiting for its ad, registered.
  LevelSelectionScene* waitingScreen() {
    engine::Director* d = engine::Director::getInstance();
    d->replaceScene(LevelSelectionScene::createScene());
    run(1);
    engine::Scene* scene = d->getRunningScene();
    auto* screen = scene != nullptr && !scene->getChildren().empty()
                       ? dynamic_cast<LevelSelectionScene*>(scene->getChildren().front())
                       : nullptr;
    if (screen == nullptr) return nullptr;
    screen->busy = true;
    screen->loadingNode->setVisible(true);
    MobilePlatform::setCurrentLevelSelectionScene(screen);
    return screen;
  }

  // A running end-of-level screen (no quiz loaded) that has asked for its
  // rewarded ad and is registered for the outcome.
  FinalNoteScene* waitingFinalNote() {
    engine::Director* d = engine::Director::getInstance();
    d->replaceScene(FinalNoteScene::createScene());
    run(1);
    engine::Scene* scene = d->getRunningScene();
    auto* screen = scene != nullptr && !scene->getChildren().empty()
                       ? dynamic_cast<FinalNoteScene*>(scene->getChildren().front())
                       : nullptr;
    if (screen == nullptr) return nullptr;
    screen->GoToUnlockLevelLayer(nullptr, false);
    screen->RequestUnlockNextLevel(nullptr, false);
    return MobilePlatform::getCurrentFinalNoteScene() == screen ? screen : nullptr;
  }

  JNIEnv* env = nullptr;
  jclass cls = nullptr;
};

TEST_F(JavaEventsJvmTest, EveryNativeIsBoundByNameAndDroppedWithoutAScreen) {
  const char* const kPlain[] = {
      "requestGoToNextLevel",
      "onUnlockLevelAdFailedToLoad",
      "onUnlockLevelAdLoaded",
      "onUnlockLevelAdShowed",
      "onUnlockLevelAdFailedToShow",
      "onUnlockLevelAdDismissed",
      "onSecondHomeVisitAdDismissed",
      "onSecondHomeVisitAdShowed",
      "onSecondHomeVisitAdFailedToLoad",
      "onGameOverRetryAdDismissed",
      "onGameOverRetryAdShowed",
      "onGameOverRetryAdFailedToLoad",
      "onGameResumeAdDismissed",
      "onGameResumeAdShowed",
      "onGameResumeAdFailedToLoad",
  };
  const char* const kWithString[] = {"onSecondHomeVisitAdFailedToShow",
                                     "onGameOverRetryAdFailedToShow", "onGameResumeAdFailedToShow"};
  for (const char* name : kPlain) EXPECT_TRUE(fire(name)) << name;
  for (const char* name : kWithString) {
    EXPECT_TRUE(fireWithString(name, nullptr)) << name;
    jstring text = javaString(u"\u00e9chec \U0001F600");
    EXPECT_TRUE(fireWithString(name, text)) << name;
    env->DeleteLocalRef(text);
  }
  EXPECT_TRUE(fireReward(1, nullptr));
  jstring type = javaString(u"UNLOCK_NEXT_LEVEL");
  EXPECT_TRUE(fireReward(1, type));
  env->DeleteLocalRef(type);
  // Binding is by name only: a native the game does not define fails.
  EXPECT_FALSE(fire("onNoSuchEvent"));
  run(1);
  EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(JavaEventsJvmTest, SecondHomeVisitEventsReachARegisteredLevelSelection) {
  enum Kind { kPlain, kNull, kText };
  struct Case {
    const char* name;
    Kind kind;
    std::u16string text;
    bool endsTheWait;
  };
  const Case cases[] = {
      {"onSecondHomeVisitAdDismissed", kPlain, u"", true},
      {"onSecondHomeVisitAdShowed", kPlain, u"", false},
      {"onSecondHomeVisitAdFailedToShow", kNull, u"", false},
      {"onSecondHomeVisitAdFailedToShow", kText, u"", true},
      {"onSecondHomeVisitAdFailedToShow", kText, u"\u5931\u8d25 \U0001F600", true},
      {"onSecondHomeVisitAdFailedToShow", kText, std::u16string(u"a\0b", 3), true},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.name) + (c.kind == kNull ? " null" : "");
    LevelSelectionScene* screen = waitingScreen();
    ASSERT_NE(screen, nullptr) << what;
    if (c.kind == kPlain) {
      EXPECT_TRUE(fire(c.name)) << what;
    } else {
      jstring text = c.kind == kText ? javaString(c.text) : nullptr;
      EXPECT_TRUE(fireWithString(c.name, text)) << what;
      if (text != nullptr) env->DeleteLocalRef(text);
    }
    EXPECT_EQ(screen->busy, !c.endsTheWait) << what;
    EXPECT_EQ(screen->loadingNode->isVisible(), !c.endsTheWait) << what;
  }

  // Failed to load ends the wait and fades to a new home screen.
  LevelSelectionScene* screen = waitingScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(fire("onSecondHomeVisitAdFailedToLoad"));
  EXPECT_FALSE(screen->busy);
  run(1);
  EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
  run(60);
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getName(), "HomeScene");
  EXPECT_EQ(MobilePlatform::getCurrentLevelSelectionScene(), nullptr);
}

// The retry and resume interstitials' events reach a game-over or pause
// screen waiting for its ad: the game-over screen starts its wait, the pause
// screen pops; showed and a null error string reach nothing.
TEST_F(JavaEventsJvmTest, RetryAndResumeEventsReachTheirWaitingScreen) {
  enum Kind { kPlain, kNull, kText };
  struct Case {
    const char* name;
    Kind kind;
    bool reaches;
  };
  const Case kRetry[] = {
      {"onGameOverRetryAdDismissed", kPlain, true},
      {"onGameOverRetryAdFailedToLoad", kPlain, true},
      {"onGameOverRetryAdFailedToShow", kText, true},
      {"onGameOverRetryAdFailedToShow", kNull, false},
      {"onGameOverRetryAdShowed", kPlain, false},
  };
  const Case kResume[] = {
      {"onGameResumeAdDismissed", kPlain, true},   {"onGameResumeAdFailedToLoad", kPlain, true},
      {"onGameResumeAdFailedToShow", kText, true}, {"onGameResumeAdFailedToShow", kNull, false},
      {"onGameResumeAdShowed", kPlain, false},
  };
  auto fireCase = [this](const Case& c) {
    if (c.kind == kPlain) return fire(c.name);
    jstring text = c.kind == kText ? javaString(u"\u00e9chec") : nullptr;
    const bool called = fireWithString(c.name, text);
    if (text != nullptr) env->DeleteLocalRef(text);
    return called;
  };
  for (const Case& c : kRetry) {
    GameOverScene* screen = GameOverScene::create();
    ASSERT_NE(screen, nullptr);
    screen->busy = true;  // the retry ad is awaited
    MobilePlatform::setCurrentGameOverScene(screen);
    EXPECT_TRUE(fireCase(c)) << c.name;
    EXPECT_EQ(screen->isScheduled(GameOverScene::kWaitKey), c.reaches) << c.name;
    EXPECT_EQ(screen->busy, !c.reaches) << c.name;
    MobilePlatform::setCurrentGameOverScene(nullptr);
  }
  for (const Case& c : kResume) {
    PauseMenuScene* screen = PauseMenuScene::create();
    ASSERT_NE(screen, nullptr);
    screen->busy = true;  // the resume ad is awaited
    MobilePlatform::setCurrentPauseMenuScene(screen);
    EXPECT_TRUE(fireCase(c)) << c.name;
    EXPECT_EQ(screen->leaving, c.reaches) << c.name;
    EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene() == nullptr, c.reaches) << c.name;
    MobilePlatform::setCurrentPauseMenuScene(nullptr);
  }
}

TEST_F(JavaEventsJvmTest, EventStringsArriveAsUtf8OrNotAtAll) {
  struct Case {
    std::u16string sent;
    std::string received;
  };
  const Case cases[] = {
      {u"UNLOCK_NEXT_LEVEL", "UNLOCK_NEXT_LEVEL"},
      {u"", ""},
      {u"\u00e9t\u00e9", "\xC3\xA9t\xC3\xA9"},
      {u"\U0001F600!", "\xF0\x9F\x98\x80!"},                 // a surrogate pair: one code point
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},  // NUL inside
      {std::u16string(1, u'\xD800'), "\xEF\xBF\xBD"},        // a lone surrogate
  };
  for (const Case& c : cases) {
    jstring text = javaString(c.sent);
    std::vector<std::string> routed;
    EXPECT_TRUE(java_events::withEventString(
        env, text, [&](const std::string& utf8) { routed.push_back(utf8); }));
    EXPECT_EQ(routed, std::vector<std::string>{c.received});
    env->DeleteLocalRef(text);
  }
  bool called = false;
  EXPECT_FALSE(
      java_events::withEventString(env, nullptr, [&](const std::string&) { called = true; }));
  EXPECT_FALSE(called);
}

}  // namespace

namespace {

TEST_F(JavaEventsJvmTest, UnlockAdEventsReachARegisteredEndOfLevelScreen) {
  // Each failure gives the dialog back.
  for (const char* name : {"onUnlockLevelAdFailedToLoad", "onUnlockLevelAdFailedToShow"}) {
    FinalNoteScene* screen = waitingFinalNote();
    ASSERT_NE(screen, nullptr) << name;
    EXPECT_TRUE(fire(name)) << name;
    EXPECT_FALSE(screen->busy) << name;
    EXPECT_TRUE(screen->unlockLevelLayer->playAdButton->isEnabled()) << name;
  }

  // A reward without its type is dropped; with it, it is applied once.
  FinalNoteScene* screen = waitingFinalNote();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(fireReward(1, nullptr));
  EXPECT_FALSE(screen->rewardEarned);
  jstring type = javaString(u"UNLOCK_NEXT_LEVEL");
  EXPECT_TRUE(fireReward(1, type));
  env->DeleteLocalRef(type);
  EXPECT_TRUE(screen->rewardEarned);
  EXPECT_TRUE(screen->busy);

  // The go-on request swaps the dialog for the confirmation.
  EXPECT_TRUE(fire("requestGoToNextLevel"));
  EXPECT_FALSE(screen->busy);
  EXPECT_FALSE(screen->unlockLevelLayer->isVisible());
  EXPECT_TRUE(screen->unlockLevelLayerConfirm->isVisible());

  // The go-on request alone applies the reward first.
  screen = waitingFinalNote();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(fire("requestGoToNextLevel"));
  EXPECT_TRUE(screen->rewardEarned);
  EXPECT_TRUE(screen->unlockLevelLayerConfirm->isVisible());
}

}  // namespace
