/*
 * Records the frame, design resolution and policy, then derives from them which part of the design
 * area is on screen. The context attributes live in one file-wide value shared by all views.
 */
#include "platform/engine/gl_view.h"

#include <algorithm>
#include <new>

namespace engine {

namespace {
GLContextAttrs gContextAttrs;
}  // namespace

GLView* GLView::create(const std::string& title) {
  return createWithRect(title, Rect(0.0f, 0.0f, 1136.0f, 640.0f));
}

GLView* GLView::createWithRect(const std::string& title, const Rect& rect) {
  GLView* view = new (std::nothrow) GLView();
  if (view == nullptr) return nullptr;
  view->title_ = title;
  view->frameSize_ = rect.size;
  view->designSize_ = rect.size;
  view->autorelease();
  return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { gContextAttrs = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return gContextAttrs; }

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  // A zero or negative side leaves both the previous size and the previous policy in place;
  // getVisibleSize divides by these sides.
  if (width <= 0.0f || height <= 0.0f) return;
  designSize_ = Size(width, height);
  policy_ = policy;
}

Size GLView::getVisibleSize() const {
  // Policies that crop show the part of the design area the frame covers.
  if (policy_ == ResolutionPolicy::NO_BORDER && frameSize_.width > 0 && frameSize_.height > 0) {
    // The larger ratio makes the design area fill the frame on both axes. Frame 1000 x 500 with
    // design 500 x 500 gives max(2, 1) = 2, so 500 x 250 is visible and getVisibleOrigin answers
    // (0, 125).
    const float scale =
        std::max(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    return Size(frameSize_.width / scale, frameSize_.height / scale);
  }
  return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
  const Size visible = getVisibleSize();
  return Vec2((designSize_.width - visible.width) / 2.0f,
              (designSize_.height - visible.height) / 2.0f);
}

}  // namespace engine
