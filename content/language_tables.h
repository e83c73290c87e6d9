// The UI text tables of one language file, held by LanguageManager (the service that picks
// and loads the language is LorvaneLanguageManager): top-level items, six fixed groups
// and any number of free-named groups, each a list of key/text items.
// The tables own every group and item in them. Lookups never fail: a missing
// key gives "". Single-threaded: used on the engine's thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace LorvaneLanguage {

// One UI text: `name` is the key, `value` the text as written in the file.
struct LanguageMenuItem {
  LanguageMenuItem() = default;
  LanguageMenuItem(std::string name, std::string value)
      : name(std::move(name)), value(std::move(value)) {}

  std::string name;
  std::string value;
};

// A named group of UI texts, looked up by key.
class LanguageMenuGroup {
 public:
  virtual ~LanguageMenuGroup() = default;

  // Takes the element's name and appends one item per child element that
  // holds text; a child without text is skipped with everything below it.
  // A null element changes nothing.
  void Load(const tinyxml2::XMLElement* element);

  // Text of the first item whose key is `key` (exact match), else "".
  std::string getStringValue(const std::string& key) const;

  std::vector<LanguageMenuItem> items;  // document order
  std::string name;
};

// The fixed groups: the same as a group, told apart by their type.
class LanguageFinalResultMenu : public LanguageMenuGroup {};
class LanguageGameLevelMenu : public LanguageMenuGroup {};
class LanguageLevelSelectionMenu : public LanguageMenuGroup {};
class LanguageLoadingMenu : public LanguageMenuGroup {};
class LanguageSettingsMenu : public LanguageMenuGroup {};
class LanguageMainMenu : public LanguageMenuGroup {
 public:
  LanguageMainMenu() = default;
  explicit LanguageMainMenu(std::string groupName) { name = std::move(groupName); }
};

// All the UI texts read from one or more language files. Loading appends to
// what is held, and every lookup takes the first match, so texts loaded
// earlier win over later ones with the same key.
class LanguageManager {
 public:
  LanguageManager();
  virtual ~LanguageManager() = default;

  // Reads a parsed language file; a null document or one with no root
  // element changes nothing.
  void Load(const tinyxml2::XMLDocument* document);

  // Sorts the element's children into top-level items (a child that holds
  // text), the fixed group of the same name, or a new free-named group.
  void LoadLanguageNodeContent(const tinyxml2::XMLElement* element);

  // Copies the element's "name" attribute into `name` when present.
  void LoadLanguageAttributes(const tinyxml2::XMLElement* element);

  // Kept for callers of the original interface; it empties nothing.
  void Clear() {}

  // Text of the first top-level item with key `key`, else "".
  std::string getStringValue(const std::string& key) const;

  // Text of `key` in the first free-named group called `group` that holds
  // it, else "". The fixed groups are never searched here.
  std::string getStringValue(const std::string& group, const std::string& key) const;

  std::string name;  // the root's "name" attribute
  std::vector<LanguageMenuItem> items;
  std::vector<std::unique_ptr<LanguageMenuGroup>> groups;
  std::unique_ptr<LanguageFinalResultMenu> finalResultMenu;
  std::unique_ptr<LanguageGameLevelMenu> gameLevelMenu;
  std::unique_ptr<LanguageLevelSelectionMenu> levelSelectionMenu;
  std::unique_ptr<LanguageLoadingMenu> loadingMenu;
  std::unique_ptr<LanguageMainMenu> mainMenu;
  std::unique_ptr<LanguageSettingsMenu> settingsMenu;
};

}  // namespace LorvaneLanguage
