/*
 * Passes game events and stored preferences on to the current Activity, and remembers one scene
 * pointer of each of four kinds for later retrieval. The forwarding methods keep no state here, so
 * results and failures are whatever the activity produces.
 */
#include "content/mobile_platform.h"

#include "platform/java/activity.h"

// These are borrowed pointers, null until a setter is called. Nothing in the setters or getters
// deletes a scene, so its owner must keep it alive while it is registered here.
FinalNoteScene* FINAL_NOTE_SCENE = nullptr;
LevelSelectionScene* LEVEL_SELECTION_SCENE = nullptr;
GameOverScene* GAME_OVER_SCENE = nullptr;
PauseMenuScene* PAUSE_MENU_SCENE = nullptr;

namespace {
// Looked up afresh on each call and not stored, so a call reaches the activity that is current at
// that moment.
platform::Activity& activity() { return platform::Activity::current(); }
}  // namespace

void MobilePlatform::onLevelEnd() { activity().onLevelEnd(); }
void MobilePlatform::onGameOverRetry() { activity().onGameOverRetry(); }
void MobilePlatform::onGameResume() { activity().onGameResume(); }
void MobilePlatform::onSecondHomeVisit() { activity().onSecondHomeVisit(); }

std::string MobilePlatform::getAppVersion() { return activity().getAppVersionInJava(); }

void MobilePlatform::setStringPreference(const std::string& key, const std::string& value) {
  activity().setStringPreference(key, value);
}
void MobilePlatform::setIntPreference(const std::string& key, int value) {
  activity().setIntPreference(key, value);
}
void MobilePlatform::setFloatPreference(const std::string& key, float value) {
  activity().setFloatPreference(key, value);
}
void MobilePlatform::setBooleanPreference(const std::string& key, bool value) {
  activity().setBooleanPreference(key, value);
}
// The getters take no default value, so what a key that was never stored gives is decided by the
// activity.
std::string MobilePlatform::getStringPreference(const std::string& key) {
  return activity().getStringPreference(key);
}
int MobilePlatform::getIntPreference(const std::string& key) {
  return activity().getIntPreference(key);
}
float MobilePlatform::getFloatPreference(const std::string& key) {
  return activity().getFloatPreference(key);
}
bool MobilePlatform::getBooleanPreference(const std::string& key) {
  return activity().getBooleanPreference(key);
}
// Construction begins the batch and destruction commits it, so the object's scope marks the writes
// that belong together. It has to be a named local: an unnamed temporary would be destroyed at the
// end of its own statement and commit before the writes that follow.
MobilePlatform::PreferenceBatch::PreferenceBatch() { activity().beginPreferenceBatch(); }
MobilePlatform::PreferenceBatch::~PreferenceBatch() { activity().commitPreferenceBatch(); }

// Overwrites the previous pointer without touching the scene it pointed to. Passing null
// unregisters, which is needed before a registered scene is destroyed, as the getter would
// otherwise return a dangling pointer.
void MobilePlatform::setCurrentFinalNoteScene(FinalNoteScene* scene) { FINAL_NOTE_SCENE = scene; }
void MobilePlatform::setCurrentLevelSelectionScene(LevelSelectionScene* scene) {
  LEVEL_SELECTION_SCENE = scene;
}
void MobilePlatform::setCurrentGameOverScene(GameOverScene* scene) { GAME_OVER_SCENE = scene; }
void MobilePlatform::setCurrentPauseMenuScene(PauseMenuScene* scene) { PAUSE_MENU_SCENE = scene; }
// May return null, so callers need to check before using the scene; the same holds for the three
// getters below.
FinalNoteScene* MobilePlatform::getCurrentFinalNoteScene() { return FINAL_NOTE_SCENE; }
LevelSelectionScene* MobilePlatform::getCurrentLevelSelectionScene() {
  return LEVEL_SELECTION_SCENE;
}
GameOverScene* MobilePlatform::getCurrentGameOverScene() { return GAME_OVER_SCENE; }
PauseMenuScene* MobilePlatform::getCurrentPauseMenuScene() { return PAUSE_MENU_SCENE; }
