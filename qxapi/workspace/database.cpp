#include "qxapi/workspace/database.h"

#include <strings.h>

#include <cstdio>

#include "qxapi/foundation/cert_key.h"
#include "qxapi/guard/path_guard.h"
#include "qxapi/workspace/environ.h"
#include "qxapi/workspace/workspace_files.h"

namespace qxapi::database {
namespace {

bool keyIs(const std::string& key, const char* name) { return strcasecmp(key.c_str(), name) == 0; }

// One folder component each; an empty deposit folder is allowed.
bool safeNames(const std::string& deposit, const std::string& name) {
  return guard::isSafeId(name) && (deposit.empty() || guard::isSafeId(deposit));
}

// Equal counts, then every value and sign, without stopping at the first
// difference, so the time taken tells nothing about the stored key.
bool sameKey(const certificate::QX_CertKey& a, const certificate::QX_CertKey& b) {
  if (a.getLength() != b.getLength() || a.getItrLength() != b.getItrLength()) return false;
  uint32_t diff = 0;
  for (unsigned long i = 0; i < a.getLength(); ++i) {
    diff |= static_cast<uint32_t>(a.getValue(i)) ^ static_cast<uint32_t>(b.getValue(i));
  }
  for (unsigned long i = 0; i < a.getItrLength(); ++i) {
    diff |= static_cast<uint32_t>(a.getIterator(i)) ^ static_cast<uint32_t>(b.getIterator(i));
  }
  return diff == 0;
}

}  // namespace

void QX_DO::parse(const std::string& connection) {
  std::string token;
  std::string key;
  bool sawKey = false;
  // The terminating NUL ends the last pair.
  for (size_t i = 0; i <= connection.size(); ++i) {
    const char c = i < connection.size() ? connection[i] : '\0';
    if (c == ':' && !sawKey) {
      driver_ = token;
      token.clear();
    } else if (c == '=') {
      key = token;
      sawKey = true;
      token.clear();
    } else if (c == '\0' && i > 0 && connection[i - 1] == ';') {
      // A text ending in ';' has no further pair: the end must not give the
      // last key an empty value.
      break;
    } else if (c == ';' || c == '\0') {
      if (keyIs(key, "DEPOSITFOLDER")) depositFolder_ = token;
      if (keyIs(key, "DBNAME")) databaseName_ = token;
      token.clear();
      if (c == '\0') break;
    } else {
      token.push_back(c);
    }
  }
}

QX_DO::QX_DO(const std::string& connection, const std::string& user, const std::string& password)
    : user_(user), password_(password) {
  parse(connection);
  if (databaseName_.empty() || !safeNames(depositFolder_, databaseName_)) return;
  const std::string base = workspace::QX_Environ::getLocalAppData(0);
  if (base.empty()) return;
  databasePath_ =
      base + "\\dashboard\\" + depositFolder_ + "\\" + databaseName_ + "\\" + databaseName_ + ".db";
}

QX_DO::QX_DO(certificate::QX_CertKey* key, const std::string& connection, const std::string& user,
             const std::string& password)
    : user_(user), password_(password) {
  parse(connection);
  if (key == nullptr || databaseName_.empty() || !safeNames(depositFolder_, databaseName_)) return;
  const std::string base = workspace::QX_Environ::getLocalAppData(0);
  if (base.empty()) return;
  depositFolder_ = base + "\\profile\\" + depositFolder_ + "\\" + databaseName_;
  databasePath_ = depositFolder_ + "\\" + databaseName_ + ".db";
  keyPath_ = depositFolder_ + "\\access.key";
  certificate::QX_CertKey stored(0, 0);
  if (FILE* f = workspace::detail::openRegularFile(keyPath_)) {
    stored << f;
    fclose(f);
  }
  if (!stored.empty() && sameKey(stored, *key)) accessKey_ = key;
}

QX_DOCursor QX_DO::query(const std::string&) {
  rows_.clear();
  return cursor();
}

QX_DOCursor QX_DO::execute() {
  rows_.clear();
  return cursor();
}

QX_DOCursor QX_DO::queryFromFile(const std::string& path) {
  if (accessKey_ == nullptr) return cursor();
  FILE* f = workspace::detail::openRegularFile(path);
  if (f == nullptr) return cursor();
  std::string statement;
  for (int c = fgetc(f); c != EOF; c = fgetc(f)) {
    statement.push_back(static_cast<char>(c));
    if (c == ';') {
      rows_.clear();
      statement.clear();
    }
  }
  fclose(f);
  return cursor();
}

QX_DOCursor QX_DO::drop() { return cursor(); }

QX_DORequest QX_DO::prepare(const std::string&) { return QX_DORequest{}; }

int QX_DORequest::execute() {
  if (statement == nullptr || owner == nullptr) return 0;
  owner->getRows().clear();
  rows = &owner->getRows();
  started = false;
  return 1;
}

int QX_DORequest::execute(const std::map<std::string, std::string>&) {
  if (statement == nullptr || owner == nullptr) return 0;
  owner->getRows().clear();
  return 1;
}

int QX_DORequest::execute(const std::vector<std::string>&) { return execute(); }

int QX_DORequest::fetch(QX_DORow& row) {
  if (rows == nullptr) {
    row.clear();
    return 0;
  }
  if (!started) {
    started = true;
    position = 0;
  } else {
    ++position;
  }
  if (position >= rows->size()) {
    started = false;
    row.clear();
    return 0;
  }
  row = (*rows)[position];
  return 1;
}

}  // namespace qxapi::database
