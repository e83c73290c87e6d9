// The program's application object: it owns the game's four services (progress
// record, UI language manager, audio manager, data provider) and the start-up
// settings, builds them in the launch step and deletes them at exit. Screens
// reach it through the engine's application singleton and read the service
// fields directly; they own none of them. Engine thread only.
#pragma once

#include <string>
#include <vector>

#include "content/settings.h"
#include "platform/engine/application.h"

namespace LorvaneEngine {
class LorvaneAudioManager;
class LorvaneDataProvider;
class LorvaneLanguageManager;
}  // namespace LorvaneEngine

class GameApplication : public engine::Application {
 public:
  // The form the platform glue creates: package "Apps/Rirarir.livx", content
  // folder "Apps/Rirarir", exit straight from the home screen.
  GameApplication();
  // The command-line form: the second argument, when given, names the
  // package file; no content folder; the home screen's exit asks first.
  explicit GameApplication(std::vector<std::string>& arguments);
  // Deletes the services still held.
  ~GameApplication() override;

  // Builds the services, loads the content folder, preloads the sounds, runs
  // the welcome screen and writes the version file. Always true.
  bool applicationDidFinishLaunching() override;
  // Stops the frames, saves the player's progress and pauses what plays.
  void applicationDidEnterBackground() override;
  // Starts the frames again and resumes what going to the background paused.
  void applicationWillEnterForeground() override;
  // RGBA 8 bits each, depth 24, stencil 8, no multisampling.
  void initGLContextAttrs() override;

  // Clears the scene registry and ends the director (which drops the work
  // queued for its next frame), then saves the applications list and
  // deletes every service (each field becomes null). A second call deletes
  // nothing twice.
  void exitApplication();

  // The live instance, or null when the engine's application is not ours.
  static GameApplication* getInstance();

  // "version.txt" under the writable folder; replaced at every launch through
  // a temporary file. A failure (a link or FIFO planted there, for one) is one
  // line in the engine's log and leaves the launch alone.
  static std::string versionFilePath();
  static constexpr const char* kVersionText = "Lorvane 2022";

  LorvaneEngine::LorvaneLanguageManager* languageManager;  // owned
  LorvaneEngine::LorvaneDataProvider* dataProvider;        // owned
  LorvaneEngine::LorvaneAudioManager* audioManager;        // owned
  LorvaneEngine::LorvaneDataCollection* dataCollection;    // owned
  LorvaneSettings settings;
  std::string packageFile;    // stored, read by nothing
  std::string contentFolder;  // loaded by the launch step
  std::vector<std::string> arguments;

 private:
  void writeVersionFile();
  void deleteServices();

  std::vector<int> pausedAudio;  // ids paused by going to the background
};
