#include "qxapi/script/js_reader.h"

#include <strings.h>

#include <string>

#include "qxapi/foundation/markup_reader.h"
#include "qxapi/foundation/markup_style.h"
#include "qxapi/script/reader_detail.h"

namespace {

bool sameWord(const std::string& word, const char* keyword) {
  return strcasecmp(word.c_str(), keyword) == 0 && word.find('\0') == std::string::npos;
}

bool isStatementWord(const std::string& word) {
  return sameWord(word, "IF") || sameWord(word, "SWITCH") || sameWord(word, "WHILE") ||
         sameWord(word, "FOR");
}

// A space or the end of the input ends a non-blank word.
void endWord(QX_Instruction* n, std::string& word) {
  if (!isCharInside(word)) {
    word.clear();
    return;
  }
  switch (n->parseState) {
    case 3:
    case 4:
    case 5:
      if (sameWord(word, "NEW")) {
        n->kind = 5;
      } else {
        n->typeText = word;
        n->parseState = 4;
      }
      break;
    case 1:
      n->name = word;
      n->parseState = 2;
      break;
    case 0:
      if (sameWord(word, "PUBLIC")) {
        n->access = 1;
      } else if (sameWord(word, "PROTECTED")) {
        n->access = 2;
      } else if (sameWord(word, "PRIVATE")) {
        n->access = 3;
      } else {
        n->typeText = word;
        n->parseState = 1;
        if (word == "function") n->kind = 3;
      }
      break;
    default:
      break;
  }
  word.clear();
}

class JSFileReader {
 public:
  explicit JSFileReader(FILE* file) : file_(file) {}

  QX_Instruction* take();

 private:
  int get() { return getc_unlocked(file_); }
  QX_Instruction* atEnd(QX_Instruction* n, std::string& word) {
    endWord(n, word);
    if (n->parseState != 0) return n;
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
      case ')':
        break;
      case ' ':
        endWord(n, word);
        break;
      case '"':
      case '\'': {
        std::string literal;
        if (c == '"') {
          getStringByDoubleQuote(file_, literal);
        } else {
          getStringByQuote(file_, literal);
        }
        if (n->parseState == 3) {
          n->operatorText = literal;
          n->parseState = 4;
        } else if (c == '"') {
          word += literal;
        } else {
          word = literal;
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
        if (n->parseState == 0 && isCharInside(word)) {
          n->name = word;
          word.clear();
          if (isStatementWord(n->name)) {
            n->typeText = "statement";
            n->parseState = 7;
            n->kind = 6;
            getJSArgument(file_, n);
            if (!isNextCharacter(file_, '{')) return n;
          } else {
            n->typeText = "call";
            n->parseState = 6;
            n->kind = 4;
            getJSArgument(file_, n);
          }
        } else if (n->parseState == 1) {
          script_detail::openListAfterType(n, word, true);
          getJSArgument(file_, n);
        } else if (n->parseState >= 3 && n->parseState <= 5) {
          getJSArgument(file_, n);
        }
        break;
      case ',':
        word.clear();
        break;
      case ':':
        n->operatorText = word;
        return n;
      case ';':
        switch (n->parseState) {
          case 0:
            if (word.empty()) break;
            n->name = word;
            n->parseState = 5;
            n->kind = 0;
            return n;
          case 1:
            n->name = word;
            [[fallthrough]];
          case 2:
            n->parseState = 5;
            n->kind = 0;
            return n;
          case 3:
            if (n->kind == 5) {
              n->typeText = word;
            } else {
              n->operatorText = word;
              n->kind = 1;
            }
            n->parseState = 5;
            return n;
          case 4:
            n->parseState = 5;
            if (n->kind != 5) n->kind = 1;
            return n;
          case 6:
            return n;
          default:
            break;
        }
        break;
      case '=':
        if (n->parseState == 0) {
          if (word.empty()) {
            delete n;
            return nullptr;
          }
          n->name = word;
        } else if (n->parseState == 1) {
          if (!word.empty()) {
            n->name = word;
          } else {
            n->name = n->typeText;
            n->typeText.clear();
          }
        } else if (n->parseState != 2) {
          delete n;
          return nullptr;
        }
        n->parseState = 3;
        break;
      case '{':
        script_detail::openBody(n, word, "function");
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

void getJSArgument(FILE* file, QX_Instruction* node) {
  if (file == nullptr || node == nullptr) return;
  std::string item;
  bool escaped = false;
  for (int c = getc_unlocked(file); c != EOF; c = getc_unlocked(file)) {
    if (escaped) {
      escaped = false;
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
  if (!item.empty()) addArgumentByName(node, item);
}
