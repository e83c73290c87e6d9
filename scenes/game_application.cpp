#include "scenes/game_application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "content/application.h"
#include "content/audio_manager.h"
#include "content/data_provider.h"
#include "content/language_manager.h"
#include "content/mobile_platform.h"
#include "platform/engine/audio_engine.h"
#include "platform/engine/director.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/gl_view.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/files/safe_write.h"
#include "qxapi/foundation/string_key.h"
#include "scenes/welcome_scene.h"

using engine::AudioEngine;
using engine::Director;

GameApplication::GameApplication()
    : languageManager(nullptr),
      dataProvider(nullptr),
      audioManager(nullptr),
      dataCollection(nullptr) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  updateStringKey();
  settings.applicationName = "Didu Ruvevez";
  settings.exitDirectly = 1;
  packageFile = "Apps/Rirarir.livx";
  contentFolder = "Apps/Rirarir";
}

GameApplication::GameApplication(std::vector<std::string>& args)
    : languageManager(nullptr),
      dataProvider(nullptr),
      audioManager(nullptr),
      dataCollection(nullptr) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  updateStringKey();
  arguments = args;
  if (arguments.size() >= 2) packageFile = arguments[1];
  settings.applicationName = "Marlo Rirarir";
  ParseLorvaneSettings(settings, arguments);
}

GameApplication::~GameApplication() { deleteServices(); }

GameApplication* GameApplication::getInstance() {
  return dynamic_cast<GameApplication*>(engine::Application::getInstance());
}

void GameApplication::initGLContextAttrs() {
  engine::GLContextAttrs attrs;
  attrs.redBits = 8;
  attrs.greenBits = 8;
  attrs.blueBits = 8;
  attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  attrs.multisamplingCount = 0;
  engine::GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
  Director* director = Director::getInstance();
  engine::GLView* view = director->getOpenGLView();
  if (view == nullptr) {
    view = engine::GLView::create(settings.applicationName);
    director->setOpenGLView(view);
  }
  if (view != nullptr) {
    view->setDesignResolutionSize(settings.designWidth, settings.designHeight,
                                  engine::ResolutionPolicy::SHOW_ALL);
  }
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60.0);

  engine::FileUtils& files = engine::FileUtils::getInstance();
  files.addSearchPath("res");
  files.addSearchPath("desktop");

  dataCollection = new LorvaneEngine::LorvaneDataCollection();
  languageManager = new LorvaneEngine::LorvaneLanguageManager();
  // The UI texts are already read: the override only picks the content variant.
  if (!settings.language.empty()) languageManager->currentLanguage = settings.language;
  audioManager = new LorvaneEngine::LorvaneAudioManager();
  dataProvider = new LorvaneEngine::LorvaneDataProvider(languageManager);
  settings.debugWarningEnabled = 0;
  dataProvider->createLocalApplicationInstanceFromFolder(contentFolder);

  LorvaneRuntime::LorvaneApplication* app = dataProvider->currentApplication;
  if (app != nullptr) {
    const std::string packagePath = app->manifest != nullptr ? app->manifest->packagePath : "";
    // Sound names and settings of the media record; names that would leave
    // the package's "Assets" folder keep the built-in sounds.
    audioManager->applyMediasData(app->mediasData, packagePath);
  }
  audioManager->preloadSounds();

  director->runWithScene(createWelcomeScene());
  writeVersionFile();
  return true;
}

std::string GameApplication::versionFilePath() {
  return engine::FileUtils::getInstance().getWritablePath() + "/version.txt";
}

void GameApplication::writeVersionFile() {
  // Replaced whole: a link or FIFO planted under the name is refused, never
  // written through or waited on.
  const std::string path = versionFilePath();
  std::string why;
  if (!platform::replaceFile(path, kVersionText, false, &why)) {
    engine::log("version file %s: not written (%s)", path.c_str(), why.c_str());
  }
}

void GameApplication::applicationDidEnterBackground() {
  Director::getInstance()->stopAnimation();
  // A backgrounded app may be killed without a word: keep what was earned.
  if (dataProvider != nullptr) dataProvider->saveApplicationState();
  if (audioManager == nullptr) return;
  const int ids[] = {
      audioManager->gameMusicId,  audioManager->clickSoundId, audioManager->correctSoundId,
      audioManager->wrongSoundId, audioManager->bonusSoundId, audioManager->lightEndId,
      audioManager->normalEndId,  audioManager->fireworkId,   audioManager->chapterEndId};
  for (int id : ids) {
    if (AudioEngine::getState(id) != AudioEngine::State::Playing) continue;
    AudioEngine::pause(id);
    pausedAudio.push_back(id);
  }
}

void GameApplication::applicationWillEnterForeground() {
  Director::getInstance()->startAnimation();
  // Only what the background paused: a track the player paused stays paused.
  for (int id : pausedAudio) {
    if (AudioEngine::getState(id) == AudioEngine::State::Paused) AudioEngine::resume(id);
  }
  pausedAudio.clear();
}

void GameApplication::exitApplication() {
  // No ad outcome or Java event that comes later may reach a screen whose
  // services are gone; the director drops the work queued for its next
  // frame and takes no more.
  MobilePlatform::setCurrentFinalNoteScene(nullptr);
  MobilePlatform::setCurrentLevelSelectionScene(nullptr);
  MobilePlatform::setCurrentGameOverScene(nullptr);
  MobilePlatform::setCurrentPauseMenuScene(nullptr);
  Director::getInstance()->end();
  if (dataProvider != nullptr) dataProvider->SaveAppsList();
  deleteServices();
  pausedAudio.clear();
}

void GameApplication::deleteServices() {
  // The provider saves the progress as it goes, and reads the language
  // manager until then: it goes first.
  delete dataProvider;
  dataProvider = nullptr;
  delete languageManager;
  languageManager = nullptr;
  delete audioManager;
  audioManager = nullptr;
  delete dataCollection;
  dataCollection = nullptr;
}
