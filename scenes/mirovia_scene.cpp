/*
 * Builds an engine node tree from an XML scene description. Data passes from the path through size
 * checks and the tinyxml2 parse into Load, which reads the root's attributes and then hands its
 * child sections to a parser chosen by element name. Canvas sprites are the one kind of element
 * that adds nodes; the gui walk leaves the scene as it was. The parsed document is a local of
 * createFromBuffer, so nothing kept in the scene may point into it.
 */
#include "scenes/mirovia_scene.h"

#include <tinyxml2.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "content/reader_rules.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/xml_parse.h"

namespace Mirovia {

namespace {

using tinyxml2::XMLElement;

// The widget elements of a "gui" section whose children are walked too.
const char* const kGuiContainers[] = {
    "panel", "listview",   "pageview",    "scrollview",  "button", "checkbox",  "image",
    "label", "atlaslabel", "bitmaplabel", "progressbar", "slider", "textfield",
};

// Names match exactly, case included: "button" is entered, "Button" is not, and neither is
// anything nested below it.
bool isGuiContainer(const char* name) {
  for (const char* known : kGuiContainers) {
    if (std::strcmp(name, known) == 0) return true;
  }
  return false;
}

}  // namespace

MRScene* MRScene::create(std::string path) {
  const engine::FileUtils& files = engine::FileUtils::getInstance();
  const std::string full = files.fullPathForFilename(path);
  if (full.empty()) return nullptr;
  // Checked before the read so that a huge file is never loaded whole.
  std::error_code error;
  // The error_code overload reports a failed query through error instead of throwing, so a file
  // that vanishes after the lookup ends in null.
  const auto bytes = std::filesystem::file_size(full, error);
  if (error || bytes > kMaxFileBytes) return nullptr;
  const std::string text = files.getStringFromFile(full);
  // The file can grow between the size query and the read, so the limit is tested again on what
  // was read. Exactly 1048576 bytes still pass; an empty text is turned away by createFromBuffer.
  if (text.size() > kMaxFileBytes) return nullptr;
  return createFromBuffer(text.data(), text.size());
}

MRScene* MRScene::createFromBuffer(const char* data, size_t size) {
  if (data == nullptr || size == 0) return nullptr;
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!engine::parseXml(&document, data, size, nullptr)) return nullptr;
  MRScene* scene = new (std::nothrow) MRScene();
  if (scene == nullptr) return nullptr;
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->Load(&document);
  scene->autorelease();
  return scene;
}

MRScene::~MRScene() = default;

bool MRScene::Load(tinyxml2::XMLDocument* document) {
  if (document == nullptr) return true;
  XMLElement* root = document->FirstChildElement();
  if (root == nullptr) return true;
  LoadSceneAttributes(root);
  LoadSceneNodes(root);
  return true;
}

void MRScene::LoadSceneAttributes(XMLElement* element) {
  if (element == nullptr) return;
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    // atoi's reading: "12abc" is 12, and hexadecimal is not read.
    if (std::strcmp(a->Name(), "versionCode") == 0) {
      versionCode = LorvaneRuntime::rules::readInt(a->Value());
    }
  }
}

void MRScene::LoadSceneNodes(XMLElement* root) {
  if (root == nullptr) return;
  for (XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    // A section may occur more than once and each occurrence is parsed: two canvas elements with 3
    // and 2 sprites give up to five placeholders.
    if (std::strcmp(e->Name(), "canvas") == 0) {
      ParseCanvasElements(e);
    } else if (std::strcmp(e->Name(), "gui") == 0) {
      ParseGUIElements(e);
    } else if (std::strcmp(e->Name(), "advanced") == 0) {
      for (XMLElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
      }
    }
  }
}

void MRScene::ParseCanvasElements(XMLElement* canvas) {
  if (canvas == nullptr) return;
  for (XMLElement* e = canvas->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    if (std::strcmp(e->Name(), "sprite") != 0) continue;
    MRSprite* sprite = MRSprite::create(kPlaceholderImage);
    // A placeholder that fails to load is dropped and the loop goes on, so a missing picture costs
    // sprites but not the scene.
    if (sprite == nullptr) continue;
    sprite->setPosition(kPlaceholderX, kPlaceholderY);
    addChild(sprite);
  }
}

void MRScene::ParseGUIElements(XMLElement* element) { parseGui(element, 0); }

void MRScene::parseGui(XMLElement* element, int depth) {
  // The gui element itself is depth 0. Calls at depth 99 still look at children, while a call at
  // depth 100 returns at once, which bounds the recursion's stack use.
  if (element == nullptr || depth >= kMaxGuiDepth) return;
  for (XMLElement* e = element->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    if (isGuiContainer(e->Name())) parseGui(e, depth + 1);
  }
}

void MRScene::ParseAdvancedElements(XMLElement* element) {
  if (element == nullptr) return;
  for (XMLElement* e = element->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
  }
}

MRSprite* MRSprite::create(std::string file) {
  MRSprite* sprite = new (std::nothrow) MRSprite();
  if (sprite == nullptr) return nullptr;
  if (!sprite->init() || !sprite->setTexture(file)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

MRSprite::~MRSprite() = default;

MRBitmapFont::~MRBitmapFont() = default;
MRCharacter::~MRCharacter() = default;
MRParticleElement::~MRParticleElement() = default;
MRParticlesGenerator::~MRParticlesGenerator() = default;
MRTileMap::~MRTileMap() = default;
MRWorldMap::~MRWorldMap() = default;

}  // namespace Mirovia
