#include "platform/java/jni_activity.h"

#include <utility>

#include "platform/java/jni_helper.h"

namespace platform {
namespace {

constexpr const char* kSetString = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kSetInt = "(Ljava/lang/String;I)V";
constexpr const char* kSetFloat = "(Ljava/lang/String;F)V";
constexpr const char* kSetBoolean = "(Ljava/lang/String;Z)V";
constexpr const char* kGetString = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* kGetInt = "(Ljava/lang/String;)I";
constexpr const char* kGetFloat = "(Ljava/lang/String;)F";
constexpr const char* kGetBoolean = "(Ljava/lang/String;)Z";

// Everything one preference call needs: the thread's env, the method and the
// key as a Java string. Empty when any of them is missing, so the call is
// skipped rather than made with a null key.
class PreferenceCall {
 public:
  PreferenceCall(const std::string& classPath, const char* name, const char* signature,
                 const std::string& key)
      : env_(jni::currentEnv()),
        method_(env_, classPath.c_str(), name, signature),
        key_(env_, method_ ? jni::newString(env_, key) : nullptr) {}

  explicit operator bool() const { return static_cast<bool>(key_); }
  JNIEnv* env() const { return env_; }
  jni::StaticMethod& method() { return method_; }
  jstring key() const { return key_.get(); }

 private:
  JNIEnv* env_;
  jni::StaticMethod method_;
  jni::LocalRef<jstring> key_;
};

}  // namespace

JniActivity::JniActivity(std::string classPath) : classPath_(std::move(classPath)) {}

void JniActivity::callVoid(const char* name) {
  JNIEnv* env = jni::currentEnv();
  if (!env) return;
  jni::StaticMethod m(env, classPath_.c_str(), name, "()V");
  m.callVoid(nullptr);
}

void JniActivity::beginPreferenceBatch() {
  if (batchDepth_++ == 0) callVoid("beginPreferenceBatch");
}

void JniActivity::commitPreferenceBatch() {
  if (batchDepth_ > 0 && --batchDepth_ == 0) callVoid("commitPreferenceBatch");
}

void JniActivity::onLevelEnd() { callVoid("onLevelEnd"); }
void JniActivity::onGameOverRetry() { callVoid("onGameOverRetry"); }
void JniActivity::onGameResume() { callVoid("onGameResume"); }
void JniActivity::onSecondHomeVisit() { callVoid("onSecondHomeVisit"); }

std::string JniActivity::getAppVersionInJava() {
  JNIEnv* env = jni::currentEnv();
  if (!env) return {};
  jni::StaticMethod m(env, classPath_.c_str(), "getAppVersionInJava", "()Ljava/lang/String;");
  return m.callString(nullptr);
}

void JniActivity::setStringPreference(const std::string& key, const std::string& value) {
  PreferenceCall c(classPath_, "setStringPreference", kSetString, key);
  if (!c) return;
  jni::LocalRef<jstring> v(c.env(), jni::newString(c.env(), value));
  if (!v) return;
  jvalue args[2];
  args[0].l = c.key();
  args[1].l = v.get();
  c.method().callVoid(args);
}

void JniActivity::setIntPreference(const std::string& key, int value) {
  PreferenceCall c(classPath_, "setIntPreference", kSetInt, key);
  if (!c) return;
  jvalue args[2];
  args[0].l = c.key();
  args[1].i = value;
  c.method().callVoid(args);
}

void JniActivity::setFloatPreference(const std::string& key, float value) {
  PreferenceCall c(classPath_, "setFloatPreference", kSetFloat, key);
  if (!c) return;
  jvalue args[2];
  args[0].l = c.key();
  args[1].f = value;
  c.method().callVoid(args);
}

void JniActivity::setBooleanPreference(const std::string& key, bool value) {
  PreferenceCall c(classPath_, "setBooleanPreference", kSetBoolean, key);
  if (!c) return;
  jvalue args[2];
  args[0].l = c.key();
  args[1].z = value ? JNI_TRUE : JNI_FALSE;
  c.method().callVoid(args);
}

std::string JniActivity::getStringPreference(const std::string& key) {
  PreferenceCall c(classPath_, "getStringPreference", kGetString, key);
  if (!c) return {};
  jvalue arg;
  arg.l = c.key();
  return c.method().callString(&arg);
}

int JniActivity::getIntPreference(const std::string& key) {
  PreferenceCall c(classPath_, "getIntPreference", kGetInt, key);
  if (!c) return 0;
  jvalue arg;
  arg.l = c.key();
  return c.method().callInt(&arg);
}

float JniActivity::getFloatPreference(const std::string& key) {
  PreferenceCall c(classPath_, "getFloatPreference", kGetFloat, key);
  if (!c) return 0.0f;
  jvalue arg;
  arg.l = c.key();
  return c.method().callFloat(&arg);
}

bool JniActivity::getBooleanPreference(const std::string& key) {
  PreferenceCall c(classPath_, "getBooleanPreference", kGetBoolean, key);
  if (!c) return false;
  jvalue arg;
  arg.l = c.key();
  return c.method().callBoolean(&arg);
}

}  // namespace platform
