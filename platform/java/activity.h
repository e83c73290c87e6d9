// The calls the game makes on the host's Java activity: ad requests, the
// application version and a flat store of typed preferences.
// The process-wide current activity is not owned here; whoever sets it keeps
// it alive until it is replaced. Engine thread only: no call takes a lock.
#pragma once

#include <string>

namespace platform {

class Activity {
 public:
  virtual ~Activity() = default;

  // Ad requests: they return at once; the outcome comes back later through
  // the native event entry points.
  virtual void onLevelEnd() = 0;
  virtual void onGameOverRetry() = 0;
  virtual void onGameResume() = 0;
  virtual void onSecondHomeVisit() = 0;

  virtual std::string getAppVersionInJava() = 0;

  // Typed preferences, one flat store keyed by string and kept across runs.
  // A key holds one value of one type; a missing key or a key of another
  // type reads as "", 0, 0.0f or false.
  virtual void setStringPreference(const std::string& key, const std::string& value) = 0;
  virtual void setIntPreference(const std::string& key, int value) = 0;
  virtual void setFloatPreference(const std::string& key, float value) = 0;
  virtual void setBooleanPreference(const std::string& key, bool value) = 0;
  virtual std::string getStringPreference(const std::string& key) = 0;
  virtual int getIntPreference(const std::string& key) = 0;
  virtual float getFloatPreference(const std::string& key) = 0;
  virtual bool getBooleanPreference(const std::string& key) = 0;

  // A batch of preference writes: the setters called between begin and the
  // matching commit reach the store together, at the outermost commit, so a
  // kill leaves the old values or the new ones, never a mix. Batches nest.
  // An activity with no batches writes each setter on its own.
  virtual void beginPreferenceBatch() {}
  virtual void commitPreferenceBatch() {}

  // The activity the game talks to. Never null: with none set (or after
  // setCurrent(nullptr)) it is a stand-in whose calls do nothing and whose
  // getters return the defaults, as when the Java class cannot be found.
  static Activity& current();
  static void setCurrent(Activity* activity);
};

}  // namespace platform
