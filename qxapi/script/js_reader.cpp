/*
 * Reads loose JavaScript-like statements with one loop, take(), that builds a word character by
 * character and commits it through the shared reader_detail helpers. Bodies are read by calling
 * take() again, while argument lists go to getJSArgument, a flat loop that stores texts rather
 * than nodes. An '=' marks the node as waiting for a value, which a following quoted text can then
 * fill.
 */
#include "qxapi/script/js_reader.h"

#include <string>

#include "qxapi/foundation/markup_reader.h"
#include "qxapi/foundation/markup_style.h"
#include "qxapi/script/reader_detail.h"

namespace {

using script_detail::Dialect;

constexpr Dialect kJS = Dialect::kJS;

class JSFileReader {
 public:
  explicit JSFileReader(FILE* file) : file_(file) {}

  QX_Instruction* take();

 private:
  int get() { return getc_unlocked(file_); }
  // Settles the node at the end of the input and takes over its ownership: a pending word is
  // committed first, then the node is returned if it holds anything and deleted if not.
  QX_Instruction* atEnd(QX_Instruction* n, std::string& word) {
    script_detail::endWord<kJS>(n, word, false);
    if (n->parseState != ParseState::kNothing) return n;
    delete n;
    return nullptr;
  }

  FILE* file_;
  int depth_ = 0;
  bool tooDeep_ = false;
};

QX_Instruction* JSFileReader::take() {
  if (tooDeep_) return nullptr;
  auto* n = new QX_Instruction;
  std::string word;
  for (;;) {
    const int c = get();
    switch (c) {
      case EOF:
        return atEnd(n, word);
      case '\t':
      case '\n':
      // getJSArgument consumes the ')' of its own list, so one met here has no list to close and
      // is dropped.
      case ')':
        break;
      case ' ':
        script_detail::endWord<kJS>(n, word, false);
        break;
      case '"':
      case '\'': {
        std::string literal;
        if (c == '"') {
          getStringByDoubleQuote(file_, literal);
        } else {
          getStringByQuote(file_, literal);
        }
        // After an '=' the quoted text may be the awaited value; only when the helper declines it
        // does the text go into the word.
        if (!script_detail::takeAwaitedValue(n, literal)) {
          // A double-quoted text joins the word; a single-quoted one replaces it.
          if (c == '"') {
            word += literal;
          } else {
            word = literal;
          }
        }
        break;
      }
      case '#': {
        int d = get();
        while (d != EOF && d != '\n' && d != '\r') d = get();
        if (d == EOF) return atEnd(n, word);
        break;
      }
      case '/':
        if (JumpComment(file_) == EOF) return atEnd(n, word);
        break;
      case '(':
        if (script_detail::openList<kJS>(n, word)) {
          getJSArgument(file_, n);
          // A statement without a body ends at its list.
          if (n->parseState == ParseState::kStatement && !isNextCharacter(file_, '{')) return n;
        }
        break;
      case ',':
        word.clear();
        break;
      case ':':
        n->operatorText = word;
        return n;
      case ';':
        if (script_detail::finishNode<kJS>(n, word, false)) return n;
        break;
      case '=':
        if (!script_detail::awaitValue<kJS>(n, word)) {
          delete n;
          return nullptr;
        }
        break;
      case '{':
        script_detail::openBody<kJS>(n, word);
        // Setting the flag instead of recursing makes this read and each enclosing one delete its
        // node and give null, so a tree cut short by the limit is not handed out.
        if (depth_ >= kMaxScriptDepth) tooDeep_ = true;
        if (!tooDeep_) {
          ++depth_;
          while (QX_Instruction* member = take()) n->publicMembers.push_back(member);
          --depth_;
        }
        if (tooDeep_) {
          delete n;
          return nullptr;
        }
        return n;
      // Null ends the member loop of the enclosing body, which has thereby consumed its '}'.
      case '}':
        delete n;
        return nullptr;
      default:
        word += static_cast<char>(c);
    }
  }
}

}  // namespace

QX_Instruction* takeJSInstruction(FILE* file) {
  if (file == nullptr) return nullptr;
  JSFileReader reader(file);
  return reader.take();
}

// In `f(a, "b", c)` the first ',' adds a by name, the closing quote adds b by value, the second
// ',' finds an empty item and adds nothing, and c is added after the loop.
void getJSArgument(FILE* file, QX_Instruction* node) {
  if (file == nullptr || node == nullptr) return;
  std::string item;
  bool escaped = false;
  for (int c = getc_unlocked(file); c != EOF; c = getc_unlocked(file)) {
    if (escaped) {
      escaped = false;
      // `\)` and `\\` put the bare character into the item, so `a\)b` gives "a)b". Before other
      // characters the backslash is dropped and the character is handled as usual.
      if (c == ')' || c == '\\') {
        item += static_cast<char>(c);
        continue;
      }
    } else if (c == '\\') {
      escaped = true;
      continue;
    }
    if (c == ')') break;
    switch (c) {
      case '\t':
      case '\n':
      case ' ':
        break;
      case ',':
        // A ',' with nothing before it adds nothing.
        if (!item.empty()) addArgumentByName(node, item);
        item.clear();
        break;
      case '"':
      case '\'': {
        std::string literal;
        if (c == '"') {
          getStringByDoubleQuote(file, literal);
        } else {
          getStringByQuote(file, literal);
        }
        item.clear();
        addArgumentByValue(node, literal);
        break;
      }
      default:
        item += static_cast<char>(c);
    }
  }
  // Reached both at the ')' and at the end of the input, so the last item is kept in either case.
  if (!item.empty()) addArgumentByName(node, item);
}
