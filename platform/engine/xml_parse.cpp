#include "platform/engine/xml_parse.h"

#include <tinyxml2.h>

#include <cstring>

namespace engine {
namespace {

// Just past the first `end` at or after `p`, or `last` when there is none.
const char* skipPast(const char* p, const char* last, const char* end, size_t endSize) {
  while (p < last) {
    const void* hit = std::memchr(p, end[0], static_cast<size_t>(last - p));
    if (hit == nullptr) return last;
    p = static_cast<const char*>(hit);
    if (static_cast<size_t>(last - p) >= endSize && std::memcmp(p, end, endSize) == 0) {
      return p + endSize;
    }
    ++p;
  }
  return last;
}

bool startsWith(const char* p, const char* last, const char* text, size_t n) {
  return static_cast<size_t>(last - p) >= n && std::memcmp(p, text, n) == 0;
}

int lineOf(const char* data, const char* at) {
  int line = 1;
  for (const char* p = data; p < at; ++p) line += *p == '\n';
  return line;
}

}  // namespace

int crowdedElementLine(const char* data, size_t size, size_t limit) {
  if (data == nullptr) return 0;
  const char* p = data;
  const char* const last = data + size;
  while (p < last) {
    const void* open = std::memchr(p, '<', static_cast<size_t>(last - p));
    if (open == nullptr) break;
    p = static_cast<const char*>(open);
    if (startsWith(p, last, "<!--", 4)) {
      p = skipPast(p + 4, last, "-->", 3);
    } else if (startsWith(p, last, "<![CDATA[", 9)) {
      p = skipPast(p + 9, last, "]]>", 3);
    } else if (startsWith(p, last, "<?", 2)) {
      p = skipPast(p + 2, last, "?>", 2);
    } else if (startsWith(p, last, "<!", 2) || startsWith(p, last, "</", 2)) {
      p = skipPast(p + 2, last, ">", 1);
    } else {
      // A start tag: each attribute has one '=' outside the quoted values,
      // which may hold '>' and '='.
      const char* const tag = p;
      size_t attributes = 0;
      for (++p; p < last && *p != '>'; ++p) {
        if (*p == '"' || *p == '\'') {
          const char quote = *p;
          p = skipPast(p + 1, last, &quote, 1) - 1;  // the loop steps past it
        } else if (*p == '=' && ++attributes > limit) {
          return lineOf(data, tag);
        }
      }
    }
  }
  return 0;
}

bool parseXml(tinyxml2::XMLDocument* document, const char* data, size_t size, std::string* why) {
  if (const int line = crowdedElementLine(data, size)) {
    if (why != nullptr) {
      *why = "more than " + std::to_string(kMaxAttributesPerElement) +
             " attributes on one element (line " + std::to_string(line) + ")";
    }
    document->Clear();
    return false;
  }
  if (document->Parse(data, size) == tinyxml2::XML_SUCCESS) return true;
  if (why != nullptr) {
    *why = "not valid XML (line " + std::to_string(document->ErrorLineNum()) + ": " +
           document->ErrorName() + ")";
  }
  return false;
}

}  // namespace engine
