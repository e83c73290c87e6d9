#include "platform/java/jni_helper.h"

#include <utf8.h>

#include <atomic>
#include <cstring>
#include <iterator>

namespace platform::jni {
namespace {

std::atomic<JavaVM*> gVm{nullptr};

constexpr uint32_t kReplacement = 0xFFFD;

// Detaches the thread at its end when this layer attached it, so a thread
// that dies attached does not keep the VM from shutting down.
struct ThreadAttachment {
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local ThreadAttachment tAttachment;

bool isTrail(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one modified UTF-8 sequence of one or more bytes at s[*i] into a
// UTF-16 unit (a surrogate half stays a half); U+FFFD for a malformed one.
uint32_t nextUnit(std::string_view s, size_t* i) {
  const unsigned char c = static_cast<unsigned char>(s[*i]);
  const size_t left = s.size() - *i;
  if (c < 0x80) {
    *i += 1;
    return c;
  }
  if ((c & 0xE0) == 0xC0 && left >= 2 && isTrail(s[*i + 1])) {
    *i += 2;
    return ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[*i - 1]) & 0x3Fu);
  }
  if ((c & 0xF0) == 0xE0 && left >= 3 && isTrail(s[*i + 1]) && isTrail(s[*i + 2])) {
    *i += 3;
    return ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[*i - 2]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(s[*i - 1]) & 0x3Fu);
  }
  // One replacement for the whole broken sequence, as utf8::replace_invalid does.
  *i += 1;
  while (*i < s.size() && isTrail(s[*i])) *i += 1;
  return kReplacement;
}

bool isHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

void setJavaVM(JavaVM* vm) { gVm.store(vm); }

JavaVM* javaVM() { return gVm.load(); }

JNIEnv* currentEnv() {
  JavaVM* vm = gVm.load();
  if (!vm) return nullptr;
  void* env = nullptr;
  jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
  if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
  if (rc != JNI_EDETACHED) return nullptr;
  if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
  tAttachment.vm = vm;
  return static_cast<JNIEnv*>(env);
}

bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

std::string toModifiedUtf8(std::string_view utf8) {
  std::string valid;
  valid.reserve(utf8.size());
  utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid), kReplacement);

  std::string out;
  out.reserve(valid.size() + 8);
  auto out_it = std::back_inserter(out);
  for (auto it = valid.begin(); it != valid.end();) {
    uint32_t cp = utf8::unchecked::next(it);
    if (cp == 0) {
      out += "\xC0\x80";
    } else if (cp > 0xFFFF) {
      cp -= 0x10000;
      // unchecked::append writes a surrogate half as a plain three-byte form.
      utf8::unchecked::append(0xD800 + (cp >> 10), out_it);
      utf8::unchecked::append(0xDC00 + (cp & 0x3FF), out_it);
    } else {
      utf8::unchecked::append(cp, out_it);
    }
  }
  return out;
}

std::string fromModifiedUtf8(std::string_view modified) {
  std::string out;
  out.reserve(modified.size());
  auto out_it = std::back_inserter(out);
  size_t i = 0;
  while (i < modified.size()) {
    uint32_t unit = nextUnit(modified, &i);
    if (isHighSurrogate(unit)) {
      size_t j = i;
      if (j < modified.size()) {
        uint32_t low = nextUnit(modified, &j);
        if (isLowSurrogate(low)) {
          i = j;
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else {
          unit = kReplacement;
        }
      } else {
        unit = kReplacement;
      }
    } else if (isLowSurrogate(unit)) {
      unit = kReplacement;
    }
    utf8::unchecked::append(unit, out_it);
  }
  return out;
}

jstring newString(JNIEnv* env, std::string_view utf8) {
  const std::string modified = toModifiedUtf8(utf8);
  jstring s = env->NewStringUTF(modified.c_str());
  if (clearException(env)) {
    if (s) env->DeleteLocalRef(s);
    return nullptr;
  }
  return s;
}

std::string toString(JNIEnv* env, jstring s) {
  if (!s) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (!chars) {
    clearException(env);
    return {};
  }
  std::string out = fromModifiedUtf8(std::string_view(chars, std::strlen(chars)));
  env->ReleaseStringUTFChars(s, chars);
  return out;
}

StaticMethod::StaticMethod(JNIEnv* env, const char* className, const char* name,
                           const char* signature)
    : env_(env) {
  if (!env_) return;
  // A JNI call with an exception pending is undefined; start clean.
  clearException(env_);
  class_ = env_->FindClass(className);
  if (!class_) {
    clearException(env_);
    return;
  }
  method_ = env_->GetStaticMethodID(class_, name, signature);
  if (!method_) clearException(env_);
}

StaticMethod::~StaticMethod() {
  if (class_) env_->DeleteLocalRef(class_);
}

void StaticMethod::callVoid(const jvalue* args) {
  if (!method_) return;
  env_->CallStaticVoidMethodA(class_, method_, args);
  clearException(env_);
}

int StaticMethod::callInt(const jvalue* args) {
  if (!method_) return 0;
  jint r = env_->CallStaticIntMethodA(class_, method_, args);
  return clearException(env_) ? 0 : r;
}

float StaticMethod::callFloat(const jvalue* args) {
  if (!method_) return 0.0f;
  jfloat r = env_->CallStaticFloatMethodA(class_, method_, args);
  return clearException(env_) ? 0.0f : r;
}

bool StaticMethod::callBoolean(const jvalue* args) {
  if (!method_) return false;
  jboolean r = env_->CallStaticBooleanMethodA(class_, method_, args);
  return clearException(env_) ? false : r != JNI_FALSE;
}

std::string StaticMethod::callString(const jvalue* args) {
  if (!method_) return {};
  LocalRef<jobject> r(env_, env_->CallStaticObjectMethodA(class_, method_, args));
  if (clearException(env_)) return {};
  return toString(env_, static_cast<jstring>(r.get()));
}

}  // namespace platform::jni
