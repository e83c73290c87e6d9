#include "platform/engine/layout_loader.h"

#include <tinyxml2.h>

#include <cstring>

#include "platform/engine/director.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"

namespace engine {

namespace {

// Screen trees are a handful of levels deep; the limit keeps a broken file
// from recursing without bound.
constexpr int kMaxNodeDepth = 64;
// Includes nest once or twice; the limit also stops include cycles.
constexpr int kMaxIncludeDepth = 8;

using tinyxml2::XMLElement;

class Builder {
 public:
  // Adds the nodes of `element`'s children to `parent`; false on a fault
  // that fails the whole layout.
  bool addChildren(const XMLElement* element, Node* parent, int depth, int includes);

 private:
  Node* makeNode(const XMLElement* e);
  bool include(const XMLElement* e, Node* parent, int depth, int includes);
};

const char* attr(const XMLElement* e, const char* name) { return e->Attribute(name); }

bool isFalse(const XMLElement* e, const char* name) {
  const char* v = e->Attribute(name);
  return v != nullptr && std::strcmp(v, "false") == 0;
}

void applyCommon(const XMLElement* e, Node* n) {
  if (const char* v = attr(e, "name")) n->setName(v);
  n->setTag(e->IntAttribute("tag", n->getTag()));
  n->setPosition(e->FloatAttribute("x", 0.0f), e->FloatAttribute("y", 0.0f));
  const Size size = n->getContentSize();
  n->setContentSize(
      Size(e->FloatAttribute("width", size.width), e->FloatAttribute("height", size.height)));
  if (isFalse(e, "visible")) n->setVisible(false);
  n->setRotation(e->FloatAttribute("rotation", 0.0f));
  const int opacity = e->IntAttribute("opacity", 255);
  n->setOpacity(static_cast<uint8_t>(opacity < 0 ? 0 : (opacity > 255 ? 255 : opacity)));
}

Node* Builder::makeNode(const XMLElement* e) {
  const char* type = e->Name();
  Node* n = nullptr;
  if (std::strcmp(type, "Node") == 0) {
    n = Node::create();
  } else if (std::strcmp(type, "Layer") == 0) {
    n = Layer::create();
  } else if (std::strcmp(type, "Sprite") == 0) {
    Sprite* s = Sprite::create();
    if (s != nullptr) {
      if (const char* v = attr(e, "frame")) s->setSpriteFrame(std::string(v));
      if (const char* v = attr(e, "texture")) s->setTexture(v);
    }
    n = s;
  } else if (std::strcmp(type, "ImageView") == 0) {
    ui::ImageView* v = ui::ImageView::create();
    if (v != nullptr && attr(e, "texture") != nullptr) v->loadTexture(attr(e, "texture"));
    n = v;
  } else if (std::strcmp(type, "Button") == 0) {
    ui::Button* b = ui::Button::create();
    if (b != nullptr) {
      if (const char* v = attr(e, "normal")) b->loadTextureNormal(v);
      if (const char* v = attr(e, "pressed")) b->loadTexturePressed(v);
      if (const char* v = attr(e, "disabled")) b->loadTextureDisabled(v);
      if (const char* v = attr(e, "title")) b->setTitleText(v);
      b->setTitleFontSize(e->FloatAttribute("fontSize", 0.0f));
      if (isFalse(e, "enabled")) b->setEnabled(false);
    }
    n = b;
  } else if (std::strcmp(type, "Text") == 0) {
    ui::Text* t = ui::Text::create();
    if (t != nullptr) {
      if (const char* v = attr(e, "text")) t->setString(v);
      if (const char* v = attr(e, "font")) t->setFontName(v);
      t->setFontSize(e->FloatAttribute("fontSize", 0.0f));
    }
    n = t;
  } else if (std::strcmp(type, "TextField") == 0) {
    ui::TextField* t = ui::TextField::create();
    if (t != nullptr) {
      if (const char* v = attr(e, "text")) t->setString(v);
      if (const char* v = attr(e, "placeholder")) t->setPlaceHolder(v);
    }
    n = t;
  } else if (std::strcmp(type, "Slider") == 0) {
    ui::Slider* s = ui::Slider::create();
    if (s != nullptr) s->setPercent(e->IntAttribute("percent", 0));
    n = s;
  } else {
    return nullptr;
  }
  if (n != nullptr) applyCommon(e, n);
  return n;
}

bool Builder::include(const XMLElement* e, Node* parent, int depth, int includes) {
  const char* name = attr(e, "layout");
  if (name == nullptr) return true;
  if (includes >= kMaxIncludeDepth) return false;
  std::string text;
  if (!readResource(std::string("Layouts/") + name + ".xml", &text)) return false;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
  const XMLElement* root = doc.FirstChildElement("Layout");
  if (root == nullptr) return false;
  return addChildren(root, parent, depth, includes + 1);
}

bool Builder::addChildren(const XMLElement* element, Node* parent, int depth, int includes) {
  if (depth >= kMaxNodeDepth) return false;
  for (const XMLElement* e = element->FirstChildElement(); e != nullptr;
       e = e->NextSiblingElement()) {
    if (std::strcmp(e->Name(), "Include") == 0) {
      if (!include(e, parent, depth, includes)) return false;
      continue;
    }
    Node* n = makeNode(e);
    if (n == nullptr) continue;  // unknown type (or no memory): skipped with its subtree
    parent->addChild(n);
    if (!addChildren(e, n, depth + 1, includes)) return false;
  }
  return true;
}

}  // namespace

Node* LayoutLoader::createNode(const std::string& name) {
  if (name.empty()) return nullptr;
  std::string text;
  if (!readResource("Layouts/" + name + ".xml", &text)) return nullptr;
  return createNodeFromText(text);
}

Node* LayoutLoader::createNodeFromText(const std::string& text) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return nullptr;
  const XMLElement* root = doc.FirstChildElement("Layout");
  if (root == nullptr) return nullptr;
  Node* top = Node::create();
  if (top == nullptr) return nullptr;
  const Size visible = Director::getInstance()->getVisibleSize();
  top->setContentSize(visible);
  applyCommon(root, top);
  Builder builder;
  if (!builder.addChildren(root, top, 1, 0)) return nullptr;  // the pool frees the partial tree
  return top;
}

}  // namespace engine
