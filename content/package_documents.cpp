#include "content/package_documents.h"

#include <tinyxml2.h>

namespace LorvaneEngine {

PackageDocumentCandidates packageDocumentCandidates(const std::string& language,
                                                    const std::string& name,
                                                    const std::string& defaultLanguage,
                                                    char separator) {
  const std::string table = std::string("Values") + separator + "StringsTable";
  PackageDocumentCandidates out;
  if (language != "--") {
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

int parsePackageDocument(const char* data, size_t size, tinyxml2::XMLDocument* document) {
  if (size == 0) return kNoDocumentData;
  const tinyxml2::XMLError result = document->Parse(data, size);
  if (result != tinyxml2::XML_SUCCESS) return result;
  if (document->RootElement() == nullptr) return tinyxml2::XML_ERROR_EMPTY_DOCUMENT;
  return 0;
}

}  // namespace LorvaneEngine
