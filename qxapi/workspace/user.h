// Workspace users: a user statement (the user's rights record with the
// user's numbers and texts), a spare number and three key objects, stored as
// a profile file "U<id>_PROFILE.bin" in the all-users profile folder. A user
// owns its keys and is not copyable. The profile holds the private key in
// the clear, so it is written 0600, whole through a temporary and a rename,
// and never through a link; it is read only when a regular file.
// Single-threaded.
//
// Profile (native little-endian): numbers 1-5 (int32) | texts 1-9 (string
// records) | numbers 6, 7 | spare number | int32 5 (format, not tested) |
// public, protected, private key (key file form).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "qxapi/library/right.h"

namespace qxapi::certificate {
class QX_CertKey;
}

namespace qxapi::workspace {

// Accepted by the user's constructor and not kept; no values are named.
enum USER_TYPE : int32_t {};

class QX_UserStatement : public right::QX_Right {
 public:
  QX_UserStatement() = default;
  ~QX_UserStatement() override = default;

  // Own fields only (the rights record is not stored): 1, or 0 when a write
  // fails / the stream ends early (the statement then stays as it was).
  int operator>>(FILE* file) const;
  int operator<<(FILE* file);
  // 0 when the path cannot be opened, else as above.
  int operator>>(const std::string& path) const;
  int operator<<(const std::string& path);

  int32_t number1 = 0;  // the user id; 0 or below: not numbered yet
  int32_t number2 = 0;  // below 1 becomes 0 when the user is saved
  int32_t number3 = 0;
  int32_t number4 = 0;
  int32_t number5 = 0;
  std::string text1;  // name; name of the registry entry
  std::string text2;  // value of the registry entry
  std::string text3;  // comment of the registry entry
  std::string text4;
  std::string text5;
  std::string text6;
  std::string text7;  // country
  std::string text8;  // language
  std::string text9;
  int32_t number6 = 1;
  int32_t number7 = 0;
};

class QX_User {
 public:
  QX_User(int age, const std::string& name, const std::string& t2, const std::string& t3,
          const std::string& t4, int minAge, int maxAge, const std::string& t5,
          const std::string& t6, const std::string& country, const std::string& language,
          const std::string& t9, USER_TYPE type);
  QX_User(const QX_User&) = delete;
  QX_User& operator=(const QX_User&) = delete;
  virtual ~QX_User();

  QX_UserStatement* getStatement() { return &statement_; }
  certificate::QX_CertKey* getPublicKey() const { return publicKey_; }
  certificate::QX_CertKey* getProtectedKey() const { return protectedKey_; }
  certificate::QX_CertKey* getPrivateKey() const { return privateKey_; }

  // The whole profile. Writing first gives every empty key slot a fresh
  // 1024-value, 64-sign key. 1, or 0 on a failed write / a short or damaged
  // profile (the user then stays as it was).
  int operator>>(FILE* file);
  int operator<<(FILE* file);
  // Saves the profile, numbering a new user from the user registry first;
  // the path "@" names the user's profile. 0 when the folder is empty or the
  // numbering or the file fails.
  int operator>>(const std::string& path);
  int operator<<(const std::string& path);
  // Loads the profile of user `id`: 1; 0 (with "Unable to find user profile
  // file" when it cannot be opened) when it is missing, damaged or holds
  // another id. The user is unchanged on 0.
  int loadUser(int id);

  // Per-user folders of the user's id; "" for an id of 0 or below.
  std::string getAppData() const;
  std::string getHomePath() const;
  std::string getLocalAppData() const;
  std::string getTemp() const;
  std::string getUserProfile() const;
  // Below the user's HOMEPATH folder; "" when that folder is empty.
  std::string getSoftwarePath() const;
  std::string getFilePath() const;
  std::string getWorkPath() const;
  std::string getQuizPath() const;
  std::string getLessonPath() const;
  std::string getProjectionPath() const;
  std::string getDocumentPath() const;
  std::string getBookPath() const;
  std::string getMoviePath() const;
  std::string getPicturePath() const;
  std::string getHomeworkPath() const;
  std::string getSoundPath() const;
  std::string getDemonstrationPath() const;
  std::string getWebPath() const;
  std::string handleCertificatePath() const;
  std::string handleClerkPath() const;
  std::string handleDatabasePath() const;
  std::string handleDisplayPath() const;
  std::string handleRightsPath() const;

 private:
  std::string below(const char* folder) const;
  // Reads a whole profile, then takes it (keeping the rights record part)
  // unless it is short, damaged or, with `expectedId`, holds another id.
  int readFrom(FILE* file, const int32_t* expectedId);

  QX_UserStatement statement_;
  int32_t spare_ = 0;
  certificate::QX_CertKey* publicKey_ = nullptr;
  certificate::QX_CertKey* protectedKey_ = nullptr;
  certificate::QX_CertKey* privateKey_ = nullptr;
};

}  // namespace qxapi::workspace
