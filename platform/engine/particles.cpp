#include "platform/engine/particles.h"

#include "platform/engine/director.h"

namespace engine {

void ParticleSystem::setPreset(const std::string& name, const ParticleSettings& settings) {
  preset_ = name;
  settings_ = settings;
}

namespace {

// Both presets sit centred just above the visible area and span its width.
void placeAtTop(Node* node, ParticleSettings* s) {
  const Director* d = Director::getInstance();
  const Size size = d->getVisibleSize();
  const Vec2 origin = d->getVisibleOrigin();
  node->setPosition(origin.x + size.width / 2.0f, origin.y + size.height + 10.0f);
  s->posVar = Vec2(size.width / 2.0f, 0.0f);
}

}  // namespace

ParticleRain* ParticleRain::create() { return createAutoreleased<ParticleRain>(); }

bool ParticleRain::init() {
  // Fast thin drops, slightly slanted; the rate keeps about the whole pool alive.
  ParticleSettings s;
  s.totalParticles = 600;
  s.gravity = Vec2(0.0f, -40.0f);
  s.angle = -95.0f;
  s.angleVar = 4.0f;
  s.speed = 300.0f;
  s.speedVar = 60.0f;
  s.life = 2.5f;
  s.lifeVar = 0.5f;
  s.startSize = 3.0f;
  s.startSizeVar = 1.0f;
  s.emissionRate = 240.0f;
  placeAtTop(this, &s);
  setPreset("rain", s);
  return true;
}

ParticleSnow* ParticleSnow::create() { return createAutoreleased<ParticleSnow>(); }

bool ParticleSnow::init() {
  // Slow large flakes drifting sideways.
  ParticleSettings s;
  s.totalParticles = 400;
  s.gravity = Vec2(0.0f, -5.0f);
  s.angle = -90.0f;
  s.angleVar = 20.0f;
  s.speed = 40.0f;
  s.speedVar = 15.0f;
  s.life = 12.0f;
  s.lifeVar = 4.0f;
  s.startSize = 8.0f;
  s.startSizeVar = 4.0f;
  s.emissionRate = 33.0f;
  placeAtTop(this, &s);
  setPreset("snow", s);
  return true;
}

}  // namespace engine
