/*
 * Keeps one account record in memory and moves it between a file, a style-sheet text and standard
 * output. The field macro expands the same key and member pairs in clear, save, fillFrom and view,
 * so a text added there reaches all four. Both load and setUserInfos parse their input into a node
 * tree and hand one node to fillFrom, which overwrites just the fields that node names. The trees
 * are temporary and owned by unique_ptr, so every early return frees them.
 */
#include "qxapi/library/subscription_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "qxapi/foundation/markup_node.h"
#include "qxapi/foundation/markup_style.h"
#include "qxapi/foundation/node_tree_file.h"
#include "qxapi/foundation/string_key.h"
#include "qxapi/guard/path_guard.h"
#include "qxapi/library/detail.h"

namespace qxapi::library {

namespace {

using datetime::QX_Clock;
using datetime::QX_TimePoint;
QX_TimePoint defaultBirthDay() { return QX_TimePoint(22, 11, 2016, 0, 0, 0, 0, 0, -1); }

// The file spells the publishing flag as a word and the style sheet as a number, so fillFrom is
// given the matching test as its isTrue.
bool fileIsTrue(const std::string& v) { return qxNamesMatch(v, "TRUE", false); }
bool textIsOne(const std::string& v) { return detail::textToInt(v) == 1; }

using NodePtr = std::unique_ptr<QX_Node>;

}  // namespace

// The eighteen texts between PAGE_RANK and BIRTH_DAY, in file order, kept in
// one place so save, load, setUserInfos and view agree.
#define QX_TEXT_FIELDS(X)                                                               \
  X("PROFILE_PICTURE", profilePicture_)                                                 \
  X("BIRTH_CITY", birthCity_)                                                           \
  X("RESIDENCE_CITY", residenceCity_)                                                   \
  X("RELIGION_PROFESSION", religionProfession_)                                         \
  X("SLOGAN", slogan_)                                                                  \
  X("SEXE", sexe_)                                                                      \
  X("COUNTRY", country_) X("ADMINISTRATION_CODE", administrationCode_)                  \
      X("ACCOUNT_TYPE", accountType_) X("PASSWORD", password_) X("ADDRESS", address_)   \
          X("SETTINGS", settings_) X("NRC", nrc_) X("TYPE", type_) X("STATUE", statue_) \
              X("NAME", name_) X("STATUE_ABONNEMENT", statueAbonnement_) X("EMAIL", email_)

// The creation time is set here because clear() leaves it alone; the numbers, birth day and flag
// get their first values from clear().
QX_SubscriptionManager::QX_SubscriptionManager() : creationTime_(QX_Clock::makeNowTimePoint()) {
  clear();
}

QX_SubscriptionManager& QX_SubscriptionManager::clear() {
  id_ = -1;
  payementId_ = -1;
  soldeUsd_ = 0;
  pageRank_ = 0;
#define X(key, field) field.clear();
  // This empties statue_ along with the other texts, so its "NEW" has to be assigned after the
  // expansion.
  QX_TEXT_FIELDS(X)
#undef X
  statue_ = "NEW";
  birthDay_ = defaultBirthDay();
  canPublish_ = false;
  return *this;
}

// The key test and the building of the node come before the open, because O_TRUNC empties an
// existing file at once: without a usable key the old file stays as it was.
int QX_SubscriptionManager::save(const std::string& path) const {
  const certificate::QX_CertKey* key = certificate::globalStringKey();
  if (!key || !key->usable()) return 0;

  NodePtr node(new QX_Node);
  initLongNumberAttribute(node.get(), "ID", id_);
  initLongNumberAttribute(node.get(), "PAYEMENT_ID", payementId_);
  initDoubleNumberAttribute(node.get(), "SOLDE_USD", soldeUsd_);
  initDoubleNumberAttribute(node.get(), "PAGE_RANK", pageRank_);
#define X(key, field) initStringAttribute(node.get(), key, field);
  QX_TEXT_FIELDS(X)
#undef X
  initStringAttribute(node.get(), "BIRTH_DAY", birthDay_.getAsString());
  initStringAttribute(node.get(), "CREATION_TIME", creationTime_.getAsString());
  initStringAttribute(node.get(), "CAN_PUBLISH", canPublish_ ? "TRUE" : "FALSE");

  // Owner-only from creation on; an existing file is narrowed too.
  const int fd = ::open(guard::toSystemPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                        S_IRUSR | S_IWUSR);
  if (fd < 0) return 0;
  // The mode is narrowed before a byte is written. If that fails, the file is left empty, its
  // former content having gone with the open.
  if (fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
    ::close(fd);
    return 0;
  }
  // On success the stream takes over the descriptor, and fclose alone must close it; on failure
  // the descriptor is still ours to close.
  FILE* f = fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    return 0;
  }
  io::saveENode(node.get(), f, nullptr);
  // Output is buffered, so a full disk may show up only at the flush. The error flag also covers
  // writes made earlier inside saveENode, and it must be read before fclose ends the stream.
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  if (std::fclose(f) != 0) ok = false;
  return ok ? 1 : 0;
}

// A key missing from the holder leaves its field as it was, so filling a used record merges into
// it; a key present with an empty text does overwrite.
void QX_SubscriptionManager::fillFrom(const QX_Node* holder, const char* prefix,
                                      bool (*isTrue)(const std::string&)) {
  const std::string p(prefix);
  std::string v;
  // Leaves the attribute's text in v as a side effect, so v belongs to a key only right after
  // has() returned true for it. With the prefix "USER_", has("NAME") looks up "USER_NAME".
  auto has = [&](const char* key) {
    if (!holder->isAttributeExist(p + key, false)) return false;
    v = holder->getAttribute(p + key, false);
    return true;
  };
  if (has("ID")) id_ = detail::textToInt64(v);
  if (has("PAYEMENT_ID")) payementId_ = detail::textToInt64(v);
  // Text that does not start with a number gives 0, and anything after the number is ignored:
  // "12.5x" reads as 12.5.
  if (has("SOLDE_USD")) soldeUsd_ = std::strtod(v.c_str(), nullptr);
  if (has("PAGE_RANK")) pageRank_ = std::strtod(v.c_str(), nullptr);
#define X(key, field) \
  if (has(key)) field = v;
  QX_TEXT_FIELDS(X)
#undef X
  if (has("BIRTH_DAY")) birthDay_ = QX_Clock::makeTimePoint(v);
  if (has("CREATION_TIME")) creationTime_ = QX_Clock::makeTimePoint(v);
  const std::string flag = p + "CAN_PUBLISH";
  // Walks the whole list without stopping at a match, so "TRUE" followed by "FALSE" ends as false.
  // With no match the flag keeps its value.
  for (const QX_Attribute* a : holder->attributes) {
    if (a && qxNamesMatch(a->name, flag, false)) canPublish_ = isTrue(a->value);
  }
}

int QX_SubscriptionManager::load(const std::string& path) {
  FILE* f = std::fopen(guard::toSystemPath(path).c_str(), "rb");
  if (!f) return 0;
  NodePtr node(io::takeENode(f, nullptr));
  // Closed before the node is tested, so both outcomes release the file.
  std::fclose(f);
  if (!node) return 0;
  fillFrom(node.get(), "", fileIsTrue);
  return 1;
}

// Null text, or a sheet without a first child, leaves the record unchanged, and the caller gets no
// sign of it. The child is only borrowed: sheet must live until fillFrom returns.
void QX_SubscriptionManager::setUserInfos(const char* text) {
  if (!text) return;
  NodePtr sheet(takeStyle(text));
  if (!sheet || sheet->children.empty() || !sheet->children.front()) return;
  fillFrom(sheet->children.front(), "USER_", textIsOne);
}

void QX_SubscriptionManager::view() const {
  std::ostream& o = std::cout;
  o << "ID: \t" << id_ << "\n";
  o << "PAYEMENT_ID: \t" << payementId_ << "\n";
  o << "SOLDE_USD: \t" << soldeUsd_ << "\n";
  o << "PAGE_RANK: \t" << pageRank_ << "\n";
// The mask has a fixed length, so it does not reveal how long the password is; an empty password
// prints as nothing.
#define X(key, field)                                                    \
  if (std::string(key) == "PASSWORD") {                                  \
    o << key << ": \t" << (password_.empty() ? "" : "********") << "\n"; \
  } else {                                                               \
    o << key << ": \t" << field << "\n";                                 \
  }
  QX_TEXT_FIELDS(X)
#undef X
  o << "BIRTH_DAY: \t" << birthDay_.getAsString() << "\n";
  o << "CREATION_TIME: \t" << creationTime_.getAsString() << "\n";
  o << "CAN_PUBLISH: \t" << (canPublish_ ? "TRUE" : "FALSE") << "\n";
  o.flush();
}

}  // namespace qxapi::library
