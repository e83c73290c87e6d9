/*
 * Fills the market record from XML attributes, section by section. LoadNodeContent matches the
 * root's child elements by tag and passes each known one to its section's Load, while
 * LoadNodeAttributes takes the version values from the root itself. Plain text attributes go
 * through tables that pair an attribute name with a member; integer attributes are handled by
 * explicit comparisons. An attribute or element with an unknown name is ignored by those
 * comparisons.
 */
#include "content/market_data.h"

#include <tinyxml2.h>

#include <cstring>
#include <iterator>

#include "content/reader_rules.h"

namespace LorvaneRuntime {
namespace {

// Reads the attribute as an integer and writes it back in decimal, so the stored string is the
// number as understood and not the spelling in the file: when readInt gives 12, the field becomes
// "12".
std::string integerText(const char* value) { return std::to_string(rules::readInt(value)); }

}  // namespace

void LorvaneMarketDataProperties::Load(tinyxml2::XMLElement* element) {
  using R = LorvaneMarketDataProperties;
  // Built once, on the first call, and shared by all records: the entries are pointers to members,
  // not to one object's fields, and `this` is supplied when the table is applied. A new text
  // attribute needs a member in the header and a row here.
  static const rules::TextField<R> kFields[] = {
      {"Title", &R::Title},           {"Artist", &R::Artist},
      {"Album", &R::Album},           {"ContentType", &R::ContentType},
      {"Compositor", &R::Compositor}, {"Editer", &R::Editer},
      {"Copyright", &R::Copyright},   {"PrivacyPolicyLink", &R::PrivacyPolicyLink},
  };
  if (element != nullptr) rules::readTextFields(element, this, kFields);
}

void LorvaneMarketDataMonetization::Load(tinyxml2::XMLElement* element) {
  using R = LorvaneMarketDataMonetization;
  // The rows differ from one another in the attribute name alone, and each must name the member it
  // fills, since the compiler accepts any string member in any row.
  static const rules::TextField<R> kFields[] = {
      {"ReduceMistakeRewardedAdId", &R::ReduceMistakeRewardedAdId},
      {"EarnLifeRewardedAdId", &R::EarnLifeRewardedAdId},
      {"UnlockNextLevelRewardedAdId", &R::UnlockNextLevelRewardedAdId},
      {"IncreaseLevelTimeRewardedAdId", &R::IncreaseLevelTimeRewardedAdId},
      {"HomeSecondVisitInterstitialAdId", &R::HomeSecondVisitInterstitialAdId},
      {"GameOverRetryInterstitialAdId", &R::GameOverRetryInterstitialAdId},
      {"GameResumeInterstitialAdId", &R::GameResumeInterstitialAdId},
  };
  if (element != nullptr) rules::readTextFields(element, this, kFields);
}

void LorvaneMarketDataAffiliation::Load(tinyxml2::XMLElement* element) {
  if (element == nullptr) return;
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    // Names are compared whole and with case, so "Type" does not catch "TypeArray" and the order
    // of the branches is free. An attribute that is absent leaves its member as it was: Value
    // stays 0 and TypeArray stays "", not "0", on a fresh record.
    if (std::strcmp(a->Name(), "Unit") == 0) {
      Unit = a->Value();
    } else if (std::strcmp(a->Name(), "Value") == 0) {
      Value = rules::readInt(a->Value());
    } else if (std::strcmp(a->Name(), "TypeArray") == 0) {
      TypeArray = integerText(a->Value());
    } else if (std::strcmp(a->Name(), "Type") == 0) {
      Type = a->Value();
    }
  }
}

void LorvaneMarketDataCoperation::Load(tinyxml2::XMLElement* element) {
  using R = LorvaneMarketDataCoperation;
  // Partner03 and Partner05 are left out on purpose of form: a table row stores text, and these
  // two are converted through integerText in the loop below.
  static const rules::TextField<R> kFields[] = {
      {"Brackenly", &R::Brackenly}, {"Partner02", &R::Partner02}, {"Partner04", &R::Partner04},
      {"Partner06", &R::Partner06}, {"Partner07", &R::Partner07}, {"Partner08", &R::Partner08},
      {"Partner09", &R::Partner09}, {"Partner10", &R::Partner10}, {"Partner11", &R::Partner11},
      {"Partner12", &R::Partner12}, {"Partner13", &R::Partner13}, {"Partner14", &R::Partner14},
      {"Partner15", &R::Partner15},
  };
  if (element == nullptr) return;
  rules::readTextFields(element, this, kFields);
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    if (std::strcmp(a->Name(), "Partner03") == 0) {
      Partner03 = integerText(a->Value());
    } else if (std::strcmp(a->Name(), "Partner05") == 0) {
      Partner05 = integerText(a->Value());
    }
  }
}

void LorvaneMarketData::Load(const char* buffer, size_t size) {
  rules::loadDescriptor(this, buffer, size);
}

void LorvaneMarketData::LoadNodeAttributes(tinyxml2::XMLElement* root) {
  if (root == nullptr) return;
  // Attributes are visited in file order, and version and versionCode are independent, so either
  // may be missing without affecting the other.
  for (const tinyxml2::XMLAttribute* a = root->FirstAttribute(); a != nullptr; a = a->Next()) {
    if (std::strcmp(a->Name(), "versionCode") == 0) {
      versionCode = rules::readInt(a->Value());
    } else if (std::strcmp(a->Name(), "version") == 0) {
      version = a->Value();
    }
  }
}

void LorvaneMarketData::LoadNodeContent(tinyxml2::XMLElement* root) {
  if (root == nullptr) return;
  for (tinyxml2::XMLElement* child = root->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const char* name = child->Name();
    // The tags must be spelled as the files spell them: "Monetisation" fills the member
    // `monetization`, and "Coperation" has one "o". Sections may come in any order. A repeated one
    // loads into the same member again, so a second "Affiliation" with just Unit replaces Unit and
    // keeps the earlier Value.
    if (std::strcmp(name, "Properties") == 0) {
      properties.Load(child);
    } else if (std::strcmp(name, "Monetisation") == 0) {
      monetization.Load(child);
    } else if (std::strcmp(name, "Affiliation") == 0) {
      affiliation.Load(child);
    } else if (std::strcmp(name, "Coperation") == 0) {
      coperation.Load(child);
    }
  }
}

}  // namespace LorvaneRuntime
