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
    case ParseState::kAwaitingValue:
    case ParseState::kComplete:
    case ParseState::kFinished:
      if (sameWord(word, "NEW")) {
        n->kind = InstructionKind::kAffectation;
      } else {
        n->typeText = word;
        n->parseState = ParseState::kComplete;
      }
      break;
    case ParseState::kType:
      n->name = word;
      n->parseState = ParseState::kName;
      break;
    case ParseState::kNothing:
      if (sameWord(word, "PUBLIC")) {
        n->access = AccessLevel::kPublic;
      } else if (sameWord(word, "PROTECTED")) {
        n->access = AccessLevel::kProtected;
      } else if (sameWord(word, "PRIVATE")) {
        n->access = AccessLevel::kPrivate;
      } else {
        n->typeText = word;
        n->parseState = ParseState::kType;
        if (word == "function") n->kind = InstructionKind::kBody;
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
        if (n->parseState == ParseState::kAwaitingValue) {
          n->operatorText = literal;
          n->parseState = ParseState::kComplete;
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
        if (n->parseState == ParseState::kNothing && isCharInside(word)) {
          n->name = word;
          word.clear();
          if (isStatementWord(n->name)) {
            n->typeText = "statement";
            n->parseState = ParseState::kStatement;
            n->kind = InstructionKind::kStatement;
            getJSArgument(file_, n);
            if (!isNextCharacter(file_, '{')) return n;
          } else {
            n->typeText = "call";
            n->parseState = ParseState::kCall;
            n->kind = InstructionKind::kCall;
            getJSArgument(file_, n);
          }
        } else if (n->parseState == ParseState::kType) {
          script_detail::openListAfterType(n, word, true);
          getJSArgument(file_, n);
        } else if (n->parseState >= ParseState::kAwaitingValue &&
                   n->parseState <= ParseState::kFinished) {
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
          case ParseState::kNothing:
            if (word.empty()) break;
            n->name = word;
            n->parseState = ParseState::kFinished;
            n->kind = InstructionKind::kPlain;
            return n;
          case ParseState::kType:
            n->name = word;
            [[fallthrough]];
          case ParseState::kName:
            n->parseState = ParseState::kFinished;
            n->kind = InstructionKind::kPlain;
            return n;
          case ParseState::kAwaitingValue:
            if (n->kind == InstructionKind::kAffectation) {
              n->typeText = word;
            } else {
              n->operatorText = word;
              n->kind = InstructionKind::kTypedValue;
            }
            n->parseState = ParseState::kFinished;
            return n;
          case ParseState::kComplete:
            n->parseState = ParseState::kFinished;
            if (n->kind != InstructionKind::kAffectation) n->kind = InstructionKind::kTypedValue;
            return n;
          case ParseState::kCall:
            return n;
          default:
            break;
        }
        break;
      case '=':
        if (n->parseState == ParseState::kNothing) {
          if (word.empty()) {
            delete n;
            return nullptr;
          }
          n->name = word;
        } else if (n->parseState == ParseState::kType) {
          if (!word.empty()) {
            n->name = word;
          } else {
            n->name = n->typeText;
            n->typeText.clear();
          }
        } else if (n->parseState != ParseState::kName) {
          delete n;
          return nullptr;
        }
        n->parseState = ParseState::kAwaitingValue;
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
