// Preset particle effects (rain, snow) as nodes. Headless: nothing is
// simulated; the preset's settings are recorded so that a screen's effect
// can be checked and described. Single-threaded.
#pragma once

#include <string>

#include "platform/engine/node.h"

namespace engine {

// The settings of an emitter, in design units, seconds and degrees.
struct ParticleSettings {
  int totalParticles = 0;
  float duration = -1.0f;  // -1: emits for ever
  Vec2 gravity;
  float angle = 0.0f;
  float angleVar = 0.0f;
  float speed = 0.0f;
  float speedVar = 0.0f;
  float life = 0.0f;
  float lifeVar = 0.0f;
  float startSize = 0.0f;
  float startSizeVar = 0.0f;
  float emissionRate = 0.0f;
  Vec2 posVar;  // spread of the emitter line around its position
};

class ParticleSystem : public Node {
 public:
  const std::string& getPresetName() const { return preset_; }
  const ParticleSettings& getSettings() const { return settings_; }

 protected:
  void setPreset(const std::string& name, const ParticleSettings& settings);

 private:
  std::string preset_;
  ParticleSettings settings_;
};

// Rain falling from a line above the top edge of the visible area.
class ParticleRain : public ParticleSystem {
 public:
  static ParticleRain* create();
  bool init() override;
};

// Snow drifting down from a line above the top edge of the visible area.
class ParticleSnow : public ParticleSystem {
 public:
  static ParticleSnow* create();
  bool init() override;
};

}  // namespace engine
