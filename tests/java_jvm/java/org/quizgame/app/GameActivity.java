package org.quizgame.app;

import java.util.HashMap;
import java.util.Map;

// Test stand-in for the host's activity: records every static call so the
// native test can read it back through JNI.
public final class GameActivity {
  // Each call's name (and key, for preferences) followed by ';', in order.
  public static String calls = "";
  // UTF-16 length and code point count of the last string value received.
  public static int lastValueUnits = -1;
  public static int lastValueCodePoints = -1;
  // When set, the next call records itself and then throws.
  public static boolean throwNext = false;

  private static final Map<String, Object> prefs = new HashMap<>();

  private GameActivity() {}

  private static void record(String call) {
    calls += call + ";";
    if (throwNext) {
      throwNext = false;
      throw new IllegalStateException("thrown on request");
    }
  }

  public static void reset() {
    calls = "";
    lastValueUnits = -1;
    lastValueCodePoints = -1;
    throwNext = false;
    prefs.clear();
  }

  public static void onLevelEnd() { record("onLevelEnd"); }
  public static void onGameOverRetry() { record("onGameOverRetry"); }
  public static void onGameResume() { record("onGameResume"); }
  public static void onSecondHomeVisit() { record("onSecondHomeVisit"); }

  public static String getAppVersionInJava() {
    record("getAppVersionInJava");
    return "3.1.4";
  }

  public static void beginPreferenceBatch() { record("beginPreferenceBatch"); }
  public static void commitPreferenceBatch() { record("commitPreferenceBatch"); }

  public static void setStringPreference(String key, String value) {
    record("setStringPreference:" + key);
    lastValueUnits = value.length();
    lastValueCodePoints = value.codePointCount(0, value.length());
    prefs.put(key, value);
  }

  public static void setIntPreference(String key, int value) {
    record("setIntPreference:" + key);
    prefs.put(key, value);
  }

  public static void setFloatPreference(String key, float value) {
    record("setFloatPreference:" + key);
    prefs.put(key, value);
  }

  public static void setBooleanPreference(String key, boolean value) {
    record("setBooleanPreference:" + key);
    prefs.put(key, value);
  }

  // The key "null" answers a null String, as a careless activity might.
  public static String getStringPreference(String key) {
    record("getStringPreference:" + key);
    if (key.equals("null")) return null;
    Object v = prefs.get(key);
    return v instanceof String ? (String) v : "";
  }

  public static int getIntPreference(String key) {
    record("getIntPreference:" + key);
    Object v = prefs.get(key);
    return v instanceof Integer ? (Integer) v : 0;
  }

  public static float getFloatPreference(String key) {
    record("getFloatPreference:" + key);
    Object v = prefs.get(key);
    return v instanceof Float ? (Float) v : 0.0f;
  }

  public static boolean getBooleanPreference(String key) {
    record("getBooleanPreference:" + key);
    Object v = prefs.get(key);
    return v instanceof Boolean ? (Boolean) v : false;
  }

  // The ad events, answered by the game's native entry points. The JVM binds
  // them by name once bindEvents has loaded the game's built-in library.
  public static void bindEvents() { System.loadLibrary("quizgame_events"); }

  public static native void requestGoToNextLevel();
  public static native void onUnlockLevelAdFailedToLoad();
  public static native void onUnlockLevelAdLoaded();
  public static native void onUnlockLevelAdShowed();
  public static native void onUnlockLevelAdFailedToShow();
  public static native void onUnlockLevelAdDismissed();
  public static native void onUnlockLevelEarnedReward(int amount, String type);
  public static native void onSecondHomeVisitAdDismissed();
  public static native void onSecondHomeVisitAdFailedToShow(String error);
  public static native void onSecondHomeVisitAdShowed();
  public static native void onSecondHomeVisitAdFailedToLoad();
  public static native void onGameOverRetryAdDismissed();
  public static native void onGameOverRetryAdFailedToShow(String error);
  public static native void onGameOverRetryAdShowed();
  public static native void onGameOverRetryAdFailedToLoad();
  public static native void onGameResumeAdDismissed();
  public static native void onGameResumeAdFailedToShow(String error);
  public static native void onGameResumeAdShowed();
  public static native void onGameResumeAdFailedToLoad();
  // Has no entry point in the game: calling it must fail.
  public static native void onNoSuchEvent();
}
