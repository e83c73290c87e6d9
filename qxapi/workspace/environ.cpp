#include "qxapi/workspace/environ.h"

#include <cstdlib>
#include <cstring>

#include "qxapi/foundation/path_helpers.h"
#include "qxapi/foundation/string_record.h"
#include "qxapi/workspace/workspace_files.h"

namespace qxapi::workspace {
namespace {

// Value of a variable; "" when unset.
std::string variable(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::string() : std::string(v);
}

std::string userFolderNameOf(int userId) { return "U" + std::to_string(userId); }

std::string getPublicKelpoFolder(const char* name) {
  std::string v = variable(name);
  return v.empty() ? v : v + "\\kelpo";
}

std::string getPrivateKelpoFolder(const char* name, const std::string& userFolderName) {
  std::string v = variable(name);
  return v.empty() ? v : v + "\\kelpo\\" + userFolderName;
}

}  // namespace

QX_Environ::QX_Environ(int userId) : userFolderName_(userFolderNameOf(userId)) {}

QX_Environ::~QX_Environ() {
  printf("Deleting environment\n");
  fflush(stdout);
}

std::string QX_Environ::getAllUsersProfile() { return getPublicKelpoFolder("ALLUSERSPROFILE"); }
std::string QX_Environ::getCommonProgramFiles() {
  return getPublicKelpoFolder("CommonProgramFiles");
}
std::string QX_Environ::getHomeDrive() { return getPublicKelpoFolder("HOMEDRIVE"); }
std::string QX_Environ::getProgramData() { return getPublicKelpoFolder("ProgramData"); }
std::string QX_Environ::getProgramFiles() { return getPublicKelpoFolder("ProgramFiles"); }
std::string QX_Environ::getPSModulePath() { return getPublicKelpoFolder("PSModulePath"); }
std::string QX_Environ::getPublic() { return getPublicKelpoFolder("PUBLIC"); }
std::string QX_Environ::getSystemDrive() { return getPublicKelpoFolder("SystemDrive"); }
std::string QX_Environ::getSystemRoot() { return getPublicKelpoFolder("SystemRoot"); }
std::string QX_Environ::getWatcom() { return getPublicKelpoFolder("WATCOM"); }
std::string QX_Environ::getWindir() { return getPublicKelpoFolder("windir"); }

std::string QX_Environ::getAppData(int userId) {
  return getPrivateKelpoFolder("APPDATA", userFolderNameOf(userId));
}
std::string QX_Environ::getHomePath(int userId) {
  return getPrivateKelpoFolder("HOMEPATH", userFolderNameOf(userId));
}
std::string QX_Environ::getLocalAppData(int userId) {
  return getPrivateKelpoFolder("LOCALAPPDATA", userFolderNameOf(userId));
}
std::string QX_Environ::getTemp(int userId) {
  return getPrivateKelpoFolder("TEMP", userFolderNameOf(userId));
}
std::string QX_Environ::getUserProfile(int userId) {
  return getPrivateKelpoFolder("USERPROFILE", userFolderNameOf(userId));
}

std::string QX_Environ::getComSpec() {
  const char* v = std::getenv("ComSpec");
  if (v == nullptr) return std::string();
  return io::getFileFolderName(v) + "kelpo.exe";
}

std::string QX_Environ::getEnv(const std::string& name) { return variable(name.c_str()); }

int QX_Environ::putEnv(const std::string& name, const std::string& value) {
  return setenv(name.c_str(), value.c_str(), 1);
}

int userPoint::operator>>(FILE* file) const {
  if (file == nullptr) return 0;
  const bool ok = detail::writeInt32(file, first) && detail::writeInt32(file, second) &&
                  io::writeString(file, text) == 1 + strlen(text.c_str());
  return ok ? 1 : 0;
}

int userPoint::operator<<(FILE* file) {
  if (file == nullptr) return 0;
  int32_t a = 0;
  int32_t b = 0;
  std::string t;
  if (!detail::readInt32(file, &a) || !detail::readInt32(file, &b) ||
      !io::readStringChecked(file, t)) {
    return 0;
  }
  first = a;
  second = b;
  text = std::move(t);
  return 1;
}

}  // namespace qxapi::workspace
