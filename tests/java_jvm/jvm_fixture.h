// The one JVM of the java_jvm tests, started on first use with the test
// activity's jar and -Xcheck:jni, its output captured so that a test can
// insist the JVM stayed silent. It lives until the process ends.
#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/java/jni_helper.h"

namespace jvm_test {

constexpr const char* kActivity = "org/quizgame/app/GameActivity";

// Everything the JVM printed since the last clear (with -Xcheck:jni, its
// warnings about misuse).
inline std::string& output() {
  static std::string text;
  return text;
}

inline jint JNICALL captureOutput(FILE*, const char* format, va_list args) {
  char buffer[1024];
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  output() += buffer;
  return n;
}

// The main thread's JNIEnv; null when the JVM cannot start.
inline JNIEnv* startJvm() {
  static JNIEnv* env = [] {
    static std::string classPath = std::string("-Djava.class.path=") + QX_TEST_JAR;
    JavaVMOption options[3];
    options[0].optionString = classPath.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[2].optionString = const_cast<char*>("vfprintf");
    options[2].extraInfo = reinterpret_cast<void*>(&captureOutput);
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* e = nullptr;
    if (JNI_CreateJavaVM(&vm, &e, &args) != JNI_OK) return static_cast<JNIEnv*>(nullptr);
    platform::jni::setJavaVM(vm);
    return static_cast<JNIEnv*>(e);
  }();
  return env;
}

}  // namespace jvm_test
