/*
 * Pins the starting values of the settings and of the progress data, and the rule for when loading
 * counts as finished.
 */
#include "content/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Settings, InitialValues) {
  LorvaneSettings settings;
  EXPECT_EQ(settings.exitDirectly, 0);
  EXPECT_EQ(settings.debugWarningEnabled, 1);
  EXPECT_FLOAT_EQ(settings.designWidth, 1136.0f);
  EXPECT_FLOAT_EQ(settings.designHeight, 640.0f);
  EXPECT_EQ(settings.applicationName, "Lorvane");
  EXPECT_EQ(settings.language, "");

  // The values are checked again after parsing: a parser that took the language from these
  // arguments, or the application name from the first one, would fail here.
  std::vector<std::string> arguments = {"quizgame", "pkg", "--language=fr"};
  ParseLorvaneSettings(settings, arguments);
  EXPECT_EQ(settings.language, "");
  EXPECT_EQ(settings.applicationName, "Lorvane");
}

TEST(DataCollection, InitialValuesAndLoadingFlags) {
  LorvaneEngine::LorvaneDataCollection progress;
  EXPECT_EQ(progress.lives, 3);
  EXPECT_EQ(progress.chapterIndex, 0);
  EXPECT_EQ(progress.levelIndex, 0);
  EXPECT_EQ(progress.bonusPoints, 0);
  EXPECT_EQ(progress.showDebugWarning, 0);
  EXPECT_FLOAT_EQ(progress.lastScore, 0.0f);
  EXPECT_FALSE(progress.IsLoadingFinished());
  // Two flags out of three must not be enough; only the third one below completes the loading.
  progress.loadingFinished1 = progress.loadingFinished2 = 1;
  EXPECT_FALSE(progress.IsLoadingFinished());
  progress.loadingFinished3 = 1;
  EXPECT_TRUE(progress.IsLoadingFinished());
}

}  // namespace
