#include "qxapi/foundation/markup_node.h"

#include <strings.h>
#include <sys/mman.h>

#include <algorithm>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>

#include "qxapi/foundation/markup_detail.h"

namespace {

// Blocks of one size, handed out from slabs and kept on a free list when
// given back. The memory stays with the pool for the next tree. A block
// given back on another thread joins that thread's list. Sanitizer builds
// use the C++ heap, so that use after free stays visible.
// Slabs start at 64 KiB and double up to 2 MiB. They are mapped by the pool
// and faulted in ahead of use, 256 KiB at a time, so that a large tree does
// not trap into the kernel once per 4 KiB page as it is built. (Huge pages
// were tried: faster when the kernel has them at hand, several times slower
// when it must compact memory first.) Without a mapping they come from the
// heap and fault in as they are used.
template <size_t Size>
class BlockPool {
 public:
  void* take() {
    inUse_ += Size;
    if (free_ != nullptr) {
      FreeBlock* block = free_;
      free_ = block->next;
      return block;
    }
    if (next_ == end_) newSlab();
    if (next_ + Size > readyEnd_) faultInAhead();
    void* block = next_;
    next_ += Size;
    return block;
  }
  void give(void* p) {
    inUse_ -= Size;
    auto* block = static_cast<FreeBlock*>(p);
    block->next = free_;
    free_ = block;
  }
  // Blocks in use less the slabs taken from the heap: what the pool adds to
  // the heap's own count of bytes in use.
  long long beyondHeap() const {
    return static_cast<long long>(inUse_) - static_cast<long long>(heapSlabs_);
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr size_t kFirstSlabBytes = size_t{64} << 10;
  static constexpr size_t kLastSlabBytes = size_t{2} << 20;
  static constexpr size_t kFaultInBytes = size_t{256} << 10;
  static_assert(Size >= sizeof(FreeBlock) && Size % alignof(std::max_align_t) == 0);

  void newSlab() {
    void* slab = mmap(nullptr, slabBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                      -1, 0);
    const bool mapped = slab != MAP_FAILED;
    if (!mapped) {
      slab = ::operator new(slabBytes_);
      heapSlabs_ += slabBytes_;
    }
    next_ = static_cast<char*>(slab);
    end_ = next_ + slabBytes_ / Size * Size;
    // Heap slabs are not faulted in ahead.
    readyEnd_ = mapped ? next_ : next_ + slabBytes_;
    slabEnd_ = next_ + slabBytes_;
    if (slabBytes_ < kLastSlabBytes) slabBytes_ *= 2;
  }

  // Faults in the next part of a mapped slab with one call; a kernel that
  // cannot leaves the pages to fault one by one.
  void faultInAhead() {
    char* const from = readyEnd_;
    readyEnd_ = std::min(from + kFaultInBytes, slabEnd_);
#if defined(MADV_POPULATE_WRITE)
    madvise(from, static_cast<size_t>(readyEnd_ - from), MADV_POPULATE_WRITE);
#endif
  }

  FreeBlock* free_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  char* readyEnd_ = nullptr;  // the slab is faulted in up to here
  char* slabEnd_ = nullptr;
  size_t slabBytes_ = kFirstSlabBytes;  // the next slab's size
  size_t inUse_ = 0;      // bytes of blocks handed out on this thread, less those given back
  size_t heapSlabs_ = 0;  // bytes of slabs taken from the heap on this thread
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Rounded up to the heap's alignment.
constexpr size_t blockSize(size_t size) {
  return (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
         alignof(std::max_align_t);
}

thread_local BlockPool<blockSize(sizeof(QX_Node))> nodePool;
thread_local BlockPool<blockSize(sizeof(QX_Attribute))> attributePool;

// Derived types, of another size, use the heap.
template <class Pool>
void* take(Pool& pool, size_t size, size_t pooledSize) {
  return kPooled && size == pooledSize ? pool.take() : ::operator new(size);
}

template <class Pool>
void give(Pool& pool, void* p, size_t size, size_t pooledSize) {
  if (p == nullptr) return;
  if (kPooled && size == pooledSize) {
    pool.give(p);
  } else {
    ::operator delete(p);
  }
}

}  // namespace

namespace qxapi::markup_detail {
long long pooledBytes() { return nodePool.beyondHeap() + attributePool.beyondHeap(); }
}  // namespace qxapi::markup_detail

void* QX_Attribute::operator new(size_t size) {
  return take(attributePool, size, sizeof(QX_Attribute));
}
void QX_Attribute::operator delete(void* p, size_t size) {
  give(attributePool, p, size, sizeof(QX_Attribute));
}
void* QX_Node::operator new(size_t size) { return take(nodePool, size, sizeof(QX_Node)); }
void QX_Node::operator delete(void* p, size_t size) { give(nodePool, p, size, sizeof(QX_Node)); }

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
    QX_Node* node = children.back();
    children.pop_back();
    children.insert(children.end(), node->children.rbegin(), node->children.rend());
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

uint64_t QX_Node::erase(uint64_t index) {
  if (index < children.size()) {
    delete children[index];
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
  }
  return children.size();
}

bool QX_Node::isEmpty() const {
  return !emptyElement && !hasAttributes && !hasChildren && children.empty() && attributes.empty();
}

namespace {

void initAttribute(QX_Node* node, const std::string& name, const std::string& value) {
  if (node == nullptr) return;
  if (node->setAttribute(name, value, false) == 0) node->addAttribute(name, value);
}

// printf into a text of whatever length the number needs.
template <typename T>
std::string format(const char* pattern, T value) {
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

void initDoubleNumberAttribute(QX_Node* node, const std::string& name, double value) {
  initAttribute(node, name, format("%f", value));
}
