// Drives JniActivity against a real JVM running the test activity of
// java/org/quizgame/app, and reads back what the Java side recorded.
#include "platform/java/jni_activity.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>

#include "jvm_fixture.h"
#include "platform/java/jni_helper.h"

namespace {

using platform::JniActivity;
namespace jni = platform::jni;

using jvm_test::kActivity;
// An activity class that exists in the JVM but lacks the methods the bridge looks up, so a lookup
// here fails at the method rather than at the class.
constexpr const char* kOther = "org/quizgame/app/OtherActivity";

// Each test starts with a reset Java record and empty JVM output, and must end with no pending
// exception and no JNI warning. The second half lives in TearDown, so it also covers tests that
// never check exceptions themselves.
class JniActivityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env = jvm_test::startJvm();
    ASSERT_NE(env, nullptr);
    cls = env->FindClass(kActivity);
    ASSERT_NE(cls, nullptr);
    // The activity records into static Java fields, which outlive a test. Without the reset, the
    // exact comparisons of "calls" would also see entries from earlier tests.
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "reset", "()V"));
    jvm_test::output().clear();
  }
  void TearDown() override {
    // DeleteLocalRef is one of the few JNI functions allowed while an exception is pending, so it
    // may come before the check.
    if (cls) env->DeleteLocalRef(cls);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(jvm_test::output().find("WARNING"), std::string::npos) << jvm_test::output();
  }

  std::string stringField(const char* name) {
    jfieldID f = env->GetStaticFieldID(cls, name, "Ljava/lang/String;");
    jni::LocalRef<jstring> s(env, static_cast<jstring>(env->GetStaticObjectField(cls, f)));
    return jni::toString(env, s.get());
  }
  int intField(const char* name) {
    return env->GetStaticIntField(cls, env->GetStaticFieldID(cls, name, "I"));
  }
  // Arms a single failure: the next recorded call throws and uses the flag up, so a test must arm
  // it again before each call that should fail.
  void throwOnNextCall() {
    env->SetStaticBooleanField(cls, env->GetStaticFieldID(cls, "throwNext", "Z"), JNI_TRUE);
  }

  JNIEnv* env = nullptr;
  jclass cls = nullptr;
};

TEST_F(JniActivityTest, AdRequestsAndVersionReachTheActivityInOrder) {
  JniActivity a;
  a.onLevelEnd();
  a.onGameOverRetry();
  a.onGameResume();
  a.onSecondHomeVisit();
  EXPECT_EQ(a.getAppVersionInJava(), "3.1.4");
  // One string holds every call in order, each ended by a semicolon, so a missing, repeated or
  // reordered call fails the comparison.
  EXPECT_EQ(stringField("calls"),
            "onLevelEnd;onGameOverRetry;onGameResume;onSecondHomeVisit;getAppVersionInJava;");
}

TEST_F(JniActivityTest, TypedPreferencesRoundTripThroughJava) {
  JniActivity a;
  a.setStringPreference("Rirarir_1_1", "3");
  a.setIntPreference("count", -42);
  a.setFloatPreference("volume", 0.25f);
  a.setBooleanPreference("Rirarir_state", true);
  EXPECT_EQ(a.getStringPreference("Rirarir_1_1"), "3");
  EXPECT_EQ(a.getIntPreference("count"), -42);
  EXPECT_FLOAT_EQ(a.getFloatPreference("volume"), 0.25f);
  EXPECT_TRUE(a.getBooleanPreference("Rirarir_state"));
  // The record holds only method and key. The values are checked through the getters above.
  EXPECT_EQ(stringField("calls"),
            "setStringPreference:Rirarir_1_1;setIntPreference:count;setFloatPreference:volume;"
            "setBooleanPreference:Rirarir_state;getStringPreference:Rirarir_1_1;"
            "getIntPreference:count;getFloatPreference:volume;"
            "getBooleanPreference:Rirarir_state;");
}

// Nesting goes 1, 2, then back to 1, 0, yet Java sees one begin and one commit around the setter.
TEST_F(JniActivityTest, NestedBatchesMakeOneJavaBatch) {
  JniActivity a;
  a.beginPreferenceBatch();
  a.beginPreferenceBatch();
  a.setBooleanPreference("k", true);
  a.commitPreferenceBatch();
  a.commitPreferenceBatch();
  a.commitPreferenceBatch();  // unmatched: nothing reaches Java
  EXPECT_EQ(stringField("calls"),
            "beginPreferenceBatch;setBooleanPreference:k;commitPreferenceBatch;");
  // An activity class without batch methods: the setters still arrive.
  JniActivity other(kOther);
  other.beginPreferenceBatch();
  other.commitPreferenceBatch();
  // A failed GetStaticMethodID leaves NoSuchMethodError pending, so the bridge has to clear it
  // even when it then does nothing.
  EXPECT_FALSE(env->ExceptionCheck());
}

// An absent key reads as the type's zero value, so a caller can't tell it from a stored "", 0 or
// false.
TEST_F(JniActivityTest, MissingKeysAndNullResultsReadAsDefaults) {
  JniActivity a;
  EXPECT_EQ(a.getStringPreference("never"), "");
  EXPECT_EQ(a.getStringPreference("null"), "");
  EXPECT_EQ(a.getIntPreference("never"), 0);
  EXPECT_EQ(a.getFloatPreference("never"), 0.0f);
  EXPECT_FALSE(a.getBooleanPreference("never"));
}

TEST_F(JniActivityTest, TextCrossesAsUnicodeBothWays) {
  struct Case {
    std::string sent;
    int units;       // UTF-16 length seen by Java
    int codePoints;  // code points seen by Java
    std::string back;
  };
  // U+1F600 followed by "!" is a surrogate pair plus one unit: 3 units but 2 code points. The
  // three bytes of an encoded surrogate collapse into a single U+FFFD, not three.
  const Case kCases[] = {
      {"", 0, 0, ""},
      {"plain", 5, 5, "plain"},
      {"\xC3\xA9t\xC3\xA9", 3, 3, "\xC3\xA9t\xC3\xA9"},                // été
      {std::string("a\0b", 3), 3, 3, std::string("a\0b", 3)},          // embedded NUL
      {"\xF0\x9F\x98\x80!", 3, 2, "\xF0\x9F\x98\x80!"},                // U+1F600
      {"\xE4\xB8\xAD\xE6\x96\x87", 2, 2, "\xE4\xB8\xAD\xE6\x96\x87"},  // 中文
      {"x\xFFy", 3, 3, "x\xEF\xBF\xBDy"},                              // bad byte
      {"\xED\xA0\x80", 1, 1, "\xEF\xBF\xBD"},                          // encoded surrogate
  };
  JniActivity a;
  for (const Case& c : kCases) {
    a.setStringPreference("k", c.sent);
    EXPECT_EQ(intField("lastValueUnits"), c.units) << c.sent;
    EXPECT_EQ(intField("lastValueCodePoints"), c.codePoints) << c.sent;
    EXPECT_EQ(a.getStringPreference("k"), c.back) << c.sent;
  }
  // Keys are converted the same way.
  a.setIntPreference("cl\xC3\xA9\xF0\x9F\x98\x80", 9);
  EXPECT_EQ(a.getIntPreference("cl\xC3\xA9\xF0\x9F\x98\x80"), 9);
}

TEST_F(JniActivityTest, JavaExceptionsAreClearedAndGiveDefaults) {
  JniActivity a;
  // Non-default values are stored first, so a default read back below can only come from the
  // exception and not from a missing key.
  a.setIntPreference("n", 5);
  a.setStringPreference("s", "v");
  a.setBooleanPreference("b", true);

  throwOnNextCall();
  a.onLevelEnd();
  EXPECT_FALSE(env->ExceptionCheck());
  throwOnNextCall();
  EXPECT_EQ(a.getIntPreference("n"), 0);
  throwOnNextCall();
  EXPECT_EQ(a.getStringPreference("s"), "");
  throwOnNextCall();
  EXPECT_FALSE(a.getBooleanPreference("b"));
  throwOnNextCall();
  EXPECT_EQ(a.getAppVersionInJava(), "");
  EXPECT_FALSE(env->ExceptionCheck());
  // The next call works normally.
  EXPECT_EQ(a.getIntPreference("n"), 5);
}

TEST_F(JniActivityTest, PendingExceptionOfTheCallerDoesNotBreakTheCall) {
  JniActivity a;
  a.setIntPreference("n", 5);
  jclass error = env->FindClass("java/lang/RuntimeException");
  env->ThrowNew(error, "left pending by someone else");
  env->DeleteLocalRef(error);
  // JNI forbids most calls while an exception is pending, so the bridge must clear the caller's
  // before its own lookup. Getting 5 rather than 0 shows the call really ran, and TearDown
  // confirms the exception is gone.
  EXPECT_EQ(a.getIntPreference("n"), 5);
}

TEST_F(JniActivityTest, MissingClassOrMethodsAreHarmless) {
  // These fail at different points: no such class, a class without the methods, an empty name and
  // a malformed one.
  for (const char* path : {"org/quizgame/app/NoSuchActivity", kOther, "", "not a class"}) {
    JniActivity a(path);
    a.onLevelEnd();
    a.onGameOverRetry();
    a.onGameResume();
    a.onSecondHomeVisit();
    EXPECT_EQ(a.getAppVersionInJava(), "") << path;
    a.setStringPreference("k", "v");
    a.setIntPreference("k", 1);
    a.setFloatPreference("k", 1.0f);
    a.setBooleanPreference("k", true);
    EXPECT_EQ(a.getStringPreference("k"), "") << path;
    EXPECT_EQ(a.getIntPreference("k"), 0) << path;
    EXPECT_EQ(a.getFloatPreference("k"), 0.0f) << path;
    EXPECT_FALSE(a.getBooleanPreference("k")) << path;
    EXPECT_FALSE(env->ExceptionCheck()) << path;
  }
  jclass other = env->FindClass(kOther);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(env->GetStaticIntField(other, env->GetStaticFieldID(other, "touched", "I")), 0);
  env->DeleteLocalRef(other);
  // The default activity must stay untouched too: a bad path does not fall back to it.
  EXPECT_EQ(stringField("calls"), "");
}

// A JNIEnv belongs to one thread, so the bridge can't reuse the fixture's env here and needs one
// attached to the new thread.
TEST_F(JniActivityTest, WorksFromAThreadTheJvmDidNotStart) {
  JniActivity a;
  std::string version;
  int value = -1;
  std::thread t([&] {
    a.setIntPreference("fromThread", 12);
    value = a.getIntPreference("fromThread");
    version = a.getAppVersionInJava();
  });
  // The lambda writes to locals by reference, so the join must come before they are read or go out
  // of scope.
  t.join();
  EXPECT_EQ(value, 12);
  EXPECT_EQ(version, "3.1.4");
}

// A plain TEST, because the fixture's SetUp would start a JVM and need its env.
TEST(JniActivityWithoutVm, EveryCallIsANoOp) {
  JavaVM* saved = jni::javaVM();
  jni::setJavaVM(nullptr);
  JniActivity a;
  a.onLevelEnd();
  a.setStringPreference("k", "v");
  EXPECT_EQ(a.getStringPreference("k"), "");
  EXPECT_EQ(a.getIntPreference("k"), 0);
  EXPECT_EQ(a.getAppVersionInJava(), "");
  EXPECT_EQ(jni::currentEnv(), nullptr);
  // The VM pointer is shared by the whole process, so later tests need it back. The checks above
  // are EXPECT, not ASSERT, so a failure still reaches this line.
  jni::setJavaVM(saved);
}

}  // namespace
