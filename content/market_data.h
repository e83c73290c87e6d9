// The store and commercial description of a quiz application, read from
// "Assets/MarketData.xml". Plain data: the application owns the record and
// its sections live inside it. Loaded once on the engine thread, then read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

namespace LorvaneRuntime {

// Element "Properties".
class LorvaneMarketDataProperties {
 public:
  LorvaneMarketDataProperties() = default;
  void Load(tinyxml2::XMLElement* element);

  std::string Title;
  std::string Artist;
  std::string Album;
  std::string ContentType;
  std::string Compositor;
  std::string Editer;
  std::string Copyright;
  std::string PrivacyPolicyLink;
};

// Element "Monetisation": ad unit identifiers, stored only.
class LorvaneMarketDataMonetization {
 public:
  LorvaneMarketDataMonetization() = default;
  void Load(tinyxml2::XMLElement* element);

  std::string ReduceMistakeRewardedAdId;
  std::string EarnLifeRewardedAdId;
  std::string UnlockNextLevelRewardedAdId;
  std::string IncreaseLevelTimeRewardedAdId;
  std::string HomeSecondVisitInterstitialAdId;
  std::string GameOverRetryInterstitialAdId;
  std::string GameResumeInterstitialAdId;
};

// Element "Affiliation".
class LorvaneMarketDataAffiliation {
 public:
  LorvaneMarketDataAffiliation() = default;
  void Load(tinyxml2::XMLElement* element);

  std::string Unit;
  int32_t Value = 0;
  std::string TypeArray;  // decimal text of the integer read
  std::string Type;
};

// Element "Coperation". Partner03 and Partner05 hold the decimal text of the
// integer read; the others the attribute text.
class LorvaneMarketDataCoperation {
 public:
  LorvaneMarketDataCoperation() = default;
  void Load(tinyxml2::XMLElement* element);

  std::string Brackenly;
  std::string Partner02;
  std::string Partner03;
  std::string Partner04;
  std::string Partner05;
  std::string Partner06;
  std::string Partner07;
  std::string Partner08;
  std::string Partner09;
  std::string Partner10;
  std::string Partner11;
  std::string Partner12;
  std::string Partner13;
  std::string Partner14;
  std::string Partner15;
};

class LorvaneMarketData {
 public:
  LorvaneMarketData() = default;

  // Parses `size` bytes of `buffer` (no terminating zero needed) and fills
  // the record. A buffer that does not parse or holds no element changes
  // nothing.
  void Load(const char* buffer, size_t size);
  void LoadNodeAttributes(tinyxml2::XMLElement* root);
  void LoadNodeContent(tinyxml2::XMLElement* root);

  int32_t versionCode = 0;
  std::string version;
  LorvaneMarketDataProperties properties;
  LorvaneMarketDataMonetization monetization;
  LorvaneMarketDataAffiliation affiliation;
  LorvaneMarketDataCoperation coperation;
};

}  // namespace LorvaneRuntime
