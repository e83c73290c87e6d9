package org.quizgame.app;

// An activity whose methods do not match: wrong signatures, instance
// methods, or absent. Every native call into it must be a harmless no-op.
public final class OtherActivity {
  public static int touched = 0;

  public static int onLevelEnd() { touched++; return 1; }
  public void onGameOverRetry() { touched++; }
  public static String getAppVersionInJava(int unused) { touched++; return "wrong"; }
  public static void setStringPreference(String key) { touched++; }
  public static long getIntPreference(String key) { touched++; return 7; }
  public boolean getBooleanPreference(String key) { touched++; return true; }
}
