// The screen frame: create pattern, a whole screen built in the usual order,
// key sets, the three focus rules, focus marks and rocking, the design rule,
// the loading animation, the busy flag and the ways a screen leaves.
#include "scenes/screen_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/application.h"
#include "content/audio_manager.h"
#include "content/data_provider.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_frame_cache.h"
#include "scenes/default_background.h"
#include "scenes/game_application.h"
#include "scenes_fixture.h"

using engine::EventKeyboard;
using engine::Node;
using engine::Sprite;
using engine::ui::Button;
using KeyCode = EventKeyboard::KeyCode;

namespace {

// Design files are expected under this folder's "Assets": the value "Design/Sprites/squared.png"
// must resolve to "Apps/Rirarir/Assets/Design/Sprites/squared.png".
const std::string kFolder = "Apps/Rirarir";

// A screen built the way every screen is: layout, lookups, background,
// clicks, key listener, design, loading animation, focus, per-frame update.
class FrameTestScene : public engine::Layer {
 public:
  // Both statics are shared by all instances and outlive a test, so the fixture's SetUp resets
  // them. The count can still be read once the screen itself is gone.
  static bool failInit;
  static int destroyed;

  // The application is read once, at construction. A test that needs it must run its
  // GameApplication before creating the screen, or the pointer stays null for the screen's whole
  // life.
  FrameTestScene() : application(frame::currentApplication()) {}
  ~FrameTestScene() override {
    // The screen owns the background through a plain pointer. After a failed init both background
    // and loading are still null: delete accepts that, but the call on loading needs its own test.
    delete background;
    if (loading != nullptr) loading->stopAllActions();
    ++destroyed;
  }

  bool init() override {
    // A forced failure returns before any lookup, so the destructor then meets a screen whose
    // pointers are all null.
    if (failInit || !Layer::init()) return false;
    root = frame::loadLayout(this, "FrameTestScene");
    background = new DefaultBackground(frame::child(root, frame::kBackgroundNode));
    buttons[0] = frame::child<Button>(root, "firstButton");
    buttons[1] = frame::child<Button>(root, "hiddenButton");
    buttons[2] = frame::child<Button>(root, "plainButton");
    loading = frame::child(root, frame::kLoadingNode);
    for (int i = 0; i < 3; ++i) {
      if (buttons[i] != nullptr) {
        // The index is captured by value, so each listener keeps its own number after the loop
        // ends. It passes true because the clicked button may not be the focused one.
        buttons[i]->addClickEventListener([this, i](engine::Ref*) { onButton(i, true); });
      }
    }
    frame::listenKeyReleases(this, &FrameTestScene::onKeyReleased);
    keyboardEnabled = true;
    const std::string folder = frame::packageFolder(application);
    // Design values come from the application, so without one this block is skipped and the
    // layout's own pictures stay.
    if (application != nullptr) {
      frame::applyDesign(
          folder, {{frame::child(root, "titleBoard"), application->design->sprites.titleBoard,
                    frame::Texture::kImage}});
      background->ApplyDesign(application, folder);
      frame::applyFocusMarkDesign(buttons, folder, application->design->sprites.squaredButtonFocus,
                                  application->design->sprites.squaredButtonFocusEffect);
    }
    frame::initLoadingAnimation(loading);
    // This must follow the button lookups. focusIndex is still 0 here, so the first button is the
    // one marked at the start.
    frame::updateFocusMarks(buttons, focusIndex);
    scheduleUpdate();
    return true;
  }

  // Runs once a frame after scheduleUpdate. The build order test expects goLeft to raise the x of
  // the first layer's sprite, and the leaving test expects that movement to stop.
  void update(float dt) override { background->goLeft(dt); }

  void onButton(int index, bool moveFocus) {
    // The activate key passes false: it acts on the button that already has the focus, so index
    // and marks are right as they are.
    if (moveFocus) {
      focusIndex = index;
      frame::updateFocusMarks(buttons, focusIndex);
    }
    frame::playClickSound();
    actions.push_back("button " + std::to_string(index));
  }

  void onKeyReleased(KeyCode code) {
    // The two movement cases break, to reach the mark update at the end. The others return, since
    // they leave focusIndex alone.
    switch (frame::remoteKey(code)) {
      case frame::RemoteKey::kPrevious:
        // When no usable button lies that way, searchFocus returns the start index, so focusIndex
        // stays a valid index at either end of the list.
        focusIndex = frame::searchFocus(buttons, focusIndex, -1);
        break;
      case frame::RemoteKey::kNext:
        focusIndex = frame::searchFocus(buttons, focusIndex, +1);
        break;
      case frame::RemoteKey::kActivate:
        // A button can be disabled after it took the focus, so it is tested again at the moment of
        // the key.
        if (frame::isUsable(buttons[focusIndex])) onButton(focusIndex, false);
        return;
      case frame::RemoteKey::kBack:
        actions.push_back("back");
        return;
      case frame::RemoteKey::kNone:
        return;
    }
    frame::updateFocusMarks(buttons, focusIndex);
  }

  LorvaneRuntime::LorvaneApplication* application;
  Node* root = nullptr;
  DefaultBackground* background = nullptr;
  Node* loading = nullptr;
  // The position in this array is the focus order, the index used by searchFocus, and the number
  // recorded in actions.
  Button* buttons[3] = {};
  int focusIndex = 0;
  std::vector<std::string> actions;
};

bool FrameTestScene::failInit = false;
int FrameTestScene::destroyed = 0;

class ScreenFrameTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    engine::setResourceSearchRoots({QX_RES, QX_FIXTURES});
    FrameTestScene::failInit = false;
    FrameTestScene::destroyed = 0;
  }

  // Runs a new frame test screen as the first scene; null when it failed.
  FrameTestScene* runScreen() {
    // A screen that fails to build still yields a scene, only an empty one, so the child count is
    // tested as well as null. The returned screen belongs to the scene and must not be used once
    // that scene has been left.
    engine::Scene* scene = frame::createScreenScene<FrameTestScene>();
    if (scene == nullptr || scene->getChildrenCount() != 1) return nullptr;
    director()->runWithScene(scene);
    return dynamic_cast<FrameTestScene*>(scene->getChildren()[0]);
  }

  static void release(KeyCode code) {
    // The screen acts when a key comes up, so one key stroke needs both events, the press and then
    // the release.
    director()->dispatchKey(code, true);
    director()->dispatchKey(code, false);
  }

  // The button must have both marks, as neither lookup is tested for null. Of the test screen's
  // buttons, buttons[2] has no children and cannot be passed here.
  static bool marksShown(const Node* button) {
    return button->getChildByName(frame::kFocusFrame)->isVisible() &&
           button->getChildByName(frame::kFocusEffect)->isVisible();
  }
};

TEST_F(ScreenFrameTest, KeySets) {
  const std::vector<int> back = {6};
  const std::vector<int> previous = {26, 28, 37, 39, 159, 161};
  const std::vector<int> next = {27, 29, 41, 43, 160, 162};
  const std::vector<int> activate = {35, 163, 164};
  // The board splits what the remote joins: left and up together are the previous set, right and
  // down the next set. Code 37, for example, is kPrevious for the remote but kUp for the board.
  const std::vector<int> left = {26, 39, 159}, up = {28, 37, 161};
  const std::vector<int> right = {27, 41, 160}, down = {29, 43, 162};
  auto in = [](const std::vector<int>& set, int c) {
    return std::find(set.begin(), set.end(), c) != set.end();
  };
  // Sweeping the whole range also proves that codes in no set give kNone. The sets for one mapping
  // do not overlap, so the order of the tests below does not affect the expected value.
  for (int c = 0; c <= 300; ++c) {
    const KeyCode code = static_cast<KeyCode>(c);
    frame::RemoteKey r = frame::RemoteKey::kNone;
    if (in(back, c)) r = frame::RemoteKey::kBack;
    if (in(previous, c)) r = frame::RemoteKey::kPrevious;
    if (in(next, c)) r = frame::RemoteKey::kNext;
    if (in(activate, c)) r = frame::RemoteKey::kActivate;
    EXPECT_EQ(frame::remoteKey(code), r) << c;

    frame::BoardKey b = frame::BoardKey::kNone;
    if (in(back, c)) b = frame::BoardKey::kBack;
    if (in(left, c)) b = frame::BoardKey::kLeft;
    if (in(up, c)) b = frame::BoardKey::kUp;
    if (in(right, c)) b = frame::BoardKey::kRight;
    if (in(down, c)) b = frame::BoardKey::kDown;
    if (in(activate, c)) b = frame::BoardKey::kActivate;
    EXPECT_EQ(frame::boardKey(code), b) << c;

    // Code 6 counts as pause here and as back in both mappings above, while 1 and 165 are pause
    // keys that both mappings leave at kNone.
    EXPECT_EQ(frame::isPauseKey(code), c == 1 || c == 6 || c == 165) << c;
  }
}

// Records which of its handlers the remote keys call.
struct KeyLog {
  // Each handler appends one letter, so the string shows which handlers ran, how often and in what
  // order.
  void back() { calls += "b"; }
  void previous() { calls += "p"; }
  void next() { calls += "n"; }
  void activate() { calls += "a"; }
  std::string calls;
};

TEST_F(ScreenFrameTest, RemoteKeysCallTheirHandlerAndANullOneIgnoresItsKey) {
  using Handlers = frame::RemoteHandlers<KeyLog>;
  const Handlers all = {&KeyLog::back, &KeyLog::previous, &KeyLog::next, &KeyLog::activate};
  const Handlers noPrevious = {&KeyLog::back, nullptr, &KeyLog::next, &KeyLog::activate};
  const struct {
    // Held by reference, so both handler sets must outlive the table.
    const Handlers& handlers;
    int code;
    const char* calls;
  } cases[] = {
      {all, 6, "b"}, {all, 37, "p"}, {all, 160, "n"},      {all, 163, "a"},
      {all, 0, ""},  {all, 165, ""}, {noPrevious, 26, ""}, {noPrevious, 29, "n"},
  };
  for (const auto& c : cases) {
    // A new log for each case keeps the letters of earlier keys out of the comparison.
    KeyLog log;
    frame::onRemoteKey(&log, static_cast<KeyCode>(c.code), c.handlers);
    EXPECT_EQ(log.calls, c.calls) << c.code;
  }
  frame::onRemoteKey<KeyLog>(nullptr, KeyCode::KEY_ESCAPE, all);  // no screen: nothing
}

// Four buttons: usable, hidden, disabled, usable; plus a missing one.
class FocusRulesTest : public ScreenFrameTest {
 protected:
  // The loop stops at four, which leaves buttons[4] null as the missing one. Each retain here is
  // matched by a release in TearDown, which runs before the base fixture is torn down.
  void SetUp() override {
    ScreenFrameTest::SetUp();
    for (int i = 0; i < 4; ++i) {
      buttons[i] = Button::create();
      buttons[i]->retain();
    }
    buttons[1]->setVisible(false);
    buttons[2]->setEnabled(false);
  }
  void TearDown() override {
    for (int i = 0; i < 4; ++i) buttons[i]->release();
    ScreenFrameTest::TearDown();
  }
  Button* buttons[5] = {};
};

TEST_F(FocusRulesTest, SearchSkipsHiddenAndDisabledButtons) {
  struct Case {
    int from, step, to;
  };
  // From 0 a step of +1 passes the hidden 1 and the disabled 2 and lands on 3. From 3 only the
  // missing button is left, so the focus stays. The start itself need not be usable: 2 is disabled
  // and still finds 0.
  const Case cases[] = {{0, 1, 3}, {3, -1, 0}, {3, 1, 3}, {0, -1, 0}, {2, -1, 0}, {1, 1, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(frame::searchFocus(buttons, c.from, c.step), c.to) << c.from << " " << c.step;
  }
  buttons[3]->setVisible(false);
  EXPECT_EQ(frame::searchFocus(buttons, 0, 1), 0);  // none found: focus stays
}

// Unlike the search, a guarded step looks at the one neighbouring place and never skips ahead.
// When refused it returns false and leaves the index as it was.
TEST_F(FocusRulesTest, GuardedStepTestsBoundsAndEnabled) {
  struct Case {
    int from, step;
    bool moved;
    int to;
  };
  const Case cases[] = {
      {0, 1, true, 1},    // hidden but enabled: the guard tests only enabled
      {1, 1, false, 1},   // disabled
      {3, 1, false, 3},   // missing button
      {0, -1, false, 0},  // below the list
      {3, -1, false, 3},  // onto the disabled one
  };
  for (const Case& c : cases) {
    int focus = c.from;
    EXPECT_EQ(frame::guardedStep(buttons, &focus, c.step), c.moved) << c.from << " " << c.step;
    EXPECT_EQ(focus, c.to);
  }
  int focus = 3;
  // Cutting the list to four puts index 4 out of bounds. In the table above the same step was
  // refused for another reason: place 4 was inside the list but held null.
  EXPECT_FALSE(frame::guardedStep(frame::ButtonList(buttons, 4), &focus, 1));
}

TEST_F(FocusRulesTest, PlainStepTestsOnlyBounds) {
  int focus = 1;
  // The first argument is a count, so 0 to 2 are valid: 1 + 1 = 2 is taken, and the next step, to
  // 3, is refused.
  EXPECT_TRUE(frame::plainStep(3, &focus, 1));  // onto the disabled one
  EXPECT_EQ(focus, 2);
  EXPECT_FALSE(frame::plainStep(3, &focus, 1));
  EXPECT_EQ(focus, 2);
  focus = 0;
  EXPECT_FALSE(frame::plainStep(3, &focus, -1));
  EXPECT_EQ(focus, 0);
}

TEST_F(ScreenFrameTest, CreateFailureDeletesTheScreen) {
  FrameTestScene::failInit = true;
  EXPECT_EQ(frame::createScreen<FrameTestScene>(), nullptr);
  EXPECT_EQ(FrameTestScene::destroyed, 1);
  // The scene is still created when its screen fails. Callers get an empty scene rather than null
  // and must look at its children to notice.
  engine::Scene* scene = frame::createScreenScene<FrameTestScene>();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ScreenFrameTest, ScreenIsBuiltInOrderWithoutAnApplication) {
  FrameTestScene* screen = runScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->isKeyboardEnabled());
  EXPECT_EQ(screen->getChildren()[0], screen->root);
  ASSERT_NE(screen->buttons[0], nullptr);
  EXPECT_TRUE(marksShown(screen->buttons[0]));
  EXPECT_FALSE(screen->buttons[1]->getChildByName(frame::kFocusFrame)->isVisible());
  EXPECT_EQ(screen->loading->getChildrenCount(), 2u);
  EXPECT_FALSE(screen->loading->isVisible());

  // The position is read before the frame runs, so the comparison shows that the scheduled update
  // reached the background.
  const float x0 = screen->background->layers[0].sprites[0]->getPositionX();
  run(1);
  EXPECT_GT(screen->background->layers[0].sprites[0]->getPositionX(), x0);
}

TEST_F(ScreenFrameTest, KeysActOnReleaseOnly) {
  FrameTestScene* screen = runScreen();
  ASSERT_NE(screen, nullptr);
  director()->dispatchKey(KeyCode::KEY_RIGHT_ARROW, true);
  EXPECT_EQ(screen->focusIndex, 0);
  director()->dispatchKey(KeyCode::KEY_RIGHT_ARROW, false);
  EXPECT_EQ(screen->focusIndex, 2);  // past the hidden one
  EXPECT_FALSE(marksShown(screen->buttons[0]));

  // The focus is on 2 by now, so enter records "button 2". The two keys after escape must add
  // nothing to the list.
  release(KeyCode::KEY_ENTER);
  release(KeyCode::KEY_ESCAPE);
  release(KeyCode::KEY_0);  // outside every set
  release(KeyCode::KEY_PAUSE);
  EXPECT_EQ(screen->actions, (std::vector<std::string>{"button 2", "back"}));

  // The disabled button keeps the focus, so activating it is refused. The up key then searches
  // back from 2, passes the hidden 1 and reaches 0.
  screen->buttons[2]->setEnabled(false);
  release(KeyCode::KEY_DPAD_CENTER);  // disabled focused button: nothing
  release(KeyCode::KEY_DPAD_UP);
  EXPECT_EQ(screen->focusIndex, 0);
  EXPECT_TRUE(marksShown(screen->buttons[0]));
  EXPECT_EQ(screen->actions.size(), 2u);
}

TEST_F(ScreenFrameTest, ClickMovesTheFocusAndPlaysTheClickFirst) {
  GameApplication app;
  ASSERT_TRUE(app.run());
  FrameTestScene* screen = runScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->application, nullptr);
  // Clearing the records first makes entry 0 the first sound after the click, whatever was played
  // during the launch.
  engine::AudioEngine::clearRecords();
  EXPECT_TRUE(screen->buttons[2]->click());
  EXPECT_EQ(screen->focusIndex, 2);
  ASSERT_FALSE(engine::AudioEngine::records().empty());
  EXPECT_EQ(engine::AudioEngine::records()[0].file, app.audioManager->clickSoundPath);
}

TEST_F(ScreenFrameTest, ServicesAreNullWithoutAGameApplication) {
  EXPECT_EQ(frame::gameApplication(), nullptr);
  EXPECT_EQ(frame::currentApplication(), nullptr);
  EXPECT_EQ(frame::uiTexts(), nullptr);
  frame::playClickSound();
  EXPECT_TRUE(engine::AudioEngine::records().empty());

  // The services appear in two steps: constructing the object makes gameApplication available, but
  // currentApplication stays null until run. exitApplication clears the latter while the object
  // still exists.
  GameApplication app;
  EXPECT_EQ(frame::gameApplication(), &app);
  EXPECT_EQ(frame::currentApplication(), nullptr);  // not launched yet
  ASSERT_TRUE(app.run());
  EXPECT_EQ(frame::currentApplication(), app.dataProvider->currentApplication);
  EXPECT_EQ(frame::uiTexts(), app.languageManager->uiTexts.get());
  app.exitApplication();
  EXPECT_EQ(frame::currentApplication(), nullptr);
}

TEST_F(ScreenFrameTest, DesignRuleLoadsPlainFilesAndKeepsTheLayoutOtherwise) {
  const std::string file = "Design/Sprites/squared.png";
  const std::string full = kFolder + "/Assets/" + file;
  Button* button = Button::create();
  engine::ui::ImageView* image = engine::ui::ImageView::create();
  Sprite* sprite = Sprite::create();
  // Each entry sets one texture of one node, so the button needs three entries for its three
  // states. The entry with a null node is passed over.
  frame::applyDesign(kFolder, {{button, file, frame::Texture::kNormal},
                               {button, file, frame::Texture::kPressed},
                               {button, file, frame::Texture::kDisabled},
                               {image, file, frame::Texture::kImage},
                               {sprite, file, frame::Texture::kImage},
                               {nullptr, file, frame::Texture::kImage}});
  EXPECT_EQ(button->getNormalTextureFile(), full);
  EXPECT_EQ(button->getPressedTextureFile(), full);
  EXPECT_EQ(button->getDisabledTextureFile(), full);
  EXPECT_EQ(image->getTextureFile(), full);
  EXPECT_EQ(sprite->getTextureFile(), full);

  // Values that are empty or would leave "Assets" count as empty.
  for (const char* value : {"", "../LorvaneManifest.xml", "/etc/passwd", "Design/../../x.png",
                            "\\Design\\Sprites\\squared.png"}) {
    // The string is filled beforehand to show that a refused value leaves the output untouched as
    // well as returning false.
    std::string out = "unchanged";
    EXPECT_FALSE(frame::designFile(kFolder, value, &out)) << value;
    EXPECT_EQ(out, "unchanged");
    Sprite* kept = Sprite::create();
    kept->setTexture("Sprites/favicon.png");
    frame::applyDesign(kFolder, {kept, value, frame::Texture::kImage});
    EXPECT_EQ(kept->getTextureFile(), "Sprites/favicon.png") << value;
  }
  EXPECT_EQ(frame::packageFolder(nullptr), "");
}

TEST_F(ScreenFrameTest, FocusMarkDesignSkipsButtonsWithoutMarks) {
  FrameTestScene* screen = runScreen();
  ASSERT_NE(screen, nullptr);
  // The two marks are set independently: the empty effect value leaves that picture alone while
  // the frame mark changes.
  frame::applyFocusMarkDesign(screen->buttons, kFolder, "Design/Sprites/squared.png", "");
  auto* focus = frame::child<Sprite>(screen->buttons[0], frame::kFocusFrame);
  auto* effect = frame::child<Sprite>(screen->buttons[0], frame::kFocusEffect);
  EXPECT_EQ(focus->getTextureFile(), kFolder + "/Assets/Design/Sprites/squared.png");
  EXPECT_EQ(effect->getTextureFile(), "Sprites/favicon.png");
  EXPECT_EQ(screen->buttons[2]->getChildrenCount(), 0u);
}

TEST_F(ScreenFrameTest, RockingStartsOnFocusAndKeepsItsAngle) {
  FrameTestScene* screen = runScreen();
  ASSERT_NE(screen, nullptr);
  Button* rocking = screen->buttons[0];
  frame::updateFocusMarks(screen->buttons, 0, rocking);
  EXPECT_EQ(rocking->getNumberOfRunningActions(), 1u);
  // Half a second into the first swing, which heads for a negative angle. The repeated calls that
  // follow must neither add a second action nor reset the rotation.
  run(30);
  const float angle = rocking->getRotation();
  EXPECT_LT(angle, 0.0f);
  frame::updateFocusMarks(screen->buttons, 0, rocking);
  frame::updateFocusMarks(screen->buttons, 0, rocking);
  EXPECT_EQ(rocking->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(rocking->getRotation(), angle);
  run(1);
  const float later = rocking->getRotation();
  EXPECT_NEAR(later, angle, 1.0f);  // goes on from where it was, not from 0

  frame::updateFocusMarks(screen->buttons, 2, rocking);  // focus elsewhere: it stops
  EXPECT_EQ(rocking->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(rocking->getRotation(), later);
  EXPECT_FALSE(marksShown(rocking));
}

TEST_F(ScreenFrameTest, RockingGoesToMinusTenThenPlusTen) {
  FrameTestScene* screen = runScreen();
  ASSERT_NE(screen, nullptr);
  Node* button = screen->buttons[2];
  // Called directly, rocking needs no focus marks, so the button without any will do.
  frame::startRocking(button);
  run(72);  // 1.2 s
  EXPECT_NEAR(button->getRotation(), -10.0f, 0.01f);
  // The second swing takes the same 1.2 s but covers 20 degrees, from -10 to +10.
  run(72);
  EXPECT_NEAR(button->getRotation(), 10.0f, 0.01f);
}

TEST_F(ScreenFrameTest, GetAnimationLeavesOutUnknownNamesAndRetains) {
  auto* cache = engine::SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache->addSpriteFramesWithFile(frame::kLoadingSheet));
  engine::SpriteFrame* first = cache->getSpriteFrameByName("loading_frame_01.png");
  ASSERT_NE(first, nullptr);
  // The count before the list exists is the baseline for the ownership checks: one more while a
  // list holds the frame, and back to this value when the list is destroyed.
  const unsigned refs = first->getReferenceCount();
  {
    // The second argument is the last index to try, not a number of frames. Numbering starts at 1
    // unless a first index is given.
    frame::FrameList frames = frame::getAnimation(frame::kLoadingFrameFormat, 8);
    ASSERT_EQ(frames.size(), 5u);  // 01..05; 06..08 do not exist
    EXPECT_EQ(frames.frames()[0], first);
    EXPECT_EQ(frames.frames()[4]->getName(), "loading_frame_05.png");
    EXPECT_EQ(first->getReferenceCount(), refs + 1);
    // Moving hands the held reference to the new list. The count stays at refs + 1, and leaving
    // the block releases the frame once, not twice.
    frame::FrameList moved = std::move(frames);
    EXPECT_EQ(first->getReferenceCount(), refs + 1);
  }
  EXPECT_EQ(first->getReferenceCount(), refs);
  EXPECT_TRUE(frame::getAnimation("no_such_%d.png", 3).empty());
  EXPECT_TRUE(frame::getAnimation(frame::kLoadingFrameFormat, 0).empty());
  // A first index of 0 takes frame 00 as well: six frames.
  frame::FrameList fromZero = frame::getAnimation(frame::kLoadingFrameFormat, 5, 0);
  ASSERT_EQ(fromZero.size(), 6u);
  EXPECT_EQ(fromZero.frames()[0]->getName(), "loading_frame_00.png");
  EXPECT_EQ(fromZero.frames()[5]->getName(), "loading_frame_05.png");
}

TEST_F(ScreenFrameTest, LoadingAnimationPlacesTwoSpritesThatAnimate) {
  FrameTestScene* screen = runScreen();
  ASSERT_NE(screen, nullptr);
  const std::vector<Node*>& sprites = screen->loading->getChildren();
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0]->getPosition(), engine::Vec2(-100.0f, 80.0f));
  EXPECT_EQ(sprites[1]->getPosition(), engine::Vec2(100.0f, 80.0f));
  auto* sprite = dynamic_cast<Sprite*>(sprites[0]);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getImageName(), "loading_frame_01.png");
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
  // Three frames are 0.05 s, past the first picture's 1/30 s and within the second's, hence
  // picture 02.
  run(3);  // 1/30 s a frame: two frames on, still running after a loop
  EXPECT_EQ(sprite->getImageName(), "loading_frame_02.png");
  run(60);
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

TEST_F(ScreenFrameTest, SheetWithoutLoadingFramesMakesNoSprite) {
  Node* node = Node::create();
  EXPECT_EQ(frame::initLoadingAnimation(node, "Sprites/noLoadingFrames.plist"), 0);
  // A sheet that cannot be found and a null node both give 0, like a sheet without matching
  // frames, so a caller need not treat them apart.
  EXPECT_EQ(frame::initLoadingAnimation(node, "Sprites/missing.plist"), 0);
  EXPECT_EQ(node->getChildrenCount(), 0u);
  EXPECT_EQ(frame::initLoadingAnimation(nullptr), 0);
}

TEST_F(ScreenFrameTest, LoadingSheetFollowsTheDesign) {
  LorvaneRuntime::LorvaneApplication app;
  EXPECT_EQ(frame::loadingSheet(&app, kFolder), frame::kLoadingSheet);
  app.design->loading.loadingTexturePlist = "Design/loading.plist";
  EXPECT_EQ(frame::loadingSheet(&app, kFolder), kFolder + "/Assets/Design/loading.plist");
  // This path climbs out of "Assets", so it is refused like an empty value and the default sheet
  // is used.
  app.design->loading.loadingTexturePlist = "../../Sprites/Loading/loadingTexture.plist";
  EXPECT_EQ(frame::loadingSheet(&app, kFolder), frame::kLoadingSheet);
  EXPECT_EQ(frame::loadingSheet(nullptr, kFolder), frame::kLoadingSheet);
}

TEST_F(ScreenFrameTest, BusyFlagLetsOneDepartureThrough) {
  bool busy = false;
  EXPECT_TRUE(frame::takeBusy(&busy));
  EXPECT_TRUE(busy);
  // The first call sets the flag, so the second is refused. A refusal leaves the flag set.
  EXPECT_FALSE(frame::takeBusy(&busy));
  EXPECT_TRUE(busy);
}

TEST_F(ScreenFrameTest, LeavingThroughTheFade) {
  FrameTestScene* screen = runScreen();
  ASSERT_NE(screen, nullptr);
  frame::beginLeaving(screen, screen->loading);
  EXPECT_TRUE(screen->loading->isVisible());
  // Read after beginLeaving and compared one frame later: an equal x shows that the screen's
  // update no longer runs.
  const float x = screen->background->layers[0].sprites[0]->getPositionX();
  engine::Scene* next = engine::Scene::create();
  frame::fadeToScene(next);
  // The fade is only queued by the call above; this frame applies it. The next 61 frames outlast
  // the 60 of the fade, after which the old screen is destroyed and must not be read.
  run(1);
  EXPECT_TRUE(director()->isInTransition());
  EXPECT_EQ(screen->background->layers[0].sprites[0]->getPositionX(), x);
  run(61);
  EXPECT_FALSE(director()->isInTransition());
  EXPECT_EQ(director()->getRunningScene(), next);
  EXPECT_EQ(FrameTestScene::destroyed, 1);
  // A null scene is ignored by all three calls, so the running scene stays.
  frame::fadeToScene(nullptr);
  frame::replaceScene(nullptr);
  frame::pushScene(nullptr);
  run(1);
  EXPECT_EQ(director()->getRunningScene(), next);
}

TEST_F(ScreenFrameTest, PushedScreenPopsAndReplacesTheOneBeneath) {
  FrameTestScene* beneath = runScreen();
  ASSERT_NE(beneath, nullptr);
  engine::Scene* over = frame::createScreenScene<FrameTestScene>();
  frame::pushScene(over);
  run(1);
  EXPECT_EQ(director()->getSceneCount(), 2u);
  release(KeyCode::KEY_ESCAPE);  // the covered screen hears nothing
  EXPECT_TRUE(beneath->actions.empty());

  engine::Scene* next = engine::Scene::create();
  frame::popScene(next);
  // Long enough for the frame that applies the change and the 60 of the fade. Both the pushed
  // screen and the one beneath are destroyed, hence the count of 2.
  run(70);
  EXPECT_EQ(director()->getSceneCount(), 1u);
  EXPECT_EQ(director()->getRunningScene(), next);
  EXPECT_EQ(FrameTestScene::destroyed, 2);

  frame::replaceScene(engine::Scene::create());  // no fade
  run(1);
  EXPECT_FALSE(director()->isInTransition());
  EXPECT_NE(director()->getRunningScene(), next);
}

}  // namespace
