#include "qxapi/foundation/markup_document.h"

#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "qxapi/foundation/markup_detail.h"
#include "qxapi/guard/path_guard.h"

using qxapi::markup_detail::FileIn;
using qxapi::markup_detail::ReadState;
using qxapi::markup_detail::TextIn;
namespace detail = qxapi::markup_detail;

namespace {

// The text readers use an int cursor.
constexpr size_t kMaxTextLength = INT_MAX - 1;

// A prologue value the quote readers give back unchanged.
std::string quotedVersion(const std::string& version) {
  std::string out = "\"";
  for (char c : version) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

QX_XMLDocument::QX_XMLDocument(const std::string& rootName, bool emptyElement)
    : root(new QX_Node(rootName)) {
  root->emptyElement = emptyElement;
}

QX_XMLDocument::~QX_XMLDocument() { delete root; }

template <class In>
bool QX_XMLDocument::readPrologue(In& in) {
  bool inside = false;
  bool typeChecked = false;
  bool equalsPending = false;
  bool encodingSeen = false;
  std::string token;
  std::string attributeName;
  int prev = 0;
  for (;;) {
    int c = in.get();
    if (c < 0) return true;
    switch (c) {
      case '\t':
      case '\n':
        break;
      case ' ':
        if (inside && !typeChecked) {
          if (strcasecmp(token.c_str(), "XML") != 0) {
            std::printf("INVALID XML DOCUMENT TYPE : %s\n", token.c_str());
            encoding = 2;
            return false;
          }
          token.clear();
          typeChecked = true;
        }
        break;
      case '"':
      case '\'':
        detail::quoted(in, c, token);
        if (equalsPending) {
          const char* name = attributeName.c_str();
          if (strcasecmp(name, "VERSION") == 0) {
            version = token;
          } else if (strcasecmp(name, "ENCODING") == 0) {
            const char* value = token.c_str();
            encoding = strcasecmp(value, "ISO8859-1") == 0 ? 0
                       : strcasecmp(value, "UTF-8") == 0   ? 1
                                                           : 2;
            encodingSeen = true;
          } else if (strcasecmp(name, "STANDALONE") == 0) {
            standalone = strcasecmp(token.c_str(), "YES") == 0;
          }
          attributeName.clear();
          token.clear();
          equalsPending = false;
        }
        break;
      case '=':
        if (!equalsPending) {
          attributeName = token;
          token.clear();
          equalsPending = true;
        }
        break;
      case '>':
        if (prev == '?') {
          if (!encodingSeen || encoding == 2) {
            std::printf("XML DOCUMENT DOES NOT SUPPORT PROVIDED ENCODING\n");
            encoding = 2;
            return false;
          }
          return true;
        }
        break;
      case '?':
        if (prev == '<') inside = true;
        break;
      default:
        if (inside) {
          token += static_cast<char>(c);
        } else if (prev == '<' && c != '!' && c != '-') {
          // No prologue: the top-level nodes go under a root of our own.
          encoding = 0;
          in.unget(c);
          in.unget('<');
          delete root;
          root = new QX_Node("XMLDocument");
          hasPrologue = false;
          return true;
        }
    }
    prev = c;
  }
}

template <class In>
QX_Node* QX_XMLDocument::readRoot(In& in, ReadState& state) {
  for (;;) {
    bool isComment = false;
    QX_Node* node = detail::takeNode(in, isComment, state);
    if (node == nullptr) {
      if (isComment && !state.aborted) continue;
      return nullptr;
    }
    if (root == nullptr) {
      root = node;
      return node;
    }
    root->children.push_back(node);
    root->hasChildren = true;
    if (state.aborted) return nullptr;
  }
}

template <class In>
QX_Node* QX_XMLDocument::readDocument(In& in, ReadState& state) {
  if (!readPrologue(in) || encoding == 2) return nullptr;
  return readRoot(in, state);
}

template <class In>
int QX_XMLDocument::loadFrom(In& in) {
  // Parse into a fresh tree; the old one goes only once a new root exists.
  // A failed load leaves the whole document as it was: a rejected prologue
  // must not relabel the kept tree for the next save.
  QX_Node* old = root;
  const std::string oldVersion = version;
  const int32_t oldEncoding = encoding;
  const bool oldStandalone = standalone;
  const bool oldPrologue = hasPrologue;
  root = nullptr;
  ReadState state;
  readDocument(in, state);
  // A read cut at the nesting bound lost what followed the cut, and one cut
  // by a read error lost the rest of the file: both fail.
  if (root == nullptr || state.aborted || in.readError()) {
    delete root;
    root = old;
    version = oldVersion;
    encoding = oldEncoding;
    standalone = oldStandalone;
    hasPrologue = oldPrologue;
    return 0;
  }
  delete old;
  return 1;
}

int QX_XMLDocument::load(const std::string& path) {
  FILE* file = std::fopen(qxapi::guard::toSystemPath(path).c_str(), "rb");
  if (file == nullptr) return 0;
  // Read in large blocks, with the file form's rules.
  detail::StreamIn in{file};
  int result = loadFrom(in);
  std::fclose(file);
  return result;
}

int QX_XMLDocument::load(const char* text, size_t length) {
  if (text == nullptr || length > kMaxTextLength) return 0;
  // Read in place, up to the length or a NUL before it.
  detail::SpanIn in{text, length};
  return loadFrom(in);
}

QX_Node* QX_XMLDocument::init(FILE* file) {
  if (file == nullptr) return nullptr;
  ReadState state;
  if (detail::StreamIn::canSeek(file)) {
    // In blocks, then back to where a byte-wise read would have stopped.
    detail::StreamIn in{file};
    QX_Node* node = readDocument(in, state);
    in.finish();
    return node;
  }
  FileIn in{file};
  return readDocument(in, state);
}

QX_Node* QX_XMLDocument::init(const char* text, size_t length) {
  if (text == nullptr || length > kMaxTextLength) return nullptr;
  // Read in place, up to the length or a NUL before it.
  detail::SpanIn in{text, length};
  ReadState state;
  return readDocument(in, state);
}

int QX_XMLDocument::save(const std::string& path) const {
  FILE* file = std::fopen(qxapi::guard::toSystemPath(path).c_str(), "wb");
  if (file == nullptr) return 0;
  std::string line = "<?xml version = " + quotedVersion(version) + " encoding = ";
  line += encoding != 0 ? "\"UTF-8\"" : "\"ISO8859-1\"";
  line += " standalone = ";
  line += standalone ? "\"yes\"" : "\"no\"";
  line += " ?>\n";
  std::fwrite(line.data(), 1, line.size(), file);
  if (root != nullptr) root->saveNode(file, 0, true);
  // A full disk must not pass for a saved document.
  bool written = std::ferror(file) == 0;
  if (std::fclose(file) != 0) written = false;
  return written ? 1 : 0;
}

QX_Node* QX_XMLDocument::detachRootNode() {
  QX_Node* detached = root;
  root = nullptr;
  return detached;
}

QX_Node* QX_XMLDocument::addChildNode(const std::string& name, bool emptyElement) {
  if (root == nullptr) return nullptr;
  QX_Node* node = new QX_Node(name);
  node->emptyElement = emptyElement;
  root->children.push_back(node);
  root->emptyElement = false;
  root->hasChildren = true;
  return node;
}

bool QX_XMLDocument::parsePrologueAttributes(FILE* file) {
  if (file == nullptr) return false;
  FileIn in{file};
  return readPrologue(in);
}

bool QX_XMLDocument::parsePrologueAttributes(const char* text, int& cursor) {
  TextIn in{text != nullptr ? text : "", cursor > 0 ? cursor : 0};
  bool accepted = readPrologue(in);
  cursor = in.cursor;
  return accepted;
}

QX_Node* QX_XMLDocument::ParseRootNode(FILE* file) {
  if (file == nullptr) return nullptr;
  FileIn in{file};
  ReadState state;
  return readRoot(in, state);
}

QX_Node* QX_XMLDocument::ParseRootNode(const char* text, int& cursor) {
  TextIn in{text != nullptr ? text : "", cursor > 0 ? cursor : 0};
  ReadState state;
  QX_Node* node = readRoot(in, state);
  cursor = in.cursor;
  return node;
}

void QX_Node::addChildren(const std::string& path, bool prepend) {
  QX_XMLDocument document;
  if (document.load(path) != 1) return;
  QX_NodeList& loaded = document.root->children;
  size_t moved = 0;
  while (moved < loaded.size() && !loaded[moved]->isEmpty()) ++moved;
  auto at = prepend ? children.begin() : children.end();
  children.insert(at, loaded.begin(), loaded.begin() + static_cast<std::ptrdiff_t>(moved));
  for (size_t i = moved; i < loaded.size(); ++i) delete loaded[i];
  loaded.clear();
  document.root->hasChildren = false;
}

void QX_Node::addChildren(FILE*, bool) {}
