/*
 * Plays the game in process through Session and reads the outcome back from widgets, log lines and
 * printed text. The SessionTest fixture swaps the started game's scene for a small one of its own,
 * so its tests see just the text and key codes they cause themselves. The later tests build a
 * Session in an inner block, because the director and the current activity are process-wide: the
 * session has to be gone before the director is reset and the scratch folder removed. Touches are
 * queued first and take effect in the next step(), while typed text and keys are checked straight
 * after the call.
 */
#include "app/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "app/script.h"
#include "app/script_runner.h"
#include "app_test_support.h"
#include "platform/engine/application.h"
#include "platform/engine/director.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/widgets.h"
#include "scenes/game_application.h"

namespace app {
namespace {

using engine::Director;

// A started session whose running screen is a layer of our own: one text
// field and a key listener that records the codes it hears on release.
class SessionTest : public ::testing::Test {
 protected:
  // The director is reset first so that nothing an earlier test left in the process carries over.
  // A failed ASSERT here makes gtest skip the test body but still run TearDown, which therefore
  // has to cope with a null session.
  void SetUp() override {
    Director::getInstance()->reset();
    writable = app_test::makeScratchFolder();
    ASSERT_FALSE(writable.empty());
    SessionConfig config;
    config.resourceRoot = QX_RES;
    config.writable = writable;
    session = std::make_unique<Session>(config);
    ASSERT_TRUE(session->start());

    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    field = engine::ui::TextField::create();
    field->setName("answerTextField");
    layer->addChild(field);
    scene->addChild(layer);
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
      heard.push_back(static_cast<int>(code));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          layer);
    Director::getInstance()->replaceScene(scene);
    // One frame runs after the replacement so that each test begins with this scene on screen
    // rather than the game's own.
    session->step(1.0f / 60);
  }

  // The order matters: the session ends while the director still holds the scene, the director
  // then lets go of the scene and with it the field, and the folder goes last, after the session
  // that writes into it.
  void TearDown() override {
    session.reset();
    Director::getInstance()->reset();
    app_test::removeFolder(writable);
  }

  std::string writable;
  std::unique_ptr<Session> session;
  engine::ui::TextField* field = nullptr;  // kept alive by the running scene
  // Key codes in the order heard, as plain integers so that a whole run of keys compares in one
  // EXPECT_EQ.
  std::vector<int> heard;
};

TEST_F(SessionTest, TypingGoesIntoTheFocusedField) {
  field->attachWithIME();
  EXPECT_TRUE(session->fieldFocused());
  session->typeText("a1\xc3\xa9 ");
  EXPECT_EQ(field->getString(), "a1\xc3\xa9 ");
  // Deleting works by character, not by byte: the first call takes the trailing space, the second
  // both bytes of the UTF-8 letter c3 a9. Two deleted bytes would have left a broken "a1\xc3".
  session->apply(HostAction::deleteBackward());
  session->apply(HostAction::deleteBackward());
  EXPECT_EQ(field->getString(), "a1");
  // A focused field swallows the typing, so the key listener must hear nothing.
  EXPECT_TRUE(heard.empty());
}

TEST_F(SessionTest, WithoutAFieldTypedCharactersPressTheirKeys) {
  EXPECT_FALSE(session->fieldFocused());
  session->typeText("4,x.9");
  // Digits run upward from 76, so '4' is 80 and '9' is 85; the comma gives 72 and the full stop
  // 74. The 'x' presses no key and is dropped without stopping the characters after it.
  EXPECT_EQ(heard, (std::vector<int>{80, 72, 74, 85}));
  EXPECT_EQ(field->getString(), "");
  session->apply(HostAction::key(164));
  EXPECT_EQ(heard.back(), 164);
}

TEST_F(SessionTest, AHiddenFieldHasNoFocus) {
  field->attachWithIME();
  // The field stays attached while hidden, so fieldFocused() has to take visibility into account
  // and not the attachment alone.
  field->setVisible(false);
  EXPECT_FALSE(session->fieldFocused());
}

// A touch by name or by point reaches the topmost widget (a dialog's button
// over the screen's), at the next frame; a widget that cannot be touched is
// an error at once.
TEST_F(SessionTest, TouchesReachTheTopmostWidgetAtTheNextFrame) {
  engine::Node* screen = field->getParent();
  std::vector<std::string> clicked;
  // Both buttons share name, place and size, so neither a name nor a point can tell them apart;
  // the tag recorded on a click shows which one was reached.
  auto addButton = [&](engine::Node* parent, const char* tag) {
    auto* b = engine::ui::Button::create();
    b->setName("okButton");
    b->setPosition(568, 320);
    b->setContentSize(engine::Size(200, 100));
    b->addClickEventListener([&clicked, tag](engine::Ref*) { clicked.push_back(tag); });
    parent->addChild(b);
    return b;
  };
  engine::ui::Button* below = addButton(screen, "screen");
  engine::Layer* dialog = engine::Layer::create();
  screen->addChild(dialog);
  addButton(dialog, "dialog");

  std::string error;
  ASSERT_TRUE(session->touchNamed("okButton", &error)) << error;
  EXPECT_TRUE(clicked.empty()) << "delivered at the next frame";
  session->step(1.0f / 60);
  // The point is 32 and 30 units away from the position 568, 320, well within a button of 200 by
  // 100, so a touch need not hit the exact position.
  ASSERT_TRUE(session->touchAt(600, 350, &error)) << error;
  session->step(1.0f / 60);
  EXPECT_EQ(clicked, (std::vector<std::string>{"dialog", "dialog"}));

  // Hiding the layer takes the button inside it out of the search, though the button's own visible
  // flag is untouched. Both touches below are queued before a single step, and that one frame
  // delivers both.
  dialog->setVisible(false);
  clicked.clear();
  ASSERT_TRUE(session->touchNamed("okButton", &error)) << error;
  ASSERT_TRUE(session->touchAt(600, 350, &error)) << error;
  session->step(1.0f / 60);
  EXPECT_EQ(clicked, (std::vector<std::string>{"screen", "screen"}));

  // Now the dialog's button is hidden and the screen's is disabled, so the name has no touchable
  // widget left. The point 2000, 10 lies far from both buttons.
  below->setEnabled(false);
  EXPECT_FALSE(session->touchNamed("okButton", &error));
  EXPECT_EQ(error, "'okButton' is hidden or disabled");
  EXPECT_FALSE(session->touchAt(2000, 10, &error));
}

TEST_F(SessionTest, LinksAreCollectedNotOpened) {
  engine::Application::getInstance()->openURL("https://example.invalid/a");
  engine::Application::getInstance()->openURL("https://example.invalid/b");
  // Taking the links also empties the list, which the second call shows; the order of opening is
  // kept.
  EXPECT_EQ(session->takeLinks(),
            (std::vector<std::string>{"https://example.invalid/a", "https://example.invalid/b"}));
  EXPECT_TRUE(session->takeLinks().empty());
  // Printed, a link carries no control character.
  engine::Application::getInstance()->openURL(
      "https://example.invalid/\xc2\x9b"
      "2J");
  // The bytes c2 9b are the UTF-8 form of U+009B, which a terminal may take as the start of a
  // control sequence, and with "2J" behind it that would clear the screen. They must come out as
  // visible escapes instead.
  EXPECT_NE(screenText(*session).find("\nlink https://example.invalid/\\xc2\\x9b2J\n"),
            std::string::npos);
}

TEST_F(SessionTest, ScriptPrintsEachShowAndTheEndThenExits) {
  std::istringstream in("key 3\nshow\nwait 0.5\ntype 12\n");
  const ScriptResult script = parseScript(in);
  ASSERT_TRUE(script.ok);
  std::ostringstream out;
  EXPECT_EQ(runScript(*session, script.commands, out), 0);
  EXPECT_EQ(heard, (std::vector<int>{79, 77, 78}));
  const std::string screen =
      "screen -\nlayer - at 0,0\n  textfield answerTextField at 0,0 \"\"\n\n";
  // The screen is printed once for the show command and once more by runScript at the end of the
  // script. Both prints are equal because no field had focus: the typed digits went to the key
  // listener and left the text empty.
  EXPECT_EQ(out.str(), screen + screen);
  EXPECT_TRUE(session->ended());
  EXPECT_EQ(screenText(*session), "ended\n\n");
  EXPECT_EQ(app_test::readFile(writable + "/version.txt"), "Lorvane 2022");
}

TEST_F(SessionTest, ScriptStopsWhenAskedToAndStillExits) {
  std::istringstream in("wait 10\nkey 1\n");
  const ScriptResult script = parseScript(in);
  ASSERT_TRUE(script.ok);
  std::ostringstream out;
  int frames = 0;
  const uint64_t before = Director::getInstance()->getTotalFrames();
  // The stop condition turns true on its 31st call, long before a ten second wait could finish.
  // The limit of 40 frames leaves some room for the exit itself, and the key command after the
  // wait must not run.
  EXPECT_EQ(runScript(*session, script.commands, out, [&] { return ++frames > 30; }), 0);
  EXPECT_LT(Director::getInstance()->getTotalFrames() - before, 40u);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(session->ended());
}

TEST_F(SessionTest, ExitTwiceIsHarmless) {
  session->exit();
  EXPECT_TRUE(session->ended());
  // The second call must leave the ended state as it is, and TearDown then destroys a session that
  // has already exited.
  session->exit();
  EXPECT_TRUE(session->ended());
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The exit screen is touch-only: reached from the home screen's exit button
// when the application does not exit directly, and left by its own button.
// The store's reports reach the host's lines (the terminal's status area, or
// standard error in script mode), never standard error behind the screen's
// back: a store that cannot be read and a save that fails.
TEST(SessionReports, StoreLinesJoinTheHostsLines) {
  Director::getInstance()->reset();
  const std::string writable = app_test::makeScratchFolder();
  ASSERT_FALSE(writable.empty());
  app_test::writeFile(writable + "/preferences.txt", "not a store\n");
  std::vector<std::string> lines;
  // The sink refers to the local vector, so the old one has to be put back before the vector goes
  // away.
  engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  testing::internal::CaptureStderr();
  {
    SessionConfig config;
    config.resourceRoot = QX_RES;
    config.writable = writable;
    Session session(config);
    ASSERT_TRUE(session.start());
    // A file in place of the folder makes the next save fail.
    ASSERT_EQ(std::rename(writable.c_str(), (writable + ".moved").c_str()), 0);
    app_test::writeFile(writable, "");
    platform::Activity::current().setStringPreference("big", "value");
    // A folder cannot be renamed over a plain file, so the file is removed first. The real folder
    // is back in place before the session is destroyed and the clean-up runs.
    std::remove(writable.c_str());
    ASSERT_EQ(std::rename((writable + ".moved").c_str(), writable.c_str()), 0);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  engine::setLogSink(std::move(old));
  EXPECT_EQ(err.find("preferences"), std::string::npos) << err;
  const auto has = [&](const std::string& start) {
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(has("preferences: cannot read " + writable + "/preferences.txt"));
  EXPECT_TRUE(has("preferences: cannot save " + writable + "/preferences.txt"));
  Director::getInstance()->reset();
  app_test::removeFolder(writable);
}

// A long script that never shows the screen keeps its ad lines bounded, the
// latest kept.
TEST(SessionReports, PendingAdLinesAreBounded) {
  Director::getInstance()->reset();
  const std::string writable = app_test::makeScratchFolder();
  SessionConfig config;
  config.resourceRoot = QX_RES;
  config.writable = writable;
  config.ads = platform::DesktopActivity::AdAnswer::NoAnswer;
  {
    Session session(config);
    ASSERT_TRUE(session.start());
    // Three times the limit is reported, so old lines must be dropped. The checks below allow
    // anything from half the limit up to the limit, which leaves the trimming free to drop many
    // lines at once, but the newest line must survive.
    for (size_t i = 0; i < 3 * Session::kMaxAdLines; ++i)
      platform::Activity::current().onLevelEnd();
    platform::Activity::current().onGameResume();
    const std::vector<std::string> lines = session.takeAdLines();
    EXPECT_LE(lines.size(), Session::kMaxAdLines);
    EXPECT_GE(lines.size(), Session::kMaxAdLines / 2);
    EXPECT_EQ(lines.back(), "ad onGameResume none");
  }
  Director::getInstance()->reset();
  app_test::removeFolder(writable);
}

TEST(SessionClicks, ExitScreenReachedAndLeftByTouches) {
  engine::Director::getInstance()->reset();
  const std::string writable = app_test::makeScratchFolder();
  ASSERT_FALSE(writable.empty());
  {
    SessionConfig config;
    config.resourceRoot = QX_RES;
    config.writable = writable;
    Session session(config);
    ASSERT_TRUE(session.start());
    ASSERT_NE(GameApplication::getInstance(), nullptr);
    GameApplication::getInstance()->settings.exitDirectly = 0;
    std::istringstream in(
        "wait 3\nclick exitButton\nwait 0.5\nshow\nclick 568 220\nwait 0.5\nshow\n");
    const ScriptResult script = parseScript(in);
    ASSERT_TRUE(script.ok) << script.error;
    std::ostringstream out;
    std::ostringstream err;
    // The empty braces pass no stop condition; messages about failed commands go to err, which is
    // shown if the status is not 0.
    EXPECT_EQ(runScript(session, script.commands, out, {}, &err), 0) << err.str();
    const std::string printed = out.str();
    EXPECT_EQ(printed.rfind("screen SplashScreenScene\n", 0), 0u) << printed;
    // The exit button (by its design point) ends the game.
    EXPECT_NE(printed.find("\n\nended\n"), std::string::npos) << printed;
  }
  engine::Director::getInstance()->reset();
  app_test::removeFolder(writable);
}

}  // namespace
}  // namespace app
