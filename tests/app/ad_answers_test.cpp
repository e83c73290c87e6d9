// The desktop's ad answers: each request and answer gives the events the
// real activity would send, and they arrive at the start of the next frame,
// in order, never inside the request.
#include "app/ad_answers.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/session.h"
#include "app_test_support.h"
#include "content/mobile_platform.h"
#include "platform/engine/director.h"
#include "platform/engine/scene.h"
#include "scenes/game_over_scene.h"
#include "scenes/level_selection_scene.h"
#include "scenes/pause_menu_scene.h"

namespace app {
namespace {

using E = AdEvent;
using R = AdRequest;
using A = AdAnswer;

// The director is a single shared instance, so it is reset on both sides of each test to keep one
// test's scenes out of the next. The scratch folder serves as the writable folder of the activity
// or session under test.
class AdAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    folder = app_test::makeScratchFolder();
    // A failure here skips the test body but not TearDown(), where removeFolder() ignores the
    // empty path.
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    app_test::removeFolder(folder);
  }

  // Turns a table row's request into the matching activity call. With no default case, a compiler
  // that checks enum switches can point out a newly added request.
  static void request(platform::DesktopActivity& activity, R r) {
    switch (r) {
      case R::LevelEnd:
        activity.onLevelEnd();
        break;
      case R::GameOverRetry:
        activity.onGameOverRetry();
        break;
      case R::GameResume:
        activity.onGameResume();
        break;
      case R::SecondHomeVisit:
        activity.onSecondHomeVisit();
        break;
    }
  }

  std::string folder;
};

// Checks each row twice: first the plain table lookup of adEventsFor(), then the same events as
// delivered through an installed activity and the director's frames.
TEST_F(AdAnswersTest, EachPolicyGivesItsSequenceAtTheNextFrame) {
  struct Case {
    R request;
    A answer;
    std::vector<E> events;
  };
  // Four requests by five answers, 20 rows. Reward and Dismissed differ only for LevelEnd: the
  // reward gives five events ending in kRequestGoToNextLevel, while a dismissal gives the
  // dismissed event alone, without a showed event before it.
  const Case cases[] = {
      {R::SecondHomeVisit,
       A::Reward,
       {E::kSecondHomeVisitAdShowed, E::kSecondHomeVisitAdDismissed}},
      {R::SecondHomeVisit,
       A::Dismissed,
       {E::kSecondHomeVisitAdShowed, E::kSecondHomeVisitAdDismissed}},
      {R::SecondHomeVisit, A::FailedToLoad, {E::kSecondHomeVisitAdFailedToLoad}},
      {R::SecondHomeVisit, A::FailedToShow, {E::kSecondHomeVisitAdFailedToShow}},
      {R::SecondHomeVisit, A::NoAnswer, {}},
      {R::LevelEnd,
       A::Reward,
       {E::kUnlockLevelAdLoaded, E::kUnlockLevelAdShowed, E::kUnlockLevelEarnedReward,
        E::kUnlockLevelAdDismissed, E::kRequestGoToNextLevel}},
      {R::LevelEnd, A::Dismissed, {E::kUnlockLevelAdDismissed}},
      {R::LevelEnd, A::FailedToLoad, {E::kUnlockLevelAdFailedToLoad}},
      {R::LevelEnd, A::FailedToShow, {E::kUnlockLevelAdFailedToShow}},
      {R::LevelEnd, A::NoAnswer, {}},
      {R::GameOverRetry, A::Reward, {E::kGameOverRetryAdShowed, E::kGameOverRetryAdDismissed}},
      {R::GameOverRetry, A::Dismissed, {E::kGameOverRetryAdShowed, E::kGameOverRetryAdDismissed}},
      {R::GameOverRetry, A::FailedToLoad, {E::kGameOverRetryAdFailedToLoad}},
      {R::GameOverRetry, A::FailedToShow, {E::kGameOverRetryAdFailedToShow}},
      {R::GameOverRetry, A::NoAnswer, {}},
      {R::GameResume, A::Reward, {E::kGameResumeAdShowed, E::kGameResumeAdDismissed}},
      {R::GameResume, A::Dismissed, {E::kGameResumeAdShowed, E::kGameResumeAdDismissed}},
      {R::GameResume, A::FailedToLoad, {E::kGameResumeAdFailedToLoad}},
      {R::GameResume, A::FailedToShow, {E::kGameResumeAdFailedToShow}},
      {R::GameResume, A::NoAnswer, {}},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(adRequestName(c.request)) + " " + adAnswerName(c.answer);
    EXPECT_EQ(adEventsFor(c.request, c.answer), c.events) << what;

    // A new activity and a new list for each row, so that no event or policy carries over from the
    // row before.
    platform::DesktopActivity activity(folder);
    std::vector<E> sent;
    installAdAnswers(activity, [&](E e) { sent.push_back(e); });
    // Set after the answers are installed, so the policy has to be looked up later than
    // installation for the row to pass.
    activity.setAdAnswerPolicy(c.answer);
    request(activity, c.request);
    EXPECT_TRUE(sent.empty()) << what << ": answered inside the request";
    // One step must deliver the whole sequence: for LevelEnd with Reward, the list goes from 0 to
    // 5 events here.
    engine::Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(sent, c.events) << what;
    // A second frame must add nothing, which catches an answer sent twice or spread over several
    // frames.
    engine::Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(sent, c.events) << what;
  }
}

// The session answers through the real routers: a level selection waiting
// for the interstitial ends its wait one frame after the request.
TEST_F(AdAnswersTest, SessionAnswersReachTheRegisteredScreenAfterTheRequest) {
  SessionConfig config;
  config.resourceRoot = QX_RES;
  config.writable = folder;
  config.ads = A::FailedToLoad;
  Session session(config);
  ASSERT_TRUE(session.start());
  engine::Director* director = engine::Director::getInstance();
  // The new scene counts as running only after the following step, so getRunningScene() is read
  // after it.
  director->replaceScene(LevelSelectionScene::createScene());
  session.step(1.0f / 60);
  engine::Scene* scene = director->getRunningScene();
  ASSERT_NE(scene, nullptr);
  // The screen is expected as the scene's first child; the cast gives null if another type of node
  // is there.
  auto* screen = dynamic_cast<LevelSelectionScene*>(scene->getChildren().front());
  ASSERT_NE(screen, nullptr);
  // Sets the waiting state by hand, so the test needs no key or touch to reach it.
  screen->busy = true;
  MobilePlatform::setCurrentLevelSelectionScene(screen);

  MobilePlatform::onSecondHomeVisit();
  EXPECT_TRUE(screen->busy);
  // The request is logged at once, before its answer arrives. Comparing the whole list also proves
  // that only one request was made.
  EXPECT_EQ(session.takeAdLines(), std::vector<std::string>{"ad onSecondHomeVisit fail"});
  session.step(1.0f / 60);
  EXPECT_FALSE(screen->busy);
  // Failed to load also fades to a new home screen.
  session.step(1.0f / 60);
  EXPECT_TRUE(director->isInTransition());
  // The router holds a plain pointer to the screen, so it is cleared before the session and the
  // scene go away.
  MobilePlatform::setCurrentLevelSelectionScene(nullptr);
}

// Each policy's retry and resume rows reach a waiting game-over or pause
// screen through the routers one frame after the request, or never.
TEST_F(AdAnswersTest, RetryAndResumeAnswersReachTheWaitingScreenAtTheNextFrame) {
  for (A answer : {A::Reward, A::Dismissed, A::FailedToLoad, A::FailedToShow, A::NoAnswer}) {
    SCOPED_TRACE(adAnswerName(answer));
    // With NoAnswer both flags checked after the step must stay false; the other four answers must
    // set both, whether or not an ad was shown.
    const bool answered = answer != A::NoAnswer;
    engine::Director::getInstance()->reset();  // the last session ended it
    SessionConfig config;
    config.resourceRoot = QX_RES;
    config.writable = folder;
    config.ads = answer;
    Session session(config);
    ASSERT_TRUE(session.start());
    GameOverScene* over = GameOverScene::create();
    PauseMenuScene* pause = PauseMenuScene::create();
    ASSERT_NE(over, nullptr);
    ASSERT_NE(pause, nullptr);
    // No scene holds these two screens, so the test keeps its own reference across the step and
    // gives it back at the end of the pass.
    over->retain();
    pause->retain();
    over->Retry(nullptr, true);
    pause->Resume(nullptr, true);
    // The two screens show their wait differently: Retry() marks itself busy at once, while
    // Resume() leaves its flag unset until the answer comes.
    EXPECT_TRUE(over->busy);
    EXPECT_FALSE(pause->leaving);
    // Both requests are pending here, and this single frame has to answer both.
    session.step(1.0f / 60);
    EXPECT_EQ(over->returning, answered);
    EXPECT_EQ(pause->leaving, answered);
    // The lines follow the order of the calls, retry before resume, and appear even under
    // NoAnswer, since they record the request and the policy, not a delivered event.
    EXPECT_EQ(session.takeAdLines(),
              (std::vector<std::string>{std::string("ad onGameOverRetry ") + adAnswerName(answer),
                                        std::string("ad onGameResume ") + adAnswerName(answer)}));
    over->release();
    pause->release();
  }
}

}  // namespace
}  // namespace app
