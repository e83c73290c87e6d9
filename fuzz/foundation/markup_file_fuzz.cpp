// Fuzzes the C-file form of the markup reader (takeNode over a stream, token
// after token, as a document load does) and of the style-sheet reader
// (takeStyle, then harvestStyle into a node), over the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "fuzz/fuzz_streams.h"
#include "qxapi/foundation/markup_node.h"
#include "qxapi/foundation/markup_reader.h"
#include "qxapi/foundation/markup_style.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = fuzz::openInput(data, size);
  if (file == nullptr) return 0;
  for (int round = 0; round < 64; ++round) {
    bool isComment = false;
    const long before = std::ftell(file);
    QX_Node* node = takeNode(file, isComment);
    if (node != nullptr) {
      std::ostringstream sink;
      node->saveNode(sink, 0);
      delete node;
    } else if (!isComment) {
      break;
    }
    if (std::ftell(file) == before) break;  // nothing consumed: no progress
  }
  std::rewind(file);
  if (QX_Node* sheet = takeStyle(file)) {
    std::ostringstream sink;
    sheet->saveStyle(sink);
    delete sheet;
  }
  std::rewind(file);
  QX_Node target("style");
  for (int round = 0; round < 16 && harvestStyle(&target, file); ++round) {
  }
  std::fclose(file);
  return 0;
}
