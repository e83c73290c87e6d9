/*
 * Sets the order in which a package loader looks for its documents and gives a result for one
 * candidate's bytes. The loader walks a list until a parse returns 0, so the order of the names is
 * the language fallback itself.
 */
#include "content/package_documents.h"

#include <tinyxml2.h>

#include "platform/engine/xml_parse.h"

namespace LorvaneEngine {

PackageDocumentCandidates packageDocumentCandidates(const std::string& language,
                                                    const std::string& name,
                                                    const std::string& defaultLanguage,
                                                    char separator) {
  const std::string table = std::string("Values") + separator + "StringsTable";
  PackageDocumentCandidates out;
  if (language != "--") {
    // Name "Main", language "fr" and default "en" give Main-fr.xml, Main-en.xml, Main.xml.
    out.mainDocuments = {name + "-" + language + ".xml", name + "-" + defaultLanguage + ".xml",
                         name + ".xml"};
    out.stringTables = {table + "-" + language + ".xml", table + "-" + defaultLanguage + ".xml",
                        table + ".xml"};
  } else {
    out.mainDocuments = {name + ".xml", name + "-" + defaultLanguage + ".xml"};
    out.stringTables = {table + ".xml", table + "-" + defaultLanguage + ".xml"};
  }
  return out;
}

int parsePackageDocument(const char* data, size_t size, tinyxml2::XMLDocument* document,
                         std::string* why) {
  if (size == 0) return kNoDocumentData;
  if (!engine::parseXml(document, data, size, why)) {
    // A refusal may leave no error in the document; its ErrorID would then be 0, which callers
    // take for success.
    return document->Error() ? static_cast<int>(document->ErrorID()) : kRefusedDocument;
  }
  if (document->RootElement() == nullptr) {
    if (why != nullptr) *why = "no root element";
    return tinyxml2::XML_ERROR_EMPTY_DOCUMENT;
  }
  return 0;
}

}  // namespace LorvaneEngine
