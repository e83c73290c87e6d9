/*
 * Picks the target of activity calls at each current() call: the registered pointer if there is
 * one, else a static object that does nothing.
 */
#include "platform/java/activity.h"

namespace platform {
namespace {

// Stands in when no activity is set: nothing happens, getters give defaults.
class NullActivity final : public Activity {
 public:
  void onLevelEnd() override {}
  void onGameOverRetry() override {}
  void onGameResume() override {}
  void onSecondHomeVisit() override {}
  std::string getAppVersionInJava() override { return {}; }
  // The value is dropped, not held in memory: after setIntPreference("a", 5),
  // getIntPreference("a") still gives 0.
  void setStringPreference(const std::string&, const std::string&) override {}
  void setIntPreference(const std::string&, int) override {}
  void setFloatPreference(const std::string&, float) override {}
  void setBooleanPreference(const std::string&, bool) override {}
  std::string getStringPreference(const std::string&) override { return {}; }
  int getIntPreference(const std::string&) override { return 0; }
  float getFloatPreference(const std::string&) override { return 0.0f; }
  bool getBooleanPreference(const std::string&) override { return false; }
};

NullActivity gNullActivity;
Activity* gCurrent = nullptr;

}  // namespace

// The choice is made once per call, so a reference kept across setCurrent() still points at the
// earlier object.
Activity& Activity::current() { return gCurrent ? *gCurrent : gNullActivity; }

// Nothing is deleted here; an owner destroying its activity must first replace it or pass null, or
// current() would return a dangling reference.
void Activity::setCurrent(Activity* activity) { gCurrent = activity; }

}  // namespace platform
