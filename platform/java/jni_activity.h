// The activity as the Android host provides it: every call goes to a static
// method of the Java class GameActivity through JNI, on the calling thread.
// Holds no Java reference between calls; the JavaVM is the one set with
// jni::setJavaVM. With no VM, or when the class or a method cannot be found,
// a call does nothing and a getter returns "", 0, 0.0f or false.
#pragma once

#include <string>

#include "platform/java/activity.h"

namespace platform {

class JniActivity final : public Activity {
 public:
  static constexpr const char* kDefaultClassPath = "org/quizgame/app/GameActivity";

  // `classPath` is the JNI class path of the activity class.
  explicit JniActivity(std::string classPath = kDefaultClassPath);

  void onLevelEnd() override;
  void onGameOverRetry() override;
  void onGameResume() override;
  void onSecondHomeVisit() override;
  std::string getAppVersionInJava() override;

  void setStringPreference(const std::string& key, const std::string& value) override;
  void setIntPreference(const std::string& key, int value) override;
  void setFloatPreference(const std::string& key, float value) override;
  void setBooleanPreference(const std::string& key, bool value) override;
  std::string getStringPreference(const std::string& key) override;
  int getIntPreference(const std::string& key) override;
  float getFloatPreference(const std::string& key) override;
  bool getBooleanPreference(const std::string& key) override;
  // beginPreferenceBatch() and commitPreferenceBatch() of the Java class,
  // where it has them (an editor batch committed once); nested batches make
  // one Java batch. Without them each setter stays its own write.
  void beginPreferenceBatch() override;
  void commitPreferenceBatch() override;

  const std::string& classPath() const { return classPath_; }

 private:
  void callVoid(const char* name);

  std::string classPath_;
  int batchDepth_ = 0;
};

}  // namespace platform
