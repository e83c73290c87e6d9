#include "content/language_tables.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

using LorvaneLanguage::LanguageManager;

namespace {

// Tables loaded from a fixture parsed the way language files are read.
class LanguageTables : public ::testing::Test {
 protected:
  void SetUp() override {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    ASSERT_EQ(doc.LoadFile(QX_FIXTURES "/lang/groups.xml"), tinyxml2::XML_SUCCESS);
    tables.Load(&doc);
  }
  LanguageManager tables;
};

TEST_F(LanguageTables, RootChildrenWithTextAreTopLevelItems) {
  EXPECT_EQ(tables.name, "Test");
  EXPECT_EQ(tables.getStringValue("title"), "Quiz");
  // A text-bearing "mainMenu" is an item, not the fixed group.
  EXPECT_EQ(tables.getStringValue("mainMenu"), "top-level text");
  EXPECT_TRUE(tables.mainMenu->items.empty());
  EXPECT_EQ(tables.mainMenu->name, "");
  EXPECT_EQ(tables.getStringValue("absent"), "");
}

TEST_F(LanguageTables, FixedGroupLookups) {
  const auto& group = *tables.finalResultMenu;
  EXPECT_EQ(group.name, "finalResultMenu");
  EXPECT_EQ(group.getStringValue("max"), "Perfect");  // first of two wins
  EXPECT_EQ(group.getStringValue("nested"), "");      // no text: skipped with all below
  EXPECT_EQ(group.getStringValue("deep"), "");
  EXPECT_EQ(group.getStringValue("spaced"), "  two words\n");
  EXPECT_EQ(group.getStringValue("amp"), "Tom & Jerry");
  EXPECT_EQ(group.getStringValue("absent"), "");
  // The indented file must not turn any fixed group into a blank item.
  EXPECT_EQ(tables.getStringValue("finalResultMenu"), "");
}

TEST_F(LanguageTables, FreeNamedGroupLookups) {
  ASSERT_EQ(tables.groups.size(), 3u);
  struct Case {
    const char* group;
    const char* key;
    const char* value;
  };
  const Case kCases[] = {
      {"gameOverMenu", "score", "First score"},  // both groups hold it: the first wins
      {"gameOverMenu", "best", "Best"},          // only the second holds it
      {"scoreMenu", "Success", "upper"},
      {"scoreMenu", "success", ""},    // keys compare with case
      {"finalResultMenu", "max", ""},  // fixed groups are not searched
      {"noSuchMenu", "score", ""},
      {"", "", ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(tables.getStringValue(c.group, c.key), c.value) << c.group << "/" << c.key;
  }
}

TEST(LanguageTablesLoad, DocumentsWithoutRootChangeNothing) {
  LanguageManager tables;
  tables.Load(nullptr);
  tinyxml2::XMLDocument doc;
  doc.Parse("<?xml version=\"1.0\"?><!-- c -->");
  tables.Load(&doc);
  EXPECT_EQ(tables.name, "");
  EXPECT_TRUE(tables.items.empty());
  EXPECT_TRUE(tables.groups.empty());
}

TEST(LanguageTablesLoad, LoadingAgainAppendsAndEarlierTextsWin) {
  LanguageManager tables;
  tinyxml2::XMLDocument a, b;
  a.Parse("<l><gameLevelMenu><dash>-</dash></gameLevelMenu><x>1</x></l>");
  b.Parse(
      "<l name='b'><gameLevelMenu><dash>/</dash><mistake>M</mistake></gameLevelMenu>"
      "<x>2</x></l>");
  tables.Load(&a);
  tables.Load(&b);
  EXPECT_EQ(tables.name, "b");
  EXPECT_EQ(tables.gameLevelMenu->getStringValue("dash"), "-");
  EXPECT_EQ(tables.gameLevelMenu->getStringValue("mistake"), "M");
  EXPECT_EQ(tables.getStringValue("x"), "1");
}

}  // namespace
