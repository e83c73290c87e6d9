#include "qxapi/foundation/markup_reader.h"

#include <strings.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

#include "qxapi/foundation/markup_detail.h"

namespace qxapi::markup_detail {

namespace {

// Looks ahead to the next '>': a quote or '=' first means attributes follow.
// When none does, `*plain` is the number of characters looked at: a later
// space among them sees no more than this one did and needs no look-ahead,
// so a tag holding many spaces is not scanned once per space.
template <class In>
constexpr StopSet kFollowStops{">\"'=", In::kNulEnds};

template <class In>
bool attributesFollow(In& in, long* plain) {
  if constexpr (In::kMemory) {
    const size_t n = scan<kFollowStops<In>>(in);
    const bool atEnd = n == in.aheadLimit() || (In::kNulEnds && in.ahead()[n] == 0);
    const bool found = !atEnd && in.ahead()[n] != '>';
    *plain = found ? 0 : static_cast<long>(atEnd ? n : n + 1);
    return found;
  }
  in.mark();
  bool found = false;
  long seen = 0;
  for (int c = in.get(); c >= 0; c = in.get()) {
    ++seen;
    if (c == '>') break;
    if (c == '"' || c == '\'' || c == '=') {
      found = true;
      break;
    }
  }
  in.reset();
  *plain = found ? 0 : seen;
  return found;
}

// Scans of the memory inputs: runs of bytes that need no decision are
// taken whole; the byte that stops a run goes through the per-byte rules.
// Each set holds its rules' bytes (tab, line feed, carriage return, space,
// NUL) through its lower range: the control bytes it adds read as any byte.
template <class In>
constexpr StopSet kTextRunStops{"<", false, 0x0e};
template <class In>
constexpr StopSet kContentStops{"<", false, 0x0e};
template <class In>
constexpr StopSet kNameStops{">/", false, 0x22};
template <class In>
constexpr StopSet kAttributeNameStops{"=>", false, 0x21};
template <class In>
constexpr StopSet kValueStops{">\\\"'", false, 0x0b};
template <class In>
constexpr StopSet kTagEndStops{">", In::kNulEnds};

// Appends the run of bytes ahead that `set` lets through; answers its length.
// Inlined so that each call site's scan has its set's lanes as constants.
template <const StopSet& Set, class In>
__attribute__((always_inline)) inline size_t takeRun(In& in, std::string& out) {
  const size_t n = scan<Set>(in);
  if (n > 0) {
    out.append(reinterpret_cast<const char*>(in.ahead()), n);
    in.skip(n);
  }
  return n;
}

template <class In>
QX_Node* textRun(In& in, int first) {
  QX_Node* node = new QX_Node("text");
  node->open = false;
  std::string& text = node->content;
  text += static_cast<char>(first);
  for (;;) {
    if constexpr (In::kMemory) takeRun<kTextRunStops<In>>(in, text);
    int c = in.get();
    if (c < 0) break;
    if (c == '<') {
      in.unget(c);
      break;
    }
    if (c == '\t' || (c == '\r' && !In::kText)) continue;
    text += static_cast<char>(c == '\n' ? ' ' : c);
  }
  return node;
}

enum class Bang { kComment, kDeclaration, kEnd };

// After "<!": a comment runs to the first '>' preceded by "--" (earlier '>'
// characters do not count as preceding ones); a declaration to its '>'.
template <class In>
Bang skipBang(In& in) {
  in.mark();
  if (in.get() == '-' && in.get() == '-') {
    in.release();
    int before = '-';
    int last = '-';
    for (int c = in.get(); c >= 0; c = in.get()) {
      if (c == '>') {
        if (before == '-' && last == '-') return Bang::kComment;
        continue;
      }
      before = last;
      last = c;
    }
    return Bang::kEnd;
  }
  in.reset();
  int c = in.get();
  // The C-file form does not let "<!>" end the declaration.
  if (c == '>' && !In::kText) c = in.get();
  while (c >= 0 && c != '>') c = in.get();
  return c < 0 ? Bang::kEnd : Bang::kDeclaration;
}

bool isStyleBlock(const std::string& name) {
  if (name.size() != 5) return false;
  const char first = static_cast<char>(name[0] | 0x20);  // ASCII lower case
  if (first != 's' && first != 'r') return false;
  return strcasecmp(name.c_str(), "STYLE") == 0 || strcasecmp(name.c_str(), "RIGHT") == 0;
}

// Gathers the attributes of one element before they go into its list, so
// that a list of a few entries is allocated once at its size; longer ones
// then grow as vectors do.
template <class List>
class Gathered {
 public:
  explicit Gathered(List& list) : list_(list) {}
  Gathered(const Gathered&) = delete;
  Gathered& operator=(const Gathered&) = delete;
  ~Gathered() { flush(); }

  void add(typename List::value_type item) {
    if (held_ == kBatch) flush();
    batch_[held_++] = item;
  }

 private:
  void flush() {
    if (list_.empty()) {
      list_.assign(batch_, batch_ + held_);
    } else {
      list_.insert(list_.end(), batch_, batch_ + held_);
    }
    held_ = 0;
  }

  static constexpr size_t kBatch = 16;
  List& list_;
  typename List::value_type batch_[kBatch];
  size_t held_ = 0;
};

// The children of the elements being read wait on one stack per thread,
// whose room is kept from read to read: each element's list is then made
// once at its size when the element ends, and a wide element's list is not
// grown and copied step by step. Elements end in the reverse order they
// begin, so each one's children are the top of the stack.
thread_local std::vector<QX_Node*> pendingChildren;

class PendingChildren {
 public:
  explicit PendingChildren(QX_NodeList& list)
      : list_(list), start_(pendingChildren.size()) {}
  PendingChildren(const PendingChildren&) = delete;
  PendingChildren& operator=(const PendingChildren&) = delete;
  ~PendingChildren() {
    std::vector<QX_Node*>& pending = pendingChildren;
    const auto from = pending.begin() + static_cast<std::ptrdiff_t>(start_);
    if (list_.empty()) {
      list_.assign(from, pending.end());
    } else {
      list_.insert(list_.end(), from, pending.end());
    }
    pending.resize(start_);
  }

  void add(QX_Node* child) {
    try {
      pendingChildren.push_back(child);
    } catch (...) {
      delete child;
      throw;
    }
  }

 private:
  QX_NodeList& list_;
  size_t start_;
};

// Reads an element's content into `text` (content() below).
template <class In>
void readContent(In& in, bool& hasChildren, std::string& text);

}  // namespace

template <class In>
QX_Node* findNode(In& in, bool& isComment) {
  for (;;) {
    int c = nextNonBlank(in);
    if (c < 0) return nullptr;
    if (c != '<') return textRun(in, c);

    QX_Node* node = new QX_Node;
    int prev = '<';
    long plain = 0;  // characters ahead already looked at without a match
    for (;;) {
      if constexpr (In::kMemory) {
        const size_t run = takeRun<kNameStops<In>>(in, node->name);
        if (run > 0) {
          prev = static_cast<unsigned char>(node->name.back());
          plain = plain > static_cast<long>(run) ? plain - static_cast<long>(run) : 0;
        }
      }
      c = in.get();
      if (c < 0) {
        delete node;
        return nullptr;
      }
      const bool known = plain > 0;
      if (known) --plain;
      if (c == ' ') {
        if (!known && attributesFollow(in, &plain)) {
          node->hasAttributes = true;
          return node;
        }
        node->name += ' ';
      } else if (c == '!' && prev == '<') {
        delete node;
        node = nullptr;
        Bang bang = skipBang(in);
        if (bang == Bang::kComment) isComment = true;
        if (bang != Bang::kDeclaration) return nullptr;
        break;  // a declaration: go on with the next token
      } else if (c == '>') {
        return node;
      } else if (c == '/') {
        node->emptyElement = true;
        node->open = false;
        bool endTag = prev == '<';
        if (endTag) node->name += '/';
        for (c = in.get(); c >= 0 && c != '>'; c = in.get()) {
          if (endTag) node->name += static_cast<char>(c);
        }
        if (c < 0) {
          delete node;
          return nullptr;
        }
        return node;
      } else if (c != '\t' && c != '\n' && c != '\r') {
        node->name += static_cast<char>(c);
      }
      prev = c;
    }
  }
}

// Compiled as one function with all it calls in this unit, the string
// and list code included: it runs for every element, and the calls between
// its small parts cost about a tenth of a document's read.
template <class In>
__attribute__((flatten)) QX_Node* takeNode(In& in, bool& isComment, ReadState& state) {
  isComment = false;
  QX_Node* node = findNode(in, isComment);
  if (node == nullptr || node->emptyElement) return node;
  if (node->hasAttributes) {
    takeAttributes(in, node->attributes, node->emptyElement);
    if (node->emptyElement) return node;
  }
  if (!node->open) return node;
  if (isStyleBlock(node->name)) {
    harvestStyle(node, in, state);
    node->open = false;
    if (state.aborted) node->unterminated = true;
    return node;
  }
  if (!node->name.empty() && node->name[0] == '!') return node;

  bool hasChildren = false;
  node->content.clear();
  readContent(in, hasChildren, node->content);
  if (!hasChildren) return node;
  node->hasChildren = true;
  if (state.nodeDepth >= kMaxNodeDepth) {
    state.aborted = true;
    node->unterminated = true;
  } else {
    ++state.nodeDepth;
    {
      PendingChildren children(node->children);
      while (!isEndOfNode(in, node->name)) {
        bool childComment = false;
        QX_Node* child = takeNode(in, childComment, state);
        if (child != nullptr) children.add(child);
        if (state.aborted || (child == nullptr && !childComment)) {
          node->unterminated = true;
          break;
        }
      }
    }
    --state.nodeDepth;
  }
  node->open = false;
  return node;
}

template <class In>
bool isEndOfNode(In& in, const std::string& name) {
  bool opened = false;  // "</" read, with the mark before it
  if constexpr (In::kMemory) {
    // Blanks, then '<' and the byte after it, all in view: answered here,
    // consuming what the general path below consumes.
    const size_t blanks = blankRun(in);
    const unsigned char* p = in.ahead() + blanks;
    if (blanks + 1 < in.aheadLimit() && p[0] == '<') {
      in.skip(blanks);
      if (p[1] != '/') return false;
      in.mark();
      in.skip(2);
      opened = true;
    }
  }
  int c = 0;
  if (!opened) {
    c = nextNonBlank(in);
    if (c < 0) return true;
    in.unget(c);
    in.mark();
    if (in.get() != '<' || in.get() != '/') {
      in.reset();
      return false;
    }
  }
  if constexpr (In::kMemory) {
    // The common end tag: the name's bytes and '>' right after "</". Byte
    // by byte, so nothing past a terminating NUL is read; a name holding
    // blanks or NUL takes the general path below.
    const unsigned char* p = in.ahead();
    const size_t limit = in.aheadLimit();
    const size_t n = name.size();
    size_t k = 0;
    while (k < n && k < limit && p[k] == static_cast<unsigned char>(name[k]) && p[k] > ' ') ++k;
    if (k == n && k < limit && p[k] == '>') {
      in.skip(n + 1);
      in.release();
      return true;
    }
  }
  // The tag's bytes (blanks and NUL dropped) are matched against the name
  // as they come; nothing is built.
  size_t matched = 0;
  bool same = true;
  for (c = in.get(); c != '>'; c = in.get()) {
    if (c < 0) {
      in.release();
      return true;
    }
    if (isBlank(c) || c == 0) continue;
    if (same && matched < name.size() && name[matched] == static_cast<char>(c)) {
      ++matched;
    } else {
      same = false;
    }
  }
  if (same && matched == name.size()) {
    in.release();
    return true;
  }
  in.reset();
  return false;
}

namespace {

// The attribute readers append into a string the caller gives, so that
// takeAttributes reads straight into the attribute it keeps.
template <class In>
void readAttributeName(In& in, bool& emptyElement, std::string& name) {
  int prev = 0;
  if constexpr (In::kMemory) {
    // The blanks in front of the name are dropped like any other blank.
    const size_t blanks = blankRun(in);
    if (blanks > 0) {
      prev = in.ahead()[blanks - 1];
      in.skip(blanks);
    }
  }
  for (;;) {
    if constexpr (In::kMemory) {
      if (takeRun<kAttributeNameStops<In>>(in, name) > 0) {
        prev = static_cast<unsigned char>(name.back());
      }
    }
    int c = in.get();
    if (c < 0 || c == '=') break;
    if (c == '>') {
      if (prev == '/') emptyElement = true;
      break;
    }
    if (!isBlank(c) && c != 0) name += static_cast<char>(c);
    prev = c;
  }
}

template <class In>
void readAttributeValue(In& in, bool& emptyElement, int delimiter, std::string& value) {
  int c = in.get();
  if (c == '>') return;
  int prev = 0;
  for (; c >= 0; c = in.get()) {
    if constexpr (In::kMemory) {
      // Runs between quotes, '>', backslashes, tabs and line feeds.
      if (c != delimiter && !kValueStops<In>.stop[c]) {
        value += static_cast<char>(c);
        takeRun<kValueStops<In>>(in, value);
        prev = static_cast<unsigned char>(value.back());
        c = in.get();
        if (c < 0) break;
      }
    }
    if (c == delimiter) break;
    if (c == '>') {
      if (prev == '/' || prev == '-') emptyElement = true;
      break;
    }
    if (c == '\\') {
      int next = in.get();
      if (next < 0 || (next == delimiter && next != '>')) break;
      if (next != '\\' && next != '>' && next != '\t' && next != '\n') value += '\\';
      value += static_cast<char>(next);
      prev = next;  // an escaped backslash escapes nothing after it
      continue;
    }
    if (c != '\t' && c != '\n') value += static_cast<char>(c);
    prev = c;
  }
}

}  // namespace

template <class In>
std::string attributeName(In& in, bool& emptyElement) {
  std::string name;
  readAttributeName(in, emptyElement, name);
  return name;
}

template <class In>
std::string attributeValue(In& in, bool& emptyElement, int delimiter) {
  std::string value;
  readAttributeValue(in, emptyElement, delimiter, value);
  return value;
}

namespace {

enum class Quick { kTaken, kTagEnd, kOther };

// The common shapes of a memory input, read whole: blanks, then the tag's
// '>' or "/>", or name="value" (either quote kind) whose value holds no
// byte a rule applies to. They read exactly as the general loop reads them.
// Anything else answers kOther with only the blanks consumed, which the
// general loop drops as well.
template <class In>
Quick quickAttribute(In& in, Gathered<QX_AttributeList>& attributes, bool& emptyElement) {
  in.skip(blankRun(in));
  const unsigned char* p = in.ahead();
  const size_t limit = in.aheadLimit();
  if (limit == 0) return Quick::kOther;
  if (p[0] == '>') {
    in.skip(1);
    return Quick::kTagEnd;
  }
  if (p[0] == '/' && limit > 1 && p[1] == '>') {
    in.skip(2);
    emptyElement = true;
    return Quick::kTagEnd;
  }
  const size_t name = scan<kAttributeNameStops<In>>(in);
  if (name == 0 || name + 2 >= limit || p[name] != '=') return Quick::kOther;
  const unsigned char quote = p[name + 1];
  if (quote != '"' && quote != '\'') return Quick::kOther;
  const size_t from = name + 2;
  // Both quote kinds stop the scan: a value holding the other kind reads
  // through the general loop.
  const size_t value = scanAt<kValueStops<In>>(p + from, limit - from, readableFrom(in, from));
  if (value == limit - from || p[from + value] != quote) return Quick::kOther;
  const char* text = reinterpret_cast<const char*>(p);
  attributes.add(new QX_Attribute{std::string(text, name), std::string(text + from, value),
                                  std::string()});
  in.skip(from + value + 1);
  return Quick::kTaken;
}

}  // namespace

template <class In>
void takeAttributes(In& in, QX_AttributeList& list, bool& emptyElement) {
  Gathered<QX_AttributeList> attributes(list);
  for (;;) {
    if constexpr (In::kMemory) {
      const Quick quick = quickAttribute(in, attributes, emptyElement);
      if (quick == Quick::kTagEnd) break;
      if (quick == Quick::kTaken) continue;
    }
    std::unique_ptr<QX_Attribute> attribute(new QX_Attribute);
    readAttributeName(in, emptyElement, attribute->name);
    if (attribute->name.empty() || emptyElement) break;
    int delimiter = in.get();
    while (delimiter >= 0 && delimiter != '"' && delimiter != '\'' && delimiter != '>') {
      delimiter = in.get();
    }
    readAttributeValue(in, emptyElement, delimiter, attribute->value);
    if (emptyElement) break;
    attributes.add(attribute.release());
  }
}

namespace {

template <class In>
void readContent(In& in, bool& hasChildren, std::string& text) {
  for (;;) {
    if constexpr (In::kMemory) {
      takeRun<kContentStops<In>>(in, text);
      // Tabs, line feeds and carriage returns are dropped: skip them whole.
      const unsigned char* p = in.ahead();
      const size_t limit = in.aheadLimit();
      size_t n = 0;
      while (n < limit && (p[n] == '\t' || p[n] == '\n' || p[n] == '\r')) ++n;
      in.skip(n);
    }
    int c = in.get();
    if (c < 0) {
      if (In::kText) std::printf("{%s}\n", text.c_str());
      break;
    }
    if (c == '<') {
      in.mark();
      int next = in.get();
      if (next == '/' || next == '-') {
        in.release();
        if constexpr (In::kMemory) in.skip(scan<kTagEndStops<In>>(in));
        for (c = in.get(); c >= 0 && c != '>'; c = in.get()) {
        }
      } else {
        in.reset();
        in.unget('<');
        hasChildren = true;
      }
      break;
    }
    if (c != '\t' && c != '\n' && c != '\r') text += static_cast<char>(c);
  }
  // All spaces reads as empty; most texts answer on their first byte.
  if (!text.empty() && text[0] == ' ' &&
      text.find_first_not_of(' ') == std::string::npos) {
    text.clear();
  }
}

}  // namespace

template <class In>
std::string content(In& in, bool& hasChildren) {
  std::string text;
  readContent(in, hasChildren, text);
  return text;
}

template <class In>
int jumpComment(In& in) {
  int c = in.get();
  if (c == '/') {
    for (c = in.get(); c >= 0; c = in.get()) {
      if (c == '\n' || (c == '\r' && !In::kText)) return c;
    }
    return In::kEndResult;
  }
  if (c == '*') {
    int prev = 0;
    for (c = in.get(); c >= 0; c = in.get()) {
      if (prev == '*' && c == '/') return c;
      prev = c;
    }
    return In::kEndResult;
  }
  in.unget(c);  // nothing to put back at the end of the input
  return '/';
}

template <class In>
int quoted(In& in, int quote, std::string& out) {
  for (int c = in.get(); c >= 0; c = in.get()) {
    if (c == quote) return quote;
    if (c == '\\') {
      c = in.get();
      if (c < 0) break;
      if (!In::kText && quote == '"') {
        if (c == 't') c = '\t';
        if (c == 'r') c = '\r';
        if (c == 'n') c = '\n';
      }
    }
    out += static_cast<char>(c);
  }
  return -1;
}

// Every reader for each input.
#define QX_MARKUP_READERS(In) \
  template QX_Node* findNode<In>(In&, bool&); \
  template QX_Node* takeNode<In>(In&, bool&, ReadState&); \
  template bool isEndOfNode<In>(In&, const std::string&); \
  template void takeAttributes<In>(In&, QX_AttributeList&, bool&); \
  template std::string attributeName<In>(In&, bool&); \
  template std::string attributeValue<In>(In&, bool&, int); \
  template std::string content<In>(In&, bool&); \
  template int jumpComment<In>(In&); \
  template int quoted<In>(In&, int, std::string&);
QX_MARKUP_READERS(FileIn)
QX_MARKUP_READERS(TextIn)
QX_MARKUP_READERS(SpanIn)
QX_MARKUP_READERS(StreamIn)
#undef QX_MARKUP_READERS

}  // namespace qxapi::markup_detail

using qxapi::markup_detail::FileIn;
using qxapi::markup_detail::ReadState;
using qxapi::markup_detail::textAt;
using qxapi::markup_detail::TextIn;
namespace detail = qxapi::markup_detail;

QX_Node* findNode(FILE* file, bool& isComment) {
  if (file == nullptr) return nullptr;
  FileIn in{file};
  return detail::findNode(in, isComment);
}

QX_Node* findNode(const char* text, bool& isComment, int* cursor) {
  TextIn in = textAt(text, cursor != nullptr ? *cursor : 0);
  QX_Node* node = detail::findNode(in, isComment);
  if (cursor != nullptr) *cursor = in.cursor;
  return node;
}

QX_Node* findNode(int&) { return nullptr; }

QX_Node* takeNode(FILE* file, bool& isComment) {
  if (file == nullptr) return nullptr;
  FileIn in{file};
  ReadState state;
  return detail::takeNode(in, isComment, state);
}

QX_Node* takeNode(const char* text, bool& isComment, int* cursor) {
  TextIn in = textAt(text, cursor != nullptr ? *cursor : 0);
  ReadState state;
  QX_Node* node = detail::takeNode(in, isComment, state);
  if (cursor != nullptr) *cursor = in.cursor;
  return node;
}

QX_Node* takeNode(int&) { return nullptr; }

bool isEndOfNode(FILE* file, const std::string& name) {
  if (file == nullptr) return true;
  FileIn in{file};
  return detail::isEndOfNode(in, name);
}

bool isEndOfNode(const char* text, const std::string& name, int& cursor) {
  TextIn in = textAt(text, cursor);
  bool end = detail::isEndOfNode(in, name);
  cursor = in.cursor;
  return end;
}

bool isEndOfNode(int&, const std::string&) { return false; }

void takeAttributes(QX_AttributeList& list, FILE* file, FILE*, FILE*, bool& emptyElement) {
  if (file == nullptr) return;
  FileIn in{file};
  detail::takeAttributes(in, list, emptyElement);
}

void takeAttributes(QX_AttributeList& list, const char* text, FILE*, FILE*, bool& emptyElement,
                    int& cursor) {
  TextIn in = textAt(text, cursor);
  detail::takeAttributes(in, list, emptyElement);
  cursor = in.cursor;
}

std::string getAttributeName(FILE* file, bool& emptyElement) {
  if (file == nullptr) return "";
  FileIn in{file};
  return detail::attributeName(in, emptyElement);
}

std::string getAttributeName(const char* text, bool& emptyElement, int& cursor) {
  TextIn in = textAt(text, cursor);
  std::string name = detail::attributeName(in, emptyElement);
  cursor = in.cursor;
  return name;
}

std::string getAttributeValue(FILE* file, bool& emptyElement, int& delimiter) {
  if (file == nullptr) return "";
  FileIn in{file};
  return detail::attributeValue(in, emptyElement, delimiter);
}

std::string getAttributeValue(const char* text, bool& emptyElement, int& cursor, int& delimiter) {
  TextIn in = textAt(text, cursor);
  std::string value = detail::attributeValue(in, emptyElement, delimiter);
  cursor = in.cursor;
  return value;
}

std::string getContent(FILE* file, bool& hasChildren) {
  if (file == nullptr) return "";
  FileIn in{file};
  return detail::content(in, hasChildren);
}

std::string getContent(const char* text, bool& hasChildren, int& cursor) {
  TextIn in = textAt(text, cursor);
  std::string text2 = detail::content(in, hasChildren);
  cursor = in.cursor;
  return text2;
}

int JumpComment(FILE* file) {
  if (file == nullptr) return -1;
  FileIn in{file};
  return detail::jumpComment(in);
}

int JumpComment(const char* text, int& cursor) {
  TextIn in = textAt(text, cursor);
  int last = detail::jumpComment(in);
  cursor = in.cursor;
  return last;
}

namespace {

void quotedText(const char* text, int quote, std::string& out, int& cursor) {
  TextIn in = textAt(text, cursor);
  if (in.get() < 0) return;  // on the terminator already
  if (detail::quoted(in, quote, out) == quote) in.unget(quote);
  cursor = in.cursor;
}

}  // namespace

int getStringByQuote(FILE* file, std::string& out) {
  if (file == nullptr) return -1;
  FileIn in{file};
  return detail::quoted(in, '\'', out);
}

void getStringByQuote(const char* text, std::string& out, int& cursor) {
  quotedText(text, '\'', out, cursor);
}

int getStringByDoubleQuote(FILE* file, std::string& out) {
  if (file == nullptr) return -1;
  FileIn in{file};
  return detail::quoted(in, '"', out);
}

void getStringByDoubleQuote(const char* text, std::string& out, int& cursor) {
  quotedText(text, '"', out, cursor);
}

bool isCharInside(const std::string& text) {
  for (char c : text) {
    if (c != '\0' && !detail::isBlank(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

QX_Node* parseJsonAsNode(const char*, int) { return nullptr; }

void WriteAttribute(int, int, int, const std::string&, const std::string&) {}

// Descriptor forms: one byte at a time with read(2).
namespace {

int readByte(int descriptor) {
  unsigned char c = 0;
  return read(descriptor, &c, 1) == 1 ? c : -1;
}

// The name scan: up to '=' or '>', tab, line feed and space dropped; '>'
// after '/' sets `emptyElement`. `ok` turns false when a read fails.
std::string descriptorName(int descriptor, bool& emptyElement, bool& ok) {
  std::string name;
  int prev = 0;
  for (;;) {
    int c = readByte(descriptor);
    if (c < 0) {
      ok = false;
      break;
    }
    if (c == '=') break;
    if (c == '>') {
      if (prev == '/') emptyElement = true;
      break;
    }
    if (c != '\t' && c != '\n' && c != ' ') name += static_cast<char>(c);
    prev = c;
  }
  return name;
}

std::string descriptorValue(int descriptor, bool& emptyElement, bool& ok) {
  std::string value;
  int c = readByte(descriptor);
  while (c >= 0 && c != '"') c = readByte(descriptor);
  int prev = 0;
  for (c = c < 0 ? c : readByte(descriptor); c >= 0; c = readByte(descriptor)) {
    if (c == '"') return value;
    if (c == '>') {
      if (prev == '/') emptyElement = true;
      return value;
    }
    if (c != '\t' && c != '\n') value += static_cast<char>(c);
    prev = c;
  }
  ok = false;
  return value;
}

}  // namespace

QX_AttributeList* takeAttributes(int descriptor, int, int, bool& emptyElement) {
  QX_AttributeList* list = new QX_AttributeList;
  bool ok = true;
  while (ok && !emptyElement) {
    std::string name = descriptorName(descriptor, emptyElement, ok);
    if (!ok || name.empty()) break;
    std::string value;
    if (!emptyElement) value = descriptorValue(descriptor, emptyElement, ok);
    if (!ok) break;
    list->push_back(new QX_Attribute{std::move(name), std::move(value), ""});
  }
  return list;
}

std::string getAttributeName(int descriptor, bool& emptyElement) {
  bool ok = true;
  return descriptorName(descriptor, emptyElement, ok);
}

std::string getAttributeValue(int descriptor, bool& emptyElement) {
  bool ok = true;
  return descriptorValue(descriptor, emptyElement, ok);
}

std::string getContent(int descriptor, bool& hasChildren) {
  std::string text;
  for (int c = readByte(descriptor); c >= 0; c = readByte(descriptor)) {
    if (c == '<') {
      int next = readByte(descriptor);
      if (next == '/') {
        while (c >= 0 && c != '>') c = readByte(descriptor);
      } else if (next >= 0) {
        lseek(descriptor, -2, SEEK_CUR);
        hasChildren = true;
      }
      break;
    }
    if (c != '\t' && c != '\n') text += static_cast<char>(c);
  }
  return text;
}

NODE_STRUCT NODE[70];
ATTRIBUTE_STRUCT ATTRIBUTE[47];

namespace {

// Numbers each keyword record once at start-up.
const bool kTablesNumbered = [] {
  for (int i = 0; i < 70; ++i) NODE[i].code = i;
  for (int i = 0; i < 47; ++i) ATTRIBUTE[i].code = i;
  return true;
}();

template <class Record>
bool readPair(FILE* file, Record& record) {
  if (file == nullptr) return false;
  record.first = getc(file);
  if (record.first == EOF) return false;
  record.second = getc(file);
  return record.second != EOF;
}

}  // namespace

bool readNode(FILE* file, NODE_STRUCT& record) { return readPair(file, record); }

bool readAttribute(FILE* file, ATTRIBUTE_STRUCT& record) { return readPair(file, record); }

void readCharacter(FILE*, std::string&) {}
