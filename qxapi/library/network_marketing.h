// The affiliate network of a content package: partners with their shares in
// percent, the way shares are computed, the level that bounds the number of
// partners, and the two texts a package stores (partner link, settings).
// The manager owns its partner list; the share functions write into the list
// they are given. Single-threaded.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace qxapi::marketing_utils {

enum ShareMethod : int32_t {
  SHARE_EQUAL = 0,
  SHARE_ASCENDANT_ADDITION = 1,
  SHARE_DESCENDENT_ADDITION = 2,
  SHARE_ASCENDANT_POWER = 3,
  SHARE_DESCENDENT_POWER = 4,
};

// {id, share in percent}; lists run oldest first.
using QX_Partner = std::pair<int, double>;
using QX_PartnerList = std::deque<QX_Partner>;

// n(n + 1) / 2 for n of at least 0, else 0 (64 bits: no overflow for any int).
int64_t getAdditionFactoriel(int n);
// 2^level - 1; 0 for a level of 0 or less; INT_MAX from level 31 on.
int getPartnerLength(int level);
// The smallest L with 2^L - 1 >= count; 0 for a count of 0 or less.
int getNetworkLevel(int count);

void parseEqualShare(QX_PartnerList& partners);
void parseAscendantAdditionShare(QX_PartnerList& partners);
void parseDescendentAdditionShare(QX_PartnerList& partners);
void parseAscendantPowerShare(QX_PartnerList& partners);
void parseDescendentPowerShare(QX_PartnerList& partners);

class QX_NetworkMarketingManager {
 public:
  QX_NetworkMarketingManager();
  QX_NetworkMarketingManager(const std::string& link, const std::string& settings, int level);
  virtual ~QX_NetworkMarketingManager() = default;

  // 1 added; 0 when a static network already holds more than its capacity.
  // A dynamic one drops its oldest partner instead.
  int add(long id);
  int remove(const std::string&) { return 0; }
  int remove(long) { return 0; }

  int partnerLength() const { return capacity_; }
  int partnerSize() const { return capacity_; }
  int64_t length() const { return static_cast<int64_t>(partners_.size()); }
  int64_t size() const { return static_cast<int64_t>(partners_.size()); }
  int getVersionNumber() const { return versionNumber_; }
  std::string getVersionName() const { return versionName_; }
  const QX_PartnerList& getPartners() const { return partners_; }

  // Partners already held stay. Returns the new capacity.
  int setNetworkLevel(int level);
  int getNetworkLevel() const { return level_; }
  void setSharedMethod(ShareMethod method);
  ShareMethod getSharedMethod() const { return method_; }
  void setStaticAffiliation(bool isStatic);
  bool getAffiliationStatic() const { return static_; }

  void setAffiliateLink(const std::string& link);
  void setAffiliateSettings(const std::string& settings);
  std::string getAffiliatePartnersLink() const { return link_; }
  std::string getAffiliatePartnersSettings() const { return settings_; }

  void generateAffiliateLink();
  void generateAffiliateSettings();
  void parseAffiliateLink(const std::string& link);
  // Applies the pieces read, then rebuilds the settings text.
  void parseAffiliateSettings(const std::string& settings);

  // Computes every share, then rebuilds both texts.
  void shareMarket();
  // One line per partner: "id : share".
  void view() const;
  // Back to the defaults, no partners, empty link text.
  void clear();

 private:
  void resetSettings();
  void append(long id);  // add() without rebuilding the link text
  void applySetting(const std::string& key, const std::string& value);

  bool static_ = false;
  std::string link_;
  std::string versionName_;
  std::string settings_;
  int capacity_ = 0;
  int level_ = 0;
  int versionNumber_ = 1;
  QX_PartnerList partners_;
  ShareMethod method_ = SHARE_EQUAL;
};

}  // namespace qxapi::marketing_utils
