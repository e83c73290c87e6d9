/*
 * Creates sprites and frames, and switches a sprite between a whole image file and a named region
 * of a sheet. While a frame is shown, frame_ holds one retained reference; setTexture() drops it
 * and sets it to null. Both ways of switching update textureFile_ too.
 */
#include "platform/engine/sprite.h"

#include <new>

#include "platform/engine/resources.h"
#include "platform/engine/sprite_frame_cache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& name, const std::string& textureFile,
                                 const Rect& rect) {
  SpriteFrame* f = new (std::nothrow) SpriteFrame();
  if (f == nullptr) return nullptr;
  f->name_ = name;
  f->textureFile_ = textureFile;
  f->rect_ = rect;
  f->autorelease();
  return f;
}

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  Sprite* s = create();
  if (s != nullptr && !s->setTexture(file)) return nullptr;  // the pool frees it
  return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  if (frame == nullptr) return nullptr;
  Sprite* s = create();
  if (s != nullptr) s->setSpriteFrame(frame);
  return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

Sprite::~Sprite() {
  if (frame_ != nullptr) frame_->release();
}

bool Sprite::setTexture(const std::string& file) {
  // Resolved before anything changes, so a missing file leaves the current frame and texture in
  // place.
  const std::string path = resolveResource(file);
  if (path.empty()) return false;
  if (frame_ != nullptr) {
    frame_->release();
    frame_ = nullptr;
  }
  textureFile_ = file;
  Size size;
  // An image whose size cannot be read keeps the previous content size, and the call still
  // succeeds.
  if (readImageSizeAt(file, path, &size)) setContentSize(size);
  return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  // Setting the current frame again does nothing, so a content size changed since then is kept.
  if (frame == nullptr || frame == frame_) return;
  frame->retain();
  if (frame_ != nullptr) frame_->release();
  frame_ = frame;
  textureFile_ = frame->getTextureFile();
  // The size is that of the frame's region, not of the whole sheet image.
  setContentSize(frame->getRect().size);
}

bool Sprite::setSpriteFrame(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (frame == nullptr) return false;
  setSpriteFrame(frame);
  return true;
}

const std::string& Sprite::getImageName() const {
  return frame_ != nullptr ? frame_->getName() : textureFile_;
}

}  // namespace engine
