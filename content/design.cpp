/*
 * Fills a design record from XML: first the attributes of its element, then the child elements,
 * each known one going to the group object of its kind. The group loaders are table driven: each
 * pairs names with its own string members and hands the table to one shared reader. "Chapter"
 * children become nested records of the same type, built by recursion and owned by the record that
 * holds them. Attributes have to be read before content, because a chapter starts from its
 * parent's id and version.
 */
#include "content/design.h"

#include <tinyxml2.h>

#include <cstring>

#include "content/reader_rules.h"

namespace LorvaneRuntime {

void LorvaneDesignGamification::Load(tinyxml2::XMLElement* element) {
  using R = LorvaneDesignGamification;
  // Built once, on the first call, and shared by all records. The rows hold pointers to members
  // rather than addresses inside one object, which is why `this` is passed to the reader beside
  // the table.
  static const rules::TextField<R> kFields[] = {
      {"hudCoins", &R::hudCoins},       {"hudHeartFull", &R::hudHeartFull},
      {"hudKeyGreen", &R::hudKeyGreen}, {"hudGemBlue", &R::hudGemBlue},
      {"hudKeyBlue", &R::hudKeyBlue},   {"hudKeyRed", &R::hudKeyRed},
  };
  if (element == nullptr) return;
  rules::readTextFields(element, this, kFields, "design");
}

void LorvaneDesignLoading::Load(tinyxml2::XMLElement* element) {
  using R = LorvaneDesignLoading;
  static const rules::TextField<R> kFields[] = {
      {"loadingTexturePlist", &R::loadingTexturePlist},
      {"loadingTexture", &R::loadingTexture},
  };
  if (element == nullptr) return;
  rules::readTextFields(element, this, kFields, "design");
}

// Makes two passes over the same element with separate tables, because the image names and the
// direction are read under different rules. A new image row belongs in the first table.
void LorvaneDesignParallax::Load(tinyxml2::XMLElement* element) {
  using R = LorvaneDesignParallax;
  static const rules::TextField<R> kFields[] = {
      {"frame_0", &R::frame_0}, {"frame_1", &R::frame_1},   {"frame_2", &R::frame_2},
      {"frame_3", &R::frame_3}, {"frame_4", &R::frame_4},   {"frame_5", &R::frame_5},
      {"frame_6", &R::frame_6}, {"frame_7", &R::frame_7},   {"frame_8", &R::frame_8},
      {"frame_9", &R::frame_9}, {"frame_10", &R::frame_10},
  };
  if (element == nullptr) return;
  rules::readTextFields(element, this, kFields, "design");
  // The direction is a word, not a file name.
  static const rules::TextField<R> kWords[] = {{"direction", &R::direction}};
  rules::readTextFields(element, this, kWords);
}

void LorvaneDesignProgressionManagement::Load(tinyxml2::XMLElement* element) {
  using R = LorvaneDesignProgressionManagement;
  static const rules::TextField<R> kFields[] = {
      {"flagBlue2", &R::flagBlue2},
  };
  if (element == nullptr) return;
  rules::readTextFields(element, this, kFields, "design");
}

void LorvaneDesignWobbit::Load(tinyxml2::XMLElement* element) {
  using R = LorvaneDesignWobbit;
  static const rules::TextField<R> kFields[] = {
      {"falseWithRedBlur", &R::falseWithRedBlur},
      {"wobbit", &R::wobbit},
      {"wobbitWaiting", &R::wobbitWaiting},
      {"rightImage", &R::rightImage},
      {"wobbitIcon", &R::wobbitIcon},
      {"wobbitCotation", &R::wobbitCotation},
      {"rightWithBlueBlur", &R::rightWithBlueBlur},
      {"wobbitIconLittle", &R::wobbitIconLittle},
  };
  if (element == nullptr) return;
  rules::readTextFields(element, this, kFields, "design");
}

void LorvaneDesignSprites::Load(tinyxml2::XMLElement* element) {
  using R = LorvaneDesignSprites;
  // A new image needs both a string member in the class and a row here; a member without a row
  // keeps its empty default, which leaves the layout's own picture in place.
  static const rules::TextField<R> kFields[] = {
      {"button", &R::button},
      {"menuButtonDisabled", &R::menuButtonDisabled},
      {"menuButtonPressed", &R::menuButtonPressed},
      {"HUDNext", &R::HUDNext},
      {"muteIcon", &R::muteIcon},
      {"nextButton", &R::nextButton},
      {"nextDesabled", &R::nextDesabled},
      {"nextPressed", &R::nextPressed},
      {"LVSliderBack", &R::LVSliderBack},
      {"pause", &R::pause},
      {"twitterBird", &R::twitterBird},
      {"pausePressed", &R::pausePressed},
      {"twitterBirdDisabled", &R::twitterBirdDisabled},
      {"playRewardedAdd", &R::playRewardedAdd},
      {"twitterBirdPressed", &R::twitterBirdPressed},
      {"playVideo", &R::playVideo},
      {"bonus", &R::bonus},
      {"previewButton", &R::previewButton},
      {"buttonDefault", &R::buttonDefault},
      {"previewButtonDisabled", &R::previewButtonDisabled},
      {"buttonDefaultFocus", &R::buttonDefaultFocus},
      {"previewButtonPressed", &R::previewButtonPressed},
      {"buttonDefaultFocusEffect", &R::buttonDefaultFocusEffect},
      {"questionBoard", &R::questionBoard},
      {"buttonDefaultPressed", &R::buttonDefaultPressed},
      {"reloadButton", &R::reloadButton},
      {"candyBullBleu", &R::candyBullBleu},
      {"reloadButtonDisabled", &R::reloadButtonDisabled},
      {"candyBullJaune", &R::candyBullJaune},
      {"reloadButtonPressed", &R::reloadButtonPressed},
      {"candyBullRouge", &R::candyBullRouge},
      {"right", &R::right},
      {"closeApp", &R::closeApp},
      {"rightDisabled", &R::rightDisabled},
      {"closeAppDesabled", &R::closeAppDesabled},
      {"rightPressed", &R::rightPressed},
      {"closeAppPressed", &R::closeAppPressed},
      {"settings", &R::settings},
      {"defaultLock32x32", &R::defaultLock32x32},
      {"settingsPressed", &R::settingsPressed},
      {"facebookIcon", &R::facebookIcon},
      {"soundIcon", &R::soundIcon},
      {"facebookIconDisabled", &R::facebookIconDisabled},
      {"squaredButton", &R::squaredButton},
      {"facebookIconPressed", &R::facebookIconPressed},
      {"squaredButtonDesabled", &R::squaredButtonDesabled},
      {"favicon", &R::favicon},
      {"squaredButtonFocus", &R::squaredButtonFocus},
      {"filledStar", &R::filledStar},
      {"squaredButtonFocusEffect", &R::squaredButtonFocusEffect},
      {"gameEnd", &R::gameEnd},
      {"squaredButtonPressed", &R::squaredButtonPressed},
      {"greatBoard", &R::greatBoard},
      {"startButton", &R::startButton},
      {"imageTemplateWide", &R::imageTemplateWide},
      {"startButtonDisabled", &R::startButtonDisabled},
      {"moGamePlayIcon", &R::moGamePlayIcon},
      {"startButtonPressed", &R::startButtonPressed},
      {"left", &R::left},
      {"systemClock", &R::systemClock},
      {"leftDesabled", &R::leftDesabled},
      {"titleBoard", &R::titleBoard},
      {"leftPressed", &R::leftPressed},
      {"unfilledStar", &R::unfilledStar},
      {"life", &R::life},
      {"unlockLevelBackground", &R::unlockLevelBackground},
      {"life3", &R::life3},
      {"videoAdLittle", &R::videoAdLittle},
      {"littleFilledStar", &R::littleFilledStar},
      {"websiteIcon", &R::websiteIcon},
      {"littleUnfilledStar", &R::littleUnfilledStar},
      {"websiteIconDisabled", &R::websiteIconDisabled},
      {"menuButton", &R::menuButton},
      {"websiteIconPressed", &R::websiteIconPressed},
  };
  if (element == nullptr) return;
  rules::readTextFields(element, this, kFields, "design");
}

LorvaneDesign::~LorvaneDesign() {
  // Deleting a chapter runs this destructor again for its own chapters, so the whole tree goes
  // with the root. Copying is disabled in the class, so two records cannot end up deleting the
  // same chapters.
  for (LorvaneDesign* chapter : chapters) delete chapter;
}

// Serves callers that hold the file's bytes, such as the zip form of the data provider. The folder
// form parses the file itself and fills the record from the root element without passing through
// here.
void LorvaneDesign::Load(const char* buffer, size_t size) {
  rules::loadDescriptor(this, buffer, size);
}

// Overwrites just the fields whose attribute is present and ignores unknown names. An absent
// attribute therefore leaves the earlier value, which is what lets a chapter keep the id and
// version it was given beforehand.
void LorvaneDesign::LoadNodeAttributes(tinyxml2::XMLElement* root) {
  if (root == nullptr) return;
  for (const tinyxml2::XMLAttribute* a = root->FirstAttribute(); a != nullptr; a = a->Next()) {
    const char* key = a->Name();
    if (std::strcmp(key, "versionCode") == 0) {
      versionCode = rules::readInt(a->Value());
    } else if (std::strcmp(key, "version") == 0) {
      version = a->Value();
    } else if (std::strcmp(key, "id") == 0) {
      id = rules::readInt(a->Value());
    } else if (std::strcmp(key, "developerName") == 0) {
      developerName = a->Value();
    } else if (std::strcmp(key, "developerCopyright") == 0) {
      developerCopyright = a->Value();
    }
  }
}

// Depth 0 is the record the caller holds. Chapters are appended and never cleared, so a second
// call on the same record adds its chapters after the earlier ones.
void LorvaneDesign::LoadNodeContent(tinyxml2::XMLElement* root) { loadContent(root, 0); }

void LorvaneDesign::loadContent(tinyxml2::XMLElement* root, int depth) {
  if (root == nullptr) return;
  for (tinyxml2::XMLElement* child = root->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const char* name = child->Name();
    if (std::strcmp(name, "Sprites") == 0) {
      // The groups are members, not new objects, so a second "Sprites" element in the same parent
      // is read into the same group as the first.
      sprites.Load(child);
    } else if (std::strcmp(name, "Gamifigation") == 0) {
      gamification.Load(child);
    } else if (std::strcmp(name, "Loading") == 0) {
      loading.Load(child);
    } else if (std::strcmp(name, "Parallax") == 0) {
      parallax.Load(child);
    } else if (std::strcmp(name, "ProgressionManagement") == 0) {
      progressionManagement.Load(child);
    } else if (std::strcmp(name, "Wobbit") == 0) {
      // The limit bounds the recursion here and in the destructor. With a limit of 32, a chapter
      // found at depth 31 is still built and its content read at depth 32, where further "Chapter"
      // elements are skipped with everything below them.
      wobbit.Load(child);
    } else if (std::strcmp(name, "Chapter") == 0 && depth < kMaxChapterDepth) {
      auto* chapter = new LorvaneDesign();
      // Defaults go in before the chapter's own attributes, which may replace them. Under a parent
      // with id 4 and version "1.2", a chapter giving only id 7 ends with id 7 and version "1.2".
      // The version code, developer fields and image names are not inherited and start at zero or
      // empty.
      chapter->id = id;
      chapter->version = version;
      chapter->LoadNodeAttributes(child);
      chapter->loadContent(child, depth + 1);
      // From here the parent owns the chapter. Appending keeps the chapters in document order.
      chapters.push_back(chapter);
    }
  }
}

}  // namespace LorvaneRuntime
