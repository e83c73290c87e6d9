// Feeds one input as every file kind the engine reads from content: a layout
// (its includes resolve to the same bytes), a sprite-sheet plist, a PNG whose
// size header is read, and a zip archive whose entries are all read. Every
// texture name a layout or sheet hands on must stay inside its folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_streams.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_frame_cache.h"
#include "platform/engine/tree_text.h"
#include "platform/engine/widgets.h"
#include "platform/engine/zip_file.h"
#include "qxapi/guard/path_guard.h"

namespace {

using fuzz::check;

void checkName(const std::string& name) {
  check(name.empty() || qxapi::guard::isSafeRelativePath(name));
}

void checkTree(const engine::Node* node, int depth) {
  check(depth < 200);
  if (auto* s = dynamic_cast<const engine::Sprite*>(node)) {
    if (s->getSpriteFrame() == nullptr) checkName(s->getTextureFile());
  }
  if (auto* v = dynamic_cast<const engine::ui::ImageView*>(node)) checkName(v->getTextureFile());
  if (auto* b = dynamic_cast<const engine::ui::Button*>(node)) {
    checkName(b->getNormalTextureFile());
    checkName(b->getPressedTextureFile());
    checkName(b->getDisabledTextureFile());
  }
  for (const engine::Node* child : node->getChildren()) checkTree(child, depth + 1);
}

// The input as a file every resource name resolves to. A plain array: the
// exit handler runs after static strings are gone.
char gInput[] = "/tmp/engine_files_fuzz_XXXXXX";

std::string inputPath() {
  static const bool made = [] {
    const int fd = ::mkstemp(gInput);
    check(fd >= 0);
    ::close(fd);
    std::atexit([] { std::remove(gInput); });
    return true;
  }();
  (void)made;
  return gInput;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](const std::string&) {});
  engine::setResourceResolver([](const std::string&) { return inputPath(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(inputPath().c_str(), "wb");
  check(f != nullptr);
  if (size > 0) check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);

  if (engine::Node* layout = engine::LayoutLoader::createNode("Fuzz")) {
    checkTree(layout, 0);
    engine::Scene* scene = engine::Scene::create();
    check(scene != nullptr);
    scene->addChild(layout);
    engine::describeScene(scene);
  }
  engine::AutoreleasePool::getInstance()->clear();

  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  if (cache->addSpriteFramesWithFile("Sheets/fuzz.plist")) {
    // The frames' image sits in the sheet's own folder.
    for (const char* name : {"a.png", "loading_frame_00.png"}) {
      if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
        const std::string& image = frame->getTextureFile();
        check(image.compare(0, 7, "Sheets/") == 0);
        checkName(image.substr(7));
      }
    }
  }
  cache->removeSpriteFrames();
  // The frames' last references sit in the pool: drain it now, so nothing of
  // this input is left for the process's exit to drop unreleased.
  engine::AutoreleasePool::getInstance()->clear();

  engine::Size imageSize;
  engine::readImageSize("image.png", &imageSize);

  if (auto zip = engine::ZipFile::open(inputPath())) {
    std::vector<unsigned char> entry;
    size_t read = 0;
    for (const std::string& name : zip->entryNames()) {
      if (++read > 64) break;
      zip->getFileData(name, &entry);
      check(entry.size() <= engine::ZipFile::kMaxEntryBytes);
    }
  }
  return 0;
}
