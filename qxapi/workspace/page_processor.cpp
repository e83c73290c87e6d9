#include "qxapi/workspace/page_processor.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "qxapi/foundation/markup_reader.h"
#include "qxapi/foundation/path_helpers.h"
#include "qxapi/guard/path_guard.h"
#include "qxapi/script/js_reader.h"
#include "qxapi/workspace/workspace_files.h"

namespace {

// Nesting of included pages, and pages included in one run: a page that
// includes itself twice would otherwise fan out even under the depth limit.
constexpr int kMaxIncludeDepth = 16;
constexpr int kMaxIncludedPages = 256;

void line(const std::string& text) {
  printf("%s\n", text.c_str());
  fflush(stdout);
}

bool same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

QX_PhpGarber::QX_PhpGarber(std::string path) : sourcePath_(std::move(path)) {}

QX_PhpGarber::QX_PhpGarber(std::string path, Run* run, int depth)
    : sourcePath_(std::move(path)), run_(run), depth_(depth) {}

QX_PhpGarber::~QX_PhpGarber() {
  if (file_ != nullptr) fclose(file_);
  for (QX_Instruction* i : instructions_) delete i;
  for (auto& [number, db] : databases_) {
    delete db;
    line("Freeing database");
  }
}

qxapi::database::QX_DO* QX_PhpGarber::getPDO(long number) const {
  for (const auto& [n, db] : databases_) {
    if (n == number) return db;
  }
  return nullptr;
}

std::string QX_PhpGarber::garbe() {
  if (file_ != nullptr) fclose(file_);
  file_ = qxapi::workspace::detail::openRegularFile(sourcePath_);
  output_.clear();
  if (file_ == nullptr) return output_;
  if (depth_ == 0) {
    // The first page of a run: includes stay below its folder.
    std::string folder = qxapi::io::getFileFolderName(sourcePath_);
    ownRun_ =
        Run{qxapi::workspace::detail::realPathOf(folder.empty() ? std::string(".") : folder), 0};
    run_ = &ownRun_;
  }
  for (int c = fgetc(file_); c != EOF; c = fgetc(file_)) {
    if (c != '<') {
      output_.push_back(static_cast<char>(c));
      continue;
    }
    const int next = fgetc(file_);
    if (next == '?') {
      std::string letters;
      for (int i = 0; i < 3; ++i) {
        const int l = fgetc(file_);
        if (l == EOF) break;
        letters.push_back(static_cast<char>(l));
        if (l == '\n') break;
      }
      if (letters == "PHP") {
        treat();
      } else {
        // Not a block ("<?xml", "<?php"): the text is kept as it stands.
        output_.append("<?").append(letters);
      }
    } else if (next == EOF) {
      output_.push_back('<');
    } else if (next == '<') {
      // The second '<' may open a block itself.
      output_.push_back('<');
      ungetc(next, file_);
    } else {
      output_.push_back('<');
      output_.push_back(static_cast<char>(next));
    }
  }
  fclose(file_);
  file_ = nullptr;
  return output_;
}

void QX_PhpGarber::treat() {
  std::string word;
  for (;;) {
    const int c = fgetc(file_);
    if (c == EOF) return;
    if (c == '\t' || c == '\n' || c == ' ' || c == '\r') continue;
    if (c == '?') {
      const int n = fgetc(file_);
      if (n == '>') {
        int after = fgetc(file_);
        while (after == '\t' || after == ' ') after = fgetc(file_);
        if (after != '\n' && after != EOF) ungetc(after, file_);
        return;
      }
      word += "??";
    } else {
      word.push_back(static_cast<char>(c));
    }
    if (same(word, "ECHO")) {
      word.clear();
      echo();
    } else if (same(word, "INCLUDE")) {
      word.clear();
      include();
    } else if (word == "$") {
      word.clear();
      variable();
    } else if (same(word, "INT") || same(word, "CHAR") || same(word, "FLOAT") ||
               same(word, "DOUBLE") || same(word, "STRING") || same(word, "VAR") ||
               same(word, "CLASS")) {
      // The declaration is read again from its type name; should the
      // reader take nothing, go on after the word rather than read it again.
      const long end = ftell(file_);
      fseek(file_, -static_cast<long>(word.size()), SEEK_CUR);
      word.clear();
      variable();
      if (ftell(file_) <= end) fseek(file_, end, SEEK_SET);
    }
    if (c == ';') word.clear();
  }
}

void QX_PhpGarber::echo() {
  int c = fgetc(file_);
  while (c != EOF && c != '"' && c != '\'') c = fgetc(file_);
  if (c == EOF) return;
  std::string text;
  if (c == '"') {
    getStringByDoubleQuote(file_, text);
  } else {
    getStringByQuote(file_, text);
  }
  int after = fgetc(file_);
  while (after == '\t' || after == ' ') after = fgetc(file_);
  if (after != ';' && after != EOF) ungetc(after, file_);
  output_ += text;
}

void QX_PhpGarber::include() {
  int c = fgetc(file_);
  while (c != EOF && c != '(') c = fgetc(file_);
  if (c == EOF) return;
  std::unique_ptr<QX_Instruction> arguments(new QX_Instruction());
  getJSArgument(file_, arguments.get());
  if (arguments->arguments.empty() || run_ == nullptr) return;
  const std::string& name = arguments->arguments[0]->operatorText;
  if (!qxapi::guard::isSafeRelativePath(name)) return;
  if (depth_ + 1 > kMaxIncludeDepth || run_->pages >= kMaxIncludedPages) return;
  const std::string path = qxapi::io::getFileFolderName(sourcePath_) + name;
  // Strictly below: the first page's folder itself is no page.
  const std::string real = qxapi::workspace::detail::realPathOf(path);
  if (real == run_->folder || !qxapi::workspace::detail::isUnderFolder(real, run_->folder)) return;
  ++run_->pages;
  QX_PhpGarber page(path, run_, depth_ + 1);
  output_ += page.garbe();
}

void QX_PhpGarber::variable() {
  QX_Instruction* statement = takeJSInstruction(file_);
  if (statement == nullptr) return;
  switch (statement->kind) {
    case InstructionKind::kPlain:
      line("Data not initialize");
      break;
    case InstructionKind::kTypedValue:
      line("Data initialize");
      break;
    case InstructionKind::kClassDefinition:
      line("Class defining for future instance");
      break;
    case InstructionKind::kBody:
      line("New function detected");
      break;
    case InstructionKind::kCall:
      line("Caller found");
      call(statement);
      break;
    case InstructionKind::kAffectation:
      line("Object found");
      instance(statement);
      break;
    case InstructionKind::kStatement:
      line("Statement found");
      break;
    default:
      break;
  }
  instructions_.push_back(statement);
}

void QX_PhpGarber::instance(QX_Instruction* statement) {
  if (statement == nullptr || statement->parseState != ParseState::kFinished) return;
  const long number = newAddresse();
  const auto& args = statement->arguments;
  const std::string connection = args.empty() ? std::string() : args[0]->operatorText;
  const std::string user = args.size() < 2 ? std::string("root") : args[1]->operatorText;
  const std::string password = args.size() < 3 ? std::string() : args[2]->operatorText;
  auto* db = new qxapi::database::QX_DO(connection, user, password);
  statement->operatorText = std::to_string(number);
  databases_.emplace_back(number, db);
}

void QX_PhpGarber::call(QX_Instruction* statement) {
  if (statement == nullptr) return;
  const std::string& name = statement->name;
  std::string object = name;
  std::string member;
  const size_t stop = name.find_first_of(" \"'(");
  const size_t mark = name.find_first_of(".-");
  if (mark != std::string::npos && (stop == std::string::npos || mark < stop)) {
    const size_t split = std::min(name.find('.'), name.find("->"));
    if (split != std::string::npos) {
      object = name.substr(0, split);
      for (size_t i = split; i < name.size(); ++i) {
        if (name[i] == '.') continue;
        if (name.compare(i, 2, "->") == 0) {
          ++i;
          continue;
        }
        member.push_back(name[i]);
      }
    }
  }
  line("{");
  const QX_Instruction* found = nullptr;
  for (const QX_Instruction* i : instructions_) {
    if (same(i->name, object.c_str()) && same(i->typeText, "PDO")) {
      found = i;
      break;
    }
  }
  if (found == nullptr) {
    line("}");
    return;
  }
  line("\t" + found->name + " - " + found->typeText + statement->typeText + " - " + member);
  if (!same(member, "QUERY")) return;
  line("Need request on datanase");
  qxapi::database::QX_DO* db = getPDO(std::atol(found->operatorText.c_str()));
  if (db != nullptr && !statement->arguments.empty()) {
    db->query(statement->arguments[0]->operatorText);
  }
}
