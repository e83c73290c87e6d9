// The element of the library's markup tree: a name, a text content, ordered
// attributes and ordered children. A node owns its attributes and children;
// deleting a node deletes its whole subtree (without deep recursion).
// Nodes and attributes are made with new and freed with delete as usual;
// their blocks, and their lists' arrays, come from per-thread pools that
// keep freed blocks for the next tree (memory a big document used stays
// with the process).
// Single-threaded: a tree is used by one caller at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qxapi/pool/small_list.h"

// A text that nearly every record leaves empty (a style sheet's bracket
// groups): one pointer, the text on the heap only once it is not empty.
// Reads as a std::string.
class QX_RareText {
 public:
  QX_RareText() = default;
  QX_RareText(std::string text) { *this = std::move(text); }  // NOLINT: a text
  QX_RareText(const char* text) : QX_RareText(std::string(text)) {}  // NOLINT: a text
  QX_RareText(const QX_RareText& other) { *this = other.str(); }
  QX_RareText(QX_RareText&&) noexcept = default;
  QX_RareText& operator=(const QX_RareText& other) {
    if (this != &other) *this = other.str();
    return *this;
  }
  QX_RareText& operator=(QX_RareText&&) noexcept = default;
  QX_RareText& operator=(std::string text) {
    if (text.empty()) {
      text_.reset();
    } else if (text_) {
      *text_ = std::move(text);
    } else {
      text_ = std::make_unique<std::string>(std::move(text));
    }
    return *this;
  }
  QX_RareText& operator=(const char* text) { return *this = std::string(text); }
  const std::string& str() const { return text_ ? *text_ : none(); }
  operator const std::string&() const { return str(); }  // NOLINT: reads as a text
  bool empty() const { return !text_ || text_->empty(); }
  size_t size() const { return text_ ? text_->size() : 0; }
  friend bool operator==(const QX_RareText& a, const QX_RareText& b) { return a.str() == b.str(); }
  friend bool operator!=(const QX_RareText& a, const QX_RareText& b) { return !(a == b); }

 private:
  static const std::string& none() {
    static const std::string empty;
    return empty;
  }
  std::unique_ptr<std::string> text_;
};

std::ostream& operator<<(std::ostream& out, const QX_RareText& text);

// One attribute of a markup element or one declaration of a style rule.
struct QX_Attribute {
  std::string name;
  std::string value;
  QX_RareText bracketPart;  // style sheets only: the text between '[' and ']'

  // Attributes and nodes come from per-thread pools of fixed-size blocks:
  // a document holds hundreds of thousands of them, and the C heap's
  // bookkeeping for as many small blocks costs more than reading them.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
};

// The lists of a node: a handful of pointers each, kept in small lists
// whose arrays come from the pools as well.
using QX_AttributeList = qxapi::pool::SmallList<QX_Attribute*>;
class QX_Node;
using QX_NodeList = qxapi::pool::SmallList<QX_Node*>;

class QX_Node {
 public:
  QX_Node() = default;
  explicit QX_Node(std::string nodeName) : name(std::move(nodeName)) {}
  QX_Node(const QX_Node&) = delete;
  QX_Node& operator=(const QX_Node&) = delete;
  // Frees the attributes and deletes the children.
  virtual ~QX_Node();
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  bool emptyElement = false;  // closed by "/>": written self-closing
  bool hasAttributes = false;
  bool hasChildren = false;
  bool open = true;           // the reader has not yet consumed the element's end
  bool unterminated = false;  // a child could not be read before the end tag
  std::string name;
  std::string content;
  QX_RareText bracketPart;
  QX_AttributeList attributes;  // owned
  QX_NodeList children;         // owned

  // Name matching: with caseSensitive false, case-insensitive up to the first
  // NUL byte; with it true, equal length and bytes.

  // Value of the first attribute named `attrName`; "" when none.
  std::string getAttribute(const std::string& attrName, bool caseSensitive) const;
  // Name of the first attribute whose value matches; "" when none.
  std::string getAttributeName(const std::string& value, bool caseSensitive) const;
  // Sets the first matching attribute: 1, or 0 (nothing added) when none matches.
  int setAttribute(const std::string& attrName, const std::string& value, bool caseSensitive);
  int isAttributeExist(const std::string& attrName, bool caseSensitive) const;
  // Appends, even when the name is already present; sets hasAttributes.
  void addAttribute(const std::string& attrName, const std::string& value);
  void deleteAttribute(const std::string& attrName, bool caseSensitive);

  int countChildNode(const std::string& childName, bool caseSensitive) const;
  // Child at a 0-based index; null when out of range.
  QX_Node* getChildNode(uint64_t index) const;
  // Depth-first by name; the result is the direct child that matches or
  // whose subtree holds a match. The middle flag has no effect.
  QX_Node* getChildNode(const std::string& childName, bool, bool caseSensitive) const;
  // Depth-first; the result is the matching node at whatever depth.
  QX_Node* getChildByAttribute(const std::string& nodeName, const std::string& attrName,
                               const std::string& attrValue, bool, bool caseSensitive) const;
  QX_Node* getChildByContent(const std::string& text, bool, bool caseSensitive) const;
  // Deletes the child at `index` with its subtree; returns the children left.
  uint64_t erase(uint64_t index);
  // No flag, no attribute, no child (name and content are not looked at).
  bool isEmpty() const;

  // Writers (markup_writer.cpp). `depth` counts tabs; a negative depth
  // writes no indentation. Attribute values are written so that the reader
  // gives them back unchanged; names and contents are written as they are.
  int saveNode(FILE* file, int depth, bool indent) const;
  void saveNode(std::ostream& out, int depth) const;
  void saveNode(const std::string& path, int depth, bool indent) const;
  void saveStyle(std::ostream& out) const;
  void saveStyle(const std::string& path) const;

  // Moves the leading non-empty children of the markup file's root into this
  // node, after the existing children or in front of them (markup_document.cpp).
  void addChildren(const std::string& path, bool prepend);
  void addChildren(FILE* file, bool prepend);  // does nothing
};

// Compares `a` and `b` the way every caseSensitive flag of the library does.
bool qxNamesMatch(const std::string& a, const std::string& b, bool caseSensitive);

// Set the first attribute whose name matches case-insensitively, or append
// one. Numbers are printed in a fixed, platform-independent form.
void initStringAttribute(QX_Node* node, const std::string& name, const std::string& value);
void initIntegerNumberAttribute(QX_Node* node, const std::string& name, int32_t value);
void initLongNumberAttribute(QX_Node* node, const std::string& name, int64_t value);
void initDoubleNumberAttribute(QX_Node* node, const std::string& name, double value);

// A 64-bit word and a text; unused by the library itself.
struct QX_WebFile {
  uint64_t word = 0;
  std::string text;
};
