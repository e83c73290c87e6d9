// The reading rules shared by every content document reader: atoi/atof-style
// number reading, "true"-only flags, element text, and the checks that keep
// names from content inside the folder they are joined to.
// Pure functions; nothing here owns anything or touches the file system.
#pragma once

#include <tinyxml2.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace LorvaneRuntime {
namespace rules {

// Decimal integer in the manner of atoi (blanks, sign, digits; 0 when none).
// Out-of-range values wrap as the C library's strtol-based atoi does.
int32_t readInt(const char* text);

// Decimal number in the manner of atof, narrowed to float (infinite when the
// value is beyond the float range).
float readFloat(const char* text);

// True exactly for the text "true".
bool readFlag(const char* text);

// The element's first child when it is text, "" otherwise; valid while the
// document is.
const char* textOf(const tinyxml2::XMLElement* element);

// The first element among `node`'s children, and the next element after
// `element` among its siblings, or null: FirstChildElement() and
// NextSiblingElement() without a name, through the links the parser's
// header keeps inline (the library's own calls cost more than a reader's
// work on most elements).
inline tinyxml2::XMLElement* firstElement(tinyxml2::XMLNode* node) {
  for (tinyxml2::XMLNode* child = node->FirstChild(); child != nullptr;
       child = child->NextSibling()) {
    if (tinyxml2::XMLElement* element = child->ToElement()) return element;
  }
  return nullptr;
}

inline tinyxml2::XMLElement* nextElement(tinyxml2::XMLElement* element) {
  for (tinyxml2::XMLNode* next = element->NextSibling(); next != nullptr;
       next = next->NextSibling()) {
    if (tinyxml2::XMLElement* sibling = next->ToElement()) return sibling;
  }
  return nullptr;
}

// Parses `size` bytes of `data` into `doc` (entities on, whitespace kept as
// the caller's document says). True when the parse succeeded and there is a
// root element.
bool parseBuffer(const char* data, size_t size, tinyxml2::XMLDocument* doc);

// Fills a descriptor from a parsed document's root element: its attributes,
// then its content.
template <typename Descriptor>
void fillDescriptor(Descriptor* descriptor, tinyxml2::XMLElement* root) {
  descriptor->LoadNodeAttributes(root);
  descriptor->LoadNodeContent(root);
}

// Fills a descriptor from a whole document as fillDescriptor does. A buffer
// that does not parse or holds no element changes nothing.
template <typename Descriptor>
void loadDescriptor(Descriptor* descriptor, const char* buffer, size_t size) {
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!parseBuffer(buffer, size, &doc)) return;
  fillDescriptor(descriptor, doc.RootElement());
}

// A name joined after a folder and a separator ("folder/Assets/" + name):
// usable only when it is a safe relative path.
bool isUsableAssetName(const std::string& name);

// A name joined right after the package folder with no separator added
// (folder + name): usable only when it starts with one '/' followed by a
// safe relative path, so the result stays inside the folder.
bool isUsablePackageSuffix(const std::string& name);

// Sets `field` to `value` when the value is empty or a usable asset name;
// any other value is treated as absent, leaves the field as it was and gives
// one line naming `kind` ("sound", "design") and `attribute`.
void assignAssetName(std::string* field, const char* value, const char* kind,
                     const char* attribute);

// One text field of a record, filled from the attribute of the same name.
template <typename Record>
struct TextField {
  const char* name;
  std::string Record::*field;
};

// Sets each listed field whose name matches an attribute of `element`, in
// document order; with an `assetKind` the values are asset names of that
// kind, and an unusable one counts as absent (see assignAssetName).
template <typename Record, size_t N>
void readTextFields(const tinyxml2::XMLElement* element, Record* record,
                    const TextField<Record> (&fields)[N], const char* assetKind = nullptr) {
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    for (const TextField<Record>& f : fields) {
      if (std::strcmp(a->Name(), f.name) != 0) continue;
      if (assetKind != nullptr) {
        assignAssetName(&(record->*f.field), a->Value(), assetKind, f.name);
      } else {
        record->*f.field = a->Value();
      }
      break;
    }
  }
}

}  // namespace rules
}  // namespace LorvaneRuntime
