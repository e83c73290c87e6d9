/*
 * Turns Java-like source into QX_Instruction nodes with one character-driven loop, take(), which
 * gathers characters into a word and commits it to the node when a separator arrives. It calls
 * list() for argument lists and right-hand sides and body() for braces, and both call take() again
 * for their items, so nesting in the source becomes recursion. The PARSING_SETTING handed down
 * tells a read what it is for and carries back whether a ',' ended it. A shared depth count and a
 * flag that stays set unwind the whole recursion once the limit is passed.
 */
#include "qxapi/script/java_reader.h"

#include <string>

#include "qxapi/foundation/markup_reader.h"
#include "qxapi/script/reader_detail.h"

namespace {

using script_detail::Dialect;

constexpr Dialect kJava = Dialect::kJava;

class JavaFileReader {
 public:
  explicit JavaFileReader(FILE* file) : file_(file) {}

  QX_Instruction* take(PARSING_SETTING& s);
  void list(QX_Instruction* n, ReadMode mode, PARSING_SETTING& caller);
  // Why the outermost read gave null.
  JavaReadStop stop() const {
    if (tooDeep_) return JavaReadStop::kTooDeep;
    return closer_ == ')'   ? JavaReadStop::kStrayParen
           : closer_ == '}' ? JavaReadStop::kStrayBrace
                            : JavaReadStop::kEnd;
  }

 private:
  int get() { return getc_unlocked(file_); }
  // Stdio guarantees a single pushed-back character, so nothing here may look further ahead than
  // one.
  int peek() {
    int c = getc_unlocked(file_);
    if (c != EOF) ungetc(c, file_);
    return c;
  }
  // Counts one more list or body: with the limit at 200, the 200th nested level is entered and the
  // 201st sets tooDeep_. The flag is never cleared, so later take() calls give null and each
  // caller deletes its own node on the way out. A refused enter() leaves depth_ alone, so list()
  // and body() return without decrementing it.
  bool enter() {
    if (depth_ >= kMaxScriptDepth) tooDeep_ = true;
    if (tooDeep_) return false;
    ++depth_;
    return true;
  }
  void body(QX_Instruction* n);

  FILE* file_;
  int depth_ = 0;
  bool tooDeep_ = false;
  int closer_ = 0;  // the ')' or '}' that ended a read outside any nesting
};

QX_Instruction* JavaFileReader::take(PARSING_SETTING& s) {
  if (tooDeep_) return nullptr;
  auto* n = new QX_Instruction;
  std::string word;
  bool literal = false;
  for (;;) {
    const int c = get();
    std::string op;
    switch (c) {
      case EOF:
      case '\t':
      case '\r':
      case ' ':
        // `literal` goes along with the word because a quoted "" leaves `word` empty and would
        // otherwise look like no operand.
        script_detail::endWord<kJava>(n, word, literal);
        literal = false;
        if (c == EOF) {
          if (n->parseState != ParseState::kNothing) return n;
          delete n;
          return nullptr;
        }
        continue;
      case '\n':
        continue;
      case '!':
      case '<':
      case '>':
        op.assign(1, static_cast<char>(c));
        if (peek() == '=') op += static_cast<char>(get());
        break;
      case '-':
        // A minus before a digit, with nothing read yet, signs the number.
        if (n->parseState == ParseState::kNothing && word.empty() && !literal &&
            script_detail::isDigit(peek())) {
          word += '-';
          continue;
        }
        // In `a-1` the word "a" is pending, so the '-' is an operator and the 1 becomes the next
        // node; in `a--1` the second '-' meets a fresh node and signs the number.
        op = "-";
        break;
      case '%':
      case '*':
      case '+':
      case '?':
      case '^':
      case '|':
        op.assign(1, static_cast<char>(c));
        break;
      case '/': {
        const int next = peek();
        if (next == '/' || next == '*') {
          // The '/' is consumed but the second character was only peeked at, so JumpComment still
          // finds the '/' or '*' in the stream.
          JumpComment(file_);
          continue;
        }
        op = "/";
        break;
      }
      case '"': {
        std::string text;
        getStringByDoubleQuote(file_, text);
        word += text;
        literal = true;
        n->typeText = "String";
        continue;
      }
      case '\'': {
        std::string text;
        getStringByQuote(file_, text);
        word += text;
        literal = true;
        n->typeText = "char";
        continue;
      }
      case '#':
      case '@': {
        int d = get();
        while (d != EOF && d != '\n' && d != '\r') d = get();
        // The line end goes back so that the switch treats it as usual: a '\r' still ends a
        // pending word.
        if (d != EOF) ungetc(d, file_);
        continue;
      }
      case '(':
        // The list is attached to this node and reading goes on in it, so in `void f(int a) { }`
        // the '{' after the ')' opens a body on the same node.
        if (script_detail::openList<kJava>(n, word)) list(n, ReadMode::kArgument, s);
        if (tooDeep_) {
          delete n;
          return nullptr;
        }
        continue;
      case ')':
      case '}':
        if (s.mode == ReadMode::kArgument && script_detail::finishNode<kJava>(n, word, literal)) {
          n->isEnd = true;
          return n;
        }
        // Inside a nesting this character is the normal close of a list or body and null merely
        // ends that loop; only at depth 0 is it kept for stop() to report.
        if (depth_ == 0) closer_ = c;
        delete n;
        return nullptr;
      case ',':
        // In an argument list a ',' finishes the item as ')' does.
        if (script_detail::finishNode<kJava>(n, word, literal)) {
          if (s.mode != ReadMode::kArgument) s.commaSeen = true;
          return n;
        }
        continue;
      case ':':
        n->operatorText = word;
        return n;
      case ';':
        if (script_detail::finishNode<kJava>(n, word, literal)) {
          n->isEnd = true;
          return n;
        }
        continue;
      case '=':
        if (peek() == '=') {
          get();
          op = "==";
          break;
        }
        // In `a=1` the target "a" is still in `word` while the nested read takes the 1; finishNode
        // gets it afterwards.
        list(n, ReadMode::kRightHandSide, s);
        if (tooDeep_) {
          delete n;
          return nullptr;
        }
        if (script_detail::finishNode<kJava>(n, word, literal)) {
          n->operatorText = "=";
          n->kind = InstructionKind::kAffectation;
          return n;
        }
        continue;
      case '{':
        script_detail::openBody<kJava>(n, word);
        body(n);
        if (tooDeep_) {
          delete n;
          return nullptr;
        }
        return n;
      default:
        word += static_cast<char>(c);
        continue;
    }
    // An operator finishes the operand; with nothing to finish it is dropped.
    if (script_detail::finishNode<kJava>(n, word, literal)) {
      // `i<=10;` gives a node for i with operator "<=", and the next read gives 10 with isEnd set
      // by the ';'.
      n->operatorText = op;
      return n;
    }
  }
}

void JavaFileReader::list(QX_Instruction* n, ReadMode mode, PARSING_SETTING& caller) {
  if (!enter()) return;
  PARSING_SETTING setting{mode, false};
  QX_InstructionList& items = mode == ReadMode::kArgument ? n->arguments : n->rightHandSide;
  QX_Instruction* previous = nullptr;
  while (QX_Instruction* item = take(setting)) {
    item->parent = n;
    item->previous = previous;
    item->isArgument = true;
    items.push_back(item);
    previous = item;
    if (mode == ReadMode::kArgument) {
      if (item->isEnd) break;
    } else if (setting.commaSeen) {
      setting.commaSeen = false;
      caller.commaSeen = true;
      break;
    } else if (item->isEnd) {
      // The ';' was consumed by the item's read, so the enclosing statement has to be told that it
      // ended too.
      n->isEnd = true;
      break;
    }
  }
  --depth_;
}

void JavaFileReader::body(QX_Instruction* n) {
  if (!enter()) return;
  PARSING_SETTING setting;
  QX_Instruction* previous = nullptr;
  while (QX_Instruction* member = take(setting)) {
    member->parent = n;
    member->previous = previous;
    if (previous != nullptr && setting.commaSeen) {
      // In `int a, b;` the second read sees a lone b with no type before it. If that word was
      // stored as the type it is moved to the name, and then the type of a is copied over.
      if (member->name.empty()) member->name = member->typeText;
      member->typeText = previous->typeText;
    }
    if (member->access == AccessLevel::kPublic) {
      n->publicMembers.push_back(member);
    } else if (member->access == AccessLevel::kProtected) {
      n->protectedMembers.push_back(member);
    } else {
      n->privateMembers.push_back(member);
    }
    if (member->isEnd) {
      // A finished statement cuts the chain, so the next member neither links back to it nor takes
      // over its type.
      previous = nullptr;
      setting.commaSeen = false;
    } else {
      previous = member;
    }
  }
  --depth_;
}

}  // namespace

QX_Instruction* takeJavaInstruction(FILE* file, PARSING_SETTING& setting) {
  return takeJavaInstruction(file, setting, nullptr);
}

QX_Instruction* takeJavaInstruction(FILE* file, PARSING_SETTING& setting, JavaReadStop* stop) {
  if (stop != nullptr) *stop = JavaReadStop::kEnd;
  if (file == nullptr) return nullptr;
  JavaFileReader reader(file);
  QX_Instruction* node = reader.take(setting);
  if (node == nullptr && stop != nullptr) *stop = reader.stop();
  return node;
}

void getJavaArgument(FILE* file, QX_Instruction* node) {
  if (file == nullptr || node == nullptr) return;
  JavaFileReader reader(file);
  PARSING_SETTING setting{ReadMode::kArgument, false};
  reader.list(node, ReadMode::kArgument, setting);
}
