/*
 * Checks both halves of the text map of a screen: collectMap() reads a live engine scene into a
 * MapScene of items and dialogs, and renderMap() lays a MapScene out as a grid of character cells.
 * The render tests build their scene by hand and then search the grid for labels, so that few of
 * them depend on exact cells. The collect tests build real nodes and run them through the shared
 * Director, which they reset before and after. Design y grows upwards while grid rows count
 * downwards from the heading in row 0, so a larger y means a smaller row.
 */
#include "app/map_view.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/director.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"

namespace app {
namespace {

MapItem button(const std::string& label, float x, float y, bool focused = false) {
  MapItem item;
  item.kind = MapItem::Kind::kButton;
  item.name = label;
  item.label = label;
  item.x = x;
  item.y = y;
  item.focused = focused;
  return item;
}

MapItem text(const std::string& label, float x, float y) {
  MapItem item;
  item.kind = MapItem::Kind::kText;
  item.label = label;
  item.x = x;
  item.y = y;
  return item;
}

// Column of the first cell of `needle` in `row` of the grid, -1 when absent.
int columnOf(const MapGrid& g, int row, const std::string& needle) {
  // find() gives a byte offset, which is not a column once the row holds multi-byte or wide
  // characters. Measuring the text before the match turns it into cells.
  const std::string line = g.rowText(row);
  const size_t at = line.find(needle);
  return at == std::string::npos ? -1 : displayWidth(line.substr(0, at));
}

// Returns the first match from the top, or -1. The heading in row 0 is searched too, so a needle
// that also occurs in the screen name would be found there.
int rowOf(const MapGrid& g, const std::string& needle) {
  for (int r = 0; r < g.rows; ++r) {
    if (g.rowText(r).find(needle) != std::string::npos) return r;
  }
  return -1;
}

TEST(ReadableName, NodeNamesReadAsWords) {
  const struct {
    const char* name;
    const char* readable;
  } kCases[] = {
      {"startButton", "Start"},
      {"twitterButton", "Twitter"},
      {"privacyPolicyButton", "Privacy Policy"},
      {"xButton", "X"},
      {"Button", "Button"},
      {"level_button_3", "Level button 3"},
      {"gotoMenuButton", "Goto Menu"},
      {"", ""},
  };
  // A trailing "Button" is dropped, camel case is split into words, underscores become spaces and
  // the first letter is raised: "privacyPolicyButton" gives "Privacy Policy". A name that is just
  // "Button" keeps it, as nothing would be left to show. In "level_button_3" the word is not at
  // the end, so it stays.
  for (const auto& c : kCases) EXPECT_EQ(readableName(c.name), c.readable) << c.name;
}

TEST(DisplayWidth, WideAndCombiningCharacters) {
  EXPECT_EQ(displayWidth("abc"), 3);
  EXPECT_EQ(displayWidth("\xe6\x97\xa5\xe6\x9c\xac"), 4);  // two CJK ideographs
  EXPECT_EQ(displayWidth("e\xcc\x81"), 1);                 // e + combining acute
  EXPECT_EQ(displayWidth("\xff"), 1);                      // a stray byte
}

TEST(RenderMap, PlacesLabelsWhereTheDesignPutsThem) {
  MapScene scene;
  scene.screen = "HomeScene";
  scene.items = {text("Quiz", 568, 520), button("Start", 568, 300, true), button("About", 1050, 80),
                 button("Exit", 80, 560)};
  const MapGrid g = renderMap(scene, 80, 24);
  ASSERT_EQ(g.columns, 80);
  ASSERT_EQ(g.rows, 24);
  EXPECT_EQ(g.rowText(0).substr(0, 9), "HomeScene");
  // Title above the start button, exit top left, about bottom right.
  const int title = rowOf(g, "Quiz");
  // The marks inside the brackets show the focus, ">" and "<" in place of spaces, so a label keeps
  // its width when the focus moves.
  const int start = rowOf(g, "[>Start<]");
  const int about = rowOf(g, "[ About ]");
  const int exit = rowOf(g, "[ Exit ]");
  EXPECT_LT(exit, title);
  EXPECT_LT(title, start);
  EXPECT_LT(start, about);
  EXPECT_LT(columnOf(g, exit, "[ Exit ]"), 10);
  EXPECT_GT(columnOf(g, about, "[ About ]"), 60);
  // Centred: the start button's middle is the map's middle column.
  EXPECT_NEAR(columnOf(g, start, "[>Start<]") + 4, 40, 1);
  // Styles and hits follow the items.
  const MapCell& cell = g.at(columnOf(g, start, "[>Start<]") + 2, start);
  EXPECT_EQ(cell.style, MapCell::kFocused);
  // A cell's item is an index into scene.items, where Quiz is 0 and Start is 1.
  EXPECT_EQ(cell.item, 1);
}

TEST(RenderMap, ScalesToTheTerminal) {
  MapScene scene;
  scene.items = {button("Right", 1136, 320)};
  for (int cols : {80, 120, 200}) {
    // x 1136 is the right edge of the design, so a label centred there would lose about half its
    // cells at each of these widths.
    const MapGrid g = renderMap(scene, cols, 30);
    const int row = rowOf(g, "[ Right ]");
    ASSERT_GE(row, 0) << cols;
    // Clamped inside: the label ends on the last column.
    EXPECT_EQ(columnOf(g, row, "[ Right ]") + 9, cols) << cols;
  }
}

TEST(RenderMap, DialogIsABoxOverTheScreen) {
  MapScene scene;
  scene.screen = "HomeScene";
  scene.items = {button("Start", 568, 320)};
  MapDialog d;
  d.name = "DebugWarnMessageLeyer";
  d.x = 568;
  d.y = 320;
  d.width = 800;
  d.height = 400;
  scene.dialogs.push_back(d);
  MapItem message = text("This build is for testing only.", 568, 380);
  // An item's dialog is an index into scene.dialogs. Start names none, so it belongs to the screen
  // underneath and is hidden by the box.
  message.dialog = 0;
  MapItem ok = button("Exit", 568, 220, true);
  ok.dialog = 0;
  scene.items.push_back(message);
  scene.items.push_back(ok);
  const MapGrid g = renderMap(scene, 80, 24);
  EXPECT_EQ(rowOf(g, "[ Start ]"), -1) << g.text();  // covered by the dialog
  const int top = rowOf(g, "+---");
  // Strictly below row 0, because the box must leave the heading visible.
  ASSERT_GT(top, 0) << g.text();
  EXPECT_GT(rowOf(g, "This build"), top);
  EXPECT_GT(rowOf(g, "[>Exit<]"), rowOf(g, "This build"));
  EXPECT_EQ(g.at(columnOf(g, top, "+"), top).style, MapCell::kBorder);
}

TEST(RenderMap, CrowdedLabelsMoveToAFreeRow) {
  MapScene scene;
  // Both texts want the same cells, so one would overwrite the other if neither moved. Which of
  // them moves is left open.
  scene.items = {text("first", 568, 320), text("second", 568, 320)};
  const MapGrid g = renderMap(scene, 80, 24);
  EXPECT_GE(rowOf(g, "first"), 0);
  EXPECT_GE(rowOf(g, "second"), 0);
  EXPECT_NE(rowOf(g, "first"), rowOf(g, "second"));
}

TEST(RenderMap, SmallTerminalScrollsToTheFocus) {
  MapScene scene;
  scene.screen = "LevelPlayerScene";
  // The two buttons sit in opposite corners, so the small window cannot show both. The focused one
  // decides where it goes.
  scene.items = {button("Top", 100, 620), button("Answer D", 1050, 40, true)};
  MapItem lives = text("3", 100, 600);
  // Both HUD items lie near the top, in the part that scrolls away here. The flag is what keeps
  // them in sight.
  lives.hud = true;
  MapItem points = text("120", 300, 600);
  points.hud = true;
  scene.items.push_back(lives);
  scene.items.push_back(points);
  const MapGrid g = renderMap(scene, 40, 8);
  ASSERT_EQ(g.columns, 40);
  ASSERT_EQ(g.rows, 8);
  // These are the offsets of the visible window within a map larger than the grid. The focus is at
  // the bottom right, so both must move off 0.
  EXPECT_GT(g.viewColumn, 0);
  EXPECT_GT(g.viewRow, 0);
  EXPECT_GE(rowOf(g, "[>Answer D<]"), 1) << g.text();
  EXPECT_EQ(rowOf(g, "[ Top ]"), -1);
  // The HUD stays on the heading line.
  EXPECT_NE(g.rowText(0).find("| 3  120"), std::string::npos) << g.rowText(0);
}

TEST(RenderMap, WideCharactersTakeTwoCells) {
  MapScene scene;
  scene.items = {text("\xe6\x97\xa5\xe6\x9c\xac", 568, 320), text("ab", 568, 100)};
  const MapGrid g = renderMap(scene, 80, 24);
  const int row = rowOf(g, "\xe6\x97\xa5");
  ASSERT_GT(row, 0);
  const int col = columnOf(g, row, "\xe6\x97\xa5");
  EXPECT_EQ(g.at(col, row).glyph, "\xe6\x97\xa5");
  // A wide glyph is stored in its first cell and leaves the second one empty, so the next
  // character starts two columns on.
  EXPECT_EQ(g.at(col + 1, row).glyph, "");
  EXPECT_EQ(g.at(col + 2, row).glyph, "\xe6\x9c\xac");
  // The empty cells must add nothing to the row's text: a space for each would make this row 82
  // cells wide.
  EXPECT_EQ(displayWidth(g.rowText(row)), 80);
}

TEST(RenderMap, MultilineTextsTakeARowEach) {
  MapScene scene;
  scene.items = {text("one\ntwo", 568, 320)};
  const MapGrid g = renderMap(scene, 80, 24);
  // Stricter than for crowded labels: the second line has to come directly below the first.
  EXPECT_EQ(rowOf(g, "two"), rowOf(g, "one") + 1);
}

// The live tree: positions summed from parents, readable labels, focus
// frames, toggled pictures and no escape codes from the content.
TEST(CollectMap, ReadsTheRunningScene) {
  // The Director is shared by the whole process, so anything left by an earlier test is cleared
  // first.
  engine::Director::getInstance()->reset();
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  scene->addChild(layer);
  auto* start = engine::ui::Button::create();
  start->setName("startButton");
  start->setPosition(568, 300);
  auto* frame = engine::Sprite::create();
  // A visible child of this name marks its parent button as focused and gives no item of its own.
  frame->setName("squaredButtonFocus");
  start->addChild(frame);
  layer->addChild(start);
  // This is a plain node, so it gives no item despite its name. Only the picture inside it does,
  // at the position it takes from this parent.
  auto* sound = engine::Node::create();
  sound->setName("soundButton");
  sound->setPosition(720, 80);
  auto* mute = engine::ui::ImageView::create();
  mute->setName("muteButton");
  sound->addChild(mute);
  layer->addChild(sound);
  auto* title = engine::ui::Text::create();
  // ESC [2J is the terminal sequence that clears the screen. Printed raw it would wipe the map, so
  // the label must spell the escape byte out as visible characters.
  title->setString("Quiz\x1b[2J");
  title->setPosition(568, 520);
  layer->addChild(title);
  auto* hidden = engine::ui::Button::create();
  hidden->setName("hiddenButton");
  hidden->setVisible(false);
  layer->addChild(hidden);
  auto* dialog = engine::Layer::create();
  dialog->setName("unlockLevelLayer");
  dialog->setPosition(568, 320);
  dialog->setContentSize(engine::Size(600, 300));
  auto* x = engine::ui::Button::create();
  x->setName("xButton");
  x->setPosition(250, 100);
  x->setEnabled(false);
  dialog->addChild(x);
  layer->addChild(dialog);
  engine::Director::getInstance()->runWithScene(scene);

  const MapScene map = collectMap(scene);
  ASSERT_EQ(map.items.size(), 4u);
  EXPECT_EQ(map.items[0].label, "Start");
  EXPECT_TRUE(map.items[0].focused);
  EXPECT_EQ(map.items[1].label, "(muted)");
  EXPECT_FLOAT_EQ(map.items[1].x, 720);
  EXPECT_EQ(map.items[2].label, "Quiz\\x1b[2J");
  EXPECT_EQ(map.items[3].label, "X");
  EXPECT_TRUE(map.items[3].disabled);
  EXPECT_EQ(map.items[3].dialog, 0);
  // A child's position is added to its parent's: 568 + 250 = 818 across and 320 + 100 = 420 up.
  EXPECT_FLOAT_EQ(map.items[3].x, 818);
  EXPECT_FLOAT_EQ(map.items[3].y, 420);
  ASSERT_EQ(map.dialogs.size(), 1u);
  EXPECT_EQ(map.dialogs[0].name, "unlockLevelLayer");

  // "(muted)" is listed only while its picture shows, so hiding that takes the items from four to
  // three.
  mute->setVisible(false);
  EXPECT_EQ(collectMap(scene).items.size(), 3u);
  // A clock is no lock.
  auto* clock = engine::Sprite::create();
  // The name contains the letters "lock", so a plain search for them would wrongly report a lock.
  // Three items plus the real lock make four, which leaves none for the clock.
  clock->setName("systemClock_1");
  layer->addChild(clock);
  auto* lock = engine::ui::ImageView::create();
  lock->setName("lockStateImage");
  layer->addChild(lock);
  const MapScene withLock = collectMap(scene);
  ASSERT_EQ(withLock.items.size(), 4u);
  EXPECT_EQ(withLock.items[3].label, "(locked)");
  engine::Director::getInstance()->reset();
}

// A shown focus frame node marks the button nearest to it; a hidden one none.
TEST(CollectMap, FocusFrameNodeMarksTheButtonUnderIt) {
  engine::Director::getInstance()->reset();
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  scene->addChild(layer);
  for (float x : {300.0f, 600.0f}) {
    auto* b = engine::ui::Button::create();
    b->setName("levelButton");
    b->setPosition(x, 300);
    layer->addChild(b);
  }
  // The frame hangs on another branch than the buttons, so its parent cannot tell which one it
  // marks and scene positions have to be compared. It is about 14 units from the button at x 600
  // and about 290 from the one at x 300.
  auto* board = engine::Node::create();
  board->setPosition(500, 200);
  auto* frame = engine::Node::create();
  frame->setName("tvSelectNode");
  frame->setPosition(90, 110);  // at (590, 310) in the scene
  board->addChild(frame);
  layer->addChild(board);
  engine::Director::getInstance()->runWithScene(scene);

  MapScene map = collectMap(scene);
  ASSERT_EQ(map.items.size(), 2u);
  EXPECT_FALSE(map.items[0].focused);
  EXPECT_TRUE(map.items[1].focused);
  frame->setVisible(false);
  map = collectMap(scene);
  ASSERT_EQ(map.items.size(), 2u);
  EXPECT_FALSE(map.items[0].focused || map.items[1].focused);
  engine::Director::getInstance()->reset();
}

// A level button shows its lock: after its number, or as the whole label
// when the button has nothing but its name; a hidden lock shows nothing.
TEST(CollectMap, LockOnAButtonJoinsItsLabel) {
  engine::Director::getInstance()->reset();
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  scene->addChild(layer);
  // A null number builds a button without a text child, which leaves only its name and its lock to
  // make a label from.
  auto lockedButton = [&](const char* name, const char* number, bool lockShown) {
    auto* b = engine::ui::Button::create();
    b->setName(name);
    if (number != nullptr) {
      auto* label = engine::ui::Text::create();
      label->setString(number);
      b->addChild(label);
    }
    auto* lock = engine::ui::ImageView::create();
    lock->setName("lockStateImage");
    lock->setVisible(lockShown);
    b->addChild(lock);
    layer->addChild(b);
  };
  lockedButton("levelSlot", "3", true);
  lockedButton("levelSlot", nullptr, true);
  lockedButton("levelSlot", nullptr, false);
  engine::Director::getInstance()->runWithScene(scene);

  const MapScene map = collectMap(scene);
  // Numbers and locks are folded into their button's label. A lock outside a button, as in
  // ReadsTheRunningScene, is an item of its own.
  ASSERT_EQ(map.items.size(), 3u);
  EXPECT_EQ(map.items[0].label, "3 (locked)");
  EXPECT_EQ(map.items[1].label, "(locked)");
  // With no text and no visible lock, the label falls back to the readable form of the node's
  // name.
  EXPECT_EQ(map.items[2].label, "Level Slot");
  engine::Director::getInstance()->reset();
}

}  // namespace
}  // namespace app
