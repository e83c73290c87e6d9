// The account record of the content-package library: ids, balance, page
// rank, eighteen profile and contact texts (the password among them), birth
// day, creation time and the publishing flag, with its file form (one ENode
// node under the global string key), its style-sheet fill and its dump.
// The record owns its fields by value. Single-threaded.
#pragma once

#include <cstdint>
#include <string>

#include "qxapi/foundation/datetime.h"

class QX_Node;

namespace qxapi::library {

class QX_SubscriptionManager {
 public:
  QX_SubscriptionManager();
  virtual ~QX_SubscriptionManager() = default;

  // 1 when ID is above 0.
  int isLogined() const { return id_ > 0 ? 1 : 0; }

  // Writes the account file, readable by its owner only (it holds the
  // password and the balance). 1 done; 0 without a usable global string key
  // or when the file cannot be created, written or closed.
  int save(const std::string& path) const;
  // 1 when a node was read; 0 and no change otherwise.
  int load(const std::string& path);
  // Sets fields from the first rule of a style-sheet text ("USER_" + key).
  void setUserInfos(const char* text);
  // One "KEY: \t" line per field; the password shows as asterisks.
  void view() const;
  // Back to the constructor's defaults; the creation time is kept.
  QX_SubscriptionManager& clear();

  int64_t getId() const { return id_; }
  int64_t getPayementId() const { return payementId_; }
  double getSoldeUsd() const { return soldeUsd_; }
  double getPageRank() const { return pageRank_; }
  std::string getProfilePicture() const { return profilePicture_; }
  std::string getBirthCity() const { return birthCity_; }
  std::string getResidenceCity() const { return residenceCity_; }
  std::string getReligionProfession() const { return religionProfession_; }
  std::string getSlogan() const { return slogan_; }
  std::string getSexe() const { return sexe_; }
  std::string getCountry() const { return country_; }
  std::string getAdministrationCode() const { return administrationCode_; }
  std::string getAccountType() const { return accountType_; }
  std::string getPassword() const { return password_; }
  std::string getAddress() const { return address_; }
  std::string getSettings() const { return settings_; }
  std::string getNrc() const { return nrc_; }
  std::string getType() const { return type_; }
  std::string getStatue() const { return statue_; }
  std::string getName() const { return name_; }
  std::string getStatueAbonnement() const { return statueAbonnement_; }
  std::string getEmail() const { return email_; }
  datetime::QX_TimePoint getBirthDay() const { return birthDay_; }
  datetime::QX_TimePoint getCreationTime() const { return creationTime_; }
  bool getCanPublish() const { return canPublish_; }

  void setId(int64_t v) { id_ = v; }
  void setPayementId(int64_t v) { payementId_ = v; }
  void setSoldeUsd(double v) { soldeUsd_ = v; }
  void setPageRank(double v) { pageRank_ = v; }
  void setProfilePicture(std::string v) { profilePicture_ = std::move(v); }
  void setBirthCity(std::string v) { birthCity_ = std::move(v); }
  void setResidenceCity(std::string v) { residenceCity_ = std::move(v); }
  void setReligionProfession(std::string v) { religionProfession_ = std::move(v); }
  void setSlogan(std::string v) { slogan_ = std::move(v); }
  void setSexe(std::string v) { sexe_ = std::move(v); }
  void setCountry(std::string v) { country_ = std::move(v); }
  void setAdministrationCode(std::string v) { administrationCode_ = std::move(v); }
  void setAccountType(std::string v) { accountType_ = std::move(v); }
  void setPassword(std::string v) { password_ = std::move(v); }
  void setAddress(std::string v) { address_ = std::move(v); }
  void setSettings(std::string v) { settings_ = std::move(v); }
  void setNrc(std::string v) { nrc_ = std::move(v); }
  void setType(std::string v) { type_ = std::move(v); }
  void setStatue(std::string v) { statue_ = std::move(v); }
  void setName(std::string v) { name_ = std::move(v); }
  void setStatueAbonnement(std::string v) { statueAbonnement_ = std::move(v); }
  void setEmail(std::string v) { email_ = std::move(v); }
  void setBirthDay(datetime::QX_TimePoint v) { birthDay_ = v; }
  void setCanPublish(bool v) { canPublish_ = v; }

 private:
  // Sets every field whose key (after `prefix`) names an attribute of
  // `holder`; the flag is true when `isTrue` says so of its last occurrence.
  void fillFrom(const QX_Node* holder, const char* prefix, bool (*isTrue)(const std::string&));

  int64_t id_;
  int64_t payementId_;
  double soldeUsd_;
  double pageRank_;
  std::string profilePicture_;
  std::string birthCity_;
  std::string residenceCity_;
  std::string religionProfession_;
  std::string slogan_;
  std::string sexe_;
  std::string country_;
  std::string administrationCode_;
  std::string accountType_;
  std::string password_;
  std::string address_;
  std::string settings_;
  std::string nrc_;
  std::string type_;
  std::string statue_;
  std::string name_;
  std::string statueAbonnement_;
  std::string email_;
  datetime::QX_TimePoint birthDay_;
  datetime::QX_TimePoint creationTime_;
  bool canPublish_;
};

}  // namespace qxapi::library
