/*
 * Turns a request and an answer into an ordered list of ad events and has each event call its game
 * function one director step later. installAdAnswers puts a handler on the activity; for each
 * request the handler asks adEventsFor for the list and queues one closure per event. The closures
 * end in the sink, which by default is sendAdEvent, where one event becomes one router call. The
 * two name functions stand apart from this path and only give text.
 */
#include "app/ad_answers.h"

#include <utility>

#include "platform/engine/director.h"
#include "scenes/java_events.h"

namespace app {

namespace {

using E = AdEvent;

// Filled by position in adEventsFor. All four members have the same type, so two events given in
// the wrong order would still compile.
struct InterstitialEvents {
  AdEvent showed, dismissed, failedToLoad, failedToShow;
};

// The three interstitial requests share this mapping and differ only in the events passed in. They
// have no earned-reward event, so Reward is played as a plain showed and dismissed pair.
std::vector<AdEvent> interstitial(const InterstitialEvents& e, AdAnswer answer) {
  switch (answer) {
    case AdAnswer::Reward:
    case AdAnswer::Dismissed:
      return {e.showed, e.dismissed};
    case AdAnswer::FailedToLoad:
      return {e.failedToLoad};
    case AdAnswer::FailedToShow:
      return {e.failedToShow};
    case AdAnswer::NoAnswer:
      break;
  }
  return {};
}

}  // namespace

std::vector<AdEvent> adEventsFor(AdRequest request, AdAnswer answer) {
  switch (request) {
    case AdRequest::LevelEnd:
      switch (answer) {
        case AdAnswer::Reward:
          return {E::kUnlockLevelAdLoaded, E::kUnlockLevelAdShowed, E::kUnlockLevelEarnedReward,
                  E::kUnlockLevelAdDismissed, E::kRequestGoToNextLevel};
        case AdAnswer::Dismissed:
          // Unlike an interstitial, a dismissed unlock ad sends no showed event first, and without
          // the earned reward there is no go-on request either.
          return {E::kUnlockLevelAdDismissed};
        case AdAnswer::FailedToLoad:
          return {E::kUnlockLevelAdFailedToLoad};
        case AdAnswer::FailedToShow:
          return {E::kUnlockLevelAdFailedToShow};
        case AdAnswer::NoAnswer:
          return {};
      }
      // Each answer above returns, so only a value outside the enum gets here; it ends in the
      // empty list below.
      break;
    case AdRequest::SecondHomeVisit:
      return interstitial({E::kSecondHomeVisitAdShowed, E::kSecondHomeVisitAdDismissed,
                           E::kSecondHomeVisitAdFailedToLoad, E::kSecondHomeVisitAdFailedToShow},
                          answer);
    case AdRequest::GameOverRetry:
      return interstitial({E::kGameOverRetryAdShowed, E::kGameOverRetryAdDismissed,
                           E::kGameOverRetryAdFailedToLoad, E::kGameOverRetryAdFailedToShow},
                          answer);
    case AdRequest::GameResume:
      return interstitial({E::kGameResumeAdShowed, E::kGameResumeAdDismissed,
                           E::kGameResumeAdFailedToLoad, E::kGameResumeAdFailedToShow},
                          answer);
  }
  return {};
}

// There is no default label, so a compiler that warns about switches can point at an event added
// to the enum but not routed here.
void sendAdEvent(AdEvent event) {
  switch (event) {
    case E::kUnlockLevelAdLoaded:
      TreatOnUnlockLevelAdLoaded();
      break;
    case E::kUnlockLevelAdShowed:
      TreatOnUnlockLevelAdShowed();
      break;
    case E::kUnlockLevelEarnedReward:
      TreatOnUnlockLevelEarnedReward(1, "UNLOCK_NEXT_LEVEL");
      break;
    case E::kUnlockLevelAdDismissed:
      TreatOnUnlockLevelAdDismissed();
      break;
    case E::kRequestGoToNextLevel:
      TreatRequestGoToNextLevel();
      break;
    case E::kUnlockLevelAdFailedToLoad:
      TreatOnUnlockLevelAdFailedToLoad();
      break;
    case E::kUnlockLevelAdFailedToShow:
      // This router takes no error text, while the three interstitial ones are given kAdShowError.
      TreatOnUnlockLevelAdFailedToShow();
      break;
    case E::kSecondHomeVisitAdShowed:
      TreatOnSecondHomeVisitAdShowed();
      break;
    case E::kSecondHomeVisitAdDismissed:
      TreatOnSecondHomeVisitAdDismissed();
      break;
    case E::kSecondHomeVisitAdFailedToLoad:
      TreatOnSecondHomeVisitAdFailedToLoad();
      break;
    case E::kSecondHomeVisitAdFailedToShow:
      TreatOnSecondHomeVisitAdFailedToShow(kAdShowError);
      break;
    case E::kGameOverRetryAdShowed:
      TreatOnGameOverRetryAdShowed();
      break;
    case E::kGameOverRetryAdDismissed:
      TreatOnGameOverRetryAdDismissed();
      break;
    case E::kGameOverRetryAdFailedToLoad:
      TreatOnGameOverRetryAdFailedToLoad();
      break;
    case E::kGameOverRetryAdFailedToShow:
      TreatOnGameOverRetryAdFailedToShow(kAdShowError);
      break;
    case E::kGameResumeAdShowed:
      TreatOnGameResumeAdShowed();
      break;
    case E::kGameResumeAdDismissed:
      TreatOnGameResumeAdDismissed();
      break;
    case E::kGameResumeAdFailedToLoad:
      TreatOnGameResumeAdFailedToLoad();
      break;
    case E::kGameResumeAdFailedToShow:
      TreatOnGameResumeAdFailedToShow(kAdShowError);
      break;
  }
}

// Returns string literals, which live as long as the program, so callers may keep the pointer and
// must not free it.
const char* adRequestName(AdRequest request) {
  switch (request) {
    case AdRequest::LevelEnd:
      return "onLevelEnd";
    case AdRequest::GameOverRetry:
      return "onGameOverRetry";
    case AdRequest::GameResume:
      return "onGameResume";
    case AdRequest::SecondHomeVisit:
      return "onSecondHomeVisit";
  }
  return "";
}

const char* adAnswerName(AdAnswer answer) {
  switch (answer) {
    case AdAnswer::Reward:
      return "reward";
    case AdAnswer::Dismissed:
      return "dismiss";
    case AdAnswer::FailedToLoad:
      return "fail";
    case AdAnswer::FailedToShow:
      return "noshow";
    case AdAnswer::NoAnswer:
      return "none";
  }
  return "";
}

void installAdAnswers(platform::DesktopActivity& activity, std::function<void(AdEvent)> sink) {
  // Done before the capture, so the handler holds a callable sink; calling an empty std::function
  // would throw.
  if (!sink) sink = sendAdEvent;
  activity.setAdAnswerHandler([sink = std::move(sink)](AdRequest request, AdAnswer answer) {
    // The request is still on the stack of the screen that made it: the
    // events come later, as a real activity's would.
    engine::Director* director = engine::Director::getInstance();
    for (AdEvent event : adEventsFor(request, answer)) {
      // Each closure has its own copy of the sink and the event, so it stays valid if the handler
      // is replaced before the next step.
      director->runAtNextStep([sink, event] { sink(event); });
    }
  });
}

}  // namespace app
