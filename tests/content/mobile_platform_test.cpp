/*
 * Exercises the static MobilePlatform calls, which pass ad events, preferences and the version
 * request on to the current activity and keep the current scene pointers. Creating a
 * RecordingActivity is all a test does to receive these calls; its log and stored values are then
 * inspected. With no current activity the same calls must return quietly. The scene pointers are
 * process-wide state, so the registry test has to leave them null.
 */
#include "content/mobile_platform.h"

#include <gtest/gtest.h>

#include "services_recording_activity.h"

namespace {

TEST(MobilePlatform, AdRequestsAndVersionReachTheActivityInOrder) {
  RecordingActivity activity;
  MobilePlatform::onLevelEnd();
  MobilePlatform::onGameOverRetry();
  MobilePlatform::onGameResume();
  MobilePlatform::onSecondHomeVisit();
  EXPECT_EQ(MobilePlatform::getAppVersion(), "2.3");
  const std::vector<std::string> expected = {"onLevelEnd", "onGameOverRetry", "onGameResume",
                                             "onSecondHomeVisit", "getAppVersionInJava"};
  // The whole log is compared, so an additional call fails the test just as a swapped one does.
  EXPECT_EQ(activity.calls, expected);
}

TEST(MobilePlatform, TypedPreferencesPassThroughWithTheirValues) {
  RecordingActivity activity;
  // C3 A9 is the two-byte UTF-8 form of an accented e. It has to come back as the same two bytes,
  // and the log entry below must hold them as well.
  MobilePlatform::setStringPreference("s", "caf\xc3\xa9");
  MobilePlatform::setIntPreference("i", -7);
  MobilePlatform::setFloatPreference("f", 2.5f);
  MobilePlatform::setBooleanPreference("b", true);
  EXPECT_EQ(MobilePlatform::getStringPreference("s"), "caf\xc3\xa9");
  EXPECT_EQ(MobilePlatform::getIntPreference("i"), -7);
  EXPECT_FLOAT_EQ(MobilePlatform::getFloatPreference("f"), 2.5f);
  EXPECT_TRUE(MobilePlatform::getBooleanPreference("b"));
  // Setters are logged with key and value, getters with the key alone.
  EXPECT_EQ(activity.calls.front(), "setString s=caf\xc3\xa9");
  EXPECT_EQ(activity.calls.back(), "getBoolean b");
}

TEST(MobilePlatform, KeysNeverWrittenReadAsDefaults) {
  RecordingActivity activity;
  EXPECT_EQ(MobilePlatform::getStringPreference("none"), "");
  EXPECT_EQ(MobilePlatform::getIntPreference("none"), 0);
  EXPECT_EQ(MobilePlatform::getFloatPreference("none"), 0.0f);
  EXPECT_FALSE(MobilePlatform::getBooleanPreference("none"));
}

TEST(MobilePlatform, WithoutAnActivityCallsDoNothingAndGettersGiveDefaults) {
  // Clears the current activity explicitly, so the result does not depend on which tests ran
  // before.
  platform::Activity::setCurrent(nullptr);
  MobilePlatform::onLevelEnd();
  MobilePlatform::setStringPreference("k", "v");
  MobilePlatform::setBooleanPreference("b", true);
  // The value set above was dropped, not held back until an activity appears.
  EXPECT_EQ(MobilePlatform::getStringPreference("k"), "");
  EXPECT_FALSE(MobilePlatform::getBooleanPreference("b"));
  EXPECT_EQ(MobilePlatform::getAppVersion(), "");
}

TEST(MobilePlatform, RegistryStoresAndClearsEachEntry) {
  // These checks hold only if whatever ran earlier in the process left the entries empty.
  EXPECT_EQ(MobilePlatform::getCurrentFinalNoteScene(), nullptr);
  EXPECT_EQ(MobilePlatform::getCurrentLevelSelectionScene(), nullptr);
  EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), nullptr);
  EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene(), nullptr);
  // Opaque stand-ins: the registry never dereferences what it holds.
  int a, b, c, d;
  // Four separate variables give four different addresses, so a setter that wrote to the wrong
  // entry would be noticed.
  MobilePlatform::setCurrentFinalNoteScene(reinterpret_cast<FinalNoteScene*>(&a));
  MobilePlatform::setCurrentLevelSelectionScene(reinterpret_cast<LevelSelectionScene*>(&b));
  MobilePlatform::setCurrentGameOverScene(reinterpret_cast<GameOverScene*>(&c));
  MobilePlatform::setCurrentPauseMenuScene(reinterpret_cast<PauseMenuScene*>(&d));
  // The upper-case names must read the same entries the setters write, so getters and names are
  // mixed here.
  EXPECT_EQ(FINAL_NOTE_SCENE, reinterpret_cast<FinalNoteScene*>(&a));
  EXPECT_EQ(MobilePlatform::getCurrentLevelSelectionScene(),
            reinterpret_cast<LevelSelectionScene*>(&b));
  EXPECT_EQ(GAME_OVER_SCENE, reinterpret_cast<GameOverScene*>(&c));
  EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene(), reinterpret_cast<PauseMenuScene*>(&d));
  // The addresses belong to locals of this test; clearing the entries keeps them from outliving
  // those variables.
  MobilePlatform::setCurrentFinalNoteScene(nullptr);
  MobilePlatform::setCurrentLevelSelectionScene(nullptr);
  MobilePlatform::setCurrentGameOverScene(nullptr);
  MobilePlatform::setCurrentPauseMenuScene(nullptr);
  EXPECT_EQ(FINAL_NOTE_SCENE, nullptr);
  EXPECT_EQ(LEVEL_SELECTION_SCENE, nullptr);
  EXPECT_EQ(GAME_OVER_SCENE, nullptr);
  EXPECT_EQ(PAUSE_MENU_SCENE, nullptr);
}

}  // namespace
