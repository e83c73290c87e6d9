// The text forms of both readers. They share one simpler rule set (no
// keywords beyond "function", no operators, no comma lists) and differ in
// where the position is left: the Java-like form stops on the character
// that ended the read, the JavaScript-like form just after it.
#include <string>

#include "qxapi/foundation/markup_reader.h"
#include "qxapi/script/java_reader.h"
#include "qxapi/script/js_reader.h"
#include "qxapi/script/reader_detail.h"

namespace {

using script_detail::Dialect;

constexpr Dialect kText = Dialect::kText;

// Reads a quoted literal whose opening quote is at `cur`; leaves `cur`
// after the closing quote, or on the terminator.
std::string quotedAt(const char* text, int& cur) {
  const char quote = text[cur];
  std::string out;
  if (quote == '"') {
    getStringByDoubleQuote(text, out, cur);
  } else {
    getStringByQuote(text, out, cur);
  }
  if (text[cur] == quote) ++cur;
  return out;
}

// Argument items from `cur` up to the closing ')' or the terminator, where
// `cur` is left. A backslash makes a following ')' (or backslash) ordinary.
void readArguments(const char* text, QX_Instruction* node, int& cur) {
  std::string item;
  bool escaped = false;
  for (char c = text[cur]; c != '\0'; c = text[cur]) {
    if (escaped) {
      escaped = false;
      if (c == ')' || c == '\\') {
        item += c;
        ++cur;
        continue;
      }
    } else if (c == '\\') {
      escaped = true;
      ++cur;
      continue;
    }
    if (c == ')') break;
    switch (c) {
      case '\t':
      case '\n':
      case ' ':
        ++cur;
        break;
      case ',':
        // A ',' with nothing before it adds nothing.
        if (!item.empty()) addArgumentByName(node, item);
        item.clear();
        ++cur;
        break;
      case '"':
      case '\'':
        item.clear();
        addArgumentByValue(node, quotedAt(text, cur));
        break;
      default:
        item += c;
        ++cur;
    }
  }
  if (!item.empty()) addArgumentByName(node, item);
}

struct TextReader {
  const char* text;
  bool js;  // leave the position after the character that ended the read
  int depth = 0;
  bool tooDeep = false;

  QX_Instruction* stop(QX_Instruction* node, int& cur) {
    if (js && text[cur] != '\0') ++cur;
    return node;
  }

  QX_Instruction* fail(QX_Instruction* node, int& cur) {
    delete node;
    return stop(nullptr, cur);
  }

  // Arguments after the '(' at `cur`; `cur` is left after the ')'.
  void arguments(QX_Instruction* node, int& cur) {
    ++cur;
    readArguments(text, node, cur);
    if (text[cur] == ')') ++cur;
  }

  QX_Instruction* take(int& cur) {
    if (tooDeep) return nullptr;
    auto* n = new QX_Instruction;
    std::string word;
    for (;;) {
      const char c = text[cur];
      switch (c) {
        case '\0':
        case ' ':
          script_detail::endWord<kText>(n, word, false);
          if (c == '\0') {
            if (n->parseState != ParseState::kNothing) return n;
            delete n;
            return nullptr;
          }
          ++cur;
          break;
        case '\t':
        case '\n':
        case ')':
          ++cur;
          break;
        case '"':
        case '\'': {
          std::string literal = quotedAt(text, cur);
          if (!script_detail::takeAwaitedValue(n, literal)) word = literal;
          break;
        }
        case '(': {
          // A call read with nothing before its name ends at its list.
          const bool fresh = n->parseState == ParseState::kNothing;
          if (!script_detail::openList<kText>(n, word)) {
            ++cur;
            break;
          }
          arguments(n, cur);
          if (fresh) return n;
          break;
        }
        case ',':
          word.clear();
          ++cur;
          break;
        case '/':
          ++cur;
          JumpComment(text, cur);
          break;
        case ';':
          if (script_detail::finishNode<kText>(n, word, false)) return stop(n, cur);
          ++cur;
          break;
        case '=':
          if (!script_detail::awaitValue<kText>(n, word)) return fail(n, cur);
          ++cur;
          break;
        case '{':
          script_detail::openBody<kText>(n, word);
          ++cur;
          if (!body(n, cur)) {
            delete n;
            return nullptr;
          }
          return n;
        case '}':
          return fail(n, cur);
        default:
          word += c;
          ++cur;
      }
    }
  }

  // Members up to the closing '}', which is consumed; false when the
  // nesting is too deep.
  bool body(QX_Instruction* n, int& cur) {
    if (depth >= kMaxScriptDepth) {
      tooDeep = true;
      return false;
    }
    ++depth;
    while (QX_Instruction* member = take(cur)) n->publicMembers.push_back(member);
    --depth;
    if (tooDeep) return false;
    if (!js && text[cur] == '}') ++cur;
    return true;
  }
};

QX_Instruction* takeText(const char* text, int* position, bool js) {
  if (text == nullptr) return nullptr;
  int cur = position != nullptr && *position > 0 ? *position : 0;
  TextReader reader{text, js};
  QX_Instruction* node = reader.take(cur);
  if (position != nullptr) *position = cur;
  return node;
}

}  // namespace

QX_Instruction* takeJavaInstruction(const char* text, int* position) {
  return takeText(text, position, false);
}

QX_Instruction* takeJSInstruction(const char* text, int* position) {
  return takeText(text, position, true);
}

void getJavaArgument(const char* text, QX_Instruction* node, int& position) {
  if (text == nullptr || node == nullptr) return;
  if (position < 0) position = 0;
  if (text[position] != '\0') ++position;
  readArguments(text, node, position);
}

void getJSArgument(const char* text, QX_Instruction* node, int& position) {
  if (text == nullptr || node == nullptr) return;
  if (position < 0) position = 0;
  readArguments(text, node, position);
  if (text[position] == ')') ++position;
}
