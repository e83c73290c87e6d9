// Fuzzes document loading from a buffer with a length (the buffer has no
// terminator), from a C file over the same bytes, and from a path (read in
// blocks), which must give the tree the C-file form gives.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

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

      static const int fd = memfd_create("markup_document_fuzz", 0);
      if (fd >= 0 && ftruncate(fd, 0) == 0 && pwrite(fd, data, size, 0) == ssize_t(size)) {
        QX_XMLDocument fromPath;
        if (fromPath.load("/proc/self/fd/" + std::to_string(fd)) == 1) {
          std::ostringstream a, b;
          fromPath.getRootNode()->saveNode(a, 0);
          if (fromFile.getRootNode() == nullptr) __builtin_trap();
          fromFile.getRootNode()->saveNode(b, 0);
          if (a.str() != b.str()) __builtin_trap();
        }
      }
    }
  }
  return 0;
}
