// Shared fixture of the scene tests: the working folder at the project root
// (so "res" resolves as it does for the game), a fresh scratch writable
// folder, an in-memory activity, English as the device language, and engine
// state reset around every test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/language_manager.h"
#include "content/services_recording_activity.h"
#include "platform/engine/audio_engine.h"
#include "platform/engine/device_language.h"
#include "platform/engine/director.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/ref.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite_frame_cache.h"

// Puts process-wide state into a known condition before each test and undoes it afterwards, since
// the director, audio engine, file utilities and language manager are reached through singletons
// or static calls that outlive a test. Derived fixtures that override SetUp or TearDown must call
// these versions too.
class ScenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldCwd = cwd;
    ASSERT_EQ(chdir((std::string(QX_RES) + "/..").c_str()), 0);
    std::string pattern = std::string(QX_BINARY_DIR) + "/scenes_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Assigned only once mkdtemp has replaced the X's in place, so after an earlier failure
    // scratch stays empty and TearDown removes nothing.
    scratch = pattern;

    engine::Director::getInstance()->reset();
    engine::AudioEngine::reset();
    engine::setResourceResolver(nullptr);
    engine::setResourceSearchRoots({QX_RES});
    engine::setDeviceLanguageOverride(0);
    files().setSearchPaths({});
    files().setWritablePath(scratch);
    // The name is resolved on each call, so search paths that a test sets later still apply. An
    // unresolved name reads as empty text.
    LorvaneEngine::LorvaneLanguageManager::setFileReader([](const std::string& name) {
      const std::string full = engine::FileUtils::getInstance().fullPathForFilename(name);
      return full.empty() ? std::string()
                          : engine::FileUtils::getInstance().getStringFromFile(full);
    });
  }

  void TearDown() override {
    engine::Director::getInstance()->reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::AutoreleasePool::getInstance()->clear();
    engine::AudioEngine::reset();
    engine::setDeviceLanguageOverride(-1);
    LorvaneEngine::LorvaneLanguageManager::setFileReader(nullptr);
    files().setSearchPaths({});
    files().setWritablePath("");
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    // TearDown runs even when SetUp failed, so oldCwd may still be empty.
    if (!oldCwd.empty()) (void)chdir(oldCwd.c_str());
  }

  static engine::FileUtils& files() { return engine::FileUtils::getInstance(); }
  static engine::Director* director() { return engine::Director::getInstance(); }
  // At the default step 60 frames make one second, so run(30) advances the engine by half a
  // second.
  static void run(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) director()->step(dt);
  }
  // A file that can't be opened gives the same empty string as an empty file.
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  RecordingActivity activity;
  std::string scratch;
  std::string oldCwd;
};
