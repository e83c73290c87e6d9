#include "qxapi/foundation/markup_style.h"

#include "qxapi/foundation/markup_detail.h"

namespace qxapi::markup_detail {

namespace {

// The C-file look-ahead passes over NUL, tab and space (and line feeds
// where asked); the text form only over tab and line feed.
template <class In>
bool skippedAhead(int c, bool lineFeeds) {
  if (In::kText) return c == '\t' || c == '\n';
  return c == 0 || c == '\t' || c == ' ' || (lineFeeds && c == '\n');
}

// After a ',' of an at-rule selector: does the line end right after it?
template <class In>
bool lineEndsAfterComma(In& in) {
  in.mark();
  bool lineEnds = false;
  int c = in.get();
  if (In::kText) {
    for (; c == '\t' || c == '\n'; c = in.get()) {
      if (c == '\n') lineEnds = true;
    }
  } else {
    while (skippedAhead<In>(c, false)) c = in.get();
    lineEnds = c == '\n';
  }
  in.reset();
  return lineEnds;
}

}  // namespace

template <class In>
bool nextCharacterIs(In& in, int character) {
  in.mark();
  int c = in.get();
  while (c >= 0 && c != character && skippedAhead<In>(c, true)) c = in.get();
  in.reset();
  return c >= 0 && c == character;
}

template <class In>
int styleName(In& in, std::string& selector) {
  bool commaEndsLine = false;
  // Set once a look-ahead found '{' past blanks only: every line end up to
  // it would find the same, so a run of line ends is not scanned per line.
  bool braceAhead = false;
  for (;;) {
    int c = in.get();
    if (c < 0) return In::kEndResult;
    switch (c) {
      case '{':
        return c;
      case '\t':
        break;
      case ';':
        selector += ';';
        return c;
      case '\n':
        if (!commaEndsLine && !braceAhead) {
          braceAhead = nextCharacterIs(in, '{');
          if (!braceAhead) return c;
        }
        commaEndsLine = false;
        break;
      case '"':
      case '\'':
      case '(':
      case '[': {
        selector += static_cast<char>(c);
        int close = c == '(' ? ')' : c == '[' ? ']' : c;
        for (int d = in.get(); d >= 0; d = in.get()) {
          if (d != '\t' && d != '\n' && d != '{') selector += static_cast<char>(d);
          if (d == close) break;
        }
        break;
      }
      case ',':
        selector += ',';
        commaEndsLine = lineEndsAfterComma(in);
        break;
      default:
        selector += static_cast<char>(c);
    }
  }
}

template <class In>
int styleValue(In& in, std::string& value, std::string& bracket) {
  std::string* current = &value;
  for (;;) {
    int c = in.get();
    if (c < 0) return In::kEndResult;
    if (c == '\t' || c == '\n') continue;
    if (c == ';' || c == '}') return c;
    if (!In::kText && c == '[') {
      current = &bracket;
      continue;
    }
    if (!In::kText && c == ']') {
      current = &value;
      continue;
    }
    if (c == '"' || c == '\'' || c == '(' || (In::kText && c == '[')) {
      *current += static_cast<char>(c);
      int close = c == '(' ? ')' : c == '[' ? ']' : c;
      for (int d = in.get(); d >= 0; d = in.get()) {
        if (d == '\t' || d == '\n' || d == ';' || d == '}') continue;
        value += static_cast<char>(d);
        if (d == close) break;
      }
      continue;
    }
    *current += static_cast<char>(c);
  }
}

template <class In>
int findSelector(In& in, QX_Node*& rule) {
  rule = nullptr;
  QX_Node* node = new QX_Node("style");
  std::string text;
  bool bracketMode = false;
  for (;;) {
    int c = in.get();
    switch (c) {
      case -1:
        delete node;
        return -1;
      case '\t':
      case '\n':
        break;
      case '/':
        jumpComment(in);
        break;
      case '<':
        // The closing tag of the enclosing element, or any tag: the sheet ends.
        delete node;
        for (c = in.get(); c >= 0 && c != '>'; c = in.get()) {
        }
        return -1;
      case '@':
        text += '@';
        c = styleName(in, text);
        node->content = text;
        rule = node;
        return c == '\n' ? 1 : 0;
      case '[':
        if (In::kText) {
          text += '[';
        } else {
          if (!bracketMode) node->content = text;
          text.clear();
          bracketMode = true;
        }
        break;
      case ']':
        if (In::kText || !bracketMode) text += ']';
        break;
      case '{':
        if (bracketMode) {
          node->bracketPart = text;
        } else {
          node->content = text;
        }
        rule = node;
        return 0;
      default:
        text += static_cast<char>(c);
    }
  }
}

template <class In>
void takeStyleAttributes(QX_AttributeList& list, QX_Node* rule, In& in, ReadState& state) {
  std::string name;
  std::string bracket;
  bool bracketMode = false;
  for (;;) {
    int c = in.get();
    switch (c) {
      case -1:
        return;
      case '\b':
      case '\t':
      case '\n':
      case ' ':
        break;
      case '/':
        jumpComment(in);
        break;
      case '[':
      case ']':
        if (In::kText) {
          name += static_cast<char>(c);
        } else {
          bracketMode = c == '[';
        }
        break;
      case ':':
      case '}': {
        if (name.empty()) {
          if (c == '}') return;
          break;
        }
        // A name directly before '}' gets an empty value: the '}' still
        // closes this body.
        std::string value;
        int end = c == ':' ? styleValue(in, value, bracket) : c;
        list.push_back(new QX_Attribute{name, std::move(value), bracket});
        name.clear();
        bracket.clear();
        bracketMode = false;
        if (end == '}') return;
        break;
      }
      case '{': {
        if (state.ruleDepth >= kMaxRuleDepth) {
          state.aborted = true;
          return;
        }
        QX_Node* nested = new QX_Node(name);
        nested->emptyElement = true;
        nested->bracketPart = bracket;
        ++state.ruleDepth;
        takeStyleAttributes(nested->attributes, nested, in, state);
        --state.ruleDepth;
        rule->emptyElement = false;
        rule->children.push_back(nested);
        name.clear();
        bracket.clear();
        bracketMode = false;
        if (state.aborted) return;
        break;
      }
      default:
        (bracketMode ? bracket : name) += static_cast<char>(c);
    }
  }
}

template <class In>
bool harvestStyle(QX_Node* target, In& in, ReadState& state) {
  bool appended = false;
  for (;;) {
    QX_Node* rule = nullptr;
    int kind = findSelector(in, rule);
    if (kind < 0) break;
    if (kind == 0) takeStyleAttributes(rule->attributes, rule, in, state);
    target->children.push_back(rule);
    appended = true;
    if (state.aborted) break;
  }
  return appended;
}

// Every reader for each input.
#define QX_STYLE_READERS(In) \
  template bool nextCharacterIs<In>(In&, int); \
  template int styleName<In>(In&, std::string&); \
  template int styleValue<In>(In&, std::string&, std::string&); \
  template int findSelector<In>(In&, QX_Node*&); \
  template void takeStyleAttributes<In>(QX_AttributeList&, QX_Node*, In&, ReadState&); \
  template bool harvestStyle<In>(QX_Node*, In&, ReadState&);
QX_STYLE_READERS(FileIn)
QX_STYLE_READERS(TextIn)
QX_STYLE_READERS(SpanIn)
QX_STYLE_READERS(StreamIn)
#undef QX_STYLE_READERS

}  // namespace qxapi::markup_detail

using qxapi::markup_detail::FileIn;
using qxapi::markup_detail::ReadState;
using qxapi::markup_detail::TextIn;
using qxapi::markup_detail::textAt;
namespace detail = qxapi::markup_detail;

namespace {

// Harvests into `target`; a read cut at the nesting bound takes back what it
// appended and answers false.
template <class In>
bool harvestWhole(QX_Node* target, In& in) {
  const size_t before = target->children.size();
  ReadState state;
  bool appended = detail::harvestStyle(target, in, state);
  if (!state.aborted) return appended;
  for (size_t i = before; i < target->children.size(); ++i) delete target->children[i];
  target->children.resize(before);
  return false;
}

template <class In>
QX_Node* takeSheet(In& in) {
  QX_Node* sheet = new QX_Node("style");
  ReadState state;
  // A sheet cut at the nesting bound lost its rules after the cut: none.
  if (detail::harvestStyle(sheet, in, state) && !state.aborted) return sheet;
  delete sheet;
  return nullptr;
}

}  // namespace

QX_Node* takeStyle(FILE* file) {
  if (file == nullptr) return nullptr;
  FileIn in{file};
  return takeSheet(in);
}

QX_Node* takeStyle(const char* text) {
  TextIn in = textAt(text, 0);
  return takeSheet(in);
}

bool harvestStyle(QX_Node* target, FILE* file) {
  if (target == nullptr || file == nullptr) return false;
  FileIn in{file};
  return harvestWhole(target, in);
}

bool harvestStyle(QX_Node* target, const char* text, int& cursor) {
  if (target == nullptr) return false;
  TextIn in = textAt(text, cursor);
  bool appended = harvestWhole(target, in);
  cursor = in.cursor;
  return appended;
}

int findSelector(FILE* file, QX_Node*& rule) {
  rule = nullptr;
  if (file == nullptr) return -1;
  FileIn in{file};
  return detail::findSelector(in, rule);
}

int findSelector(const char* text, int& cursor, QX_Node*& rule) {
  TextIn in = textAt(text, cursor);
  int kind = detail::findSelector(in, rule);
  cursor = in.cursor;
  return kind;
}

void takeStyleAttributes(QX_AttributeList& list, QX_Node* rule, FILE* file) {
  if (rule == nullptr || file == nullptr) return;
  FileIn in{file};
  ReadState state;
  detail::takeStyleAttributes(list, rule, in, state);
}

void takeStyleAttributes(QX_AttributeList*, QX_Node* rule, const char* text, int& cursor) {
  if (rule == nullptr) return;
  TextIn in = textAt(text, cursor);
  ReadState state;
  detail::takeStyleAttributes(rule->attributes, rule, in, state);
  cursor = in.cursor;
}

int getStyleName(FILE* file, std::string& selector) {
  if (file == nullptr) return -1;
  FileIn in{file};
  return detail::styleName(in, selector);
}

int getStyleName(const char* text, std::string& selector, int& cursor) {
  TextIn in = textAt(text, cursor);
  int end = detail::styleName(in, selector);
  cursor = in.cursor;
  return end;
}

int getStyleValue(FILE* file, std::string& value, std::string& bracket) {
  if (file == nullptr) return -1;
  FileIn in{file};
  return detail::styleValue(in, value, bracket);
}

int getStyleValue(const char* text, std::string& value, int& cursor) {
  TextIn in = textAt(text, cursor);
  std::string unused;
  int end = detail::styleValue(in, value, unused);
  cursor = in.cursor;
  return end;
}

bool isNextCharacter(FILE* file, int character) {
  if (file == nullptr) return false;
  FileIn in{file};
  return detail::nextCharacterIs(in, character);
}

bool isNextCharacter(const char* text, int character, int& cursor) {
  TextIn in = textAt(text, cursor);
  return detail::nextCharacterIs(in, character);
}
