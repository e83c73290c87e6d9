// The host record (station, target, user type and three key objects) and the
// extension registry: a node-tree file "<common program files>\Do0vedo5"
// whose root "extension" holds every registered "$extension" rule, with the
// installed descriptions and uninstall scripts in "<program files>\Rights".
// A host owns its keys and is not copyable. Registry calls load, change and
// save the whole file, without locking: one caller at a time. The registry
// and the installed copies are written whole through a temporary and a
// rename, never through a link; files are read only when regular.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qxapi/foundation/key_table.h"

class QX_Node;

namespace qxapi::certificate {
class QX_CertKey;
}

namespace qxapi::workspace {

// Stored and answered unchanged; no values are named.
enum WORK_STATION : int32_t {};
enum HOST_TARGET : int32_t {};
enum HOST_USER_TYPE : int32_t {};

class QX_Host {
 public:
  QX_Host(WORK_STATION station, HOST_TARGET target, HOST_USER_TYPE type);
  QX_Host(const QX_Host&) = delete;
  QX_Host& operator=(const QX_Host&) = delete;
  ~QX_Host();

  void setStation(WORK_STATION s) { station_ = s; }
  void setTarget(HOST_TARGET t) { target_ = t; }
  void setType(HOST_USER_TYPE t) { type_ = t; }
  WORK_STATION getStation() const { return station_; }
  HOST_TARGET getTarget() const { return target_; }
  HOST_USER_TYPE getType() const { return type_; }
  certificate::QX_CertKey* getPublicKey() const { return publicKey_; }
  certificate::QX_CertKey* getProtectedKey() const { return protectedKey_; }
  certificate::QX_CertKey* getPrivateKey() const { return privateKey_; }

  // Installs the extension described at `path` (the first "$extension" rule
  // of the sheet): registers it, copies the description (and `path`
  // + ".uninstall") to the Rights folder and runs `path` + ".install", also
  // when it was registered before. 1 when it was added to the registry;
  // 0 otherwise, and with no copy or script when the sheet holds no such rule,
  // its name is not one component, or a workspace folder is empty.
  int installExtension(const std::string& path);
  // 1: the registry took `description` (it is freed once saved; the caller
  // must have detached it). 0: refused (a duplicate of name, lang,
  // target-platform and target-age, an unreadable registry, a failed save);
  // the node stays the caller's.
  int addExtension(QX_Node* description);
  // One entry per registered name of language `lang` (and target age, unless
  // empty): name, the value of `attribute`, and `lang` as the comment; ids 0.
  std::vector<io::QX_Key> getExtension(const std::string& lang, const std::string& attribute,
                                       const std::string& targetAge);
  // Rights-folder paths of the matching extension's "link" files (gender
  // empty), "female-link" or "male-link" files; null when none was found.
  std::unique_ptr<std::vector<std::string>> getExtensionFiles(const std::string& name,
                                                              const std::string& gender,
                                                              const std::string& lang,
                                                              const std::string& targetAge);

 private:
  WORK_STATION station_;
  HOST_TARGET target_;
  HOST_USER_TYPE type_;
  certificate::QX_CertKey* publicKey_;
  certificate::QX_CertKey* protectedKey_;
  certificate::QX_CertKey* privateKey_;
};

}  // namespace qxapi::workspace
