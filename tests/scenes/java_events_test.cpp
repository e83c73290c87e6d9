// The routers of the Java events: an event finds the screen registered for
// it or nothing at all, and the second-home-visit events reach a registered
// level selection. The JNI entry points are driven from a JVM in java_jvm.
#include "scenes/java_events.h"

#include <gtest/gtest.h>

#include "content/mobile_platform.h"
#include "scenes/home_scene.h"
#include "scenes/level_selection_scene.h"
#include "screens_fixture.h"

namespace {

void fireEveryEvent() {
  TreatRequestGoToNextLevel();
  TreatOnUnlockLevelAdFailedToLoad();
  TreatOnUnlockLevelAdLoaded();
  TreatOnUnlockLevelAdShowed();
  TreatOnUnlockLevelAdFailedToShow();
  TreatOnUnlockLevelAdDismissed();
  TreatOnUnlockLevelEarnedReward(1, "UNLOCK_NEXT_LEVEL");
  TreatOnSecondHomeVisitAdDismissed();
  TreatOnSecondHomeVisitAdFailedToShow("no fill");
  TreatOnSecondHomeVisitAdShowed();
  TreatOnSecondHomeVisitAdFailedToLoad();
  TreatOnGameOverRetryAdDismissed();
  TreatOnGameOverRetryAdFailedToShow("no fill");
  TreatOnGameOverRetryAdShowed();
  TreatOnGameOverRetryAdFailedToLoad();
  TreatOnGameResumeAdDismissed();
  TreatOnGameResumeAdFailedToShow("no fill");
  TreatOnGameResumeAdShowed();
  TreatOnGameResumeAdFailedToLoad();
}

class JavaEventsTest : public ScreensTest {
 protected:
  void TearDown() override {
    MobilePlatform::setCurrentLevelSelectionScene(nullptr);
    ScreensTest::TearDown();
  }

  // A running level selection waiting for its ad, registered.
  LevelSelectionScene* waitingScreen() {
    director()->replaceScene(LevelSelectionScene::createScene());
    run(1);
    LevelSelectionScene* screen = running<LevelSelectionScene>();
    if (screen == nullptr) return nullptr;
    screen->busy = true;
    screen->loadingNode->setVisible(true);
    MobilePlatform::setCurrentLevelSelectionScene(screen);
    return screen;
  }
};

TEST_F(JavaEventsTest, EventsWithoutARegisteredScreenAreDropped) {
  launch();
  runToHome();
  HomeScene* home = running<HomeScene>();
  ASSERT_NE(home, nullptr);
  const int visits = app->dataCollection->homeVisitCount;
  fireEveryEvent();
  run(1 + kFadeFrames);
  EXPECT_EQ(running<HomeScene>(), home);
  EXPECT_EQ(app->dataCollection->homeVisitCount, visits);
}

TEST_F(JavaEventsTest, SecondHomeVisitEventsEndTheWaitOfARegisteredLevelSelection) {
  launch();
  using Router = void (*)();
  const Router kEndingTheWait[] = {
      TreatOnSecondHomeVisitAdDismissed,
      [] { TreatOnSecondHomeVisitAdFailedToShow("\xE2\x9C\x97 failed"); },
  };
  for (Router route : kEndingTheWait) {
    LevelSelectionScene* screen = waitingScreen();
    ASSERT_NE(screen, nullptr);
    route();
    EXPECT_FALSE(screen->busy);
    EXPECT_FALSE(screen->loadingNode->isVisible());
    run(1);
    EXPECT_EQ(running<LevelSelectionScene>(), screen);  // the screen stays
  }

  // The showed event, and the other ads' events, reach nothing.
  LevelSelectionScene* screen = waitingScreen();
  ASSERT_NE(screen, nullptr);
  TreatOnSecondHomeVisitAdShowed();
  TreatOnGameOverRetryAdDismissed();
  TreatOnGameResumeAdDismissed();
  TreatOnUnlockLevelAdDismissed();
  EXPECT_TRUE(screen->busy);
  EXPECT_TRUE(screen->loadingNode->isVisible());
}

TEST_F(JavaEventsTest, FailedToLoadAlsoFadesToANewHomeScreen) {
  launch();
  LevelSelectionScene* screen = waitingScreen();
  ASSERT_NE(screen, nullptr);
  const int visits = app->dataCollection->homeVisitCount;
  TreatOnSecondHomeVisitAdFailedToLoad();
  EXPECT_FALSE(screen->busy);
  EXPECT_FALSE(screen->loadingNode->isVisible());
  EXPECT_EQ(app->dataCollection->homeVisitCount, visits + 1);
  run(1);
  EXPECT_TRUE(director()->isInTransition());
  run(kFadeFrames);
  EXPECT_NE(running<HomeScene>(), nullptr);
  // The level selection went with the fade and took its entry along.
  EXPECT_EQ(MobilePlatform::getCurrentLevelSelectionScene(), nullptr);
}

TEST(JavaEventString, WithoutAnEnvironmentOrAStringNothingIsRouted) {
  bool routed = false;
  EXPECT_FALSE(
      java_events::withEventString(nullptr, nullptr, [&](const std::string&) { routed = true; }));
  EXPECT_FALSE(routed);
}

}  // namespace
