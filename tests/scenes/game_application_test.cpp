// Start-up, background and shut-down of the application object on the
// bundled content.
#include "scenes/game_application.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "content/application.h"
#include "content/audio_manager.h"
#include "content/data_provider.h"
#include "content/language_manager.h"
#include "content/mobile_platform.h"
#include "platform/engine/gl_view.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "qxapi/foundation/string_key.h"
#include "scenes/final_note_scene.h"
#include "scenes/java_events.h"
#include "scenes_fixture.h"

using engine::AudioEngine;

namespace {

// Adds two lookups over what the fake device recorded: the sounds the engine was told to preload
// and the preference writes that reached the activity. The tests build an application, launch it
// with run() and compare the resulting services, scene, files and records. A test about one later
// step, such as the exit, clears the recorded calls just before it, so that writes made by the
// launch cannot satisfy its checks.
class GameApplicationTest : public ScenesTest {
 protected:
  // Keeps the engine's order of records, so index i is the i-th sound preloaded and tests can
  // compare by position.
  std::vector<AudioEngine::Record> preloads() const {
    std::vector<AudioEngine::Record> out;
    for (const AudioEngine::Record& r : AudioEngine::records()) {
      if (r.kind == AudioEngine::Record::Kind::Preload) out.push_back(r);
    }
    return out;
  }
  // Matches the start of a write, so a caller may end the prefix at "=" when any saved value will
  // do. A prefix with a value is still open-ended: "focusChapter=1" would also match a saved 10.
  bool wrote(const std::string& prefix) const {
    for (const std::string& w : activity.writes()) {
      if (w.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
  }
};

TEST_F(GameApplicationTest, FirstConstructorDefaults) {
  // Starts without a global key, so the check below shows that the constructor attached it and not
  // something that ran earlier.
  qxapi::certificate::detachGlobalStringKey();
  GameApplication app;
  EXPECT_EQ(GameApplication::getInstance(), &app);
  EXPECT_EQ(qxapi::certificate::globalStringKey(), &GLOBAL_QUICK_CERT_KEY);
  // The constructor builds no services; they stay null until run(), which later tests rely on when
  // they use the application before launch.
  EXPECT_EQ(app.languageManager, nullptr);
  EXPECT_EQ(app.dataProvider, nullptr);
  EXPECT_EQ(app.audioManager, nullptr);
  EXPECT_EQ(app.dataCollection, nullptr);
  EXPECT_EQ(app.settings.applicationName, "Didu Ruvevez");
  EXPECT_EQ(app.settings.exitDirectly, 1);
  EXPECT_EQ(app.packageFile, "Apps/Rirarir.livx");
  EXPECT_EQ(app.contentFolder, "Apps/Rirarir");
  EXPECT_TRUE(app.arguments.empty());
}

// The package file is the argument at index 1, after the program name: three arguments give
// "Other.livx" and the trailing "x" plays no part. With one argument or none the name is empty,
// and the constructor must not index past the end.
TEST_F(GameApplicationTest, SecondConstructorTakesThePackageArgument) {
  struct Case {
    std::vector<std::string> args;
    const char* packageFile;
  };
  const Case cases[] = {
      {{"quizgame", "Other.livx", "x"}, "Other.livx"}, {{"quizgame"}, ""}, {{}, ""}};
  for (Case c : cases) {
    // Detached again in each round, since a key left by the previous application would let the
    // check pass by itself.
    qxapi::certificate::detachGlobalStringKey();
    GameApplication app(c.args);
    EXPECT_EQ(qxapi::certificate::globalStringKey(), &GLOBAL_QUICK_CERT_KEY);
    EXPECT_EQ(app.arguments, c.args);
    // The argument count (3, 1 or 0) is printed on failure to tell which case broke.
    EXPECT_EQ(app.packageFile, c.packageFile) << c.args.size();
    EXPECT_EQ(app.contentFolder, "");
    EXPECT_EQ(app.settings.exitDirectly, 0);
    EXPECT_EQ(app.settings.applicationName, "Marlo Rirarir");
    EXPECT_EQ(app.dataProvider, nullptr);
  }
}

TEST_F(GameApplicationTest, LaunchBuildsTheServicesAndRunsTheWelcomeScreen) {
  GameApplication app;
  ASSERT_TRUE(app.run());

  const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
  EXPECT_EQ(attrs.redBits, 8);
  EXPECT_EQ(attrs.alphaBits, 8);
  EXPECT_EQ(attrs.depthBits, 24);
  EXPECT_EQ(attrs.stencilBits, 8);
  EXPECT_EQ(attrs.multisamplingCount, 0);

  engine::GLView* view = director()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getViewName(), "Didu Ruvevez");
  EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(1136.0f, 640.0f));
  EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
  EXPECT_FALSE(director()->isDisplayStats());
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
  // Vector equality also fixes the order, so "res" has to come before "desktop".
  EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"res", "desktop"}));

  // ASSERT stops the test here when a service is missing, because the lines below dereference
  // these pointers.
  ASSERT_NE(app.dataCollection, nullptr);
  ASSERT_NE(app.languageManager, nullptr);
  ASSERT_NE(app.audioManager, nullptr);
  ASSERT_NE(app.dataProvider, nullptr);
  // The provider holds the same language manager as the application, not one of its own, so a
  // language change is seen through both.
  EXPECT_EQ(app.dataProvider->languageManager, app.languageManager);
  EXPECT_EQ(app.settings.debugWarningEnabled, 0);
  LorvaneRuntime::LorvaneApplication* content = app.dataProvider->currentApplication;
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->manifest->packagePath, "Apps/Rirarir");
  EXPECT_FALSE(content->chapters.empty());
  EXPECT_EQ(app.languageManager->uiTexts->name, "English");

  ASSERT_NE(director()->getRunningScene(), nullptr);
  EXPECT_EQ(director()->getRunningScene()->getName(), "WelcomeScene");
  EXPECT_EQ(readFile(scratch + "/version.txt"), "Lorvane 2022");

  // Ten more frames show that the welcome scene neither ends the director nor gives way to another
  // scene by itself.
  run(10);
  EXPECT_FALSE(director()->hasEnded());
  EXPECT_EQ(director()->getRunningScene()->getName(), "WelcomeScene");
}

TEST_F(GameApplicationTest, LaunchPreloadsThePackageSoundsWithItsSettings) {
  GameApplication app;
  ASSERT_TRUE(app.run());
  // Listed in preload order, as the loop below compares position by position.
  const char* const names[] = {"music.wav",      "click.wav",    "correct.wav",
                               "wrong.wav",      "bonus.wav",    "light_end.wav",
                               "normal_end.wav", "firework.wav", "chapter_end.wav"};
  const std::vector<AudioEngine::Record> loaded = preloads();
  // Has to hold before the loop, which indexes names by the number of records. It also guarantees
  // that front() has a record to return.
  ASSERT_EQ(loaded.size(), std::size(names));
  // Nothing sounds before the preload.
  EXPECT_EQ(AudioEngine::records().front().kind, AudioEngine::Record::Kind::Preload);
  for (size_t i = 0; i < loaded.size(); ++i) {
    EXPECT_EQ(loaded[i].file, std::string("Apps/Rirarir/Assets/Sounds/") + names[i]) << i;
  }
  EXPECT_FLOAT_EQ(app.audioManager->musicVolume, 0.6f);
  EXPECT_FLOAT_EQ(app.audioManager->effectVolume, 0.8f);
  EXPECT_TRUE(app.audioManager->isMusicActive);
}

TEST_F(GameApplicationTest, SoundNamesThatAreEmptyOrUnsafeKeepTheBuiltInSounds) {
  GameApplication app;
  // Set before run(), because the launch reads the package from this folder.
  app.contentFolder = std::string(QX_FIXTURES) + "/SilentApp";
  ASSERT_TRUE(app.run());
  // A freshly built manager supplies the default paths, so the test does not have to repeat them.
  const LorvaneEngine::LorvaneAudioManager builtIn;
  const std::vector<AudioEngine::Record> loaded = preloads();
  // A refused name still leaves its sound in the list: all nine are preloaded, and positions 0, 1,
  // 2 and 8 are sampled below.
  ASSERT_EQ(loaded.size(), 9u);
  EXPECT_EQ(loaded[0].file, builtIn.gameMusicPath);
  EXPECT_EQ(loaded[1].file, builtIn.clickSoundPath);
  EXPECT_EQ(loaded[2].file, builtIn.correctSoundPath);
  EXPECT_EQ(loaded[8].file, builtIn.chapterEndPath);
  // The settings are copied whatever they are.
  EXPECT_FLOAT_EQ(app.audioManager->musicVolume, 0.25f);
  EXPECT_FLOAT_EQ(app.audioManager->effectVolume, 0.75f);
  EXPECT_FALSE(app.audioManager->isNoiseActive);
  EXPECT_FALSE(app.audioManager->isClickSoundActive);
  EXPECT_FALSE(app.audioManager->isMusicActive);
}

TEST_F(GameApplicationTest, MissingContentFolderStillLaunches) {
  // With the program name alone, both the package file and the content folder stay empty. The
  // launch must still produce an application object, the built-in sounds and the welcome scene.
  std::vector<std::string> args = {"quizgame"};
  GameApplication app(args);  // no content folder at all
  ASSERT_TRUE(app.run());
  ASSERT_NE(app.dataProvider->currentApplication, nullptr);
  EXPECT_EQ(preloads().size(), 9u);
  EXPECT_EQ(preloads()[0].file, LorvaneEngine::LorvaneAudioManager().gameMusicPath);
  EXPECT_EQ(director()->getRunningScene()->getName(), "WelcomeScene");
  EXPECT_EQ(director()->getOpenGLView()->getViewName(), "Marlo Rirarir");
}

TEST_F(GameApplicationTest, VersionFileIsReplacedAtEveryLaunch) {
  {
    // The inner scope closes the stream, so the old text is on disk before the launch.
    std::ofstream old(scratch + "/version.txt");
    // Longer on purpose: the new text has 12 characters and this one 38, so a write that did not
    // truncate would leave 26 old characters behind it.
    old << "an older and much longer version text\n";
  }
  GameApplication app;
  ASSERT_TRUE(app.run());
  EXPECT_EQ(readFile(GameApplication::versionFilePath()), "Lorvane 2022");
  EXPECT_EQ(GameApplication::versionFilePath(), scratch + "/version.txt");
}

TEST_F(GameApplicationTest, VersionFileThatCannotOpenLeavesTheLaunchAlone) {
  // A directory at that path makes opening it for writing fail whatever the user's permissions,
  // which a read-only file would not do for root.
  ASSERT_EQ(mkdir((scratch + "/version.txt").c_str(), 0700), 0);
  GameApplication app;
  EXPECT_TRUE(app.run());
  EXPECT_NE(app.dataProvider, nullptr);
  EXPECT_EQ(director()->getRunningScene()->getName(), "WelcomeScene");
  EXPECT_TRUE(std::filesystem::is_directory(scratch + "/version.txt"));
}

// A link or a FIFO planted as the version file: the launch neither writes
// through the link nor waits on the FIFO; it says so in one line.
TEST_F(GameApplicationTest, PlantedVersionFileIsRefusedWithOneLine) {
  const std::string path = scratch + "/version.txt";
  const std::string outside = scratch + "/outside.txt";
  for (const char* what : {"link", "fifo"}) {
    // Clears what the previous round planted. On a symbolic link this removes the link and not its
    // target, and a missing path is no error.
    std::filesystem::remove(path);
    { std::ofstream(outside) << "keep me"; }
    if (std::string(what) == "link") {
      std::filesystem::create_symlink(outside, path);
    } else {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    std::vector<std::string> lines;
    engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    // Runs on another thread because opening a FIFO for writing blocks until a reader appears. A
    // launch that did so would hang the test, whereas here the wait gives up after ten seconds.
    auto launched = std::async(std::launch::async, [] {
      GameApplication app;
      return app.run();
    });
    const bool finished = launched.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!finished) {
      // Opening the read end without blocking releases a stuck writer. Without it the wait below,
      // or the future's destructor, would block for good.
      const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);  // the writer's reader
      launched.wait();
      if (fd >= 0) close(fd);
    }
    // Restored before the next ASSERT can leave the test, since the sink writes to the local
    // vector by reference.
    engine::setLogSink(std::move(old));
    ASSERT_TRUE(finished) << what << ": the launch waited on the FIFO";
    EXPECT_TRUE(launched.get());
    EXPECT_EQ(readFile(outside), "keep me") << what;
    // The rfind call at position 0 is a starts-with test. This counts version file messages of any
    // wording, and the next check pins the exact text, so a second, different message fails too.
    ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("version file ", 0) == 0; }),
              1)
        << what;
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "version file " + path + ": not written (" +
                            (std::string(what) == "link" ? "a link" : "a FIFO") + ")"),
              lines.end())
        << what;
    // The second round needs a fresh director, as a launch keeps a view that is already set.
    director()->reset();
  }
}

TEST_F(GameApplicationTest, ExistingViewIsKeptWithItsTitle) {
  engine::GLView* view = engine::GLView::create("Host window");
  // Set before the launch, which must adopt this view. The design resolution is still applied to
  // it, but the application name does not replace its title.
  director()->setOpenGLView(view);
  GameApplication app;
  ASSERT_TRUE(app.run());
  EXPECT_EQ(director()->getOpenGLView(), view);
  EXPECT_EQ(view->getViewName(), "Host window");
  EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(1136.0f, 640.0f));
}

TEST_F(GameApplicationTest, LanguageOverrideSwitchesOnlyTheContent) {
  GameApplication app;
  // Has to be set before run(). The content then loads as French, seen in its "azerty" keyboard,
  // while the interface texts stay English.
  app.settings.language = "fr";
  ASSERT_TRUE(app.run());
  EXPECT_EQ(app.languageManager->currentLanguage, "fr");
  EXPECT_EQ(app.languageManager->uiTexts->name, "English");
  EXPECT_EQ(app.dataProvider->currentApplication->manifest->keyboard, "azerty");
}

TEST_F(GameApplicationTest, WithoutOverrideTheContentFollowsTheDevice) {
  GameApplication app;
  ASSERT_TRUE(app.run());
  EXPECT_EQ(app.languageManager->currentLanguage, "en");
  EXPECT_EQ(app.dataProvider->currentApplication->manifest->keyboard, "qwerty");
}

TEST_F(GameApplicationTest, ExitSavesDeletesEveryServiceAndEndsTheDirector) {
  GameApplication app;
  ASSERT_TRUE(app.run());
  run(3);
  // Drops what the launch and the first frames recorded, so the checks below see the exit alone.
  activity.calls.clear();
  AudioEngine::clearRecords();

  app.exitApplication();
  EXPECT_TRUE(std::filesystem::exists(scratch + "/appsList.xml"));
  EXPECT_TRUE(wrote("setString rirarir_focusChapter="));
  EXPECT_EQ(app.dataProvider, nullptr);
  EXPECT_EQ(app.languageManager, nullptr);
  EXPECT_EQ(app.audioManager, nullptr);
  EXPECT_EQ(app.dataCollection, nullptr);
  EXPECT_TRUE(AudioEngine::records().empty());  // no sound is stopped

  // The end is checked after one more frame, since the director gets a step in which to finish.
  run(1);
  EXPECT_TRUE(director()->hasEnded());
  EXPECT_EQ(director()->getRunningScene(), nullptr);

  // A second exit writes no list and deletes nothing twice.
  std::filesystem::remove(scratch + "/appsList.xml");
  activity.calls.clear();
  app.exitApplication();
  EXPECT_FALSE(std::filesystem::exists(scratch + "/appsList.xml"));
  EXPECT_TRUE(activity.writes().empty());
  run(1);
}

// A rewarded ad asked for just before the exit: its answer, queued for the
// next frame, and any later Java event reach no screen once the services
// are gone.
TEST_F(GameApplicationTest, ExitLeavesNoScreenForALateAdOutcome) {
  GameApplication app;
  ASSERT_TRUE(app.run());
  run(3);
  director()->pushScene(FinalNoteScene::createScene());
  run(1);
  engine::Scene* scene = director()->getRunningScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_FALSE(scene->getChildren().empty());
  // The screen is the first child of the scene that createScene() returns. The cast yields null
  // for any other type, and the next line catches that.
  auto* screen = dynamic_cast<FinalNoteScene*>(scene->getChildren().front());
  ASSERT_NE(screen, nullptr);
  screen->RequestUnlockNextLevel(screen, false);
  // Proves that the request registered this screen. Otherwise the null checks after the exit would
  // pass without anything having been cleared.
  ASSERT_EQ(FINAL_NOTE_SCENE, screen);
  bool answered = false;
  // Stands for the ad's answer waiting for the next frame. The exit has to drop it, so the flag
  // stays false even after a frame is run.
  director()->runAtNextStep([&] {
    answered = true;
    TreatRequestGoToNextLevel();
  });
  app.exitApplication();
  EXPECT_EQ(MobilePlatform::getCurrentFinalNoteScene(), nullptr);
  EXPECT_EQ(MobilePlatform::getCurrentLevelSelectionScene(), nullptr);
  EXPECT_EQ(MobilePlatform::getCurrentGameOverScene(), nullptr);
  EXPECT_EQ(MobilePlatform::getCurrentPauseMenuScene(), nullptr);
  run(1);
  EXPECT_FALSE(answered);
  EXPECT_TRUE(director()->hasEnded());
  // Events that arrive after the end; the test passes here if both return without touching a
  // deleted screen.
  TreatOnUnlockLevelEarnedReward(1, "UNLOCK_NEXT_LEVEL");
  TreatOnGameResumeAdDismissed();
}

TEST_F(GameApplicationTest, BackgroundSavesProgressAndPausesTheSound) {
  GameApplication app;
  ASSERT_TRUE(app.run());
  app.audioManager->playGameMusic();
  const int music = app.audioManager->gameMusicId;
  ASSERT_EQ(AudioEngine::getState(music), AudioEngine::State::Playing);
  // A known value, so the write found below can be tied to the progress saved on entering the
  // background.
  app.dataProvider->currentApplication->focusChapter = 1;
  activity.calls.clear();

  app.enterBackground();
  EXPECT_FALSE(director()->isAnimating());
  EXPECT_TRUE(wrote("setString rirarir_focusChapter=1"));
  EXPECT_EQ(AudioEngine::getState(music), AudioEngine::State::Paused);
  // Counted while paused: five requested frames must add nothing, and the two after the return
  // must add exactly two.
  const uint64_t frames = director()->getTotalFrames();
  run(5);
  EXPECT_EQ(director()->getTotalFrames(), frames);

  app.enterForeground();
  EXPECT_TRUE(director()->isAnimating());
  EXPECT_EQ(AudioEngine::getState(music), AudioEngine::State::Playing);
  run(2);
  EXPECT_EQ(director()->getTotalFrames(), frames + 2);
}

TEST_F(GameApplicationTest, ForegroundResumesOnlyWhatTheBackgroundPaused) {
  GameApplication app;
  ASSERT_TRUE(app.run());
  app.audioManager->playGameMusic();
  // Muting pauses the music and does not stop it, so it looks the same as a sound paused by the
  // background. The application has to tell the two apart.
  app.audioManager->DesactivateMusicSound();  // the player muted the music
  const int music = app.audioManager->gameMusicId;
  ASSERT_EQ(AudioEngine::getState(music), AudioEngine::State::Paused);
  // A sound still playing when the background begins. It must come back, while the muted music
  // stays paused.
  app.audioManager->playClickSound();
  const int click = app.audioManager->clickSoundId;

  app.enterBackground();
  EXPECT_EQ(AudioEngine::getState(click), AudioEngine::State::Paused);
  app.enterForeground();
  EXPECT_EQ(AudioEngine::getState(music), AudioEngine::State::Paused);
  EXPECT_EQ(AudioEngine::getState(click), AudioEngine::State::Playing);
}

TEST_F(GameApplicationTest, BackgroundBeforeLaunchAndAfterExitIsHarmless) {
  GameApplication app;
  // No service exists yet at this point, so both calls have to cope with null pointers, as they
  // must again after the exit.
  app.enterBackground();
  app.enterForeground();
  ASSERT_TRUE(app.run());
  app.exitApplication();
  activity.calls.clear();
  app.enterBackground();
  EXPECT_TRUE(activity.writes().empty());
  app.enterForeground();
}

TEST_F(GameApplicationTest, DestructorDeletesTheServicesStillHeld) {
  // Held on the heap so that the test decides when the destructor runs and can look at its effects
  // afterwards.
  auto* app = new GameApplication();
  ASSERT_TRUE(app->run());
  activity.calls.clear();
  delete app;  // the sanitizer build checks nothing leaks
  // Deleting without exitApplication() still saves the progress, and the global instance is
  // cleared so nothing can reach the dead object through it.
  EXPECT_TRUE(wrote("setString rirarir_focusChapter="));
  EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

}  // namespace
