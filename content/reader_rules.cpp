#include "content/reader_rules.h"

#include <tinyxml2.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/engine/xml_parse.h"
#include "qxapi/guard/path_guard.h"

namespace LorvaneRuntime {
namespace rules {

namespace {

// A plain whole number of at most 9 digits, what content writes for most
// values: read without the C library's general readers. False for any other
// text, which the caller reads the general way.
bool readPlainWhole(const char* text, uint32_t* out) {
  uint32_t whole = 0;
  const char* p = text;
  while (*p >= '0' && *p <= '9' && p - text < 9) whole = whole * 10 + static_cast<uint32_t>(*p++ - '0');
  if (*p != '\0' || p == text) return false;
  *out = whole;
  return true;
}

}  // namespace

int32_t readInt(const char* text) {
  if (text == nullptr) return 0;
  uint32_t whole = 0;
  if (readPlainWhole(text, &whole)) return static_cast<int32_t>(whole);
  // atoi itself is undefined on overflow; strtol is what it wraps.
  return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

float readFloat(const char* text) {
  if (text == nullptr) return 0.0f;
  // Converting the whole number directly rounds once, as strtod then the
  // narrowing does.
  uint32_t whole = 0;
  if (readPlainWhole(text, &whole)) return static_cast<float>(whole);
  const double value = std::strtod(text, nullptr);
  if (std::isnan(value)) return static_cast<float>(value);
  if (value > FLT_MAX) return INFINITY;
  if (value < -FLT_MAX) return -INFINITY;
  return static_cast<float>(value);
}

bool readFlag(const char* text) {
  // Byte by byte: stops at the first difference, never past the text's end.
  return text != nullptr && text[0] == 't' && text[1] == 'r' && text[2] == 'u' && text[3] == 'e' &&
         text[4] == '\0';
}

const char* textOf(const tinyxml2::XMLElement* element) {
  if (element == nullptr) return "";
  const tinyxml2::XMLNode* first = element->FirstChild();
  if (first == nullptr || first->ToText() == nullptr) return "";
  return first->Value();
}

bool parseBuffer(const char* data, size_t size, tinyxml2::XMLDocument* doc) {
  if (data == nullptr || size == 0 || doc == nullptr) return false;
  if (!engine::parseXml(doc, data, size, nullptr)) return false;
  return doc->RootElement() != nullptr;
}

bool isUsableAssetName(const std::string& name) { return qxapi::guard::isSafeRelativePath(name); }

bool isUsablePackageSuffix(const std::string& name) {
  if (name.size() < 2 || name[0] != '/') return false;
  return qxapi::guard::isSafeRelativePath(std::string_view(name).substr(1));
}

void assignAssetName(std::string* field, const char* value, const char* kind,
                     const char* attribute) {
  if (value == nullptr) return;
  const std::string name(value);
  if (name.empty() || isUsableAssetName(name)) {
    *field = name;
  } else {
    engine::log("content: %s name %s '%s' refused: it leaves the package folder", kind, attribute,
                value);
  }
}

}  // namespace rules
}  // namespace LorvaneRuntime
