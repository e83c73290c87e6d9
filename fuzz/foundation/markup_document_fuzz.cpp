// Fuzzes document loading from a buffer with a length (the buffer has no
// terminator; its tree must be the one read from the same text with a
// terminator), from a C file that cannot seek (read byte by byte), from one
// that can (read in blocks, then seeked back) and from a path: the last two
// must give the tree of the first file form and leave the file at the same
// place.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "qxapi/foundation/markup_document.h"
#include "qxapi/foundation/markup_node.h"

namespace {

struct Source {
  const uint8_t* data;
  size_t size;
  size_t at;
};

// A stream over the bytes with no seek, like a pipe.
FILE* unseekable(Source* source) {
  cookie_io_functions_t io{};
  io.read = [](void* cookie, char* buf, size_t n) -> ssize_t {
    auto* s = static_cast<Source*>(cookie);
    size_t step = n < s->size - s->at ? n : s->size - s->at;
    std::memcpy(buf, s->data + s->at, step);
    s->at += step;
    return static_cast<ssize_t>(step);
  };
  return fopencookie(source, "r", io);
}

std::string treeOf(const QX_Node* node) {
  if (node == nullptr) return "null";
  std::ostringstream out;
  node->saveNode(out, 0);
  return out.str();
}

std::string rest(FILE* file) {
  std::string out;
  for (int c = getc(file); c != EOF; c = getc(file)) out += static_cast<char>(c);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QX_XMLDocument document;
  if (document.load(reinterpret_cast<const char*>(data), size) == 1) {
    std::ostringstream sink;
    document.getRootNode()->saveNode(sink, 0);
  }
  if (size == 0) return 0;

  // The text given with its length is read sixteen bytes at a time; the
  // same text known only by its terminator is read byte by byte: same tree.
  {
    const std::string terminated(reinterpret_cast<const char*>(data), size);
    QX_XMLDocument wide, narrow;
    wide.init(reinterpret_cast<const char*>(data), size);
    int cursor = 0;
    if (narrow.parsePrologueAttributes(terminated.c_str(), cursor) && narrow.getEncoding() != 2) {
      narrow.ParseRootNode(terminated.c_str(), cursor);
    }
    if (treeOf(wide.getRootNode()) != treeOf(narrow.getRootNode())) __builtin_trap();
  }

  Source source{data, size, 0};
  FILE* bytewise = unseekable(&source);
  FILE* blocks = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (bytewise == nullptr || blocks == nullptr) {
    if (bytewise) fclose(bytewise);
    if (blocks) fclose(blocks);
    return 0;
  }
  QX_XMLDocument a, b;
  const std::string treeA = treeOf(a.init(bytewise));
  const std::string treeB = treeOf(b.init(blocks));
  if (treeA != treeB || rest(bytewise) != rest(blocks)) __builtin_trap();
  fclose(bytewise);
  fclose(blocks);

  static const int fd = memfd_create("markup_document_fuzz", 0);
  if (fd >= 0 && ftruncate(fd, 0) == 0 && pwrite(fd, data, size, 0) == ssize_t(size)) {
    QX_XMLDocument fromPath;
    if (fromPath.load("/proc/self/fd/" + std::to_string(fd)) == 1) {
      if (a.getRootNode() == nullptr) __builtin_trap();
      if (treeOf(fromPath.getRootNode()) != treeOf(a.getRootNode())) __builtin_trap();
    }
  }
  return 0;
}
