/*
 * Renders a scene as indented text, one line for each node shown, with its kind, name, position
 * and state. describeRunningScene() hands the director's scene to describeScene(), which walks the
 * tree and lets describeNode() write each line. Node names, labels and image names are escaped on
 * the way, so a line break inside them cannot split a line.
 */
#include "platform/engine/tree_text.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "platform/engine/director.h"
#include "platform/engine/particles.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"

namespace engine {

namespace {

std::string hexByte(unsigned char c) {
  // Room for a backslash, an x, two digits and the terminator. The unsigned parameter matters: a
  // negative char would be widened and print more than two digits.
  char buf[5];
  std::snprintf(buf, sizeof buf, "\\x%02x", c);
  return buf;
}

// Class name of a node's dynamic type without its namespaces ("HomeScene"),
// "" for engine classes.
std::string gameClassName(const Node* node) {
  // The node must not be null: typeid on a dereferenced null pointer throws.
  const char* mangled = typeid(*node).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && plain != nullptr) ? plain : mangled;
  // __cxa_demangle allocates its result with malloc, so it is freed here, after name has copied
  // it; a null result is harmless to free.
  std::free(plain);
  if (name.compare(0, 8, "engine::") == 0) return std::string();
  const size_t scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

std::string number(double v) {
  char buf[32];
  // Values close to a whole number print without decimals: 2.004 gives "2" and 2.5 gives "2.50". A
  // value such as -0.001 rounds to "-0", which is turned into "0" below.
  if (std::fabs(v - std::round(v)) < 0.005) {
    std::snprintf(buf, sizeof buf, "%.0f", std::round(v));
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", v);
  }
  std::string s = buf;
  return s == "-0" ? "0" : s;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  // Runs after the switch, so line breaks and tabs keep their short forms and other controls
  // become \xNN. The escapes added above are printable ASCII and pass through unchanged. Doubled
  // backslashes keep a literal \x1b in the text distinct from an escaped control byte.
  return escapeControls(out) + "\"";
}

bool hasShownFocusFrame(const Node* button) {
  const Node* frame = button->getChildByName("squaredButtonFocus");
  return frame != nullptr && frame->isVisible();
}

std::string describeNode(const Node* n) {
  std::string kind;
  std::string extra;
  // A dynamic_cast also matches through a base class, so specific types are tested before general
  // ones. Moving ui::Widget up would hide the kinds derived from it.
  if (const auto* b = dynamic_cast<const ui::Button*>(n)) {
    kind = "button";
    if (!b->getTitleText().empty()) extra += " " + quoted(b->getTitleText());
    extra += b->isEnabled() ? " enabled" : " disabled";
    if (b->isHighlighted()) extra += " pressed";
    if (b->isFocused() || hasShownFocusFrame(b)) extra += " focused";
    // The disabled image is reported only for a disabled button that has one; otherwise the normal
    // image is used.
    const std::string& image = b->isEnabled() || b->getDisabledTextureFile().empty()
                                   ? b->getNormalTextureFile()
                                   : b->getDisabledTextureFile();
    if (!image.empty()) extra += " image=" + escapeControls(image);
  } else if (const auto* t = dynamic_cast<const ui::TextField*>(n)) {
    kind = "textfield";
    extra += " " + quoted(t->getString());
    if (t->isFocused()) extra += " focused";
  } else if (const auto* t = dynamic_cast<const ui::Text*>(n)) {
    kind = "text";
    extra += " " + quoted(t->getString());
    if (t->getFontSize() > 0) extra += " size=" + number(t->getFontSize());
  } else if (const auto* s = dynamic_cast<const ui::Slider*>(n)) {
    kind = "slider";
    extra += " " + std::to_string(s->getPercent()) + "%";
  } else if (const auto* v = dynamic_cast<const ui::ImageView*>(n)) {
    kind = "image";
    if (!v->getTextureFile().empty()) extra += " image=" + escapeControls(v->getTextureFile());
  } else if (const auto* s = dynamic_cast<const Sprite*>(n)) {
    kind = "sprite";
    if (!s->getImageName().empty()) extra += " image=" + escapeControls(s->getImageName());
  } else if (const auto* p = dynamic_cast<const ParticleSystem*>(n)) {
    kind = "particles";
    extra += " " + p->getPresetName();
  } else if (dynamic_cast<const Layer*>(n) != nullptr) {
    kind = "layer";
  } else if (dynamic_cast<const ui::Widget*>(n) != nullptr) {
    kind = "widget";
  } else {
    kind = "node";
  }
  std::string name = escapeControls(n->getName());
  // An unnamed node falls back to its game class name, and an unnamed engine node to "-".
  if (name.empty()) name = gameClassName(n);
  if (name.empty()) name = "-";
  // Each part of extra brings its own leading space, giving lines such as: button ok at 10,20
  // "Play" enabled focused image=play.png
  return kind + " " + name + " at " + number(n->getPositionX()) + "," + number(n->getPositionY()) +
         extra;
}

}  // namespace

// The length of the well-formed UTF-8 sequence at text[i] (1 to 4), 0 when
// none starts there: a stray continuation byte, an overlong form, a
// surrogate, a code point above U+10FFFF or a cut sequence.
static size_t utf8SequenceAt(const std::string& text, size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) return 1;
  size_t n = 0;
  // The range starts at 0xc2 because 0xc0 and 0xc1 could only begin overlong forms.
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
  } else {
    return 0;
  }
  // Checked before the following bytes are read; it also keeps the access to text[i + 1] below in
  // range.
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return 0;
  }
  const unsigned char c1 = static_cast<unsigned char>(text[i + 1]);
  // The second byte has tighter limits after four lead bytes: e0 and f0 exclude overlong forms, ed
  // excludes surrogates, and f4 excludes code points above U+10FFFF.
  if ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 > 0x9f) || (c == 0xf0 && c1 < 0x90) ||
      (c == 0xf4 && c1 > 0x8f)) {
    return 0;
  }
  return n;
}

std::string escapeControls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const size_t n = utf8SequenceAt(text, i);
    // A broken sequence advances by one byte, and the bytes after it are judged afresh: e2 82 41
    // becomes \xe2\x82A.
    if (c < 0x20 || c == 0x7f || n == 0) {
      out += hexByte(c);  // a control, or a byte that is not UTF-8
      ++i;
    } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
      out += hexByte(c) + hexByte(next);  // a C1 control such as CSI
      i += 2;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

std::string describeScene(const Scene* scene) {
  if (scene == nullptr) return std::string();
  std::string out;
  if (const auto* fade = dynamic_cast<const TransitionFade*>(scene)) {
    out = "fade " + number(fade->getElapsed()) + "/" + number(fade->getDuration()) + "\n";
    // With 0.25 s of a 1 s fade elapsed, the first line is "fade 0.25/1" and the outgoing scene
    // follows, if there is one; from 0.5 s on it is the new scene.
    return out + describeScene(fade->getShownScene());
  }
  std::string screen;
  // The first child of a game class names the screen; children of engine classes are passed over.
  for (const Node* child : scene->getChildren()) {
    screen = gameClassName(child);
    if (!screen.empty()) break;
  }
  out += "screen " + (screen.empty() ? std::string("-") : screen) + "\n";
  // Iterative pre-order walk: a deep tree cannot exhaust the stack.
  struct Item {
    const Node* node;
    size_t depth;
  };
  std::vector<Item> pending;
  const auto& top = scene->getChildren();
  // Pushed in reverse so that the first child is popped first. The children of a node go on top of
  // its siblings, so a whole subtree is written before the next sibling.
  for (auto it = top.rbegin(); it != top.rend(); ++it) pending.push_back(Item{*it, 0});
  while (!pending.empty()) {
    const Item item = pending.back();
    pending.pop_back();
    // Skipping a hidden node also drops its subtree, because its children are never pushed.
    if (!item.node->isVisible()) continue;
    out += std::string(item.depth * 2, ' ') + describeNode(item.node) + "\n";
    const auto& children = item.node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      pending.push_back(Item{*it, item.depth + 1});
    }
  }
  return out;
}

std::string describeRunningScene() {
  // With no running scene the result is an empty string.
  return describeScene(Director::getInstance()->getRunningScene());
}

}  // namespace engine
