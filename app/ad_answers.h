// The desktop's answers to ad requests: for each request and answer, the
// native events the real Java activity would send, delivered to the game's
// event routers on the engine thread at the start of the next frame, never
// inside the request. Engine thread only; nothing here owns the activity.
#pragma once

#include <functional>
#include <vector>

#include "platform/java/desktop_activity.h"

namespace app {

using AdRequest = platform::DesktopActivity::AdRequest;
using AdAnswer = platform::DesktopActivity::AdAnswer;

// The events the policy can give, named after GameActivity's natives.
enum class AdEvent {
  kUnlockLevelAdLoaded,
  kUnlockLevelAdShowed,
  kUnlockLevelEarnedReward,  // with 1 and "UNLOCK_NEXT_LEVEL"
  kUnlockLevelAdDismissed,
  kRequestGoToNextLevel,
  kUnlockLevelAdFailedToLoad,
  kUnlockLevelAdFailedToShow,
  kSecondHomeVisitAdShowed,
  kSecondHomeVisitAdDismissed,
  kSecondHomeVisitAdFailedToLoad,
  kSecondHomeVisitAdFailedToShow,  // with kAdShowError
  kGameOverRetryAdShowed,
  kGameOverRetryAdDismissed,
  kGameOverRetryAdFailedToLoad,
  kGameOverRetryAdFailedToShow,  // with kAdShowError
  kGameResumeAdShowed,
  kGameResumeAdDismissed,
  kGameResumeAdFailedToLoad,
  kGameResumeAdFailedToShow,  // with kAdShowError
};

// The error text the desktop's failed-to-show events carry.
constexpr const char* kAdShowError = "the ad could not be shown";

// In order. The rewarded unlock ad: Reward gives loaded, showed, earned
// reward, dismissed, then the go-on request; Dismissed gives dismissed. An
// interstitial: Reward or Dismissed give showed, dismissed. FailedToLoad
// gives failed to load, FailedToShow failed to show; NoAnswer gives
// nothing.
std::vector<AdEvent> adEventsFor(AdRequest request, AdAnswer answer);

// Calls the event's router, as the native entry point would.
void sendAdEvent(AdEvent event);

// The request's method name ("onSecondHomeVisit").
const char* adRequestName(AdRequest request);
// The answer's word, as the --ads option spells it: "reward", "dismiss",
// "fail", "noshow" or "none".
const char* adAnswerName(AdAnswer answer);

// Makes `activity` answer every request: the events of adEventsFor are
// queued on the director for the start of its next step, each handed to
// `sink` (sendAdEvent when empty) in order. Replaces the activity's answer
// handler; the policy stays the activity's.
void installAdAnswers(platform::DesktopActivity& activity, std::function<void(AdEvent)> sink = {});

}  // namespace app
