// Fuzzes the text form of the markup reader and the style-sheet reader, and
// checks that attribute values read back unchanged after writing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "qxapi/foundation/markup_node.h"
#include "qxapi/foundation/markup_reader.h"
#include "qxapi/foundation/markup_style.h"

namespace {

// Puts the node's values into a scratch node under the single name "v", so the input's own
// attribute names play no part. The result is compared with the scratch node, not with the input
// node, so whatever addAttribute kept is what must come back.
void checkValuesRoundTrip(const QX_Node* node) {
  QX_Node copy("n");
  for (const QX_Attribute* a : node->attributes) {
    copy.addAttribute("v", a->value);
  }
  if (copy.attributes.empty()) return;
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  copy.saveNode(out, 0, false);
  // Only the close makes buffer and size final, so the string is built after it; the buffer is
  // then ours to free.
  fclose(out);
  std::string written(buffer, size);
  free(buffer);
  bool isComment = false;
  QX_Node* back = takeNode(written.c_str(), isComment, nullptr);
  bool same = back != nullptr && back->attributes.size() == copy.attributes.size();
  for (size_t i = 0; same && i < copy.attributes.size(); ++i) {
    same = back->attributes[i]->value == copy.attributes[i]->value;
  }
  delete back;
  if (!same) abort();
}

void visit(const QX_Node* node, int depth) {
  checkValuesRoundTrip(node);
  // The test follows the check, so a node at depth 65 is still checked but its children are not
  // visited.
  if (depth > 64) return;
  for (const QX_Node* child : node->children) visit(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  int cursor = 0;
  for (int round = 0; round < 64; ++round) {
    bool isComment = false;
    int before = cursor;
    QX_Node* node = takeNode(text.c_str(), isComment, &cursor);
    // A null node with isComment set is a comment that was read, so the loop goes on.
    if (node == nullptr && !isComment) break;
    if (node != nullptr) {
      visit(node, 0);
      std::ostringstream sink;
      node->saveNode(sink, 0);
      delete node;
    }
    if (cursor == before) break;
  }
  QX_Node* sheet = takeStyle(text.c_str());
  if (sheet != nullptr) {
    std::ostringstream sink;
    sheet->saveStyle(sink);
    delete sheet;
  }
  return 0;
}
