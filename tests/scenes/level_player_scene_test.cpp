// The level player's set-up and question display: the first question in its
// widget, the HUD texts, the carried mistakes, bad level indexes, every kind
// in its widget, answers by length, the focus clamp, font sizes, chapter
// pictures, scenes and illustrations.
#include "scenes/level_player_scene.h"

#include <gtest/gtest.h>

#include "content/language_manager.h"
#include "content/settings.h"
#include "level_player_fixture.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tree_text.h"
#include "platform/engine/widgets.h"
#include "scenes/default_background.h"
#include "scenes/mirovia_scene.h"

namespace {

using LorvaneRuntime::QuestionType;
using Strings = std::vector<std::string>;

// The HUD counts questions from one while questionCounter counts from zero, so counter 0 in a
// level of one question reads "1 / 1".
TEST_F(LevelPlayerTest, OpensOnTheFirstQuestionWithTheHud) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->currentQuestion, nullptr);
  EXPECT_EQ(screen->questionCount, 1.0f);
  EXPECT_EQ(screen->questionCounter, 0);
  EXPECT_EQ(shownLayers(screen), Strings{"ClickerActivityLayer"});
  ClickerActivity& clicker = *screen->clickerActivity;
  EXPECT_EQ(text(clicker.questionText), "Which one?");
  EXPECT_EQ(clicker.answerA->getTitleText(), "Alpha");
  EXPECT_EQ(clicker.answerD->getTitleText(), "Delta");
  EXPECT_TRUE(clicker.tvSelectNode->isVisible());

  const MenusLayer& hud = *screen->menusLayer;
  EXPECT_EQ(text(hud.mistakeText), "Mistake");
  EXPECT_EQ(text(hud.mistakeValueText), "0");
  EXPECT_EQ(text(hud.infosText), "1 / 1");
  EXPECT_EQ(text(hud.lifesValueText), "x 3");
  EXPECT_EQ(text(hud.pointsValueText), "x 0");
  EXPECT_EQ(text(hud.bonusText), "x 600");
  EXPECT_EQ(screen->loadingAdAnimation->getChildrenCount(), 2u);
  EXPECT_FALSE(screen->questionHelpLevelLayer->root->isVisible());

  // The textual picture of the running scene checks what is really on display, not just the
  // members. "Which one?" is 10 bytes long, well inside the shortest range of questionFontSize,
  // hence size=50. The picture is streamed into the failure message so that a mismatch can be read
  // directly.
  const std::string picture = engine::describeRunningScene();
  EXPECT_NE(picture.find("screen LevelPlayerScene"), std::string::npos) << picture;
  EXPECT_NE(picture.find("text questionText at 600,470 \"Which one?\" size=50"), std::string::npos)
      << picture;
}

TEST_F(LevelPlayerTest, HudShowsTheProgressRecord) {
  launchOn(playerApp());
  // The record is written after the launch, which provides app, and before open, because the HUD
  // texts are expected to come from the screen's set-up. Nothing refreshes them between open and
  // the checks.
  app->dataCollection->lives = 7;
  app->dataCollection->bonusPoints = 42;
  LevelPlayerScene* screen = open(0, 0);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(text(screen->menusLayer->lifesValueText), "x 7");
  EXPECT_EQ(text(screen->menusLayer->pointsValueText), "x 42");
}

TEST_F(LevelPlayerTest, CarriedMistakesAreClampedToTwoCredits) {
  struct Case {
    float carried;
    float kept;
    const char* shown;
  };
  // The kept value is the carried one limited to the range -2 to 0. Mistakes do not carry over, so
  // 5 and 0.5 both become 0. Negative counts are credits and survive down to -2: -1 stays -1,
  // while -7 is cut to -2. The exact ends 0 and -2 are included to show that they pass unchanged.
  const Case cases[] = {{5.0f, 0.0f, "0"},    {0.5f, 0.0f, "0"},    {0.0f, 0.0f, "0"},
                        {-1.0f, -1.0f, "-1"}, {-2.0f, -2.0f, "-2"}, {-7.0f, -2.0f, "-2"}};
  launchOn(playerApp());
  for (const Case& c : cases) {
    // The count lives in the application content, which is shared by the screens opened in this
    // loop, so it has to be set again before each open.
    content()->mistakeCount = c.carried;
    LevelPlayerScene* screen = open(0, 0);
    ASSERT_NE(screen, nullptr);
    // The clamped value must be written back to the shared count as well as shown. Checking the
    // text alone would miss a screen that displays "-2" but keeps counting from -7.
    EXPECT_EQ(content()->mistakeCount, c.kept) << c.carried;
    EXPECT_EQ(text(screen->menusLayer->mistakeValueText), c.shown) << c.carried;
  }
}

TEST_F(LevelPlayerTest, BadIndexesAndEmptyLevelsLoadNoQuestion) {
  struct Case {
    int chapter;
    int level;
  };
  // A negative or too large index of either kind, and a level without
  // questions; the indexes may come from a saved or edited store.
  const Case cases[] = {{-1, 0}, {0, -1}, {4, 0}, {99, 0}, {0, 2}, {1, 5}, {0, 1}};
  launchOn(playerApp());
  for (const Case& c : cases) {
    LevelPlayerScene* screen = open(c.chapter, c.level);
    // A bad index must still give a running screen. What is missing is the question, so the later
    // checks can look at the HUD and at the absence of any shown widget.
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currentQuestion, nullptr) << c.chapter << "," << c.level;
    EXPECT_TRUE(shownLayers(screen).empty()) << c.chapter << "," << c.level;
    // The position is still the counter plus one, 0 + 1, and the total is the zero questions
    // loaded, which gives "1 / 0".
    EXPECT_EQ(text(screen->menusLayer->infosText), "1 / 0");
    screen->FillActivityData();  // still nothing to show
    EXPECT_TRUE(shownLayers(screen).empty());
  }
}

TEST_F(LevelPlayerTest, EachKindShowsItsOwnWidget) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  struct Case {
    int type;
    bool wide;
    bool image;
    const char* layer;  // "" = none
  };
  // The widget follows from three inputs: the kind, the wide flag and whether an image is named.
  // Boolean analyzer questions share the clicker widgets. The keyboard row with both flags set
  // lands on the plain illustrator, so wide has no keyboard variant. A scene question keeps its
  // one layer even with an image, and the viewer kind and the unknown kind 99 show no layer.
  const Case cases[] = {
      {QuestionType::kClickerQuestion, false, false, "ClickerActivityLayer"},
      {QuestionType::kClickerQuestion, false, true, "ClickerIllustratorLayer"},
      {QuestionType::kClickerQuestion, true, false, "WideClickerActivityLayer"},
      {QuestionType::kClickerQuestion, true, true, "WideClickerIllustratorLayer"},
      {QuestionType::kBooleanAnalyzerQuestion, false, false, "ClickerActivityLayer"},
      {QuestionType::kBooleanAnalyzerQuestion, true, true, "WideClickerIllustratorLayer"},
      {QuestionType::kKeyboardReactorQuestion, false, false, "KeyboardReactorActivityLayer"},
      {QuestionType::kKeyboardReactorQuestion, true, true, "KeyboardReactorIllustratorLayer"},
      {QuestionType::kTextZoneQuestion, false, false, "TextZoneActivityLayer"},
      {QuestionType::kTextZoneQuestion, false, true, "TextZoneIllustratorLayer"},
      {QuestionType::kSceneQuestion, false, true, "SceneActivityLayer"},
      {QuestionType::kViewerQuestion, false, true, ""},
      {99, false, false, ""},
  };
  // One screen serves the whole table, so each step also checks that the widget of the step before
  // has been hidden: the list of shown layers must match exactly, not merely contain the new one.
  for (const Case& c : cases) {
    LorvaneRuntime::LorvaneQuestion* q =
        question(c.type, "Kind " + std::to_string(c.type), {"a", "b"});
    // The flags have to be in place before show, since the widget is picked from them when the
    // question is displayed.
    q->wide = c.wide ? 1 : 0;
    if (c.image) q->image = "/Images/pic.png";
    show(screen, q);
    // A row without a layer must become an empty list. Strings{c.layer} would instead be a list
    // holding one empty name, which never equals the result of a screen that shows nothing.
    const Strings expected = *c.layer != '\0' ? Strings{c.layer} : Strings{};
    EXPECT_EQ(shownLayers(screen), expected)
        << c.type << " wide=" << c.wide << " image=" << c.image;
  }
  // The illustration comes from the package folder joined with the name.
  EXPECT_EQ(screen->textZoneIllustrator->illustration->getTextureFile(),
            playerApp() + "/Images/pic.png");
}

TEST_F(LevelPlayerTest, ClickerShowsAnswersByTheirLength) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  struct Case {
    Strings answers;
    // The length is given separately from the answers and may be smaller or larger than their
    // number. A title needs an index below both: with four answers and length 3, D stays blank.
    // Whether C and D are visible follows the length alone, so one answer with length 4 shows both
    // buttons with empty titles.
    int length;
    Strings titles;  // A..D
    bool cShown;
    bool dShown;
  };
  const Case cases[] = {
      {{"a", "b", "c", "d"}, 2, {"a", "b", "", ""}, false, false},
      {{"a", "b", "c", "d"}, 3, {"a", "b", "c", ""}, true, false},
      {{"a", "b", "c", "d", "e"}, 5, {"a", "b", "c", "d"}, true, true},
      // Fewer answers than shown: the missing ones are empty, never read.
      {{"a"}, 4, {"a", "", "", ""}, true, true},
      {{}, 0, {"", "", "", ""}, false, false},
  };
  ClickerActivity& clicker = *screen->clickerActivity;
  for (const Case& c : cases) {
    // The same widget is refilled for each row, so leftovers show up: the row with the single
    // answer "a" comes right after one that filled all four titles, and B, C and D must be blank
    // again.
    show(screen, question(QuestionType::kClickerQuestion, "Q", c.answers, c.length));
    // answerButton takes 0 to 3 for A to D, the same order as the expected titles. The row of
    // length 5 checks that a fifth answer is dropped, not written past D.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(clicker.answerButton(i)->getTitleText(), c.titles[i]) << c.length << " " << i;
    }
    // A and B are never hidden, not even for length 0. Only C and D depend on the length.
    EXPECT_TRUE(clicker.answerA->isVisible());
    EXPECT_TRUE(clicker.answerB->isVisible());
    EXPECT_EQ(clicker.answerC->isVisible(), c.cShown) << c.length;
    EXPECT_EQ(clicker.answerD->isVisible(), c.dShown) << c.length;
  }
}

TEST_F(LevelPlayerTest, ClickerFocusIsClampedAcrossQuestionsOnOneWidget) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  ClickerActivity& clicker = *screen->clickerActivity;
  struct Case {
    int before;
    int length;
    int after;
  };
  // A focus past the last answer moves to length - 1: 3 with three answers becomes 2, and 2 with
  // two becomes 1. A negative focus becomes 0. With length 0 there is no last answer to clamp to,
  // and the focus stays as it was, 3 in this table.
  const Case cases[] = {{3, 4, 3}, {3, 3, 2}, {2, 2, 1}, {-3, 2, 0}, {3, 0, 3}, {1, 3, 1}};
  for (const Case& c : cases) {
    // Writing the index directly stands in for the focus that an earlier question left on this
    // widget.
    clicker.focusIndex = c.before;
    show(screen, question(QuestionType::kClickerQuestion, "Q", {"a", "b", "c", "d"}, c.length));
    EXPECT_EQ(clicker.focusIndex, c.after) << c.before << " with " << c.length;
    if (engine::ui::Button* focused = clicker.answerButton(c.after)) {
      // The marker has to move together with the clamped index. If only the index changed, the
      // mark would stay on a button that is no longer the focused one.
      EXPECT_EQ(clicker.tvSelectNode->getPosition(), focused->getPosition());
    }
  }
  // The other clicker widgets keep their own focus.
  EXPECT_EQ(screen->wideClickerActivity->focusIndex, 0);
}

TEST_F(LevelPlayerTest, KeypadAndTextZoneStartEmpty) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  KeyboardReactorActivity& keypad = *screen->keyboardReactorActivity;
  // An out-of-range keypad focus goes back to the first key and is not clamped to the nearest one
  // as on the clicker, so 12 and 40 both give 0. An index in range is kept, as the 7 further down
  // shows.
  for (int bad : {-1, 12, 40}) {
    keypad.focusIndex = bad;
    // The typed text belongs to the screen and not to the keypad, so it outlives a question unless
    // showing the next one clears it.
    screen->typedText = "99";
    show(screen, question(QuestionType::kKeyboardReactorQuestion, "How many?", {"12"}));
    EXPECT_EQ(keypad.focusIndex, 0) << bad;
    EXPECT_EQ(screen->typedText, "");
    EXPECT_EQ(keypad.tvSelectNode->getPosition(), keypad.keys[0]->getPosition());
  }
  keypad.focusIndex = 7;
  show(screen, question(QuestionType::kKeyboardReactorQuestion, "Again?", {"1"}));
  EXPECT_EQ(keypad.focusIndex, 7);
  EXPECT_TRUE(keypad.tvSelectNode->isVisible());
  EXPECT_EQ(text(keypad.questionText), "Again?");

  TextZoneActivity& zone = *screen->textZoneActivity;
  zone.answerTextField->setString("left over");
  // The field is left both filled and unfocused, so the two checks after show can pass only if
  // showing the question clears the text and also gives the field its input focus back.
  zone.answerTextField->detachWithIME();
  show(screen, question(QuestionType::kTextZoneQuestion, "Name it.", {"word"}));
  EXPECT_EQ(zone.answerTextField->getString(), "");
  EXPECT_TRUE(zone.answerTextField->isFocused());
  EXPECT_EQ(text(zone.questionText), "Name it.");
}

TEST_F(LevelPlayerTest, QuestionTypeSizeFollowsTheByteLength) {
  struct Case {
    size_t bytes;
    float size;
  };
  // The rows sit on both sides of each limit: up to 52 bytes gives 50, 53 to 64 gives 45, 65 to 96
  // gives 40, and anything from 97 gives 30. A limit moved by one byte fails here.
  const Case cases[] = {{0, 50},  {52, 50}, {53, 45}, {64, 45},
                        {65, 40}, {96, 40}, {97, 30}, {500, 30}};
  for (const Case& c : cases)
    EXPECT_EQ(LevelPlayerScene::questionFontSize(c.bytes), c.size) << c.bytes;

  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  // 30 two-byte letters are 60 bytes: the size of a 60-byte text.
  std::string accented;
  // Counting letters would see 30 and choose size 50. Counting bytes sees 60, which falls in the
  // range 53 to 64 and gives 45.
  for (int i = 0; i < 30; ++i) accented += "\xc3\xa9";
  show(screen, question(QuestionType::kTextZoneQuestion, accented, {"x"}));
  EXPECT_EQ(screen->textZoneActivity->questionText->getFontSize(), 45.0f);
  // The remaining lengths, 97 and 65, are the first of their ranges. They go through two other
  // widgets, so the rule is checked where it is applied and not just in the function.
  show(screen, question(QuestionType::kKeyboardReactorQuestion, std::string(97, 'q'), {"1"}));
  EXPECT_EQ(screen->keyboardReactorActivity->questionText->getFontSize(), 30.0f);
  show(screen, question(QuestionType::kClickerQuestion, std::string(65, 'q'), {"a", "b"}));
  EXPECT_EQ(screen->clickerActivity->questionText->getFontSize(), 40.0f);
}

TEST_F(LevelPlayerTest, ChapterPicturesAndTheDesignOverThem) {
  struct Case {
    int chapter;
    bool designName;
    std::string layer0;  // texture of the first mountain sprite
    std::string layer4;  // texture of the last cloud layer
  };
  const std::string stage1 = "Sprites/Parallax/stage_1/Background-";
  // Design names are joined below the package's Assets folder, unlike a question's image, which is
  // joined to the package folder itself.
  const std::string hills = playerApp() + "/Assets/Design/hills.png";
  // Chapters 0 and 3 show the stage_1 pictures, chapters 1 and 2 their own stage. A design picture
  // goes on top of the chapter's choice and replaces just its own layer: with frame_3 set, the
  // first layer shows the hills while the last one keeps the chapter's Background-7. Layer n pairs
  // with picture n + 3.
  const Case cases[] = {
      {0, false, stage1 + "3.png", stage1 + "7.png"},
      {1, false, "res/Sprites/Parallax/stage_2/Background-3.png",
       "res/Sprites/Parallax/stage_2/Background-7.png"},
      {2, false, "res/Sprites/Parallax/stage_3/Background-3.png",
       "res/Sprites/Parallax/stage_3/Background-7.png"},
      {3, false, stage1 + "3.png", stage1 + "7.png"},
      {1, true, hills, "res/Sprites/Parallax/stage_2/Background-7.png"},
      {2, true, hills, "res/Sprites/Parallax/stage_3/Background-7.png"},
  };
  launchOn(playerApp());
  for (const Case& c : cases) {
    // The design outlives each screen, so the value is written in both cases. A row placed after
    // the hills rows would otherwise inherit their picture.
    content()->design->parallax.frame_3 = c.designName ? "Design/hills.png" : "";
    LevelPlayerScene* screen = open(c.chapter, 0);
    ASSERT_NE(screen, nullptr);
    const DefaultBackground& b = *screen->background;
    // A layer is made of three sprites showing the same picture, so all three are checked.
    // Changing just the first would leave a layer with mixed pictures.
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(b.layers[0].sprites[j]->getTextureFile(), c.layer0) << c.chapter << " " << j;
      EXPECT_EQ(b.layers[4].sprites[j]->getTextureFile(), c.layer4) << c.chapter << " " << j;
    }
    // The gradient keeps the layout's picture in every chapter.
    EXPECT_EQ(b.gradient.sprites[0]->getTextureFile(), stage1 + "0.png");
  }
}

TEST_F(LevelPlayerTest, SceneryMovesByChapterParity) {
  launchOn(playerApp());
  for (int chapter : {0, 1, 2, 3}) {
    LevelPlayerScene* screen = open(chapter, 0);
    ASSERT_NE(screen, nullptr);
    const float before = screen->background->layers[0].sprites[0]->getPositionX();
    // One step is enough because only the direction is compared. The speed can change without
    // touching this test.
    run(1);
    const float after = screen->background->layers[0].sprites[0]->getPositionX();
    if (chapter % 2 == 1) {
      EXPECT_GT(after, before) << chapter;  // goLeft slides towards +x
    } else {
      EXPECT_LT(after, before) << chapter;
    }
  }
}

TEST_F(LevelPlayerTest, TwoSceneQuestionsInARowKeepBothScenes) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  LorvaneRuntime::LorvaneQuestion* first = question(QuestionType::kSceneQuestion, "First");
  first->src = "/Scenes/two_sprites.xml";
  LorvaneRuntime::LorvaneQuestion* second = question(QuestionType::kSceneQuestion, "Second");
  second->src = "/Scenes/one_sprite.xml";
  show(screen, first);
  Mirovia::MRScene* firstScene = screen->sceneActivity->scene;
  ASSERT_NE(firstScene, nullptr);
  // versionCode tells which file was read: 2 for two_sprites.xml and 3 for one_sprite.xml. It is
  // not the number of sprites.
  EXPECT_EQ(firstScene->versionCode, 2);
  show(screen, second);
  Mirovia::MRScene* secondScene = screen->sceneActivity->scene;
  ASSERT_NE(secondScene, nullptr);
  EXPECT_EQ(secondScene->versionCode, 3);
  // Both stay under the holder, over its touch area, the later after
  // (over) the earlier.
  const auto& children = screen->sceneActivity->root->getChildren();
  // The size is asserted before the indexing below: the touch area plus one child for each scene
  // loaded.
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0]->getName(), "touchArea");
  EXPECT_EQ(children[1], firstScene);
  EXPECT_EQ(children[2], secondScene);
  run(2);  // the holder keeps them through the pool's drain
  EXPECT_EQ(screen->sceneActivity->root->getChildrenCount(), 3u);

  // A missing file leaves the holder shown without a new scene.
  LorvaneRuntime::LorvaneQuestion* missing = question(QuestionType::kSceneQuestion, "None");
  missing->src = "/Scenes/none.xml";
  show(screen, missing);
  // The pointer is cleared instead of staying on the second scene, while the child count of three
  // shows that the earlier scenes are not removed from the holder.
  EXPECT_EQ(screen->sceneActivity->scene, nullptr);
  EXPECT_EQ(shownLayers(screen), Strings{"SceneActivityLayer"});
  EXPECT_EQ(screen->sceneActivity->root->getChildrenCount(), 3u);
}

TEST_F(LevelPlayerTest, WithoutAPackageFolderNoIllustrationOrSceneIsRead) {
  LevelPlayerScene* screen = openPlayer(0, 0);
  ASSERT_NE(screen, nullptr);
  // The folder is emptied after the screen has opened, so the level itself loads normally and the
  // effect is limited to the questions shown from here on.
  content()->manifest->packagePath = "";
  const std::string layoutPicture = screen->clickerIllustrator->illustration->getTextureFile();
  LorvaneRuntime::LorvaneQuestion* pictured =
      question(QuestionType::kClickerQuestion, "P", {"a", "b"});
  pictured->image = "/Images/pic.png";
  show(screen, pictured);
  // The illustrator widget is chosen because the question names an image, whether or not a picture
  // could be loaded. It then keeps the picture it had before.
  EXPECT_EQ(shownLayers(screen), Strings{"ClickerIllustratorLayer"});
  EXPECT_EQ(screen->clickerIllustrator->illustration->getTextureFile(), layoutPicture);

  LorvaneRuntime::LorvaneQuestion* scene = question(QuestionType::kSceneQuestion, "S");
  scene->src = "/Scenes/two_sprites.xml";
  show(screen, scene);
  EXPECT_EQ(screen->sceneActivity->scene, nullptr);
  // A name that is not "/" + a safe path is not joined either.
  content()->manifest->packagePath = playerApp();
  // The package folder is set again by now, so the form of the name, with its "..", is what has to
  // keep the picture from changing.
  pictured->image = "/../PlayerApp/Images/pic.png";
  show(screen, pictured);
  EXPECT_EQ(screen->clickerIllustrator->illustration->getTextureFile(), layoutPicture);
}

TEST_F(LevelPlayerTest, DesignDressesTheGadgetsAndWidgets) {
  launchOn(playerApp());
  // This is a reference into the shared content, so the values set through it are in place when
  // open builds the screen.
  LorvaneRuntime::LorvaneDesign& d = *content()->design;
  d.gamification.hudCoins = "Design/coins.png";
  d.sprites.life = "Design/life.png";
  d.sprites.buttonDefault = "Design/answer.png";
  d.sprites.unfilledStar = "Design/star_off.png";
  LevelPlayerScene* screen = open(0, 0);
  ASSERT_NE(screen, nullptr);
  const std::string assets = playerApp() + "/Assets/";
  for (engine::Node* coin :
       {screen->coinGadgetGift_1, screen->coinGadgetGift_2, screen->coinGadgetGift_3,
        screen->coinGadgetGift_4, screen->coinGadgetGift_5}) {
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(coin)->getTextureFile(), assets + "Design/coins.png");
    EXPECT_TRUE(coin->isVisible());  // the level's question is timed, with the coin bonus
  }
  EXPECT_EQ(dynamic_cast<engine::Sprite*>(screen->plusOnelife)->getTextureFile(),
            assets + "Design/life.png");
  // Empty values keep the layout's pictures.
  EXPECT_EQ(dynamic_cast<engine::Sprite*>(screen->plusOnePoint)->getTextureFile(),
            "Sprites/favicon.png");
  // Button D of the wide illustrator stands for the widgets that are not on display: the design
  // has to reach their buttons during set-up too, not just those of the clicker being shown.
  EXPECT_EQ(screen->wideClickerIllustrator->answerD->getNormalTextureFile(),
            assets + "Design/answer.png");
  EXPECT_EQ(screen->menusLayer->starOff_2->getTextureFile(), assets + "Design/star_off.png");
  const engine::Node* gadgets[] = {
      screen->plusOnePoint,       screen->falseWithRedBlur,    screen->rightWithBlueBlur,
      screen->lifeGadgetGift,     screen->blueKeyGadgetGift,   screen->redKeyGadgetGift,
      screen->greenKeyGadgetGift, screen->bluePointGadgetGift, screen->blueCheckPointGadgetGift};
  for (const engine::Node* gadget : gadgets) EXPECT_NE(gadget, nullptr);
}

TEST_F(LevelPlayerTest, BundledFirstLevelOpensOnAClicker) {
  launchOn("");
  LevelPlayerScene* screen = open(0, 0);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->currentQuestion, nullptr);
  EXPECT_EQ(screen->questionCount, 5.0f);
  // Three clickers and two text zones, in a shuffled order.
  const Strings shown = shownLayers(screen);
  ASSERT_EQ(shown.size(), 1u);
  // The shuffle decides which question comes first, so both kinds are accepted, and the text
  // searched for below is taken from the current question instead of being a fixed string.
  const int type = screen->currentQuestion->type;
  EXPECT_TRUE(type == QuestionType::kClickerQuestion || type == QuestionType::kTextZoneQuestion);
  EXPECT_EQ(text(screen->menusLayer->infosText), "1 / 5");
  const std::string picture = engine::describeRunningScene();
  EXPECT_NE(picture.find(screen->currentQuestion->questionText), std::string::npos) << picture;
}

}  // namespace

namespace {

TEST_F(LevelPlayerTest, IllustrationsAreLookedUpOnceForTheLevel) {
  launchOn("");
  // The baseline is taken after the launch, so images already held by then do not count towards
  // the three that the level adds, one for each of its questions.
  const size_t before = engine::preloadedImageCount();
  LevelPlayerScene* screen = open(0, 2);  // two illustrated clickers and a viewer
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(engine::preloadedImageCount(), before + 3);
  director()->reset();  // the screen goes, and its pictures with it
  // Falling back to the baseline shows that the level's images are released with the screen and do
  // not pile up from level to level. The screen pointer must not be used after the reset.
  EXPECT_EQ(engine::preloadedImageCount(), before);
}

}  // namespace
