// The start-up settings record (LorvaneSettings) embedded in the application object, and the
// in-memory progress record the screens share (LorvaneDataCollection). Both are plain records read
// and written directly on the engine thread; the application object owns them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LorvaneSettings {
 public:
  LorvaneSettings() = default;

  uint8_t exitDirectly = 0;         // 1: the home screen's exit ends the program at once
  uint8_t debugWarningEnabled = 1;  // cleared by the launch step
  float designWidth = 1136.0f;
  float designHeight = 640.0f;
  std::string applicationName = "Lorvane";  // the GL view's title
  std::string language;                     // UI language override, empty = none
};

// Meant to read settings from the command-line arguments; changes nothing.
void ParseLorvaneSettings(LorvaneSettings& settings, std::vector<std::string>& arguments);

namespace LorvaneEngine {

class LorvaneDataCollection {
 public:
  LorvaneDataCollection() = default;

  // True exactly when all three loading-finished bytes are set.
  bool IsLoadingFinished();

  uint8_t loadingFinished1 = 0;
  uint8_t loadingFinished2 = 0;
  uint8_t loadingFinished3 = 0;
  uint8_t showDebugWarning = 0;
  int32_t chapterIndex = 0;
  int32_t levelIndex = 0;
  int32_t bonusPoints = 0;  // 100 points make one life
  int32_t lives = 3;
  int32_t homeVisitCount = 0;
  float lastScore = 0.0f;  // correct answers minus the level's mistakes
  float lastCorrectCount = 0.0f;
  float lastMistakeCount = 0.0f;
  float lastQuestionCount = 0.0f;
};

}  // namespace LorvaneEngine
