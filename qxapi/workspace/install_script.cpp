#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qxapi/foundation/markup_node.h"
#include "qxapi/foundation/node_tree_file.h"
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

// What the workspace keeps, as real paths, so that no script replaces it.
struct OwnedFiles {
  std::string registryFolder;  // the id registries and the extension registry
  std::string processFolder;   // every process table and process folder
  std::string profileFolder;   // the user profiles
  std::string rightsFolder;    // installed descriptions and uninstall scripts
  // Files linked by the other registered extensions, with their names.
  std::vector<std::pair<std::string, std::string>> linked;
};

std::string realOf(const std::string& folder) {
  return folder.empty() ? folder : detail::realPathOf(folder);
}

// The real path of `path`'s folder joined with its last name; "" when the
// folder does not resolve.
std::string realFilePath(const std::string& path) {
  const std::string system = guard::toSystemPath(path);
  const size_t slash = system.rfind('/');
  const std::string folder =
      detail::realPathOf(slash == std::string::npos ? "." : system.substr(0, slash + 1));
  if (folder.empty()) return folder;
  return folder + "/" + (slash == std::string::npos ? system : system.substr(slash + 1));
}

OwnedFiles ownedFiles(const std::string& own) {
  OwnedFiles owned;
  const std::string cf = QX_Environ::getCommonProgramFiles();
  const std::string pf = QX_Environ::getProgramFiles();
  owned.registryFolder = realOf(cf);
  owned.processFolder = realOf(pf.empty() ? pf : pf + "\\proc");
  owned.profileFolder = realOf(QX_Environ::getAllUsersProfile());
  owned.rightsFolder = realOf(pf.empty() ? pf : pf + "\\Rights");
  if (cf.empty() || pf.empty()) return owned;
  FILE* f = detail::openRegularFile(cf + "\\" + detail::kExtensionRegistryName);
  if (f == nullptr) return owned;
  std::unique_ptr<QX_Node> root(io::takeENode(f, nullptr));
  fclose(f);
  if (!root) return owned;
  for (const QX_Node* rule : root->children) {
    const std::string name = detail::extensionName(rule);
    if (name.empty() || name == own) continue;
    for (const QX_Attribute* d : rule->attributes) {
      if (d->name != "link" && d->name != "female-link" && d->name != "male-link") continue;
      if (!guard::isSafeRelativePath(d->value)) continue;
      const std::string real = realFilePath(pf + "\\Rights\\" + d->value);
      if (!real.empty()) owned.linked.emplace_back(real, name);
    }
  }
  return owned;
}

bool endsWith(const std::string& s, const char* tail) {
  const size_t n = strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// "U<digits>_PROFILE.bin"
bool isProfileName(const std::string& name) {
  if (name.size() < 14 || name[0] != 'U' || !endsWith(name, "_PROFILE.bin")) return false;
  const size_t digits = name.size() - 13;
  for (size_t i = 1; i <= digits; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

// Why the workspace keeps the file `name` in the real folder `folder`; ""
// when a script may write it.
std::string ownerOf(const std::string& folder, const std::string& name,
                    const OwnedFiles& owned) {
  if (!owned.registryFolder.empty() && folder == owned.registryFolder &&
      (endsWith(name, "_arch.bin") || name == detail::kExtensionRegistryName)) {
    return "a workspace registry";
  }
  if (detail::isUnderFolder(folder, owned.processFolder)) return "a process table folder";
  if (!owned.profileFolder.empty() && folder == owned.profileFolder && isProfileName(name)) {
    return "a user profile";
  }
  if (!owned.rightsFolder.empty() && folder == owned.rightsFolder &&
      (endsWith(name, ".ext") || endsWith(name, ".ext.uninstall"))) {
    return "an installed extension description";
  }
  const std::string path = folder + "/" + name;
  for (const auto& [file, extension] : owned.linked) {
    if (file == path) return "a file of the extension " + extension;
  }
  return std::string();
}

// Copies when both ends stay inside the allowed folders and the destination
// is nothing the workspace keeps: the source by its real path, the
// destination in its real folder, never through a link.
void checkedCopy(const std::string& source, const std::string& destination,
                 const std::vector<std::string>& roots, const OwnedFiles& owned) {
  const std::string from = detail::realPathOf(source);
  if (!underAny(from, roots)) return;
  const std::string to = guard::toSystemPath(destination);
  const size_t slash = to.rfind('/');
  const std::string name = slash == std::string::npos ? to : to.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return;
  const std::string folder =
      detail::realPathOf(slash == std::string::npos ? "." : to.substr(0, slash + 1));
  if (!underAny(folder, roots)) return;
  const std::string owner = ownerOf(folder, name, owned);
  if (!owner.empty()) {
    printf("Install script: copy to %s skipped, it is %s\n", destination.c_str(), owner.c_str());
    fflush(stdout);
    return;
  }
  detail::copyFile(from, folder + "/" + name, detail::CopyMode::kTruncateNoFollow);
}

struct FileCloser {
  void operator()(FILE* f) const { fclose(f); }
};

}  // namespace

int QX_Environ::cmd(const std::string& path, int) { return detail::runInstallScript(path, ""); }

namespace detail {

int runInstallScript(const std::string& path, const std::string& own) {
  std::unique_ptr<FILE, FileCloser> file(openRegularFile(path));
  if (!file) return 0;
  const std::string base = io::getFileFolderName(path);
  const std::vector<std::string> roots = allowedRoots(base);
  const OwnedFiles owned = ownedFiles(own);
  while (QX_Instruction* statement = takeJSInstruction(file.get())) {
    std::unique_ptr<QX_Instruction> held(statement);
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
      if (!source.empty() && !destination.empty()) {
        checkedCopy(source, destination, roots, owned);
      }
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

}  // namespace detail
}  // namespace qxapi::workspace
