#include "qxapi/guard/path_guard.h"

namespace qxapi::guard {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string toSystemPath(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

bool isSafeRelativePath(std::string_view name) {
  if (name.empty() || isSeparator(name.front())) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  // A ':' anywhere is a drive letter, a scheme or an NTFS stream: never a
  // plain relative name.
  if (name.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !isSeparator(name[end])) ++end;
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool isSafeId(std::string_view id) {
  if (id.empty() || id == "." || id == "..") return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool resolveUnder(std::string_view root, std::string_view name, std::string* out) {
  if (!isSafeRelativePath(name)) return false;
  std::string base = toSystemPath(root);
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string joined = base.empty() ? toSystemPath(name) : base + "/" + toSystemPath(name);
  // With no ".." and no leading separator the join cannot climb out, but the
  // boundary check keeps that true should the rules above ever loosen.
  if (!base.empty() && (joined.compare(0, base.size(), base) != 0 ||
                        (base != "/" && joined[base.size()] != '/'))) {
    return false;
  }
  *out = std::move(joined);
  return true;
}

}  // namespace qxapi::guard
