/*
 * Carries ad events from the Java activity to the screen concerned. The JVM enters through an
 * exported native method, which turns its string argument, if it has one, into UTF-8 and calls the
 * router for that event. The router reads the registry entry of its screen into a local, tests it
 * for null and calls the handler that fits the event. Nothing is remembered between events: a
 * router looks its screen up anew at every call, so one that has left the registry is no longer
 * reached.
 */
#include "scenes/java_events.h"

#include <cstring>
#include <string_view>

#include "content/mobile_platform.h"
#include "platform/java/jni_helper.h"
#include "scenes/final_note_scene.h"
#include "scenes/game_over_scene.h"
#include "scenes/home_scene.h"
#include "scenes/level_selection_scene.h"
#include "scenes/pause_menu_scene.h"
#include "scenes/screen_frame.h"

// ---- routers

void TreatRequestGoToNextLevel() {
  // Grants the unlock without an ad event: the handler is the same one a real reward reaches, here
  // with the fixed amount 1. The reward has to come before the request, which asks the screen to
  // move on.
  if (FinalNoteScene* screen = FINAL_NOTE_SCENE) screen->onUserEarnRewardAd(1, "UNLOCK_NEXT_LEVEL");
  // Read again: the first call may have changed the entry.
  if (FinalNoteScene* screen = FINAL_NOTE_SCENE) screen->requestGoToNextLevel();
}

void TreatOnUnlockLevelAdFailedToLoad() {
  if (FinalNoteScene* screen = FINAL_NOTE_SCENE) screen->onUnlockLevelAdFailedToLoad();
}

// Leaves the waiting screen untouched; for this ad it hears only of a reward, a dismissal or a
// failure.
void TreatOnUnlockLevelAdLoaded() {}
void TreatOnUnlockLevelAdShowed() {}

void TreatOnUnlockLevelAdFailedToShow() {
  if (FinalNoteScene* screen = FINAL_NOTE_SCENE) screen->onUnlockLevelAdFailedToShow();
}

void TreatOnUnlockLevelAdDismissed() {
  // After a reward the request is over and this changes nothing.
  if (FinalNoteScene* screen = FINAL_NOTE_SCENE) screen->onUnlockLevelAdDismissed();
}

// Amount and type pass through unchanged; whether they are enough to unlock the level is left to
// the screen.
void TreatOnUnlockLevelEarnedReward(int amount, const std::string& type) {
  if (FinalNoteScene* screen = FINAL_NOTE_SCENE) screen->onUserEarnRewardAd(amount, type);
}

void TreatOnSecondHomeVisitAdDismissed() {
  if (LevelSelectionScene* screen = LEVEL_SELECTION_SCENE) screen->onSecondHomeVisitAdDismissed();
}

// The error text stops here, since the screen's handler takes no argument.
void TreatOnSecondHomeVisitAdFailedToShow(const std::string&) {
  if (LevelSelectionScene* screen = LEVEL_SELECTION_SCENE) {
    screen->onSecondHomeVisitAdFailedToShow();
  }
}

void TreatOnSecondHomeVisitAdShowed() {}

void TreatOnSecondHomeVisitAdFailedToLoad() {
  // Unlike the other routers this one also changes the scene, so it leaves early when no level
  // selection is registered. A stray event therefore builds no HomeScene, whose constructor would
  // count one more home visit.
  LevelSelectionScene* screen = LEVEL_SELECTION_SCENE;
  if (screen == nullptr) return;
  screen->onSecondHomeVisitAdFailedToLoad();
  // Comes after the handler, so the level selection has dealt with the failure before its
  // replacement is built. The registry pointer is not used again from here on.
  frame::fadeToScene(HomeScene::createScene());
}

void TreatOnGameOverRetryAdDismissed() {
  if (GameOverScene* screen = GAME_OVER_SCENE) screen->onGameOverRetryAdDismissed();
}

void TreatOnGameOverRetryAdFailedToShow(const std::string&) {
  if (GameOverScene* screen = GAME_OVER_SCENE) screen->onGameOverRetryAdFailedToShow();
}

void TreatOnGameOverRetryAdShowed() {}

void TreatOnGameOverRetryAdFailedToLoad() {
  if (GameOverScene* screen = GAME_OVER_SCENE) screen->onGameOverRetryAdFailedToLoad();
}

void TreatOnGameResumeAdDismissed() {
  if (PauseMenuScene* screen = PAUSE_MENU_SCENE) screen->onGameResumeAdDismissed();
}

void TreatOnGameResumeAdFailedToShow(const std::string&) {
  if (PauseMenuScene* screen = PAUSE_MENU_SCENE) screen->onGameResumeAdFailedToShow();
}

void TreatOnGameResumeAdShowed() {}

void TreatOnGameResumeAdFailedToLoad() {
  if (PauseMenuScene* screen = PAUSE_MENU_SCENE) screen->onGameResumeAdFailedToLoad();
}

// ---- the String events' helper

namespace java_events {

// Borrows the characters from the JVM, converts them and calls `route` before returning, all on
// the calling thread. The std::string handed over is a temporary, so a route that wants the text
// later must copy it.
bool withEventString(JNIEnv* env, jstring text,
                     const std::function<void(const std::string&)>& route) {
  // JNI forbids GetStringUTFChars on a null reference: test it first.
  if (env == nullptr || text == nullptr) return false;
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (chars == nullptr) {
    // A failed GetStringUTFChars leaves a Java exception pending, and most JNI calls are not
    // allowed until it is cleared. There is nothing to release on this path.
    platform::jni::clearException(env);  // the OutOfMemoryError: the event is dropped
    return false;
  }
  // strlen finds the true end because modified UTF-8 writes U+0000 as the two bytes C0 80, never
  // as a zero byte. The conversion is needed since characters above U+FFFF arrive as two
  // three-byte surrogates, six bytes where standard UTF-8 has four.
  route(platform::jni::fromModifiedUtf8(std::string_view(chars, std::strlen(chars))));
  env->ReleaseStringUTFChars(text, chars);
  return true;
}

}  // namespace java_events

// ---- the native methods of org.quizgame.app.GameActivity
//
// Bound by the JVM through their short names (never registered), so nothing
// in the program refers to them: the scenes target makes every program that
// links it keep this unit. Static natives: the second argument is the class.

using java_events::withEventString;

extern "C" {

// The JVM finds these functions by name: Java_, the package and class with underscores for dots,
// then the method. Renaming either side alone, or losing the C linkage, makes the Java call fail
// with an UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_requestGoToNextLevel(JNIEnv*, jclass) {
  TreatRequestGoToNextLevel();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onUnlockLevelAdFailedToLoad(JNIEnv*,
                                                                                      jclass) {
  TreatOnUnlockLevelAdFailedToLoad();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onUnlockLevelAdLoaded(JNIEnv*, jclass) {
  TreatOnUnlockLevelAdLoaded();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onUnlockLevelAdShowed(JNIEnv*, jclass) {
  TreatOnUnlockLevelAdShowed();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onUnlockLevelAdFailedToShow(JNIEnv*,
                                                                                      jclass) {
  TreatOnUnlockLevelAdFailedToShow();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onUnlockLevelAdDismissed(JNIEnv*,
                                                                                   jclass) {
  TreatOnUnlockLevelAdDismissed();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onUnlockLevelEarnedReward(JNIEnv* env,
                                                                                    jclass,
                                                                                    jint amount,
                                                                                    jstring type) {
  // The amount travels in the lambda's capture because `route` takes only the text. With a null
  // type the lambda does not run, and the reward is dropped along with its amount.
  withEventString(env, type, [amount](const std::string& text) {
    TreatOnUnlockLevelEarnedReward(static_cast<int>(amount), text);
  });
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onSecondHomeVisitAdDismissed(JNIEnv*,
                                                                                       jclass) {
  TreatOnSecondHomeVisitAdDismissed();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onSecondHomeVisitAdFailedToShow(
    JNIEnv* env, jclass, jstring error) {
  // The router already has the signature of a route and is passed as it is. It runs only when the
  // error text could be read.
  withEventString(env, error, TreatOnSecondHomeVisitAdFailedToShow);
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onSecondHomeVisitAdShowed(JNIEnv*,
                                                                                    jclass) {
  TreatOnSecondHomeVisitAdShowed();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onSecondHomeVisitAdFailedToLoad(JNIEnv*,
                                                                                          jclass) {
  TreatOnSecondHomeVisitAdFailedToLoad();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onGameOverRetryAdDismissed(JNIEnv*,
                                                                                     jclass) {
  TreatOnGameOverRetryAdDismissed();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onGameOverRetryAdFailedToShow(
    JNIEnv* env, jclass, jstring error) {
  withEventString(env, error, TreatOnGameOverRetryAdFailedToShow);
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onGameOverRetryAdShowed(JNIEnv*, jclass) {
  TreatOnGameOverRetryAdShowed();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onGameOverRetryAdFailedToLoad(JNIEnv*,
                                                                                        jclass) {
  TreatOnGameOverRetryAdFailedToLoad();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onGameResumeAdDismissed(JNIEnv*, jclass) {
  TreatOnGameResumeAdDismissed();
}

JNIEXPORT void JNICALL
Java_org_quizgame_app_GameActivity_onGameResumeAdFailedToShow(JNIEnv* env, jclass, jstring error) {
  withEventString(env, error, TreatOnGameResumeAdFailedToShow);
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onGameResumeAdShowed(JNIEnv*, jclass) {
  TreatOnGameResumeAdShowed();
}

JNIEXPORT void JNICALL Java_org_quizgame_app_GameActivity_onGameResumeAdFailedToLoad(JNIEnv*,
                                                                                     jclass) {
  TreatOnGameResumeAdFailedToLoad();
}

}  // extern "C"
