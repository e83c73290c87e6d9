// Fuzzes document loading from a buffer with a length (the buffer has no
// terminator) and from a C file over the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "qxapi/foundation/markup_document.h"
#include "qxapi/foundation/markup_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QX_XMLDocument document;
  if (document.load(reinterpret_cast<const char*>(data), size) == 1) {
    std::ostringstream sink;
    document.getRootNode()->saveNode(sink, 0);
  }
  if (size > 0) {
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (file != nullptr) {
      QX_XMLDocument fromFile;
      fromFile.init(file);
      fclose(file);
    }
  }
  return 0;
}
