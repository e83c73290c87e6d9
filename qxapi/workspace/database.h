// The database object of the page processor: it works out from a connection
// text ("local:DBNAME=school;DEPOSITFOLDER=courses") where the database would
// live in the workspace and, in its keyed form, whether the caller's key opens
// it. Queries clear its row list and nothing ever fills it. The object owns
// its texts and rows; the access key stays its owner's. Plain records, one
// caller at a time. The password is never printed or written.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qxapi::certificate {
class QX_CertKey;
}

namespace qxapi::database {

using QX_DORow = std::map<std::string, std::string>;
using QX_DORows = std::vector<QX_DORow>;

// What the query operations answer: the object's rows, a position and a
// started flag (false when returned).
struct QX_DOCursor {
  QX_DORows* rows = nullptr;
  size_t position = 0;
  bool started = false;
};

class QX_DO;

// The cursor of a prepared statement.
struct QX_DORequest {
  QX_DO* owner = nullptr;
  QX_DORows* rows = nullptr;
  size_t position = 0;
  bool started = false;
  const std::string* statement = nullptr;  // null in every request made here

  // 0 without a statement or owner; else clears the owner's rows and answers
  // 1 (the forms without parameters and with a list also point at them).
  int execute();
  int execute(const std::map<std::string, std::string>& parameters);
  int execute(const std::vector<std::string>& parameters);
  // 1 with the next row copied into `row`; 0 at the end (then `row` is
  // cleared and the next fetch starts at the first row again).
  int fetch(QX_DORow& row);
  void closeCursor() {}
};

class QX_DO {
 public:
  // Plain form: the database path is the LOCALAPPDATA folder of user 0, then
  // "dashboard", the deposit folder, the name and "<name>.db"; empty without
  // a name.
  QX_DO(const std::string& connection, const std::string& user, const std::string& password);
  // Keyed form: the database folder is the LOCALAPPDATA folder of user 0,
  // then "profile", the deposit folder and the name; the key opens it when it
  // equals the key file stored there (access.key, read only when a regular
  // file, never waited on). `key` may be null and is not owned.
  QX_DO(certificate::QX_CertKey* key, const std::string& connection, const std::string& user,
        const std::string& password);

  QX_DOCursor query(const std::string& statement);
  QX_DOCursor execute();
  // Reads the statement file (only when the object holds an access key and
  // the file is a regular one), clearing the rows at each ';'. Statements
  // are not interpreted.
  QX_DOCursor queryFromFile(const std::string& path);
  QX_DOCursor drop();
  QX_DORequest prepare(const std::string& statement);
  void closeCursor() {}

  std::string getPath() const { return databasePath_; }
  std::string getKeyPath() const { return keyPath_; }
  // 1 when the object holds an access key.
  int exist() const { return accessKey_ != nullptr ? 1 : 0; }

  const std::string& getDriver() const { return driver_; }
  const std::string& getDepositFolder() const { return depositFolder_; }
  const std::string& getDatabaseName() const { return databaseName_; }
  const std::string& getUser() const { return user_; }
  QX_DORows& getRows() { return rows_; }

 private:
  void parse(const std::string& connection);
  QX_DOCursor cursor() { return QX_DOCursor{&rows_, 0, false}; }

  std::string driver_;
  std::string depositFolder_;
  std::string databaseName_;
  std::string user_;
  std::string password_;
  std::string databasePath_;
  std::string keyPath_;
  certificate::QX_CertKey* accessKey_ = nullptr;
  [[maybe_unused]] uint64_t counter_ = 0;  // no operation changes it
  QX_DORows rows_;
};

}  // namespace qxapi::database
