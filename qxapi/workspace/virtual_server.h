// The local virtual web host: answers request texts ("HTTP:" + a path) from
// the folder <program files>\kelpo\Virtualhost in-process, with a stored
// file, an index file, a generated folder listing or a generated Not Found
// page. Request paths are outside input: a ".." segment, a NUL, or a real
// path outside the real root (a link out, a sibling folder) is Not Found.
// Nothing is percent-decoded. No socket, no thread; one caller at a time.
#pragma once

#include <memory>
#include <string>

class QX_Node;

namespace qxapi::certificate {
class QX_CertKey;
}

namespace qxapi::server {

class QX_VirtualServer {
 public:
  QX_VirtualServer();

  // The page for `url`, or null when it does not begin with "HTTP:" (any
  // case). Prints "Protocol is http: <path>". The key is not used.
  std::unique_ptr<std::string> request(const std::string& url, certificate::QX_CertKey* key);
  std::unique_ptr<std::string> request(const std::string&, QX_Node*, QX_Node*,
                                       certificate::QX_CertKey*) {
    return nullptr;
  }

  // 1 when `path` names a folder without an index file; `path` then becomes
  // root + path. 0 for a file, with the first index file found appended to a
  // folder's path. An empty path is "/".
  int isMainFolder(std::string& path) const;
  // The listing page of a folder (a full path), or null when it cannot be
  // listed or lies outside the root.
  std::unique_ptr<std::string> readMainIndex(const std::string& folder) const;
  // The bytes of root + path, each line ending in "\n", or the Not Found page.
  std::string readVirtualFile(const std::string& path) const;

  const std::string& getRoot() const { return root_; }

 private:
  bool isUnderRoot(const std::string& path) const;

  std::string root_;
};

}  // namespace qxapi::server
