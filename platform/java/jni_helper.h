// A small JNI toolkit for calling static Java methods from the engine thread:
// the process's JavaVM, the current thread's JNIEnv, string conversion between
// UTF-8 and the JVM's modified UTF-8, and a static method handle that owns its
// class reference and leaves no pending exception behind.
// The JavaVM is not owned here; whoever sets it keeps it alive while calls run.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace platform::jni {

// The JavaVM the calls go through; null (the default) makes every call a no-op.
// Typically set from JNI_OnLoad or right after JNI_CreateJavaVM.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The JNIEnv of the calling thread, attaching the thread when it is not yet
// attached (it is detached again when the thread ends). Null without a VM or
// when attaching fails.
JNIEnv* currentEnv();

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env);

// UTF-8 to modified UTF-8: NUL becomes C0 80, a code point above U+FFFF
// becomes its surrogate pair, three bytes each. Invalid input bytes become
// U+FFFD, so the result is always safe to hand to NewStringUTF.
std::string toModifiedUtf8(std::string_view utf8);

// Modified UTF-8 (as GetStringUTFChars gives it) to UTF-8: C0 80 becomes
// NUL, a surrogate pair becomes one four-byte sequence; a lone surrogate or
// a malformed byte becomes U+FFFD.
std::string fromModifiedUtf8(std::string_view modified);

// A new local Java String holding `utf8`; null (with the exception cleared)
// when the JVM cannot make it. The caller deletes the local reference.
jstring newString(JNIEnv* env, std::string_view utf8);

// The UTF-8 text of `s`; "" for a null reference or when the characters
// cannot be obtained.
std::string toString(JNIEnv* env, jstring s);

// A local reference deleted when the holder goes out of scope.
template <typename T>
class LocalRef {
 public:
  LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;

  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  JNIEnv* env_;
  T ref_;
};

// A static method of a class, looked up at construction. A class or method
// that cannot be found leaves the handle empty with no pending exception;
// calling an empty handle does nothing and returns the default. Every call
// clears an exception the Java side threw and then returns the default.
class StaticMethod {
 public:
  // `className` is the JNI class path ("org/quizgame/app/GameActivity"),
  // `signature` the JNI method signature ("(Ljava/lang/String;)I").
  StaticMethod(JNIEnv* env, const char* className, const char* name, const char* signature);
  ~StaticMethod();
  StaticMethod(const StaticMethod&) = delete;
  StaticMethod& operator=(const StaticMethod&) = delete;

  explicit operator bool() const { return method_ != nullptr; }

  // `args` holds one jvalue per parameter of the signature (or null for none).
  void callVoid(const jvalue* args);
  int callInt(const jvalue* args);
  float callFloat(const jvalue* args);
  bool callBoolean(const jvalue* args);
  // A null or failed String result gives "".
  std::string callString(const jvalue* args);

 private:
  JNIEnv* env_;
  jclass class_ = nullptr;  // local reference, released by the destructor
  jmethodID method_ = nullptr;
};

}  // namespace platform::jni
