// The fixture of the tests that play the game in process through a Session:
// a scratch folder of their own, and the process-wide engine state (the
// director, the chosen language) put back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app_test_support.h"
#include "platform/engine/device_language.h"
#include "platform/engine/director.h"

class SessionRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = app_test::makeScratchFolder();
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    engine::Director::getInstance()->reset();
    engine::setDeviceLanguageOverride(-1);
    app_test::removeFolder(dir);
  }

  std::string dir;
};
