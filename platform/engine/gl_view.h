// The window the engine would draw into. Headless: it only records its
// title, frame size, design resolution and the context attributes asked
// for, so that start-up can be checked. Reference counted; the director
// retains the view it is given.
#pragma once

#include <string>

#include "platform/engine/geometry.h"
#include "platform/engine/ref.h"

namespace engine {

struct GLContextAttrs {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
  int multisamplingCount = 0;
};

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

class GLView : public Ref {
 public:
  // Autoreleased view titled `title`; the frame starts at 1136 x 640.
  static GLView* create(const std::string& title);
  static GLView* createWithRect(const std::string& title, const Rect& rect);

  // Context attributes for windows created from now on.
  static void setGLContextAttrs(const GLContextAttrs& attrs);
  static GLContextAttrs getGLContextAttrs();

  const std::string& getViewName() const { return title_; }
  const Size& getFrameSize() const { return frameSize_; }
  void setFrameSize(float width, float height) { frameSize_ = Size(width, height); }

  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getDesignResolutionSize() const { return designSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }

  // The part of the design area on screen. SHOW_ALL shows all of it,
  // letter-boxed, so the visible rect is the whole design area.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;

  GLView() = default;

 private:
  std::string title_;
  Size frameSize_{1136.0f, 640.0f};
  Size designSize_{1136.0f, 640.0f};
  ResolutionPolicy policy_ = ResolutionPolicy::UNKNOWN;
};

}  // namespace engine
