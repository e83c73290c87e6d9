// What every package loader (folder, zip, content package) shares when it
// picks the main document and the string table: the candidate names in the
// order the language fallbacks try them, and the parse of one candidate's
// bytes. Pure functions; the caller owns the documents.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}  // namespace tinyxml2

namespace LorvaneEngine {

// The result of a candidate that gives no bytes (missing or empty).
constexpr int kNoDocumentData = 5;

struct PackageDocumentCandidates {
  std::vector<std::string> mainDocuments;  // tried in order
  std::vector<std::string> stringTables;   // tried in order
};

// Names relative to the package root for the current language `language`,
// the main document's base name `name` and the manifest's default language
// `defaultLanguage`; `separator` joins "Values" and the table's file name.
// "--" prefers the plain files and has no third candidate; any other
// language, the empty one included, is tried first.
PackageDocumentCandidates packageDocumentCandidates(const std::string& language,
                                                    const std::string& name,
                                                    const std::string& defaultLanguage,
                                                    char separator);

// The result of bytes refused before the parse (see engine::parseXml).
constexpr int kRefusedDocument = 100;

// Parses `size` bytes into `document`: 0 when it holds a root element,
// kNoDocumentData for no bytes, kRefusedDocument for bytes refused before the
// parse, else the parser's error. A document without a root (a declaration or
// a comment only) holds nothing to load, so it fails and the caller goes on
// to its next candidate. `why`, when given, gets one phrase on any failure
// but kNoDocumentData.
int parsePackageDocument(const char* data, size_t size, tinyxml2::XMLDocument* document,
                         std::string* why = nullptr);

}  // namespace LorvaneEngine
