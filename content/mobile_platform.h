// The game's one road to the host's Java activity: ad requests, the version
// query and typed preferences, plus the registry of the screens that wait for
// an ad outcome. Static members only. The registry's pointers own nothing;
// a screen clears its own entry on every way it leaves.
// Engine thread only: no call takes a lock.
#pragma once

#include <string>

class FinalNoteScene;
class LevelSelectionScene;
class GameOverScene;
class PauseMenuScene;

// The scene registry, null at start. Read directly by the event routers.
extern FinalNoteScene* FINAL_NOTE_SCENE;
extern LevelSelectionScene* LEVEL_SELECTION_SCENE;
extern GameOverScene* GAME_OVER_SCENE;
extern PauseMenuScene* PAUSE_MENU_SCENE;

class MobilePlatform {
 public:
  // Ad requests: they return at once; the outcome arrives later through the
  // native event entry points. Register the screen before calling.
  static void onLevelEnd();
  static void onGameOverRetry();
  static void onGameResume();
  static void onSecondHomeVisit();

  // "" when the activity gives nothing.
  static std::string getAppVersion();

  // A key never written reads as "", 0, 0.0f or false.
  static void setStringPreference(const std::string& key, const std::string& value);
  static void setIntPreference(const std::string& key, int value);
  static void setFloatPreference(const std::string& key, float value);
  static void setBooleanPreference(const std::string& key, bool value);
  static std::string getStringPreference(const std::string& key);
  static int getIntPreference(const std::string& key);
  static float getFloatPreference(const std::string& key);
  static bool getBooleanPreference(const std::string& key);

  // The setters called while a batch is open reach the store together, at
  // the end of the outermost batch.
  class PreferenceBatch {
   public:
    PreferenceBatch();
    ~PreferenceBatch();
    PreferenceBatch(const PreferenceBatch&) = delete;
    PreferenceBatch& operator=(const PreferenceBatch&) = delete;
  };

  // Registry: a setter stores the pointer given (null clears).
  static void setCurrentFinalNoteScene(FinalNoteScene* scene);
  static void setCurrentLevelSelectionScene(LevelSelectionScene* scene);
  static void setCurrentGameOverScene(GameOverScene* scene);
  static void setCurrentPauseMenuScene(PauseMenuScene* scene);
  static FinalNoteScene* getCurrentFinalNoteScene();
  static LevelSelectionScene* getCurrentLevelSelectionScene();
  static GameOverScene* getCurrentGameOverScene();
  static PauseMenuScene* getCurrentPauseMenuScene();
};
