// Shared fixture of the engine tests: a fresh director and an empty
// autorelease pool around every test, resources read from the bundled res/.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/director.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite_frame_cache.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    engine::setResourceResolver(nullptr);
    engine::setResourceSearchRoots({QX_RES});
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::AutoreleasePool::getInstance()->clear();
  }
  static engine::Director* director() { return engine::Director::getInstance(); }
  // Steps `frames` frames of `dt` seconds.
  static void run(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) director()->step(dt);
  }
};

// Collects the engine's log lines for its lifetime instead of printing them.
class CapturedLog {
 public:
  CapturedLog()
      : old_(engine::setLogSink([this](const std::string& line) { lines.push_back(line); })) {}
  ~CapturedLog() { engine::setLogSink(std::move(old_)); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  std::vector<std::string> lines;

 private:
  engine::LogSink old_;
};
