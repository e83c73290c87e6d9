#include "qxapi/workspace/user.h"

#include <cstring>
#include <memory>

#include "qxapi/foundation/cert_key.h"
#include "qxapi/foundation/string_record.h"
#include "qxapi/guard/path_guard.h"
#include "qxapi/workspace/environ.h"
#include "qxapi/workspace/workspace_files.h"

namespace qxapi::workspace {
namespace {

using certificate::QX_CertKey;
using detail::readInt32;
using detail::writeInt32;

constexpr int32_t kProfileFormat = 5;

struct FileCloser {
  void operator()(FILE* f) const { fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

std::string profilePath(int id) {
  const std::string folder = QX_Environ::getAllUsersProfile();
  return folder.empty() ? folder : folder + "\\U" + std::to_string(id) + "_PROFILE.bin";
}

bool writeText(FILE* f, const std::string& s) {
  return io::writeString(f, s) == 1 + strlen(s.c_str());
}

// A profile read whole before anything of the user changes.
struct Profile {
  QX_UserStatement statement;
  int32_t spare = 0;
  QX_CertKey keys[3] = {QX_CertKey(0, 0), QX_CertKey(0, 0), QX_CertKey(0, 0)};
};

bool readProfile(FILE* f, const QX_UserStatement& current, Profile* p) {
  p->statement = current;
  int32_t format = 0;
  if (p->statement.operator<<(f) != 1 || !readInt32(f, &p->spare) || !readInt32(f, &format)) {
    return false;
  }
  for (QX_CertKey& k : p->keys) {
    if ((k << f) != 1) return false;
  }
  return true;
}

}  // namespace

int QX_UserStatement::operator>>(FILE* file) const {
  if (file == nullptr) return 0;
  bool ok = true;
  for (int32_t n : {number1, number2, number3, number4, number5}) ok = ok && writeInt32(file, n);
  for (const std::string* t :
       {&text1, &text2, &text3, &text4, &text5, &text6, &text7, &text8, &text9}) {
    ok = ok && writeText(file, *t);
  }
  ok = ok && writeInt32(file, number6) && writeInt32(file, number7);
  return ok ? 1 : 0;
}

int QX_UserStatement::operator<<(FILE* file) {
  if (file == nullptr) return 0;
  int32_t n[7];
  std::string t[9];
  for (int i = 0; i < 5; ++i) {
    if (!readInt32(file, &n[i])) return 0;
  }
  for (std::string& s : t) {
    if (!io::readStringChecked(file, s)) return 0;
  }
  if (!readInt32(file, &n[5]) || !readInt32(file, &n[6])) return 0;
  number1 = n[0];
  number2 = n[1];
  number3 = n[2];
  number4 = n[3];
  number5 = n[4];
  text1 = t[0];
  text2 = t[1];
  text3 = t[2];
  text4 = t[3];
  text5 = t[4];
  text6 = t[5];
  text7 = t[6];
  text8 = t[7];
  text9 = t[8];
  number6 = n[5];
  number7 = n[6];
  return 1;
}

int QX_UserStatement::operator>>(const std::string& path) const {
  File f(fopen(guard::toSystemPath(path).c_str(), "wb"));
  if (!f) return 0;
  const int ok = *this >> f.get();
  return fclose(f.release()) == 0 ? ok : 0;
}

int QX_UserStatement::operator<<(const std::string& path) {
  File f(fopen(guard::toSystemPath(path).c_str(), "rb"));
  if (!f) return 0;
  return *this << f.get();
}

QX_User::QX_User(int age, const std::string& name, const std::string& t2, const std::string& t3,
                 const std::string& t4, int minAge, int maxAge, const std::string& t5,
                 const std::string& t6, const std::string& country, const std::string& language,
                 const std::string& t9, USER_TYPE) {
  statement_.setAge(age);
  statement_.setMinAge(minAge);
  statement_.setMaxAge(maxAge);
  statement_.setCountry(country);
  statement_.setLanguage(language);
  statement_.text1 = name;
  statement_.text2 = t2;
  statement_.text3 = t3;
  statement_.text4 = t4;
  statement_.text5 = t5;
  statement_.text6 = t6;
  statement_.text7 = country;
  statement_.text8 = language;
  statement_.text9 = t9;
}

QX_User::~QX_User() {
  delete publicKey_;
  delete protectedKey_;
  delete privateKey_;
}

int QX_User::operator>>(FILE* file) {
  if (file == nullptr) return 0;
  bool ok =
      (statement_ >> file) == 1 && writeInt32(file, spare_) && writeInt32(file, kProfileFormat);
  for (QX_CertKey** slot : {&publicKey_, &protectedKey_, &privateKey_}) {
    if (*slot == nullptr) *slot = new QX_CertKey(1024, 64);
    ok = ok && (**slot >> file) == 1;
  }
  return ok ? 1 : 0;
}

int QX_User::readFrom(FILE* file, const int32_t* expectedId) {
  if (file == nullptr) return 0;
  Profile p;
  if (!readProfile(file, statement_, &p)) return 0;
  if (expectedId != nullptr && p.statement.number1 != *expectedId) return 0;
  statement_ = p.statement;
  spare_ = p.spare;
  QX_CertKey** slots[] = {&publicKey_, &protectedKey_, &privateKey_};
  for (int i = 0; i < 3; ++i) {
    if (*slots[i] == nullptr) *slots[i] = new QX_CertKey(0, 0);
    **slots[i] = p.keys[i];
  }
  return 1;
}

int QX_User::operator<<(FILE* file) { return readFrom(file, nullptr); }

int QX_User::operator>>(const std::string& path) {
  std::string target = path;
  if (path == "@" && QX_Environ::getAllUsersProfile().empty()) return 0;
  if (statement_.number1 <= 0) {
    const int32_t id =
        QX_Environ::generateUserId(statement_.text1, statement_.text2, statement_.text3);
    if (id < 0) return 0;
    statement_.number1 = id;
  }
  if (statement_.number2 < 1) statement_.number2 = 0;
  if (path == "@") target = profilePath(statement_.number1);
  const bool saved = detail::saveWhole(
      target, [this](FILE* f) { return (*this >> f) == 1; }, detail::FileAccess::kPrivate);
  return saved ? 1 : 0;
}

int QX_User::operator<<(const std::string& path) {
  File f(detail::openRegularFile(path));
  if (!f) return 0;
  return *this << f.get();
}

int QX_User::loadUser(int id) {
  const std::string path = profilePath(id);
  File f(path.empty() ? nullptr : detail::openRegularFile(path));
  if (!f) {
    printf("Unable to find user profile file\n");
    fflush(stdout);
    return 0;
  }
  const int32_t expected = id;
  return readFrom(f.get(), &expected);
}

#define QX_USER_FOLDER(getter)                              \
  std::string QX_User::getter() const {                     \
    const int32_t id = statement_.number1;                  \
    return id > 0 ? QX_Environ::getter(id) : std::string(); \
  }
QX_USER_FOLDER(getAppData)
QX_USER_FOLDER(getHomePath)
QX_USER_FOLDER(getLocalAppData)
QX_USER_FOLDER(getTemp)
QX_USER_FOLDER(getUserProfile)
#undef QX_USER_FOLDER

std::string QX_User::below(const char* folder) const {
  const std::string home = getHomePath();
  return home.empty() ? home : home + folder;
}

std::string QX_User::getSoftwarePath() const { return below("\\Private\\Softwares"); }
std::string QX_User::getFilePath() const { return below("\\Private\\Files"); }
std::string QX_User::getWorkPath() const { return below("\\Private\\Works"); }
std::string QX_User::getQuizPath() const { return below("\\Private\\Quiz"); }
std::string QX_User::getLessonPath() const { return below("\\Private\\Lessons"); }
std::string QX_User::getProjectionPath() const { return below("\\Private\\Projections"); }
std::string QX_User::getDocumentPath() const { return below("\\Private\\Documents"); }
std::string QX_User::getBookPath() const { return below("\\Private\\Books"); }
std::string QX_User::getMoviePath() const { return below("\\Private\\Movies"); }
std::string QX_User::getPicturePath() const { return below("\\Private\\Pictures"); }
std::string QX_User::getHomeworkPath() const { return below("\\Private\\Homeworks"); }
std::string QX_User::getSoundPath() const { return below("\\Private\\Sounds"); }
std::string QX_User::getDemonstrationPath() const { return below("\\Private\\Demonstrations"); }
std::string QX_User::getWebPath() const { return below("\\Private\\Web"); }
std::string QX_User::handleCertificatePath() const { return below("\\Protected\\Certificate"); }
std::string QX_User::handleClerkPath() const { return below("\\Protected\\Clerk"); }
std::string QX_User::handleDatabasePath() const { return below("\\Protected\\Database"); }
std::string QX_User::handleDisplayPath() const { return below("\\Protected\\Display"); }
std::string QX_User::handleRightsPath() const { return below("\\Protected\\Rights"); }

}  // namespace qxapi::workspace
