/*
 * Gives the markup tree its memory hooks, its destruction, its lookups and edits, and the typed
 * attribute setters. Lookups walk a node's lists in order and stop at the first match; every name
 * or value comparison goes through one function, so a caseSensitive flag means the same thing
 * throughout. Lists hold raw owning pointers, so whatever removes an entry must also delete it.
 * The typed setters turn a number into text first, then share one set-or-append step.
 */
#include "qxapi/foundation/markup_node.h"

#include <strings.h>

#include <algorithm>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <ostream>

#include "qxapi/pool/block_pool.h"
#include "qxapi/foundation/markup_detail.h"

namespace qxapi::markup_detail {
// Adds up the node blocks, the attribute blocks and the lists' arrays. Text held in names, values
// and contents is not counted, since std::string allocates on its own.
long long pooledBytes() {
  return pool::beyondHeap<QX_Node>() + pool::beyondHeap<QX_Attribute>() +
         pool::arraysBeyondHeap();
}
}  // namespace qxapi::markup_detail

std::ostream& operator<<(std::ostream& out, const QX_RareText& text) { return out << text.str(); }

void* QX_Attribute::operator new(size_t size) { return qxapi::pool::take<QX_Attribute>(size); }
void QX_Attribute::operator delete(void* p, size_t size) {
  qxapi::pool::give<QX_Attribute>(p, size);
}
void* QX_Node::operator new(size_t size) { return qxapi::pool::take<QX_Node>(size); }
// The destructor is virtual, so `size` is that of the object's real type even when it is deleted
// through a base pointer.
void QX_Node::operator delete(void* p, size_t size) { qxapi::pool::give<QX_Node>(p, size); }

bool qxNamesMatch(const std::string& a, const std::string& b, bool caseSensitive) {
  if (caseSensitive) return a == b;
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

QX_Node::~QX_Node() {
  for (QX_Attribute* attribute : attributes) delete attribute;
  // Deep trees built by code must not exhaust the stack: our own child list
  // serves as the stack of nodes still to delete, each one detached from its
  // children before it goes. Reversed, so nodes go in list order.
  std::reverse(children.begin(), children.end());
  while (!children.empty()) {
    // Taken off the list before the insert below, which may move the array. With children A(A1,
    // A2) and B, the reversed list is B, A; after A is popped it becomes B, A2, A1, so the order
    // of deletion is A, A1, A2, B.
    QX_Node* node = children.back();
    children.pop_back();
    children.insert(children.end(), node->children.rbegin(), node->children.rend());
    // Without this the node's own destructor would delete the children that now wait in our list,
    // and they would be freed twice.
    node->children.clear();
    delete node;
  }
}

std::string QX_Node::getAttribute(const std::string& attrName, bool caseSensitive) const {
  for (const QX_Attribute* attribute : attributes) {
    if (qxNamesMatch(attribute->name, attrName, caseSensitive)) return attribute->value;
  }
  return "";
}

std::string QX_Node::getAttributeName(const std::string& value, bool caseSensitive) const {
  for (const QX_Attribute* attribute : attributes) {
    if (qxNamesMatch(attribute->value, value, caseSensitive)) return attribute->name;
  }
  return "";
}

// The 0 result lets initAttribute tell a missing name from an updated one and append it.
int QX_Node::setAttribute(const std::string& attrName, const std::string& value,
                          bool caseSensitive) {
  for (QX_Attribute* attribute : attributes) {
    if (qxNamesMatch(attribute->name, attrName, caseSensitive)) {
      attribute->value = value;
      return 1;
    }
  }
  return 0;
}

int QX_Node::isAttributeExist(const std::string& attrName, bool caseSensitive) const {
  for (const QX_Attribute* attribute : attributes) {
    if (qxNamesMatch(attribute->name, attrName, caseSensitive)) return 1;
  }
  return 0;
}

void QX_Node::addAttribute(const std::string& attrName, const std::string& value) {
  attributes.push_back(new QX_Attribute{attrName, value, ""});
  hasAttributes = true;
}

void QX_Node::deleteAttribute(const std::string& attrName, bool caseSensitive) {
  for (auto it = attributes.begin(); it != attributes.end(); ++it) {
    if (qxNamesMatch((*it)->name, attrName, caseSensitive)) {
      delete *it;
      attributes.erase(it);
      // Leaves at once because the erase invalidates `it`; a later attribute of the same name
      // stays.
      return;
    }
  }
}

int QX_Node::countChildNode(const std::string& childName, bool caseSensitive) const {
  int count = 0;
  for (const QX_Node* child : children) {
    if (qxNamesMatch(child->name, childName, caseSensitive)) ++count;
  }
  return count;
}

QX_Node* QX_Node::getChildNode(uint64_t index) const {
  return index < children.size() ? children[index] : nullptr;
}

// Each child's subtree is searched before the next sibling is looked at. With children a (holding
// b) and then b, asking for "b" answers a, not the direct child b.
QX_Node* QX_Node::getChildNode(const std::string& childName, bool, bool caseSensitive) const {
  for (QX_Node* child : children) {
    if (qxNamesMatch(child->name, childName, caseSensitive)) return child;
    // A match below answers with the direct child that leads to it.
    if (child->getChildNode(childName, true, caseSensitive) != nullptr) return child;
  }
  return nullptr;
}

QX_Node* QX_Node::getChildByAttribute(const std::string& nodeName, const std::string& attrName,
                                      const std::string& attrValue, bool,
                                      bool caseSensitive) const {
  for (QX_Node* child : children) {
    // The attribute's name is matched without regard to case whatever the flag says; the flag
    // governs the node name and the value. Only the first attribute of that name is tested.
    if (qxNamesMatch(child->name, nodeName, caseSensitive) &&
        qxNamesMatch(child->getAttribute(attrName, false), attrValue, caseSensitive)) {
      return child;
    }
    QX_Node* found = child->getChildByAttribute(nodeName, attrName, attrValue, true, caseSensitive);
    if (found != nullptr) return found;
  }
  return nullptr;
}

QX_Node* QX_Node::getChildByContent(const std::string& text, bool, bool caseSensitive) const {
  for (QX_Node* child : children) {
    if (qxNamesMatch(child->content, text, caseSensitive)) return child;
    QX_Node* found = child->getChildByContent(text, true, caseSensitive);
    if (found != nullptr) return found;
  }
  return nullptr;
}

// An index out of range changes nothing: with three children, erase(5) returns 3.
uint64_t QX_Node::erase(uint64_t index) {
  if (index < children.size()) {
    delete children[index];
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
  }
  return children.size();
}

// Flags and lists are both tested because they can differ: the reader sets hasChildren before it
// has read a child, so the flag may stand over an empty list.
bool QX_Node::isEmpty() const {
  return !emptyElement && !hasAttributes && !hasChildren && children.empty() && attributes.empty();
}

namespace {

void initAttribute(QX_Node* node, const std::string& name, const std::string& value) {
  if (node == nullptr) return;
  // An existing attribute keeps its spelling: setting "width" on a node that has "Width" changes
  // only the value.
  if (node->setAttribute(name, value, false) == 0) node->addAttribute(name, value);
}

// printf into a text of whatever length the number needs.
template <typename T>
std::string format(const char* pattern, T value) {
  // The first call only measures. For 42 it answers 2, the buffer gets 3 bytes to hold the
  // terminating NUL, and the final resize drops that byte again.
  int size = std::snprintf(nullptr, 0, pattern, value);
  if (size <= 0) return "";
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(&text[0], text.size(), pattern, value);
  text.resize(static_cast<size_t>(size));
  return text;
}

}  // namespace

void initStringAttribute(QX_Node* node, const std::string& name, const std::string& value) {
  initAttribute(node, name, value);
}

void initIntegerNumberAttribute(QX_Node* node, const std::string& name, int32_t value) {
  initAttribute(node, name, format("%" PRId32, value));
}

void initLongNumberAttribute(QX_Node* node, const std::string& name, int64_t value) {
  initAttribute(node, name, format("%" PRId64, value));
}

// "%f" writes six decimals and no exponent, so 0.5 gives 0.500000, and a huge value gives hundreds
// of digits, which is why format() measures first.
void initDoubleNumberAttribute(QX_Node* node, const std::string& name, double value) {
  initAttribute(node, name, format("%f", value));
}
