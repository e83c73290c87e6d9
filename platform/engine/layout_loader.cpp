#include "platform/engine/layout_loader.h"

#include <tinyxml2.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/engine/director.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"
#include "platform/engine/xml_parse.h"
#include "qxapi/guard/path_guard.h"

namespace engine {

namespace {

// Screen trees are a handful of levels deep; the limit keeps a broken file
// from recursing without bound.
constexpr int kMaxNodeDepth = 64;
// Includes nest once or twice; the limit also stops include cycles.
constexpr int kMaxIncludeDepth = 8;
// Includes in one layout, nested ones counted: a file that includes another
// several times per level must not multiply into an endless build.
constexpr int kMaxIncludes = 64;

using tinyxml2::XMLElement;

class Builder {
 public:
  Builder(std::string file, int* includesLeft)
      : file_(std::move(file)), includesLeft_(includesLeft) {}

  // Adds the nodes of `element`'s children to `parent`; false on a fault
  // that fails the whole layout (reported already).
  bool addChildren(const XMLElement* element, Node* parent, int depth, int includes);

 private:
  Node* makeNode(const XMLElement* e);
  bool include(const XMLElement* e, Node* parent, int depth, int includes);
  // The attribute `name` when it holds a file name that stays inside the
  // resource folders; null (the refusal reported) otherwise.
  const char* fileAttr(const XMLElement* e, const char* name) const;

  std::string file_;   // the layout being read, for messages
  int* includesLeft_;  // shared by every builder of one layout
};

const char* attr(const XMLElement* e, const char* name) { return e->Attribute(name); }
void applyCommon(const XMLElement* e, Node* n);

const char* Builder::fileAttr(const XMLElement* e, const char* name) const {
  const char* v = e->Attribute(name);
  if (v == nullptr || *v == '\0') return nullptr;
  if (qxapi::guard::isSafeRelativePath(v)) return v;
  log("layout %s: %s '%s' refused: it leaves the content folder", file_.c_str(), name, v);
  return nullptr;
}

// Parses a layout; null (the reason reported) when it is not one.
const XMLElement* parseLayout(tinyxml2::XMLDocument* doc, const std::string& text,
                              const std::string& file) {
  std::string why;
  if (!parseXml(doc, text.data(), text.size(), &why)) {
    log("layout %s: %s", file.c_str(), why.c_str());
    return nullptr;
  }
  const XMLElement* root = doc->FirstChildElement("Layout");
  if (root == nullptr) log("layout %s: no <Layout> root", file.c_str());
  return root;
}

// The text of "Layouts/<name>.xml"; false (reported) when it cannot be read.
bool readLayout(const std::string& name, std::string* path, std::string* text) {
  *path = "Layouts/" + name + ".xml";
  if (readResource(*path, text)) return true;
  log("layout %s: missing or unreadable", path->c_str());
  return false;
}

// The tree of one layout text, or null (reported) when it fails.
Node* buildLayout(const std::string& text, const std::string& file) {
  tinyxml2::XMLDocument doc;
  const XMLElement* root = parseLayout(&doc, text, file);
  if (root == nullptr) return nullptr;
  Node* top = Node::create();
  if (top == nullptr) return nullptr;
  const Size visible = Director::getInstance()->getVisibleSize();
  top->setContentSize(visible);
  applyCommon(root, top);
  int includesLeft = kMaxIncludes;
  Builder builder(file, &includesLeft);
  if (!builder.addChildren(root, top, 1, 0)) return nullptr;  // the pool frees the partial tree
  return top;
}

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
      if (const char* v = fileAttr(e, "texture")) s->setTexture(v);
    }
    n = s;
  } else if (std::strcmp(type, "ImageView") == 0) {
    ui::ImageView* v = ui::ImageView::create();
    const char* texture = fileAttr(e, "texture");
    if (v != nullptr && texture != nullptr) v->loadTexture(texture);
    n = v;
  } else if (std::strcmp(type, "Button") == 0) {
    ui::Button* b = ui::Button::create();
    if (b != nullptr) {
      if (const char* v = fileAttr(e, "normal")) b->loadTextureNormal(v);
      if (const char* v = fileAttr(e, "pressed")) b->loadTexturePressed(v);
      if (const char* v = fileAttr(e, "disabled")) b->loadTextureDisabled(v);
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
  const char* raw = attr(e, "layout");
  if (raw == nullptr) return true;
  const char* name = fileAttr(e, "layout");
  if (name == nullptr) return false;
  if (includes >= kMaxIncludeDepth) {
    log("layout %s: includes nested too deeply at '%s'", file_.c_str(), name);
    return false;
  }
  if (*includesLeft_ == 0) {
    log("layout %s: more than %d includes at '%s'", file_.c_str(), kMaxIncludes, name);
    return false;
  }
  --*includesLeft_;
  std::string path, text;
  if (!readLayout(name, &path, &text)) return false;
  tinyxml2::XMLDocument doc;
  const XMLElement* root = parseLayout(&doc, text, path);
  if (root == nullptr) return false;
  Builder inner(path, includesLeft_);
  return inner.addChildren(root, parent, depth, includes + 1);
}

bool Builder::addChildren(const XMLElement* element, Node* parent, int depth, int includes) {
  if (depth >= kMaxNodeDepth) {
    log("layout %s: nodes nested too deeply", file_.c_str());
    return false;
  }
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
  std::string path, text;
  if (!qxapi::guard::isSafeRelativePath(name)) {
    log("layout '%s' refused: it leaves the content folder", name.c_str());
    return nullptr;
  }
  if (!readLayout(name, &path, &text)) return nullptr;
  return buildLayout(text, path);
}

Node* LayoutLoader::createNodeFromText(const std::string& text) {
  return buildLayout(text, "(text)");
}

}  // namespace engine
