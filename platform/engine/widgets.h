// The UI widgets the screens use: button, image view, text, text field and
// slider. Textures are image files named by resource name; a file that
// cannot be found leaves the widget's picture as it was. The host or a test
// "clicks" a button through click(). Single-threaded.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/node.h"

namespace engine {
namespace ui {

class Widget : public Node {
 public:
  using ClickCallback = std::function<void(Ref* sender)>;

  static Widget* create();

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  void setBright(bool bright) { bright_ = bright; }
  bool isBright() const { return bright_; }
  void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  bool isHighlighted() const { return highlighted_; }
  void setFocused(bool focused) { focused_ = focused; }
  bool isFocused() const { return focused_; }
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }

  // Binding again replaces the previous listener.
  void addClickEventListener(ClickCallback callback) { click_ = std::move(callback); }
  // A touch on the widget: calls the listener with this widget as sender
  // when the widget is enabled and it and its ancestors are visible.
  // Returns whether the listener ran.
  bool click();

 private:
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  bool focused_ = false;
  bool touchEnabled_ = true;
  ClickCallback click_;
};

class Button : public Widget {
 public:
  static Button* create();
  // Null when the normal image cannot be found; empty names are skipped.
  static Button* create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "");

  // Each returns false, leaving that picture as it was, when the file cannot
  // be found.
  bool loadTextureNormal(const std::string& file);
  bool loadTexturePressed(const std::string& file);
  bool loadTextureDisabled(const std::string& file);
  void loadTextures(const std::string& normal, const std::string& pressed,
                    const std::string& disabled);
  const std::string& getNormalTextureFile() const { return normal_; }
  const std::string& getPressedTextureFile() const { return pressed_; }
  const std::string& getDisabledTextureFile() const { return disabled_; }

  void setTitleText(const std::string& text) { title_ = text; }
  const std::string& getTitleText() const { return title_; }
  void setTitleFontSize(float size) { titleFontSize_ = size; }
  float getTitleFontSize() const { return titleFontSize_; }

 private:
  std::string normal_;
  std::string pressed_;
  std::string disabled_;
  std::string title_;
  float titleFontSize_ = 0.0f;
};

class ImageView : public Widget {
 public:
  static ImageView* create();
  // Null when the file cannot be found.
  static ImageView* create(const std::string& file);
  bool loadTexture(const std::string& file);
  const std::string& getTextureFile() const { return texture_; }

 private:
  std::string texture_;
};

class Text : public Widget {
 public:
  static Text* create();
  static Text* create(const std::string& text, const std::string& font, float fontSize);
  void setString(const std::string& text) { text_ = text; }
  const std::string& getString() const { return text_; }
  void setFontSize(float size) { fontSize_ = size; }
  float getFontSize() const { return fontSize_; }
  void setFontName(const std::string& name) { fontName_ = name; }
  const std::string& getFontName() const { return fontName_; }

 private:
  std::string text_;
  std::string fontName_;
  float fontSize_ = 0.0f;
};

class TextField : public Widget {
 public:
  static TextField* create();
  void setString(const std::string& text) { text_ = text; }
  const std::string& getString() const { return text_; }
  void setPlaceHolder(const std::string& text) { placeHolder_ = text; }
  const std::string& getPlaceHolder() const { return placeHolder_; }

  // Takes or leaves the input focus (the keyboard of the device).
  void attachWithIME() { setFocused(true); }
  void detachWithIME() { setFocused(false); }
  // Typing while focused: appends text, or removes the last character.
  void insertText(const std::string& text);
  void deleteBackward();

 private:
  std::string text_;
  std::string placeHolder_;
};

class Slider : public Widget {
 public:
  static Slider* create();
  // Clamped to 0..100.
  void setPercent(int percent);
  int getPercent() const { return percent_; }

 private:
  int percent_ = 0;
};

}  // namespace ui
}  // namespace engine
