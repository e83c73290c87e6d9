// The home screen: focus search over hidden and disabled buttons, the exit
// paths, the guard against a second departure, the links and the music
// toggle's audio calls.
#include "scenes/home_scene.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "content/market_data.h"
#include "platform/engine/tree_text.h"
#include "scenes/about_scene.h"
#include "scenes/exit_scene.h"
#include "scenes/home_dialogs.h"
#include "scenes/level_selection_scene.h"
#include "scenes/screen_frame.h"
#include "scenes/settings_scene.h"
#include "screens_fixture.h"

namespace {

using engine::AudioEngine;
using engine::ui::Button;
using Kind = AudioEngine::Record::Kind;

constexpr int kBack = 6;
constexpr int kLeft = 26;
constexpr int kRight = 27;
constexpr int kEnter = 164;

class HomeSceneTest : public ScreensTest {
 protected:
  // Launches, lets `prepare` change the content, then reaches the home screen.
  template <class F>
  HomeScene* home(F prepare, bool exitDirectly = true) {
    launch(exitDirectly);
    if (::testing::Test::HasFatalFailure()) return nullptr;
    prepare();
    runToHome();
    return running<HomeScene>();
  }
  HomeScene* home(bool exitDirectly = true) {
    return home([] {}, exitDirectly);
  }

  static bool marksShown(const Button* button) {
    const engine::Node* frameMark = button->getChildByName(frame::kFocusFrame);
    const engine::Node* effect = button->getChildByName(frame::kFocusEffect);
    return frameMark != nullptr && effect != nullptr && frameMark->isVisible() &&
           effect->isVisible();
  }
  // Index of the only button that shows its focus marks; -1 for none or many.
  static int markedPosition(const HomeScene* screen) {
    int found = -1;
    for (int i = 0; i < HomeScene::kFocusCount; ++i) {
      if (!marksShown(screen->homeFocusOrder[i])) continue;
      if (found != -1) return -1;
      found = i;
    }
    return found;
  }
  const std::vector<std::string>& opened() const { return app->getOpenedURLs(); }
};

TEST_F(HomeSceneTest, StartsOnTheRockingStartButtonWithTheTitle) {
  HomeScene* screen = home();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->focusIndex, HomeScene::kStartPosition);
  EXPECT_EQ(markedPosition(screen), HomeScene::kStartPosition);
  EXPECT_GT(screen->startButton->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(screen->appTitleLabel->getString(), content()->manifest->displayName);
  for (int i = 0; i < HomeScene::kFocusCount; ++i) {
    EXPECT_NE(screen->homeFocusOrder[i], nullptr) << i;
  }
  EXPECT_EQ(screen->homeFocusOrder[HomeScene::kSoundPosition], screen->soundOption->soundButton);
  EXPECT_FALSE(screen->soundOption->muteButton->isVisible());
  EXPECT_FALSE(screen->warningDialog->isVisible());
  EXPECT_EQ(app->dataCollection->homeVisitCount, 1);
  const std::string picture = engine::describeRunningScene();
  EXPECT_NE(picture.find("screen HomeScene"), std::string::npos);
  EXPECT_NE(picture.find("button startButton"), std::string::npos);
}

// Every design value names its own file, so a swapped entry (normal for
// pressed, one button's picture on another) shows.
TEST_F(HomeSceneTest, DesignTableAndFocusMarksReachTheirNodes) {
  LorvaneRuntime::LorvaneDesignSprites* s = nullptr;
  std::string package = std::string(QX_BINARY_DIR) + "/home_design_XXXXXX";
  ASSERT_NE(::mkdtemp(package.data()), nullptr);
  std::filesystem::create_directory(package + "/Assets");
  const std::string assets = package + "/Assets/";
  HomeScene* screen = home([&] {
    ASSERT_NE(content()->design, nullptr);
    s = &content()->design->sprites;
    int n = 0;
    for (std::string* field : {&s->startButton,
                               &s->startButtonPressed,
                               &s->startButtonDisabled,
                               &s->closeApp,
                               &s->closeAppPressed,
                               &s->closeAppDesabled,
                               &s->websiteIcon,
                               &s->websiteIconPressed,
                               &s->websiteIconDisabled,
                               &s->facebookIcon,
                               &s->facebookIconPressed,
                               &s->facebookIconDisabled,
                               &s->candyBullJaune,
                               &s->candyBullBleu,
                               &s->soundIcon,
                               &s->muteIcon,
                               &s->titleBoard,
                               &s->squaredButtonFocus,
                               &s->squaredButtonFocusEffect,
                               &content()->design->wobbit.wobbit}) {
      *field = "design" + std::to_string(n++) + ".png";
      std::ofstream(assets + *field) << "picture";
    }
    content()->manifest->packagePath = package;
  });
  struct Cleanup {
    std::string path;
    ~Cleanup() { std::filesystem::remove_all(path); }
  } cleanup{package};
  ASSERT_NE(screen, nullptr);
  struct Row {
    const Button* button;
    std::string normal, pressed, disabled;  // "" = the layout's own picture stays
  };
  const Row rows[] = {
      {screen->startButton, s->startButton, s->startButtonPressed, s->startButtonDisabled},
      {screen->exitButton, s->closeApp, s->closeAppPressed, s->closeAppDesabled},
      {screen->websiteButton, s->websiteIcon, s->websiteIconPressed, s->websiteIconDisabled},
      {screen->facebookButton, s->facebookIcon, s->facebookIconPressed, s->facebookIconDisabled},
      {screen->aboutButton, s->candyBullJaune, s->candyBullBleu, ""},
      {screen->soundOption->soundButton, s->soundIcon, s->soundIcon, ""},
  };
  for (const Row& r : rows) {
    ASSERT_NE(r.button, nullptr);
    EXPECT_EQ(r.button->getNormalTextureFile(), assets + r.normal) << r.button->getName();
    EXPECT_EQ(r.button->getPressedTextureFile(), assets + r.pressed) << r.button->getName();
    if (!r.disabled.empty()) {
      EXPECT_EQ(r.button->getDisabledTextureFile(), assets + r.disabled) << r.button->getName();
    } else {
      EXPECT_EQ(r.button->getDisabledTextureFile().find(assets), std::string::npos);
    }
  }
  EXPECT_EQ(screen->privacyPolicyButton->getNormalTextureFile(), "Sprites/Menu/button.png");
  EXPECT_EQ(screen->soundOption->muteButton->getTextureFile(), assets + s->muteIcon);
  auto* board =
      dynamic_cast<engine::ui::ImageView*>(frame::child(screen->layoutRoot, "titleBoard"));
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->getTextureFile(), assets + s->titleBoard);
  auto* marlo = dynamic_cast<engine::Sprite*>(frame::child(screen->layoutRoot, "marlo"));
  ASSERT_NE(marlo, nullptr);
  EXPECT_EQ(marlo->getTextureFile(), assets + content()->design->wobbit.wobbit);

  // All seven focusable buttons carry the design's marks.
  for (int i = 0; i < HomeScene::kFocusCount; ++i) {
    const Button* b = screen->homeFocusOrder[i];
    ASSERT_NE(b, nullptr) << i;
    auto* mark = dynamic_cast<const engine::Sprite*>(b->getChildByName(frame::kFocusFrame));
    auto* effect = dynamic_cast<const engine::Sprite*>(b->getChildByName(frame::kFocusEffect));
    ASSERT_NE(mark, nullptr) << i;
    ASSERT_NE(effect, nullptr) << i;
    EXPECT_EQ(mark->getTextureFile(), assets + s->squaredButtonFocus) << i;
    EXPECT_EQ(effect->getTextureFile(), assets + s->squaredButtonFocusEffect) << i;
  }
}

TEST_F(HomeSceneTest, FocusWalksEveryButtonBothWaysAndStopsAtTheEnds) {
  HomeScene* screen = home();
  ASSERT_NE(screen, nullptr);
  press(kLeft);
  EXPECT_EQ(screen->focusIndex, 0);
  press(28);  // up acts like left: already at the first button
  EXPECT_EQ(screen->focusIndex, 0);
  EXPECT_EQ(markedPosition(screen), 0);
  // Off the start button it stops rocking and keeps its angle.
  EXPECT_EQ(screen->startButton->getNumberOfRunningActions(), 0u);
  for (int expected = 1; expected < HomeScene::kFocusCount; ++expected) {
    press(expected % 2 == 0 ? kRight : 29);  // right and down alike
    EXPECT_EQ(screen->focusIndex, expected);
    EXPECT_EQ(markedPosition(screen), expected);
  }
  press(kRight);
  EXPECT_EQ(screen->focusIndex, HomeScene::kAboutPosition);
  // The touch-only buttons never show marks (they have none).
  EXPECT_EQ(screen->settingsButton->getChildByName(frame::kFocusFrame), nullptr);
  EXPECT_EQ(screen->twitterButton->getChildByName(frame::kFocusFrame), nullptr);
}

TEST_F(HomeSceneTest, PrivacyButtonShowsOnlyForAWebAddress) {
  struct Case {
    const char* link;
    bool shown;
  };
  const Case cases[] = {
      {"https://rirarir.example.invalid/privacy", true},
      {"HTTP://example.invalid", true},
      {"", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.invalid/p", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.invalid/a b", false},
      {"https://example.invalid/\n", false},
      {" https://example.invalid", false},
  };
  for (const Case& c : cases) {
    HomeScene* screen = home([&] { content()->marketData->properties.PrivacyPolicyLink = c.link; });
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->privacyPolicyButton->isVisible(), c.shown) << c.link;
    EXPECT_EQ(HomeScene::isWebAddress(c.link), c.shown) << c.link;
    // Even called directly the handler hands nothing else to the browser.
    screen->GoToPrivacyPolicyPage(nullptr);
    EXPECT_EQ(opened().size(), c.shown ? 1u : 0u) << c.link;
    if (c.shown) {
      EXPECT_EQ(opened().back(), c.link);
    }
    director()->reset();
    app.reset();
  }
}

TEST_F(HomeSceneTest, SearchSkipsHiddenAndDisabledButtons) {
  HomeScene* screen = home([&] { content()->marketData->properties.PrivacyPolicyLink = ""; });
  ASSERT_NE(screen, nullptr);
  press(kRight);  // the hidden privacy button is passed over
  EXPECT_EQ(screen->focusIndex, HomeScene::kFacebookPosition);
  press(kLeft);
  EXPECT_EQ(screen->focusIndex, HomeScene::kStartPosition);

  screen->websiteButton->setEnabled(false);
  screen->homeFocusOrder[HomeScene::kSoundPosition]->setVisible(false);
  press(kRight);
  press(kRight);
  EXPECT_EQ(screen->focusIndex, HomeScene::kAboutPosition);
  press(kLeft);
  EXPECT_EQ(screen->focusIndex, HomeScene::kFacebookPosition);

  // With nothing usable on one side the focus stays put.
  screen->aboutButton->setEnabled(false);
  press(kRight);
  EXPECT_EQ(screen->focusIndex, HomeScene::kFacebookPosition);
  EXPECT_EQ(markedPosition(screen), HomeScene::kFacebookPosition);
}

TEST_F(HomeSceneTest, ActivateOnAHiddenOrDisabledFocusDoesNothing) {
  HomeScene* screen = home();
  ASSERT_NE(screen, nullptr);
  press(kRight);
  press(kRight);
  ASSERT_EQ(screen->focusIndex, HomeScene::kFacebookPosition);
  screen->facebookButton->setEnabled(false);
  AudioEngine::clearRecords();
  press(kEnter);
  screen->facebookButton->setEnabled(true);
  screen->facebookButton->setVisible(false);
  press(35);
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(played().empty());
  // Back in view, the same key opens the page after the click.
  screen->facebookButton->setVisible(true);
  press(163);
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], HomeScene::kFacebookPageUrl);
  EXPECT_EQ(played(), std::vector<std::string>{clickFile()});
}

TEST_F(HomeSceneTest, LinksOpenTheirAddressesAfterTheClick) {
  HomeScene* screen = home();
  ASSERT_NE(screen, nullptr);
  AudioEngine::clearRecords();
  EXPECT_TRUE(screen->websiteButton->click());
  EXPECT_EQ(screen->focusIndex, HomeScene::kWebsitePosition);
  EXPECT_TRUE(screen->twitterButton->click());
  EXPECT_EQ(screen->focusIndex, HomeScene::kWebsitePosition);  // touch only: focus stays
  EXPECT_TRUE(screen->privacyPolicyButton->click());
  EXPECT_EQ(screen->focusIndex, HomeScene::kPrivacyPolicyPosition);
  const std::vector<std::string> expected = {HomeScene::kOfficialWebsiteUrl,
                                             HomeScene::kTwitterShareUrl,
                                             "https://rirarir.example.invalid/privacy"};
  EXPECT_EQ(opened(), expected);
  EXPECT_EQ(played().size(), 3u);
  EXPECT_NE(std::string(HomeScene::kTwitterShareUrl).find("text=Download+This+Quiz+Game"),
            std::string::npos);
  // The links leave the screen as it was.
  run(10);
  EXPECT_EQ(running<HomeScene>(), screen);
  EXPECT_FALSE(screen->busy);
}

TEST_F(HomeSceneTest, ExitDirectlyEndsTheProgramAfterCopyingTheFocus) {
  const int keys[] = {kBack, kEnter};  // the back key and the exit button alike
  for (int key : keys) {
    HomeScene* screen = home([&] { app->settings.exitDirectly = 1; });
    ASSERT_NE(screen, nullptr);
    const std::string id = content()->manifest->id;
    app->dataCollection->chapterIndex = 1;
    app->dataCollection->levelIndex = 2;
    if (key == kEnter) press(kLeft);
    const std::string click = clickFile();
    AudioEngine::clearRecords();
    press(key);
    EXPECT_EQ(played(), std::vector<std::string>{click}) << key;
    EXPECT_EQ(app->dataProvider, nullptr);
    EXPECT_EQ(app->audioManager, nullptr);
    EXPECT_EQ(app->dataCollection, nullptr);
    // The position the record held is what the exit saved.
    EXPECT_EQ(activity.strings[id + "_focusChapter"], "1") << key;
    EXPECT_EQ(activity.strings[id + "_focusArticle"], "2") << key;
    // A second exit before the director ends touches nothing deleted.
    press(kBack);
    screen->ExitApplication(nullptr);
    screen->exitButton->click();
    screen->SoundButtonClicked(nullptr);
    screen->GoToOfficialWebsite(nullptr);
    run(1);
    EXPECT_TRUE(director()->hasEnded()) << key;
    director()->reset();
    app.reset();
  }
}

TEST_F(HomeSceneTest, WithoutExitDirectlyTheExitScreenReplacesHomeWithoutAFade) {
  HomeScene* screen = home(false);
  ASSERT_NE(screen, nullptr);
  app->dataCollection->chapterIndex = 3;
  app->dataCollection->levelIndex = 1;
  AudioEngine::clearRecords();
  press(kBack);
  EXPECT_TRUE(screen->busy);
  EXPECT_EQ(screen->focusIndex, HomeScene::kExitPosition);
  EXPECT_EQ(content()->focusChapter, 3);
  EXPECT_EQ(content()->focusArticle, 1);
  ASSERT_NE(app->dataProvider, nullptr);  // nothing ended yet
  press(kBack);
  EXPECT_TRUE(screen->exitButton->click());  // the listener runs but does nothing more
  EXPECT_EQ(played(), std::vector<std::string>{clickFile()});  // one exit, one click
  run(1);
  EXPECT_FALSE(director()->isInTransition());
  EXPECT_NE(running<SplashScreenScene>(), nullptr);
  EXPECT_EQ(director()->getSceneCount(), 1u);
  EXPECT_FALSE(director()->hasEnded());
}

TEST_F(HomeSceneTest, AboutAndSettingsFadeAwayOnceAndCountTheNextVisit) {
  struct Case {
    bool about;
    const char* name;
  };
  const Case cases[] = {{true, "AboutScene"}, {false, "SettingsScene"}};
  for (const Case& c : cases) {
    HomeScene* screen = home();
    ASSERT_NE(screen, nullptr);
    Button* button = c.about ? screen->aboutButton : screen->settingsButton;
    AudioEngine::clearRecords();
    EXPECT_TRUE(button->click());
    // Every other way out is closed once one has begun.
    button->click();
    screen->GoToSettingsScene(nullptr);
    screen->GoToAboutScene(nullptr);
    press(kBack);
    EXPECT_EQ(played(), std::vector<std::string>{clickFile()}) << c.name;
    EXPECT_TRUE(screen->loadingNode->isVisible());
    EXPECT_EQ(screen->focusIndex, c.about ? HomeScene::kAboutPosition : HomeScene::kStartPosition);
    runFade();
    engine::Scene* scene = director()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getName(), c.name);
    EXPECT_FALSE(director()->hasEnded());

    press(kBack);  // back home: a new screen, a second visit
    runFade();
    EXPECT_NE(running<HomeScene>(), nullptr) << c.name;
    EXPECT_EQ(app->dataCollection->homeVisitCount, 2) << c.name;
    director()->reset();
    app.reset();
  }
}

TEST_F(HomeSceneTest, StartOpensTheLevelSelectionOnceThroughTheFade) {
  HomeScene* screen = home();
  ASSERT_NE(screen, nullptr);
  press(kLeft);
  AudioEngine::clearRecords();
  EXPECT_TRUE(screen->startButton->click());
  EXPECT_EQ(screen->focusIndex, HomeScene::kStartPosition);
  EXPECT_EQ(markedPosition(screen), HomeScene::kStartPosition);
  EXPECT_TRUE(screen->busy);
  EXPECT_TRUE(screen->loadingNode->isVisible());
  // A second start, or any other way out, in the same frame does nothing.
  press(kEnter);
  screen->GoToAboutScene(nullptr);
  EXPECT_EQ(played(), std::vector<std::string>{clickFile()});
  run(1);
  EXPECT_TRUE(director()->isInTransition());
  run(kFadeFrames);
  engine::Scene* scene = director()->getRunningScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getName(), "LevelSelectionScene");
  EXPECT_NE(running<LevelSelectionScene>(), nullptr);
  EXPECT_EQ(app->dataCollection->homeVisitCount, 1);
}

TEST_F(HomeSceneTest, MusicOffIsSilentAndMusicOnResumesThenClicks) {
  HomeScene* screen = home();
  ASSERT_NE(screen, nullptr);
  const int musicId = app->audioManager->gameMusicId;
  ASSERT_NE(musicId, AudioEngine::kInvalidAudioId);
  AudioEngine::clearRecords();
  EXPECT_TRUE(screen->soundOption->soundButton->click());
  EXPECT_EQ(screen->focusIndex, HomeScene::kSoundPosition);
  EXPECT_FALSE(app->audioManager->isMusicActive);
  EXPECT_TRUE(screen->soundOption->muteButton->isVisible());
  ASSERT_EQ(audioCalls().size(), 1u);
  EXPECT_EQ(audioCalls()[0].kind, Kind::Pause);
  EXPECT_EQ(audioCalls()[0].id, musicId);

  AudioEngine::clearRecords();
  press(kEnter);  // the focus is on the toggle now
  EXPECT_TRUE(app->audioManager->isMusicActive);
  EXPECT_FALSE(screen->soundOption->muteButton->isVisible());
  ASSERT_EQ(audioCalls().size(), 2u);
  EXPECT_EQ(audioCalls()[0].kind, Kind::Resume);
  EXPECT_EQ(audioCalls()[0].id, musicId);
  EXPECT_EQ(audioCalls()[1].kind, Kind::Play);
  EXPECT_EQ(audioCalls()[1].file, clickFile());
  EXPECT_EQ(AudioEngine::getState(musicId), AudioEngine::State::Playing);
}

TEST_F(HomeSceneTest, MusicThatNeverStartedStartsWhenTurnedOn) {
  HomeScene* screen = home([&] { app->audioManager->isMusicActive = false; });
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(app->audioManager->gameMusicId, AudioEngine::kInvalidAudioId);
  EXPECT_TRUE(screen->soundOption->muteButton->isVisible());
  AudioEngine::clearRecords();
  EXPECT_TRUE(screen->soundOption->soundButton->click());
  ASSERT_EQ(audioCalls().size(), 2u);
  EXPECT_EQ(audioCalls()[0].kind, Kind::Play);
  EXPECT_EQ(audioCalls()[0].file, musicFile());
  EXPECT_TRUE(audioCalls()[0].loop);
  EXPECT_EQ(audioCalls()[1].file, clickFile());
  const int musicId = app->audioManager->gameMusicId;
  EXPECT_NE(musicId, AudioEngine::kInvalidAudioId);
  EXPECT_EQ(AudioEngine::getState(musicId), AudioEngine::State::Playing);
  EXPECT_FALSE(screen->soundOption->muteButton->isVisible());
}

TEST_F(HomeSceneTest, DebugWarningTakesTheFocusAndItsExitEndsTheProgram) {
  HomeScene* screen = home([&] {
    app->settings.debugWarningEnabled = 1;
    app->dataCollection->showDebugWarning = 1;
  });
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->warningDialog->isVisible());
  EXPECT_EQ(screen->focusIndex, HomeScene::kExitPosition);
  EXPECT_TRUE(marksShown(screen->warningDialog->buttons.front()));
  // One button: the dialog's own steps never move.
  EXPECT_FALSE(screen->warningDialog->receiveKeyLeftRelease());
  EXPECT_FALSE(screen->warningDialog->receiveKeyRightRelease());
  press(kEnter);
  EXPECT_FALSE(screen->warningDialog->isVisible());
  EXPECT_EQ(app->dataProvider, nullptr);
  run(1);
  EXPECT_TRUE(director()->hasEnded());
}

TEST_F(HomeSceneTest, WithoutAnApplicationTheTitleSaysSo) {
  launch();
  delete app->dataProvider->currentApplication;
  app->dataProvider->currentApplication = nullptr;
  HomeScene* screen = HomeScene::create();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->appTitleLabel->getString(), HomeScene::kNoApplicationTitle);
  EXPECT_FALSE(screen->privacyPolicyButton->isVisible());
}

}  // namespace
