#include "qxapi/foundation/node_tree_file.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "qxapi/foundation/path_guard.h"
#include "qxapi/foundation/secret_string.h"
#include "qxapi/foundation/string_record.h"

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

bool readWord(FILE* f, int32_t* w) { return std::fread(w, 4, 1, f) == 1; }

bool readText(FILE* f, const QX_CertKey* key, std::string* out) {
  QX_SecretString s(key, {});
  if ((s << f) != 1) return false;
  // Codes that no key can decode would silently read as "".
  if (s.size() > 0 && !usableKey(key)) return false;
  *out = s.getString();
  return true;
}

// A count of items of at least `minBytes` each; refused when negative or when
// the bytes left (if the file can tell) cannot hold that many. Nothing is
// reserved from a count: over a pipe it is only bounded by the reads.
bool readCount(FILE* f, long long minBytes, int32_t* n) {
  if (!readWord(f, n) || *n < 0) return false;
  long long left = remainingBytes(f);
  return left < 0 || *n <= left / minBytes;
}

bool readAttributes(FILE* f, const QX_CertKey* key, QX_Node* node) {
  node->hasAttributes = true;
  int32_t n = 0;
  if (!readCount(f, kMinAttributeBytes, &n)) return false;
  for (int32_t i = 0; i < n; ++i) {
    auto* a = new QX_Attribute;
    node->attributes.push_back(a);
    if (!readText(f, key, &a->name) || !readText(f, key, &a->value) ||
        !readText(f, key, &a->bracketPart)) {
      return false;
    }
  }
  return true;
}

// Fills `node` from its record; `level` is the node's nesting level. On
// failure the node keeps what was read, and the caller deletes the tree.
bool readNode(FILE* f, const QX_CertKey* key, QX_Node* node, int level) {
  if (level > kMaxENodeDepth) return false;
  int32_t tag = 0;
  if (!readWord(f, &tag)) return false;
  node->emptyElement = tag == kTagEmptyElement;
  if (!readText(f, key, &node->name)) return false;

  int32_t b = 0;
  if (!readWord(f, &b)) return false;
  if (node->emptyElement) {
    if (b != kTagAttributes) return true;
    int32_t closing = 0;
    return readAttributes(f, key, node) && readWord(f, &closing);
  }
  if (b == kTagAttributes) {
    if (!readAttributes(f, key, node) || !readWord(f, &b)) return false;
  }
  if (b == kTagContent) {
    if (!readText(f, key, &node->content) || !readWord(f, &b)) return false;
  }
  if (b == kTagChildren) {
    node->hasChildren = true;
    int32_t m = 0;
    if (!readCount(f, kMinNodeBytes, &m)) return false;
    for (int32_t i = 0; i < m; ++i) {
      auto* child = new QX_Node;
      node->children.push_back(child);
      if (!readNode(f, key, child, level + 1)) return false;
    }
    int32_t closing = 0;
    return readWord(f, &closing);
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
  if (!readNode(file, key, root, 1)) {
    delete root;
    return nullptr;
  }
  return root;
}

}  // namespace qxapi::io
