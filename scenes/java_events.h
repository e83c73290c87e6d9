// The way back in from the Java activity: one router per ad event, which
// looks up the screen waiting for that ad in the scene registry of
// MobilePlatform and calls its handler; an event with no registered screen
// is dropped. The JNI entry points of GameActivity's native methods
// (java_events.cpp) convert their arguments and call these routers.
// Nothing here owns a screen, takes a lock or hands work to another thread:
// the activity delivers every event on the thread that runs the scenes,
// one at a time.
#pragma once

#include <jni.h>

#include <functional>
#include <string>

// The rewarded ad that unlocks the next level (end-of-level screen).
void TreatRequestGoToNextLevel();
void TreatOnUnlockLevelAdFailedToLoad();
void TreatOnUnlockLevelAdLoaded();
void TreatOnUnlockLevelAdShowed();
void TreatOnUnlockLevelAdFailedToShow();
void TreatOnUnlockLevelAdDismissed();
void TreatOnUnlockLevelEarnedReward(int amount, const std::string& type);

// The interstitial of the second home visit (level selection).
void TreatOnSecondHomeVisitAdDismissed();
void TreatOnSecondHomeVisitAdFailedToShow(const std::string& error);
void TreatOnSecondHomeVisitAdShowed();
void TreatOnSecondHomeVisitAdFailedToLoad();

// The interstitial of the game-over retry.
void TreatOnGameOverRetryAdDismissed();
void TreatOnGameOverRetryAdFailedToShow(const std::string& error);
void TreatOnGameOverRetryAdShowed();
void TreatOnGameOverRetryAdFailedToLoad();

// The interstitial of the game resume (pause screen).
void TreatOnGameResumeAdDismissed();
void TreatOnGameResumeAdFailedToShow(const std::string& error);
void TreatOnGameResumeAdShowed();
void TreatOnGameResumeAdFailedToLoad();

namespace java_events {

// The JNI class path whose native methods the entry points implement.
constexpr const char* kActivityClassPath = "org/quizgame/app/GameActivity";

// What every String event does with its string: a null reference, or one
// whose characters the JVM cannot give (an OutOfMemoryError, cleared), is
// dropped and `route` is not called; otherwise `route` gets the text as
// UTF-8 and the characters are released after it returns. True when
// `route` ran.
bool withEventString(JNIEnv* env, jstring text,
                     const std::function<void(const std::string&)>& route);

}  // namespace java_events
