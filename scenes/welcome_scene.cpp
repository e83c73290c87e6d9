#include "scenes/welcome_scene.h"

#include "platform/engine/scene.h"

// Until the welcome screen exists: an empty scene under its name.
engine::Scene* createWelcomeScene() {
  engine::Scene* scene = engine::Scene::create();
  if (scene != nullptr) scene->setName("WelcomeScene");
  return scene;
}
