#include "qxapi/workspace/host.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "qxapi/foundation/cert_key.h"
#include "qxapi/foundation/markup_node.h"
#include "qxapi/foundation/markup_style.h"
#include "qxapi/foundation/node_tree_file.h"
#include "qxapi/foundation/path_helpers.h"
#include "qxapi/guard/path_guard.h"
#include "qxapi/workspace/environ.h"
#include "qxapi/workspace/workspace_files.h"

namespace qxapi::workspace {
namespace {

const char* const kIdentity[] = {"name", "lang", "target-platform", "target-age"};

std::string registryPath() {
  const std::string cf = QX_Environ::getCommonProgramFiles();
  return cf.empty() ? cf : cf + "\\" + detail::kExtensionRegistryName;
}

std::string rightsFolder() {
  const std::string pf = QX_Environ::getProgramFiles();
  return pf.empty() ? pf : pf + "\\Rights";
}

std::string value(const QX_Node* rule, const char* name) { return rule->getAttribute(name, false); }

struct FileCloser {
  void operator()(FILE* f) const { fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File openRead(const std::string& path) { return File(detail::openRegularFile(path)); }

// The registry tree, or null when there is none (or no readable one).
std::unique_ptr<QX_Node> loadRegistry() {
  const std::string path = registryPath();
  if (path.empty()) return nullptr;
  File f = openRead(path);
  if (!f) return nullptr;
  return std::unique_ptr<QX_Node>(io::takeENode(f.get(), nullptr));
}

// The sheet at `path`, or null.
std::unique_ptr<QX_Node> loadSheet(const std::string& path) {
  File f = openRead(path);
  if (!f) return nullptr;
  return std::unique_ptr<QX_Node>(takeStyle(f.get()));
}

}  // namespace

QX_Host::QX_Host(WORK_STATION station, HOST_TARGET target, HOST_USER_TYPE type)
    : station_(station),
      target_(target),
      type_(type),
      publicKey_(new certificate::QX_CertKey(0, 0)),
      protectedKey_(new certificate::QX_CertKey(0, 0)),
      privateKey_(new certificate::QX_CertKey(0, 0)) {}

QX_Host::~QX_Host() {
  delete publicKey_;
  delete protectedKey_;
  delete privateKey_;
}

int QX_Host::installExtension(const std::string& path) {
  const std::string rights = rightsFolder();
  if (rights.empty() || registryPath().empty()) return 0;
  std::unique_ptr<QX_Node> sheet = loadSheet(path);
  if (!sheet) return 0;
  auto& rules = sheet->children;
  auto it = std::find_if(rules.begin(), rules.end(),
                         [](const QX_Node* r) { return r->content == "$extension"; });
  if (it == rules.end()) return 0;
  const std::string name = detail::extensionName(*it);
  if (name.empty()) return 0;
  // The registry frees the rule once it takes it, so it leaves the sheet
  // first; a refused rule goes back where it was.
  QX_Node* rule = *it;
  const size_t at = static_cast<size_t>(it - rules.begin());
  rules.erase(it);
  const int result = addExtension(rule);
  if (result != 1) rules.insert(rules.begin() + static_cast<std::ptrdiff_t>(at), rule);
  sheet.reset();

  const std::string installed = rights + "\\" + name + ".ext";
  detail::copyFile(path, installed, detail::CopyMode::kReplace);
  if (io::isFileExist(path + ".uninstall")) {
    detail::copyFile(path + ".uninstall", installed + ".uninstall", detail::CopyMode::kReplace);
  }
  detail::runInstallScript(path + ".install", name);
  return result;
}

int QX_Host::addExtension(QX_Node* description) {
  const std::string path = registryPath();
  if (description == nullptr || path.empty()) return 0;
  std::unique_ptr<QX_Node> root;
  {
    File f = openRead(path);
    if (!f && errno != ENOENT) return 0;  // there, but not readable: not replaced
    if (f) {
      root.reset(io::takeENode(f.get(), nullptr));
      if (!root) return 0;
      for (const QX_Node* child : root->children) {
        bool same = true;
        for (const char* key : kIdentity)
          same = same && value(child, key) == value(description, key);
        if (same) return 0;
      }
    } else {
      root = std::make_unique<QX_Node>("extension");
      root->hasChildren = true;
      root->emptyElement = false;
    }
  }
  root->children.push_back(description);
  // The file form writes nothing without a usable key or for a tree too deep.
  const bool saved = detail::saveWhole(path, [&root](FILE* f) {
    io::saveENode(root.get(), f, nullptr);
    return ftell(f) > 0;
  });
  if (!saved) {
    root->children.pop_back();  // still the caller's
    return 0;
  }
  return 1;
}

std::vector<io::QX_Key> QX_Host::getExtension(const std::string& lang, const std::string& attribute,
                                              const std::string& targetAge) {
  std::vector<io::QX_Key> out;
  std::unique_ptr<QX_Node> root = loadRegistry();
  if (!root) return out;
  for (const QX_Node* child : root->children) {
    if (value(child, "lang") != lang) continue;
    if (!targetAge.empty() && value(child, "target-age") != targetAge) continue;
    const std::string name = value(child, "name");
    if (std::any_of(out.begin(), out.end(), [&](const io::QX_Key& k) { return k.name == name; })) {
      continue;
    }
    out.push_back(io::QX_Key{0, name, child->getAttribute(attribute, false), lang});
  }
  return out;
}

std::unique_ptr<std::vector<std::string>> QX_Host::getExtensionFiles(const std::string& name,
                                                                     const std::string& gender,
                                                                     const std::string& lang,
                                                                     const std::string& targetAge) {
  auto files = std::make_unique<std::vector<std::string>>();
  const std::string rights = rightsFolder();
  std::unique_ptr<QX_Node> root = loadRegistry();
  if (!root || rights.empty()) return nullptr;
  for (const QX_Node* child : root->children) {
    if (!lang.empty() && value(child, "lang") != lang) continue;
    if (value(child, "name") != name) continue;
    if (!targetAge.empty() && value(child, "target-age") != targetAge) continue;
    const std::string installed = detail::extensionName(child);
    if (installed.empty()) continue;
    std::unique_ptr<QX_Node> sheet = loadSheet(rights + "\\" + installed + ".ext");
    if (!sheet) continue;
    const QX_Node* rule = sheet->getChildByContent("$extension", false, false);
    if (rule == nullptr) continue;
    for (const QX_Attribute* d : rule->attributes) {
      const bool taken = (gender.empty() && d->name == "link") ||
                         (d->name == "female-link" && gender == "female") ||
                         (d->name == "male-link" && gender == "male");
      // Links name files below the Rights folder; anything else is skipped.
      if (taken && guard::isSafeRelativePath(d->value)) files->push_back(rights + "\\" + d->value);
    }
  }
  if (files->empty()) return nullptr;
  return files;
}

}  // namespace qxapi::workspace
