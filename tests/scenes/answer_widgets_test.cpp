// The answer widgets over the level player's own layout: the remote moves of
// the clicker grid and list and of the keypad, the keypad's key lookup, and
// the design pictures with their empty values.
#include "scenes/answer_widgets.h"

#include <gtest/gtest.h>

#include "content/application.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"
#include "scenes/level_hud.h"
#include "scenes/screen_frame.h"
#include "scenes_fixture.h"

namespace {

class AnswerWidgetsTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    layout = engine::LayoutLoader::createNode("LevelPlayerScene");
    ASSERT_NE(layout, nullptr);
    // The test holds its own reference, released in TearDown, so the layout lasts as long as the
    // widgets that point into it.
    layout->retain();
    // Design pictures are looked up under the Assets folder of this package, so the names in the
    // tests must exist there.
    app.manifest->packagePath = std::string(QX_FIXTURES) + "/PlayerApp";
  }
  void TearDown() override {
    // TearDown runs even when SetUp stopped at its ASSERT, and then there is no layout to release.
    if (layout != nullptr) layout->release();
    ScenesTest::TearDown();
  }
  engine::Node* layer(const char* name) const { return frame::child(layout, name); }
  std::string folder() const { return app.manifest->packagePath; }
  std::string asset(const std::string& name) const { return folder() + "/Assets/" + name; }

  engine::Node* layout = nullptr;
  LorvaneRuntime::LorvaneApplication app;
};

enum class Move { kUp, kDown, kLeft, kRight };

TEST_F(AnswerWidgetsTest, ClickerMovesInTheGridAndTheList) {
  struct Case {
    bool wide;
    bool cdShown;
    int from;
    Move move;
    bool moved;
    int to;
  };
  // The normal layout is a grid with 0 and 1 above 2 and 3; the wide one is a list from 0 to 3. In
  // the grid, a vertical move without a target falls back to a sideways one: up from 1 goes to 0,
  // and down from 0 goes to 1 when the lower row is hidden. A start outside 0 to 3, such as -4 or
  // 9, moves nowhere and is left as it is.
  const Case cases[] = {
      {false, true, 2, Move::kUp, true, 0},       {false, true, 0, Move::kUp, false, 0},
      {false, true, 1, Move::kUp, true, 0},       {false, true, 1, Move::kDown, true, 3},
      {false, true, 3, Move::kRight, false, 3},   {false, true, 3, Move::kLeft, true, 2},
      {false, true, 0, Move::kLeft, false, 0},    {false, false, 0, Move::kDown, true, 1},
      {false, false, 1, Move::kDown, false, 1},   {false, false, 1, Move::kRight, false, 1},
      {true, true, 0, Move::kDown, true, 1},      {true, true, 2, Move::kDown, true, 3},
      {true, true, 3, Move::kDown, false, 3},     {true, true, 3, Move::kUp, true, 2},
      {true, true, 0, Move::kUp, false, 0},       {true, false, 1, Move::kDown, false, 1},
      {false, true, -4, Move::kRight, false, -4}, {false, true, 9, Move::kLeft, false, 9},
  };
  for (const Case& c : cases) {
    ClickerActivity clicker(layer(c.wide ? "WideClickerActivityLayer" : "ClickerActivityLayer"));
    // Hiding the last two answers stands for a question with only two; hidden buttons must not
    // take the focus.
    clicker.answerC->setVisible(c.cdShown);
    clicker.answerD->setVisible(c.cdShown);
    clicker.focusIndex = c.from;
    bool moved = false;
    switch (c.move) {
      case Move::kUp:
        moved = clicker.receiveKeyUpRelease(c.wide);
        break;
      case Move::kDown:
        moved = clicker.receiveKeyDownRelease(c.wide);
        break;
      // Left and right take no layout flag, unlike up and down.
      case Move::kLeft:
        moved = clicker.receiveKeyLeftRelease();
        break;
      case Move::kRight:
        moved = clicker.receiveKeyRightRelease();
        break;
    }
    const std::string where = "wide=" + std::to_string(c.wide) + " from " + std::to_string(c.from);
    EXPECT_EQ(moved, c.moved) << where;
    EXPECT_EQ(clicker.focusIndex, c.to) << where;
    // The selector is placed by a move, so without one it is still where the layout put it. The
    // condition also keeps the starts -4 and 9 from being used as button numbers.
    if (moved) {
      EXPECT_EQ(clicker.tvSelectNode->getPosition(), clicker.answerButton(c.to)->getPosition())
          << where;
    }
  }
}

TEST_F(AnswerWidgetsTest, ClickerListWalksDownAndBack) {
  ClickerActivity clicker(layer("WideClickerActivityLayer"));
  for (int expected = 1; expected <= 3; ++expected) {
    EXPECT_TRUE(clicker.receiveKeyDownRelease(true));
    EXPECT_EQ(clicker.focusIndex, expected);
  }
  EXPECT_FALSE(clicker.receiveKeyDownRelease(true));
  // The loop ends because up answers false at the first answer; wrapping around would keep it
  // running forever.
  while (clicker.receiveKeyUpRelease(true)) {
  }
  EXPECT_EQ(clicker.focusIndex, 0);
  // Enter is accepted but leaves the focus on the same answer.
  EXPECT_TRUE(clicker.receiveKeyEnterRelease());
  EXPECT_EQ(clicker.focusIndex, 0);
}

TEST_F(AnswerWidgetsTest, KeypadMovesInItsTwoRows) {
  struct Case {
    int from;
    Move move;
    bool moved;
    int to;
  };
  // Keys 0 to 5 form the upper row and 6 to 11 the lower, so down adds 6 and up takes 6 away: 4
  // goes to 10, and 11 goes to 5. Left and right cross between the rows, from 5 to 6 and back, but
  // stop at 0 and 11.
  const Case cases[] = {
      {5, Move::kRight, true, 6},   {6, Move::kUp, true, 0},       {4, Move::kDown, true, 10},
      {11, Move::kDown, false, 11}, {11, Move::kRight, false, 11}, {0, Move::kUp, false, 0},
      {0, Move::kLeft, false, 0},   {6, Move::kLeft, true, 5},     {10, Move::kRight, true, 11},
      {11, Move::kUp, true, 5},
  };
  for (const Case& c : cases) {
    KeyboardReactorActivity keypad(layer("KeyboardReactorActivityLayer"));
    keypad.focusIndex = c.from;
    bool moved = false;
    switch (c.move) {
      case Move::kUp:
        moved = keypad.receiveKeyUpRelease();
        break;
      case Move::kDown:
        moved = keypad.receiveKeyDownRelease();
        break;
      case Move::kLeft:
        moved = keypad.receiveKeyLeftRelease();
        break;
      case Move::kRight:
        moved = keypad.receiveKeyRightRelease();
        break;
    }
    EXPECT_EQ(moved, c.moved) << "from " << c.from;
    EXPECT_EQ(keypad.focusIndex, c.to) << "from " << c.from;
    // The selector reaches the key only through a move. When nothing moves it must stand
    // elsewhere, at its place in the layout, so the comparison has to equal the moved flag.
    EXPECT_EQ(keypad.tvSelectNode->getPosition() == keypad.keys[c.to]->getPosition(), moved)
        << "from " << c.from;
  }
  // A hidden key is never reached: from 5, down falls back to right onto 6.
  KeyboardReactorActivity keypad(layer("KeyboardReactorActivityLayer"));
  keypad.keys[11]->setVisible(false);
  // Right of 10 is only the hidden key 11, with nothing beyond it, so the move fails.
  keypad.focusIndex = 10;
  EXPECT_FALSE(keypad.receiveKeyRightRelease());
  keypad.focusIndex = 5;
  // Down from 5 would be 5 + 6 = 11, which is hidden.
  EXPECT_TRUE(keypad.receiveKeyDownRelease());
  EXPECT_EQ(keypad.focusIndex, 6);
}

TEST_F(AnswerWidgetsTest, KeypadFocusFollowsTheTypedKey) {
  KeyboardReactorActivity keypad(layer("KeyboardReactorActivityLayer"));
  for (int i = 0; i < KeyboardReactorActivity::kKeyCount; ++i) {
    // Keys are found by name in the layout; the message gives the name that is missing.
    ASSERT_NE(keypad.keys[i], nullptr) << KeyboardReactorActivity::kKeyNames[i];
  }
  struct Case {
    char key;
    int focus;
  };
  // Digit 1 is at index 0 and digit 0 at index 10, between '<' at 5 and '.' at 11. A character
  // without a key, the comma and the zero character among them, puts the focus on 10 as well.
  const Case cases[] = {{'<', 5}, {'.', 11}, {'1', 0}, {'0', 10}, {'x', 10}, {',', 10}, {'\0', 10}};
  for (const Case& c : cases) {
    keypad.updateTVNodePositionForKey(c.key);
    EXPECT_EQ(keypad.focusIndex, c.focus) << c.key;
    EXPECT_EQ(keypad.tvSelectNode->getPosition(), keypad.keys[c.focus]->getPosition()) << c.key;
  }
}

TEST_F(AnswerWidgetsTest, ClickerDesignPutsTheMascotBySizeAndKeepsEmptyPictures) {
  LorvaneRuntime::LorvaneDesign& d = *app.design;
  d.sprites.buttonDefaultPressed = "Design/answer_pressed.png";
  d.wobbit.wobbitIcon = "Design/mascot.png";
  d.wobbit.wobbitIconLittle = "Design/little.png";
  d.sprites.imageTemplateWide = "Design/wide.png";
  d.sprites.questionBoard = "Design/board.png";
  ClickerActivity plain(layer("ClickerActivityLayer"));
  ClickerActivity illustrated(layer("ClickerIllustratorLayer"));
  // Read before the design is applied, since afterwards there would be nothing to compare with.
  // The design gives only a pressed picture, so the normal one must stay while the pressed one
  // changes.
  const std::string layoutNormal = plain.answerA->getNormalTextureFile();
  plain.ApplyDesign(&app, folder());
  illustrated.ApplyDesign(&app, folder());

  // The layer without an illustration has room for the full mascot; the one with a picture takes
  // the little mascot instead.
  EXPECT_EQ(plain.illustration, nullptr);
  EXPECT_EQ(plain.wobbitIcon->getTextureFile(), asset("Design/mascot.png"));
  EXPECT_EQ(illustrated.wobbitIcon->getTextureFile(), asset("Design/little.png"));
  EXPECT_EQ(illustrated.illustration->getTextureFile(), asset("Design/wide.png"));
  for (int i = 0; i < ClickerActivity::kAnswerCount; ++i) {
    EXPECT_EQ(plain.answerButton(i)->getNormalTextureFile(), layoutNormal) << i;
    EXPECT_EQ(plain.answerButton(i)->getPressedTextureFile(), asset("Design/answer_pressed.png"));
  }
  EXPECT_EQ(frame::child<engine::Sprite>(plain.root, "questionBoard")->getTextureFile(),
            asset("Design/board.png"));
  EXPECT_NE(plain.buttonDefaultFocusEffect, nullptr);
}

TEST_F(AnswerWidgetsTest, KeypadAndTextZoneDesign) {
  LorvaneRuntime::LorvaneDesign& d = *app.design;
  d.sprites.squaredButton = "Design/squared.png";
  d.sprites.squaredButtonFocusEffect = "Design/glow.png";
  d.wobbit.wobbitIcon = "Design/mascot.png";
  d.wobbit.wobbitIconLittle = "Design/little.png";
  KeyboardReactorActivity keypad(layer("KeyboardReactorIllustratorLayer"));
  TextZoneActivity textZone(layer("TextZoneIllustratorLayer"));
  // The focus frame and the focus effect are separate pictures. Only the effect is set in this
  // design, so each key keeps the frame saved here while its glow changes.
  const std::string layoutFrame =
      frame::child<engine::Sprite>(keypad.keys[0], frame::kFocusFrame)->getTextureFile();
  keypad.ApplyDesign(&app, folder());
  keypad.ApplyTVNodeSelectorDesign(&app, folder());
  textZone.ApplyDesign(&app, folder());
  // All twelve keys share one design picture, so a key missed by the loop in the widget shows up
  // here.
  for (engine::ui::Button* key : keypad.keys) {
    EXPECT_EQ(key->getNormalTextureFile(), asset("Design/squared.png"));
    EXPECT_EQ(frame::child<engine::Sprite>(key, frame::kFocusFrame)->getTextureFile(), layoutFrame);
    EXPECT_EQ(frame::child<engine::Sprite>(key, frame::kFocusEffect)->getTextureFile(),
              asset("Design/glow.png"));
  }
  EXPECT_EQ(keypad.wobbitIcon->getTextureFile(), asset("Design/little.png"));
  // The text zone keeps the full-size mascot beside its picture.
  EXPECT_EQ(textZone.wobbitIcon->getTextureFile(), asset("Design/mascot.png"));
  ASSERT_NE(textZone.answerTextField, nullptr);
  ASSERT_NE(textZone.validateButton, nullptr);
}

TEST_F(AnswerWidgetsTest, EmptyDesignLeavesEveryPicture) {
  ClickerActivity clicker(layer("ClickerIllustratorLayer"));
  // The layout's own pictures are saved first; an empty design entry means keep them, not clear
  // them.
  const std::string mascot = clicker.wobbitIcon->getTextureFile();
  const std::string normal = clicker.answerA->getNormalTextureFile();
  clicker.ApplyDesign(&app, folder());
  EXPECT_EQ(clicker.wobbitIcon->getTextureFile(), mascot);
  EXPECT_EQ(clicker.answerA->getNormalTextureFile(), normal);
  // A widget over a missing layer has nothing and does nothing.
  ClickerActivity none(nullptr);
  none.ApplyDesign(&app, folder());
  EXPECT_FALSE(none.receiveKeyDownRelease(false));
  none.updateTVNodePosition();
  KeyboardReactorActivity noKeys(nullptr);
  EXPECT_FALSE(noKeys.receiveKeyRightRelease());
  noKeys.updateTVNodePositionForKey('3');
  // The index is worked out from the character even when there are no keys: digit 3 gives 2, and
  // only the placing of the selector is skipped.
  EXPECT_EQ(noKeys.focusIndex, 2);
}

TEST_F(AnswerWidgetsTest, HudDesignStepByStep) {
  LorvaneRuntime::LorvaneDesign& d = *app.design;
  d.sprites.unfilledStar = "Design/star_off.png";
  d.gamification.hudHeartFull = "Design/life.png";
  d.gamification.hudCoins = "Design/coins.png";
  // The design names a clock picture although the clock is taken out of the layout below. That
  // missing node must not end the work before the heart and the coins get their pictures.
  d.sprites.systemClock = "Design/board.png";
  engine::Node* hudLayer = layer("MenusLayer");
  // A layout without the clock still gets the heart and the coins.
  hudLayer->removeChild(hudLayer->getChildByName("systemClock_1"));
  MenusLayer hud(hudLayer);
  // The design has no picture for a filled star, so the three lit stars must keep this one while
  // the unlit ones change.
  const std::string filled = hud.starOn_1->getTextureFile();
  hud.ApplyDesign(&app, folder());
  for (engine::ui::ImageView* star : {hud.starOff_1, hud.starOff_2, hud.starOff_3}) {
    EXPECT_EQ(star->getTextureFile(), asset("Design/star_off.png"));
  }
  for (engine::ui::ImageView* star : {hud.starOn_1, hud.starOn_2, hud.starOn_3}) {
    EXPECT_EQ(star->getTextureFile(), filled);
  }
  EXPECT_EQ(frame::child<engine::Sprite>(hudLayer, "hud_heartFull_74")->getTextureFile(),
            asset("Design/life.png"));
  EXPECT_EQ(frame::child<engine::Sprite>(hudLayer, "hud_coins_73")->getTextureFile(),
            asset("Design/coins.png"));
  // The members have different pointer types, so each is turned into a bool to be checked in one
  // loop. Each one must have been found in the layout.
  const bool found[] = {hud.infosText != nullptr,      hud.successText != nullptr,
                        hud.bonusText != nullptr,      hud.pointsValueText != nullptr,
                        hud.lifesValueText != nullptr, hud.mistakeValueText != nullptr,
                        hud.mistakeText != nullptr,    hud.scoreValueText != nullptr,
                        hud.scoreText != nullptr,      hud.pauseButton != nullptr};
  for (bool f : found) EXPECT_TRUE(f);

  d.wobbit.wobbitIcon = "Design/mascot.png";
  QuestionHelpLevelLayer help(layer("QuestionHelpLevelLayer"));
  // No design picture is set for this button, so it should look the same after the design is
  // applied.
  const std::string x = help.xButton->getNormalTextureFile();
  help.ApplyDesign(&app, folder());
  EXPECT_EQ(help.xButton->getNormalTextureFile(), x);
  EXPECT_EQ(help.wobbitIcon->getTextureFile(), asset("Design/mascot.png"));
  EXPECT_NE(help.okButton, nullptr);
  // The help layer starts hidden, and applying the design must not bring it up.
  EXPECT_FALSE(help.root->isVisible());
}

}  // namespace
