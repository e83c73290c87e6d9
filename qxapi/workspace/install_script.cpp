#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qxapi/foundation/path_helpers.h"
#include "qxapi/guard/path_guard.h"
#include "qxapi/script/js_reader.h"
#include "qxapi/workspace/environ.h"
#include "qxapi/workspace/path_keywords.h"
#include "qxapi/workspace/workspace_files.h"

namespace qxapi::workspace {
namespace {

// The reader keeps a carriage return at a word's edge; a CRLF script would
// otherwise read "\rCALL" for every statement after the first.
std::string word(const std::string& s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && s[begin] == '\r') ++begin;
  while (end > begin && s[end - 1] == '\r') --end;
  return s.substr(begin, end - begin);
}

// A command path: keywords expanded, normalised, the script's folder put in
// front of a relative one.
std::string resolve(const std::string& text, const std::string& base) {
  std::string path = io::extractPath(text);
  if (!io::isFileAbsolutePath(path)) path = base + path;
  return path;
}

// The folders a script may copy from and into, as real paths: the script's
// folder and the non-empty workspace folders of {sd}, {pf}, {cf}, {tmp},
// {kelpo} and {drive:Path} that exist.
std::vector<std::string> allowedRoots(const std::string& base) {
  std::vector<std::string> roots;
  const std::string folders[] = {base.empty() ? std::string(".") : base,
                                 QX_Environ::getSystemDrive(),
                                 QX_Environ::getProgramFiles(),
                                 QX_Environ::getCommonProgramFiles(),
                                 QX_Environ::getTemp(0),
                                 QX_Environ::getWindir(),
                                 QX_Environ::getSystemRoot()};
  for (const std::string& f : folders) {
    if (f.empty()) continue;
    std::string real = detail::realPathOf(f);
    if (!real.empty()) roots.push_back(std::move(real));
  }
  return roots;
}

bool underAny(const std::string& real, const std::vector<std::string>& roots) {
  for (const std::string& root : roots) {
    if (detail::isUnderFolder(real, root)) return true;
  }
  return false;
}

// Copies when both ends stay inside the allowed folders: the source by its
// real path, the destination in its real folder, never through a link.
void checkedCopy(const std::string& source, const std::string& destination,
                 const std::vector<std::string>& roots) {
  const std::string from = detail::realPathOf(source);
  if (!underAny(from, roots)) return;
  const std::string to = guard::toSystemPath(destination);
  const size_t slash = to.rfind('/');
  const std::string name = slash == std::string::npos ? to : to.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return;
  const std::string folder =
      detail::realPathOf(slash == std::string::npos ? "." : to.substr(0, slash + 1));
  if (!underAny(folder, roots)) return;
  detail::copyFile(from, folder + "/" + name, detail::CopyMode::kTruncateNoFollow);
}

struct FileCloser {
  void operator()(FILE* f) const { fclose(f); }
};

}  // namespace

int QX_Environ::cmd(const std::string& path, int) {
  std::unique_ptr<FILE, FileCloser> file(fopen(guard::toSystemPath(path).c_str(), "rb"));
  if (!file) return 0;
  const std::string base = io::getFileFolderName(path);
  const std::vector<std::string> roots = allowedRoots(base);
  while (QX_Instruction* statement = takeJSInstruction(file.get())) {
    std::unique_ptr<QX_Instruction> owned(statement);
    if (word(statement->typeText) != "CALL") continue;
    const std::string command = word(statement->name);
    if (command == "COPY") {
      std::string source;
      std::string destination;
      if (statement->arguments.size() >= 2) {
        source = statement->arguments[0]->operatorText;
        destination = statement->arguments[1]->operatorText;
      }
      source = resolve(source, base);
      destination = resolve(destination, base);
      if (!source.empty() && !destination.empty()) checkedCopy(source, destination, roots);
    } else if (command == "MKDIR") {
      // Recognised and resolved; it changes nothing.
      const std::string folder = resolve(
          statement->arguments.empty() ? std::string() : statement->arguments[0]->operatorText,
          base);
      (void)folder;
    }
  }
  return 1;
}

}  // namespace qxapi::workspace
