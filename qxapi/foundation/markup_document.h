// A markup document: an optional prologue (version, encoding, standalone)
// and one root QX_Node, read with the element reader and written with the
// C-file writer. The document owns its root and the whole tree below it.
// Single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "qxapi/foundation/markup_node.h"

namespace qxapi::markup_detail {
struct ReadState;
}

class QX_XMLDocument {
 public:
  QX_XMLDocument() = default;
  // A document whose root is a new node `rootName`.
  QX_XMLDocument(const std::string& rootName, bool emptyElement);
  QX_XMLDocument(const QX_XMLDocument&) = delete;
  QX_XMLDocument& operator=(const QX_XMLDocument&) = delete;
  ~QX_XMLDocument();

  // Reads the file at `path` (backslashes accepted). The old tree is
  // replaced only when a whole root results: 1 then, 0 when the file cannot
  // be opened, yields no root or nests deeper than the reader's bound (the
  // document stays as it was, prologue fields included).
  int load(const std::string& path);
  // The same from the first `length` bytes of `text` (a NUL among them ends
  // the text and nothing past it is read); 0 for a null text or one longer
  // than an int cursor reaches.
  int load(const char* text, size_t length);

  // Read the prologue and the root from the current position without
  // deleting the current root: top-level nodes are appended to an existing
  // root. Answer the new root, or null (also when it was appended to).
  QX_Node* init(FILE* file);
  QX_Node* init(const char* text, size_t length);

  // Writes the prologue line and the root: 1, or 0 when the path cannot be
  // opened for writing or a write fails.
  int save(const std::string& path) const;

  QX_Node* getRootNode() const { return root; }
  // Hands the tree to the caller, who owns it from then on.
  QX_Node* detachRootNode();
  // Appends a new node to the root's children (the tree owns it); null when
  // the document has no root.
  QX_Node* addChildNode(const std::string& name, bool emptyElement);

  std::string getVersion() const { return version; }
  int getEncoding() const { return encoding; }
  bool isStandalone() const { return standalone; }
  bool containPrologue() const { return hasPrologue; }

  // The prologue reader: false when the prologue is rejected (encoding code
  // 2). Text without a prologue gets a new root "XMLDocument" and the
  // position is put back on its first '<'.
  bool parsePrologueAttributes(FILE* file);
  bool parsePrologueAttributes(const char* text, int& cursor);
  // The root reader: the first node read becomes the root (and is
  // answered); with a root already present every top-level node is
  // appended to it and the answer is null.
  QX_Node* ParseRootNode(FILE* file);
  QX_Node* ParseRootNode(const char* text, int& cursor);

  std::string version = "1.0";
  int32_t encoding = 0;  // 0 ISO8859-1, 1 UTF-8, 2 unsupported
  bool standalone = true;
  bool hasPrologue = true;
  QX_Node* root = nullptr;  // owned

 private:
  template <class In>
  bool readPrologue(In& in);
  template <class In>
  QX_Node* readRoot(In& in, qxapi::markup_detail::ReadState& state);
  template <class In>
  QX_Node* readDocument(In& in, qxapi::markup_detail::ReadState& state);
  template <class In>
  int loadFrom(In& in);
};
