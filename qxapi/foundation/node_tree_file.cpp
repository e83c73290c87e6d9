#include "qxapi/foundation/node_tree_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "qxapi/foundation/secret_string.h"
#include "qxapi/foundation/string_record.h"
#include "qxapi/guard/path_guard.h"

namespace qxapi::io {

namespace {

using certificate::QX_CertKey;
using certificate::QX_SecretString;

constexpr int32_t kTagEmptyElement = 1;
constexpr int32_t kTagElement = 2;
constexpr int32_t kTagAttributes = 3;
constexpr int32_t kTagContent = 4;
constexpr int32_t kTagChildren = 5;
constexpr int32_t kTagEmptyEnd = 6;
constexpr int32_t kTagEnd = 0;

// The smallest records: an attribute is three empty secret strings; a node is
// its tag, an empty name and one closing or ending tag.
constexpr long long kMinAttributeBytes = 12;
constexpr long long kMinNodeBytes = 12;

bool storesChildren(const QX_Node* node) { return !node->emptyElement && node->hasChildren; }

// Levels of the tree as it would be stored, counted without recursion.
int storedDepth(const QX_Node* root) {
  int deepest = 0;
  std::vector<std::pair<const QX_Node*, int>> todo{{root, 1}};
  while (!todo.empty()) {
    auto [node, level] = todo.back();
    todo.pop_back();
    if (level > deepest) deepest = level;
    if (level > kMaxENodeDepth) break;
    if (!storesChildren(node)) continue;
    for (const QX_Node* child : node->children) {
      if (child) todo.emplace_back(child, level + 1);
    }
  }
  return deepest;
}

bool writeWord(FILE* f, int32_t w) { return std::fwrite(&w, 4, 1, f) == 1; }

// The key texts are coded with: the given one, else the global string key.
// Without one that has values and signs no text can be coded or decoded.
bool usableKey(const QX_CertKey* key) {
  const QX_CertKey* used = key ? key : certificate::globalStringKey();
  return used && used->usable();
}

bool writeText(FILE* f, const QX_CertKey* key, const std::string& text) {
  QX_SecretString s(key, {});
  return s.append(text) == 1 && (s >> f) == 1;
}

bool writeAttributes(FILE* f, const QX_CertKey* key, const QX_Node* node) {
  if (node->attributes.empty()) return true;
  if (!writeWord(f, kTagAttributes) ||
      !writeWord(f, static_cast<int32_t>(node->attributes.size()))) {
    return false;
  }
  for (const QX_Attribute* a : node->attributes) {
    if (!writeText(f, key, a->name) || !writeText(f, key, a->value) ||
        !writeText(f, key, a->bracketPart)) {
      return false;
    }
  }
  return true;
}

// Recursion is bounded by the storedDepth check made before the first call.
bool writeNode(FILE* f, const QX_CertKey* key, const QX_Node* node) {
  if (node->emptyElement) {
    return writeWord(f, kTagEmptyElement) && writeText(f, key, node->name) &&
           writeAttributes(f, key, node) && writeWord(f, kTagEmptyEnd);
  }
  if (!writeWord(f, kTagElement) || !writeText(f, key, node->name) ||
      !writeAttributes(f, key, node) || !writeWord(f, kTagContent) ||
      !writeText(f, key, node->content)) {
    return false;
  }
  if (node->hasChildren) {
    int32_t held = 0;
    for (const QX_Node* child : node->children) held += child ? 1 : 0;
    if (!writeWord(f, kTagChildren) || !writeWord(f, held)) return false;
    for (const QX_Node* child : node->children) {
      if (child && !writeNode(f, key, child)) return false;
    }
  }
  return writeWord(f, kTagEnd);
}

bool writeTree(FILE* f, const QX_CertKey* key, const QX_Node* node) {
  return usableKey(key) && storedDepth(node) <= kMaxENodeDepth && writeNode(f, key, node);
}

// The file being read, with the bytes it still holds taken once per load
// and counted down: asking the file on every record would seek twice per
// text and throw the stdio buffer away.
struct Source {
  FILE* f;
  long long left;            // -1 when the stream cannot tell (a pipe)
  std::vector<char> record;  // one secret-string record, reused

  bool read(void* p, size_t n) {
    if (left >= 0 && static_cast<unsigned long long>(left) < n) return false;
    if (std::fread(p, 1, n, f) != n) return false;
    if (left >= 0) left -= static_cast<long long>(n);
    return true;
  }
  bool word(int32_t* w) { return read(w, 4); }
  // Whether `n` items of at least `minBytes` each can still be in the file.
  bool holds(int32_t n, long long minBytes) const { return left < 0 || n <= left / minBytes; }
};

// Entries read at a time when the stream cannot tell its size, so that a
// count larger than the data fails after reading what is there.
constexpr size_t kChunkBytes = size_t{1} << 18;

bool readText(Source& in, const QX_CertKey* key, std::string* out) {
  int32_t count = 0;
  if (!in.word(&count)) return false;
  if (count <= 0) {
    out->clear();
    return true;
  }
  // Codes that no key can decode would silently read as "".
  if (!usableKey(key) || !in.holds(count, 4)) return false;
  const size_t bytes = 4 * static_cast<size_t>(count);
  in.record.resize(4);
  std::memcpy(in.record.data(), &count, 4);
  for (size_t done = 0; done < bytes;) {
    const size_t step = in.left >= 0 ? bytes - done : std::min(bytes - done, kChunkBytes);
    in.record.resize(4 + done + step);
    if (!in.read(in.record.data() + 4 + done, step)) return false;
    done += step;
  }
  QX_SecretString s(key, {});
  if (s.loadFromMemory(in.record.data(), in.record.size()) != 1) return false;
  *out = s.getString();
  return true;
}

// A count of items of at least `minBytes` each; refused when negative or when
// the bytes left (if the file can tell) cannot hold that many. Over a pipe a
// count is only bounded by the reads, so nothing is reserved from it there.
bool readCount(Source& in, long long minBytes, int32_t* n) {
  return in.word(n) && *n >= 0 && in.holds(*n, minBytes);
}

bool readAttributes(Source& in, const QX_CertKey* key, QX_Node* node) {
  node->hasAttributes = true;
  int32_t n = 0;
  if (!readCount(in, kMinAttributeBytes, &n)) return false;
  if (in.left >= 0) node->attributes.reserve(static_cast<size_t>(n));  // bounded by the file
  for (int32_t i = 0; i < n; ++i) {
    auto* a = new QX_Attribute;
    node->attributes.push_back(a);
    std::string bracket;
    if (!readText(in, key, &a->name) || !readText(in, key, &a->value) ||
        !readText(in, key, &bracket)) {
      return false;
    }
    a->bracketPart = std::move(bracket);
  }
  return true;
}

// Fills `node` from its record; `level` is the node's nesting level. On
// failure the node keeps what was read, and the caller deletes the tree.
bool readNode(Source& in, const QX_CertKey* key, QX_Node* node, int level) {
  if (level > kMaxENodeDepth) return false;
  int32_t tag = 0;
  if (!in.word(&tag)) return false;
  node->emptyElement = tag == kTagEmptyElement;
  if (!readText(in, key, &node->name)) return false;

  int32_t b = 0;
  if (!in.word(&b)) return false;
  if (node->emptyElement) {
    if (b != kTagAttributes) return true;
    int32_t closing = 0;
    return readAttributes(in, key, node) && in.word(&closing);
  }
  if (b == kTagAttributes) {
    if (!readAttributes(in, key, node) || !in.word(&b)) return false;
  }
  if (b == kTagContent) {
    if (!readText(in, key, &node->content) || !in.word(&b)) return false;
  }
  if (b == kTagChildren) {
    node->hasChildren = true;
    int32_t m = 0;
    if (!readCount(in, kMinNodeBytes, &m)) return false;
    if (in.left >= 0) node->children.reserve(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i) {
      auto* child = new QX_Node;
      node->children.push_back(child);
      if (!readNode(in, key, child, level + 1)) return false;
    }
    int32_t closing = 0;
    return in.word(&closing);
  }
  return true;
}

}  // namespace

void saveENode(const QX_Node* node, FILE* file, const QX_CertKey* key) {
  if (node && file) writeTree(file, key, node);
}

int saveENode(const QX_Node* node, const std::string& path, const QX_CertKey* key) {
  if (!node || !usableKey(key) || storedDepth(node) > kMaxENodeDepth) return 0;
  FILE* f = std::fopen(guard::toSystemPath(path).c_str(), "wb");
  if (!f) return 0;
  bool ok = writeNode(f, key, node);
  if (std::fclose(f) != 0) ok = false;
  return ok ? 1 : 0;
}

QX_Node* takeENode(FILE* file, const QX_CertKey* key) {
  if (!file) return nullptr;
  auto* root = new QX_Node;
  Source in{file, remainingBytes(file), {}};
  if (!readNode(in, key, root, 1)) {
    delete root;
    return nullptr;
  }
  return root;
}

}  // namespace qxapi::io
