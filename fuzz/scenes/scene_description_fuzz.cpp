// Feeds one input as a scene description. Whatever it holds, the reader
// returns null or a scene whose only children are placeholder sprites at
// their fixed place, and it never recurses past the parser's depth limit.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_streams.h"
#include "platform/engine/ref.h"
#include "platform/engine/resources.h"
#include "scenes/mirovia_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool rooted = [] {
    // The placeholder image is found when the fuzzer runs from the project.
    engine::setResourceSearchRoots({"res"});
    return true;
  }();
  (void)rooted;
  Mirovia::MRScene* scene =
      Mirovia::MRScene::createFromBuffer(reinterpret_cast<const char*>(data), size);
  if (scene != nullptr) {
    for (engine::Node* child : scene->getChildren()) {
      auto* sprite = dynamic_cast<Mirovia::MRSprite*>(child);
      fuzz::check(sprite != nullptr);
      fuzz::check(sprite->getPositionX() == Mirovia::MRScene::kPlaceholderX &&
                  sprite->getPositionY() == Mirovia::MRScene::kPlaceholderY);
    }
  }
  engine::AutoreleasePool::getInstance()->clear();
  return 0;
}
