/*
 * Keeps an ordered list of partners, oldest first, and splits 100 percent among them by one of
 * five methods. The list and the settings each have a text form: the parsers turn text into
 * fields, and the generators rebuild the text from the fields after a change. Level, capacity and
 * the static flag decide what happens when a partner is added to a full list, so they must be set
 * before a link is parsed. New partners start with a share of 0, and shares are computed only when
 * shareMarket runs.
 */
#include "qxapi/library/network_marketing.h"

#include <climits>
#include <cstdint>
#include <iostream>

#include "qxapi/foundation/markup_node.h"
#include "qxapi/library/detail.h"

namespace qxapi::marketing_utils {

namespace {

constexpr int kDefaultLevel = 7;
constexpr const char* kVersionName = "ORBIT_CONVERGENT";

// Indexed by ShareMethod when settings are written and searched by the same index when they are
// read, so the order must follow the enumerators.
const char* const kMethodTexts[] = {"SHARE_EQUAL", "SHARE_ASCENDANT_ADDITION",
                                    "SHARE_DESCENDENT_ADDITION", "SHARE_ASCENDANT_POWER",
                                    "SHARE_DESCENDENT_POWER"};

bool same(const std::string& a, const char* b) { return qxNamesMatch(a, b, false); }

// Groups of 1, 2, 4 ... partners, walked from the newest (`fromNewest`) or the
// oldest; every group shares 100 / L with L = getNetworkLevel(n).
void powerShare(QX_PartnerList& partners, bool fromNewest) {
  const int64_t n = static_cast<int64_t>(partners.size());
  if (n == 0) return;
  // The doubling groups number exactly `levels`, which is why the shares add up to 100. With 5
  // partners there are 3 groups of 1, 2 and 2, each worth 33.33: the first partner gets 33.33 and
  // the other four 16.67 each.
  const int levels = getNetworkLevel(n > INT_MAX ? INT_MAX : static_cast<int>(n));
  const double groupTotal = 100.0 / levels;
  int64_t done = 0;
  int64_t group = 1;
  while (done < n) {
    // The last group may be short; its members then divide the whole group share between them.
    const int64_t held = n - done < group ? n - done : group;
    const double share = groupTotal / static_cast<double>(held);
    for (int64_t k = 0; k < held; ++k) {
      const int64_t i = fromNewest ? n - 1 - (done + k) : done + k;
      partners[static_cast<size_t>(i)].second = share;
    }
    done += held;
    group *= 2;
  }
}

// Weights run 1 to n over their sum. Three partners, ascendant, get 1/6, 2/6 and 3/6, so 16.67,
// 33.33 and 50 with the newest highest; descendent reverses this.
void additionShare(QX_PartnerList& partners, bool ascendant) {
  const double n = static_cast<double>(partners.size());
  const double total = n * (n + 1) / 2;
  double i = 1;
  for (QX_Partner& p : partners) {
    p.second = ((ascendant ? i : n - i + 1) / total) * 100;
    i += 1;
  }
}

}  // namespace

// Sum of 1 to n, so 4 gives 10. The product is formed in 64 bits because it would overflow an int
// for large n.
int64_t getAdditionFactoriel(int n) {
  if (n < 0) return 0;
  const int64_t m = n;
  return m * (m + 1) / 2;
}

// Partners in a full binary tree of `level` levels, 2^level - 1: level 3 gives 7. The result is
// never negative and stops at INT_MAX.
int getPartnerLength(int level) {
  if (level <= 0) return 0;
  if (level >= 31) return INT_MAX;  // 2^31 - 1 exactly at 31
  return static_cast<int>((int64_t{1} << level) - 1);
}

// Inverse of getPartnerLength, rounded up: the smallest level that holds `count`, so 7 gives 3 and
// 8 gives 4. The shift is 64-bit because counts near INT_MAX reach level 31.
int getNetworkLevel(int count) {
  if (count <= 0) return 0;
  int level = 0;
  while (((int64_t{1} << level) - 1) < count) ++level;
  return level;
}

void parseEqualShare(QX_PartnerList& partners) {
  const double share = 100.0 / static_cast<double>(partners.size());
  for (QX_Partner& p : partners) p.second = share;
}

void parseAscendantAdditionShare(QX_PartnerList& partners) { additionShare(partners, true); }
void parseDescendentAdditionShare(QX_PartnerList& partners) { additionShare(partners, false); }
void parseAscendantPowerShare(QX_PartnerList& partners) { powerShare(partners, true); }
void parseDescendentPowerShare(QX_PartnerList& partners) { powerShare(partners, false); }

QX_NetworkMarketingManager::QX_NetworkMarketingManager() : versionName_(kVersionName) {
  resetSettings();
  generateAffiliateLink();
  generateAffiliateSettings();
}

QX_NetworkMarketingManager::QX_NetworkMarketingManager(const std::string& link,
                                                       const std::string& settings, int level)
    : link_(link), versionName_(kVersionName) {
  // Level and capacity come first because parsing the link appends partners against that capacity.
  // The settings are parsed afterwards and may replace both, without trimming the partners already
  // loaded.
  level_ = level;
  capacity_ = getPartnerLength(level);
  parseAffiliateLink(link);
  generateAffiliateLink();
  // Rebuilt from what was read, so the text always describes the fields.
  parseAffiliateSettings(settings);
}

// Touches neither the partners nor the two texts; callers regenerate the settings text themselves.
// Wherever level_ changes, capacity_ must be recomputed with it.
void QX_NetworkMarketingManager::resetSettings() {
  static_ = false;
  level_ = kDefaultLevel;
  capacity_ = getPartnerLength(kDefaultLevel);
  method_ = SHARE_EQUAL;
}

// On a full list a static affiliation drops the newcomer, while a dynamic one drops the oldest
// partner. Capacity is never below 0, so a size above it guarantees there is an element to pop.
void QX_NetworkMarketingManager::append(long id) {
  if (static_cast<int64_t>(partners_.size()) > capacity_) {
    if (static_) return;
    partners_.pop_front();
  }
  partners_.emplace_back(static_cast<int>(id), 0.0);
}

// Tests the static limit itself because append refuses silently, and the caller needs the 0.
int QX_NetworkMarketingManager::add(long id) {
  if (static_ && static_cast<int64_t>(partners_.size()) > capacity_) return 0;
  append(id);
  generateAffiliateLink();
  return 1;
}

int QX_NetworkMarketingManager::setNetworkLevel(int level) {
  level_ = level;
  capacity_ = getPartnerLength(level);
  generateAffiliateSettings();
  return capacity_;
}

void QX_NetworkMarketingManager::setSharedMethod(ShareMethod method) {
  method_ = method;
  generateAffiliateSettings();
}

void QX_NetworkMarketingManager::setStaticAffiliation(bool isStatic) {
  static_ = isStatic;
  generateAffiliateSettings();
}

void QX_NetworkMarketingManager::setAffiliateLink(const std::string& link) {
  partners_.clear();
  link_ = link;
  parseAffiliateLink(link);
  generateAffiliateLink();
}

// Resetting first means that keys absent from the text fall back to the defaults (dynamic, level
// 7, equal shares) instead of keeping earlier values.
void QX_NetworkMarketingManager::setAffiliateSettings(const std::string& settings) {
  resetSettings();
  settings_ = settings;
  parseAffiliateSettings(settings);
}

void QX_NetworkMarketingManager::generateAffiliateLink() {
  std::string out;
  for (const QX_Partner& p : partners_) {
    out += std::to_string(p.first);
    out += ":%f;";
  }
  link_.swap(out);
}

void QX_NetworkMarketingManager::generateAffiliateSettings() {
  std::string out;
  // The range check guards the table index. For a method outside the enum the SHARE_MODE tag is
  // simply left out.
  if (method_ >= SHARE_EQUAL && method_ <= SHARE_DESCENDENT_POWER) {
    out += "[SHARE_MODE:";
    out += kMethodTexts[method_];
    out += "]";
  }
  out += "[NETWORK_LEVEL:" + std::to_string(level_) + "]";
  out += static_ ? "[AFFILIATE_TYPE:STATIC]" : "[AFFILIATE_TYPE:DYNAMIC]";
  out += "[VERSION_NAME:ORBIT_CONVERGENT][VERSION_NUMBER:1]";
  settings_.swap(out);
}

// Adds to the current list, so a caller wanting a replacement clears it first. Only ids are read:
// "12:50;7:50;" appends 12, then 7, both with share 0. An entry counts only once its ';' arrives,
// so an unterminated last id is dropped.
void QX_NetworkMarketingManager::parseAffiliateLink(const std::string& link) {
  std::string id;
  bool inBracket = false;
  bool passing = false;  // after ':' until ';'
  for (char c : link) {
    switch (c) {
      case '[':
        inBracket = true;
        break;
      case ']':
        inBracket = false;
        break;
      case ':':
        passing = true;
        break;
      case ';': {
        const int64_t v = library::detail::textToInt64(id);
        append(v > LONG_MAX ? LONG_MAX : v < LONG_MIN ? LONG_MIN : static_cast<long>(v));
        id.clear();
        passing = false;
        break;
      }
      default:
        if (!inBracket && !passing) id += c;
    }
  }
  generateAffiliateLink();
}

// Unknown keys are ignored, and an unknown SHARE_MODE or AFFILIATE_TYPE value leaves the current
// setting in place.
void QX_NetworkMarketingManager::applySetting(const std::string& key, const std::string& value) {
  if (same(key, "SHARE_MODE")) {
    for (int m = SHARE_EQUAL; m <= SHARE_DESCENDENT_POWER; ++m) {
      if (same(value, kMethodTexts[m])) method_ = static_cast<ShareMethod>(m);
    }
  } else if (same(key, "NETWORK_LEVEL")) {
    level_ = library::detail::textToInt(value);
    capacity_ = getPartnerLength(level_);
  } else if (same(key, "AFFILIATE_TYPE")) {
    if (same(value, "STATIC")) static_ = true;
    if (same(value, "DYNAMIC")) static_ = false;
  } else if (same(key, "VERSION_NAME")) {
    versionName_ = value;
  } else if (same(key, "VERSION_NUMBER")) {
    versionNumber_ = library::detail::textToInt(value);
  }
}

// Each ']' applies one pair: "[NETWORK_LEVEL:3]" sets level 3 and capacity 7. Characters outside
// brackets are not collected, and a tag without its ']' has no effect. The text is rebuilt only
// after the loop, from the resulting fields.
void QX_NetworkMarketingManager::parseAffiliateSettings(const std::string& settings) {
  std::string key, value;
  bool collecting = false;
  bool toValue = false;
  for (char c : settings) {
    switch (c) {
      case '[':
        collecting = true;
        break;
      case ':':
        toValue = true;
        break;
      case ';':
        toValue = false;
        break;
      case ']':
        applySetting(key, value);
        key.clear();
        value.clear();
        collecting = false;
        toValue = false;
        break;
      default:
        if (collecting) (toValue ? value : key) += c;
    }
  }
  generateAffiliateSettings();
}

// Recomputes the shares of the whole list, so it has to run again after partners or the method
// change. A method outside the enum leaves the shares as they were.
void QX_NetworkMarketingManager::shareMarket() {
  if (!partners_.empty()) {
    switch (method_) {
      case SHARE_EQUAL:
        parseEqualShare(partners_);
        break;
      case SHARE_ASCENDANT_ADDITION:
        parseAscendantAdditionShare(partners_);
        break;
      case SHARE_DESCENDENT_ADDITION:
        parseDescendentAdditionShare(partners_);
        break;
      case SHARE_ASCENDANT_POWER:
        parseAscendantPowerShare(partners_);
        break;
      case SHARE_DESCENDENT_POWER:
        parseDescendentPowerShare(partners_);
        break;
    }
  }
  generateAffiliateLink();
  generateAffiliateSettings();
}

void QX_NetworkMarketingManager::view() const {
  for (const QX_Partner& p : partners_) std::cout << p.first << " : " << p.second << "\n";
  std::cout.flush();
}

void QX_NetworkMarketingManager::clear() {
  resetSettings();
  partners_.clear();
  // Clearing directly gives the same text that generateAffiliateLink would build from an empty
  // list.
  link_.clear();
  generateAffiliateSettings();
}

}  // namespace qxapi::marketing_utils
