// A test activity that records every call it gets, in order, and keeps its
// preferences in memory. Installed as the current activity for its lifetime.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/java/activity.h"

// Setters log the call and then store the value in the map for their type; getters log and then
// look it up, so code under test reads back what it wrote earlier. The maps are public, so a test
// can also fill them beforehand or inspect them without adding to the log.
class RecordingActivity final : public platform::Activity {
 public:
  // The destructor resets the current activity to null, not to an earlier one, so keep one
  // instance alive at a time.
  RecordingActivity() { platform::Activity::setCurrent(this); }
  ~RecordingActivity() override { platform::Activity::setCurrent(nullptr); }

  void onLevelEnd() override { calls.push_back("onLevelEnd"); }
  void onGameOverRetry() override { calls.push_back("onGameOverRetry"); }
  void onGameResume() override { calls.push_back("onGameResume"); }
  void onSecondHomeVisit() override { calls.push_back("onSecondHomeVisit"); }
  std::string getAppVersionInJava() override {
    calls.push_back("getAppVersionInJava");
    return version;
  }

  void setStringPreference(const std::string& key, const std::string& value) override {
    calls.push_back("setString " + key + "=" + value);
    strings[key] = value;
  }
  void setIntPreference(const std::string& key, int value) override {
    calls.push_back("setInt " + key + "=" + std::to_string(value));
    ints[key] = value;
  }
  void setFloatPreference(const std::string& key, float value) override {
    // The value is left out of this line, unlike in the other setters; a test that needs it reads
    // the floats map.
    calls.push_back("setFloat " + key);
    floats[key] = value;
  }
  void setBooleanPreference(const std::string& key, bool value) override {
    calls.push_back("setBoolean " + key + "=" + (value ? "true" : "false"));
    bools[key] = value;
  }
  std::string getStringPreference(const std::string& key) override {
    calls.push_back("getString " + key);
    auto it = strings.find(key);
    // Looking up with find keeps a read from adding the key, which operator[] would do. A missing
    // key gives an empty string here, and zero or false in the other getters.
    return it == strings.end() ? std::string() : it->second;
  }
  int getIntPreference(const std::string& key) override {
    calls.push_back("getInt " + key);
    auto it = ints.find(key);
    return it == ints.end() ? 0 : it->second;
  }
  float getFloatPreference(const std::string& key) override {
    calls.push_back("getFloat " + key);
    auto it = floats.find(key);
    return it == floats.end() ? 0.0f : it->second;
  }
  bool getBooleanPreference(const std::string& key) override {
    calls.push_back("getBoolean " + key);
    auto it = bools.find(key);
    // A missing key and a stored false look the same to the caller; only the bools map tells them
    // apart.
    return it != bools.end() && it->second;
  }

  // Only the setter calls, in order.
  std::vector<std::string> writes() const {
    std::vector<std::string> out;
    for (const std::string& c : calls) {
      // The prefix is enough because the hooks log names starting with "on" and the getters names
      // starting with "get".
      if (c.compare(0, 3, "set") == 0) out.push_back(c);
    }
    return out;
  }

  std::vector<std::string> calls;
  std::map<std::string, std::string> strings;
  std::map<std::string, int> ints;
  std::map<std::string, float> floats;
  std::map<std::string, bool> bools;
  // A test may change this before the code under test asks for the version.
  std::string version = "2.3";
};
