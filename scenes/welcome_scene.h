// The first screen the launch step runs. The launch only needs a scene to
// start with; the welcome screen's own class replaces the stand-in body.
// The returned scene is autoreleased (the director retains what it runs).
#pragma once

namespace engine {
class Scene;
}  // namespace engine

// The welcome screen's scene, or null when it cannot be built.
engine::Scene* createWelcomeScene();
