// The one way the game hands a markup buffer to tinyxml2. tinyxml2 checks
// each new attribute of an element against every earlier one, so an element
// with very many attributes parses in quadratic time; a buffer with such an
// element is refused before the parse, in one pass over its bytes.
// Stateless; the caller owns the document.
#pragma once

#include <cstddef>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}  // namespace tinyxml2

namespace engine {

// Editor-made files hold a few dozen attributes on an element at most; past
// this many the duplicate check would cost more than the rest of the parse.
constexpr size_t kMaxAttributesPerElement = 1024;

// The line (from 1) of the first start tag in `data` that holds more than
// `limit` attributes, 0 when none does. Counts the '=' outside quoted values
// of each start tag, so in a document tinyxml2 parses it never counts fewer
// attributes than tinyxml2 builds (a '<' outside a value ends the count:
// tinyxml2 stops there with an error). Comments, CDATA, declarations and end
// tags are skipped. Linear in `size`, 64 bytes a step.
int crowdedElementLine(const char* data, size_t size, size_t limit = kMaxAttributesPerElement);

namespace detail {
// The scans crowdedElementLine chooses between, for tests that run each:
// the one every processor has, and the AVX2 one, which answers -1 where the
// processor or the build lacks it.
int crowdedElementLineDefault(const char* data, size_t size, size_t limit);
int crowdedElementLineAvx2(const char* data, size_t size, size_t limit);
}  // namespace detail

// Parses `size` bytes into `document` (as the document's own settings say)
// after the check above. False on a refused or failed parse, with `why` set
// to one phrase: "more than 1024 attributes on one element (line N)" or
// "not valid XML (line N: XML_ERROR_...)". An empty buffer is a parse
// failure as tinyxml2 reports it.
bool parseXml(tinyxml2::XMLDocument* document, const char* data, size_t size, std::string* why);

}  // namespace engine
