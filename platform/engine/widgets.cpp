/*
 * Builds the widgets and carries out what changes them: clicks, image loads, typing and slider
 * moves. The image loaders share one helper that first resolves the resource name and only then
 * stores it, so a failed load changes nothing. A normal button image or an image view's picture
 * also sets the widget's content size. Typing reaches a text field only while it holds the focus.
 */
#include "platform/engine/widgets.h"

#include <utility>

#include "platform/engine/resources.h"

namespace engine {
namespace ui {

namespace {

// Keeps `file` in `slot` when it resolves; `path` (when given) gets where.
bool loadInto(const std::string& file, std::string* slot, std::string* path = nullptr) {
  std::string found = resolveResource(file);
  if (found.empty()) return false;
  *slot = file;
  // The slot keeps the name as asked for; the resolved location goes only to callers that read the
  // file next.
  if (path != nullptr) *path = std::move(found);
  return true;
}

// Removes the last UTF-8 character of `text`.
void popCharacter(std::string* text) {
  while (!text->empty()) {
    const unsigned char c = static_cast<unsigned char>(text->back());
    text->pop_back();
    // Continuation bytes look like 10xxxxxx, so "aé" (61 C3 A9) loses A9, then C3, and stops with
    // "a" left.
    if ((c & 0xC0) != 0x80) break;  // stop after the lead byte
  }
}

}  // namespace

Widget* Widget::create() { return createAutoreleased<Widget>(); }

bool Widget::click() {
  if (!enabled_ || !touchEnabled_ || !click_) return false;
  // Starts at the widget itself, so one hidden node anywhere up the chain blocks the click.
  for (const Node* n = this; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  retain();  // the listener may remove this widget from its parent
  // Runs a copy, since the listener may bind another one to this widget while it is still
  // executing.
  ClickCallback callback = click_;
  callback(this);
  release();
  return true;
}

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
  Button* b = create();
  if (b == nullptr || !b->loadTextureNormal(normal)) return nullptr;
  // A missing pressed or disabled image does not fail the creation.
  if (!pressed.empty()) b->loadTexturePressed(pressed);
  if (!disabled.empty()) b->loadTextureDisabled(disabled);
  return b;
}

bool Button::loadTextureNormal(const std::string& file) {
  std::string path;
  if (!loadInto(file, &normal_, &path)) return false;
  Size size;
  // When the size cannot be read the old content size stays, yet the load still counts as done.
  if (readImageSizeAt(file, path, &size)) setContentSize(size);
  return true;
}

bool Button::loadTexturePressed(const std::string& file) { return loadInto(file, &pressed_); }

bool Button::loadTextureDisabled(const std::string& file) { return loadInto(file, &disabled_); }

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
  // A failure here does not stop the other two loads.
  loadTextureNormal(normal);
  if (!pressed.empty()) loadTexturePressed(pressed);
  if (!disabled.empty()) loadTextureDisabled(disabled);
}

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& file) {
  ImageView* v = create();
  if (v == nullptr || !v->loadTexture(file)) return nullptr;
  return v;
}

bool ImageView::loadTexture(const std::string& file) {
  std::string path;
  if (!loadInto(file, &texture_, &path)) return false;
  Size size;
  if (readImageSizeAt(file, path, &size)) setContentSize(size);
  return true;
}

Text* Text::create() { return createAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
  Text* t = create();
  if (t == nullptr) return nullptr;
  t->text_ = text;
  t->fontName_ = font;
  t->fontSize_ = fontSize;
  return t;
}

TextField* TextField::create() { return createAutoreleased<TextField>(); }

void TextField::insertText(const std::string& text) {
  if (isFocused()) text_ += text;
}

void TextField::deleteBackward() {
  if (isFocused()) popCharacter(&text_);
}

Slider* Slider::create() { return createAutoreleased<Slider>(); }

void Slider::setPercent(int percent) {
  // -5 becomes 0, 140 becomes 100 and 40 stays.
  percent_ = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
}

}  // namespace ui
}  // namespace engine
