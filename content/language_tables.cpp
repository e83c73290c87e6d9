/*
 * Turns a parsed language document into lists of key/text pairs and answers lookups by scanning
 * them. Load takes the root's name first, then sorts the root's children: an element that starts
 * with text becomes a top-level item, and any other goes to a group, which applies the same test
 * to its own children. Strings are copied out, so the XML document may be freed once Load returns.
 */
#include "content/language_tables.h"

#include <tinyxml2.h>

#include <cstring>
#include <iterator>

namespace LorvaneLanguage {
namespace {

// The text an element holds directly, or null when its first child is not
// text (an element that only groups other elements, or an empty one).
const char* ownText(const tinyxml2::XMLElement* element) {
  const tinyxml2::XMLNode* first = element->FirstChild();
  // Just the first child is tested: <a>hi<b>x</b></a> counts as the text "hi" and its <b> is never
  // visited, while a comment placed ahead of the text makes the element count as having none.
  if (first == nullptr || first->ToText() == nullptr) return nullptr;
  return first->Value();
}

}  // namespace

void LanguageMenuGroup::Load(const tinyxml2::XMLElement* element) {
  if (element == nullptr) return;
  // Loading the same group twice replaces the name but keeps the items already held, because the
  // loop below appends.
  name = element->Name();
  for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (const char* text = ownText(child)) items.emplace_back(child->Name(), text);
  }
}

std::string LanguageMenuGroup::getStringValue(const std::string& key) const {
  for (const LanguageMenuItem& item : items) {
    if (item.name == key) return item.value;
  }
  // An item stored with an empty text and a key that is not there look the same to the caller.
  return "";
}

LanguageManager::LanguageManager()
    : finalResultMenu(std::make_unique<LanguageFinalResultMenu>()),
      gameLevelMenu(std::make_unique<LanguageGameLevelMenu>()),
      levelSelectionMenu(std::make_unique<LanguageLevelSelectionMenu>()),
      loadingMenu(std::make_unique<LanguageLoadingMenu>()),
      mainMenu(std::make_unique<LanguageMainMenu>()),
      settingsMenu(std::make_unique<LanguageSettingsMenu>()) {}

void LanguageManager::Load(const tinyxml2::XMLDocument* document) {
  if (document == nullptr) return;
  const tinyxml2::XMLElement* root = document->RootElement();
  if (root == nullptr) return;
  LoadLanguageAttributes(root);
  LoadLanguageNodeContent(root);
}

void LanguageManager::LoadLanguageNodeContent(const tinyxml2::XMLElement* element) {
  if (element == nullptr) return;
  // Index i here must stay paired with index i in kFixedNames, so a new fixed menu needs an entry
  // at the same place in both. The constructor creates all six objects, which is why target is
  // used below without a null check.
  LanguageMenuGroup* const fixed[] = {mainMenu.get(),           loadingMenu.get(),
                                      levelSelectionMenu.get(), gameLevelMenu.get(),
                                      finalResultMenu.get(),    settingsMenu.get()};
  static const char* const kFixedNames[] = {"mainMenu",           "loadingMenu",
                                            "levelSelectionMenu", "gameLevelMenu",
                                            "finalResultMenu",    "settingsMenu"};
  for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (const char* text = ownText(child)) {
      items.emplace_back(child->Name(), text);
      continue;
    }
    LanguageMenuGroup* target = nullptr;
    for (size_t i = 0; i < std::size(kFixedNames); ++i) {
      if (std::strcmp(child->Name(), kFixedNames[i]) == 0) target = fixed[i];
    }
    // An unknown name gets a new group on each occurrence, so two <shop> elements make two entries
    // in `groups`, whereas a repeated <mainMenu> adds to the one mainMenu object.
    if (target == nullptr) {
      groups.push_back(std::make_unique<LanguageMenuGroup>());
      target = groups.back().get();
    }
    target->Load(child);
  }
}

void LanguageManager::LoadLanguageAttributes(const tinyxml2::XMLElement* element) {
  if (element == nullptr) return;
  if (const char* value = element->Attribute("name")) name = value;
}

std::string LanguageManager::getStringValue(const std::string& key) const {
  for (const LanguageMenuItem& item : items) {
    if (item.name == key) return item.value;
  }
  return "";
}

std::string LanguageManager::getStringValue(const std::string& group,
                                            const std::string& key) const {
  for (const auto& g : groups) {
    // A group of the right name without the key does not end the search: if the first "shop" lacks
    // "buy" and a second one has it, the second one's text is returned.
    if (g->name != group) continue;
    for (const LanguageMenuItem& item : g->items) {
      if (item.name == key) return item.value;
    }
  }
  return "";
}

}  // namespace LorvaneLanguage
