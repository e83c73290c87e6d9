#include "qxapi/workspace/virtual_server.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "qxapi/guard/path_guard.h"
#include "qxapi/workspace/environ.h"
#include "qxapi/workspace/workspace_files.h"

namespace qxapi::server {
namespace {

using workspace::detail::hasParentSegment;
using workspace::detail::realPathOf;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string escapeHtml(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

const char kPageHead[] =
    "<html><head><title> Virtualhost - Homepage </title>"
    "<meta target-environment=\"KELPO\"/></head><body>";

std::string notFoundPage(const std::string& path) {
  return std::string(kPageHead) + "<h3>Not Found</h3><p>" + escapeHtml(path) +
         " Can not be found among databases</p></body></html>";
}

bool isRegular(const std::string& path) {
  struct stat st;
  return stat(guard::toSystemPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
  struct stat st;
  return stat(guard::toSystemPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

QX_VirtualServer::QX_VirtualServer() {
  const std::string pf = workspace::QX_Environ::getProgramFiles();
  if (!pf.empty()) root_ = pf + "\\Virtualhost";
}

bool QX_VirtualServer::isUnderRoot(const std::string& path) const {
  return !root_.empty() && workspace::detail::isUnderFolder(realPathOf(path), realPathOf(root_));
}

std::unique_ptr<std::string> QX_VirtualServer::request(const std::string& url,
                                                       certificate::QX_CertKey*) {
  if (url.size() < 5 || strncasecmp(url.c_str(), "HTTP:", 5) != 0) return nullptr;
  std::string path = url.substr(5);
  printf("Protocol is http: %s\n", path.c_str());
  fflush(stdout);
  if (root_.empty() || path.find('\0') != std::string::npos || hasParentSegment(path)) {
    return std::make_unique<std::string>(notFoundPage(path));
  }
  const std::string requested = path;
  if (isMainFolder(path) == 1) {
    // A folder that resolves outside the root is Not Found; one that cannot
    // be listed at all answers null.
    if (!realPathOf(path).empty() && !isUnderRoot(path)) {
      return std::make_unique<std::string>(notFoundPage(requested));
    }
    return readMainIndex(path);
  }
  return std::make_unique<std::string>(readVirtualFile(path));
}

int QX_VirtualServer::isMainFolder(std::string& path) const {
  if (path.empty()) path = "/";
  // A folder named without its final separator is served as the folder.
  if (!isSeparator(path.back()) && !(root_.empty() ? false : isFolder(root_ + path))) return 0;
  std::string folder = path;
  if (!isSeparator(folder.back())) folder.push_back('/');
  for (const char* index : {"index.php", "index.html", "index.htm"}) {
    if (!root_.empty() && isRegular(root_ + folder + index)) {
      path = folder + index;
      return 0;
    }
  }
  path = root_ + folder;
  return 1;
}

std::unique_ptr<std::string> QX_VirtualServer::readMainIndex(const std::string& folder) const {
  if (!isUnderRoot(folder)) return nullptr;
  DIR* dir = opendir(guard::toSystemPath(folder).c_str());
  if (dir == nullptr) return nullptr;
  auto page = std::make_unique<std::string>(kPageHead);
  page->append("<div>");
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string shown = escapeHtml(name);
    page->append("<a href=\"").append(shown).append("\">").append(shown).append("</a><br/>");
  }
  closedir(dir);
  page->append("</div></body></html>");
  return page;
}

std::string QX_VirtualServer::readVirtualFile(const std::string& path) const {
  if (root_.empty() || path.find('\0') != std::string::npos || hasParentSegment(path)) {
    return notFoundPage(path);
  }
  const std::string full = root_ + path;
  if (!isUnderRoot(full)) return notFoundPage(path);
  // Non-blocking open and a regular-file check: a FIFO would never answer.
  const int fd = open(guard::toSystemPath(full).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return notFoundPage(path);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return notFoundPage(path);
  }
  std::string text;
  char buf[16384];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  if (!text.empty() && text.back() != '\n') text.push_back('\n');
  return text;
}

}  // namespace qxapi::server
