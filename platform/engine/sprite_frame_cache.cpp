/*
 * Reads plist sheets into a table of sprite frames keyed by name. Both public add methods end in
 * addFrames(), which parses the XML, chooses the image and creates the frames; the file variant
 * first loads the text and derives a fallback image name. Lookups return the cached pointer
 * without retaining it, so a caller that keeps a frame past removeSpriteFrames() needs its own
 * reference.
 */
#include "platform/engine/sprite_frame_cache.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/xml_parse.h"
#include "qxapi/guard/path_guard.h"

namespace engine {

namespace {

// The value element that follows a <key> element in a plist <dict>.
const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const char* key) {
  // Keys and values are alternating siblings, so the value is the next element after the matching
  // key. Only direct children are searched, which keeps equal keys in nested dictionaries from
  // matching.
  for (const tinyxml2::XMLElement* k = dict->FirstChildElement("key"); k != nullptr;
       k = k->NextSiblingElement("key")) {
    const char* text = k->GetText();
    if (text != nullptr && std::strcmp(text, key) == 0) return k->NextSiblingElement();
  }
  return nullptr;
}

// "{{x,y},{w,h}}" -> rect; missing numbers stay 0.
Rect parseRect(const char* text) {
  float v[4] = {0, 0, 0, 0};
  int n = 0;
  // Anything that cannot start a number is skipped, so "{{2,4},{30,16}}" fills v with 2, 4, 30,
  // 16. Null text gives a rect of zeros.
  for (const char* p = text; p != nullptr && *p != '\0' && n < 4;) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      char* end = nullptr;
      v[n++] = std::strtof(p, &end);
      // A lone sign or dot converts to nothing; parsing stops and the remaining values stay 0.
      if (end == p) break;
      p = end;
    } else {
      ++p;
    }
  }
  return Rect(v[0], v[1], v[2], v[3]);
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // The slash is kept so a file name can be appended directly: "ui/a.plist" gives "ui/", and a
  // bare name gives "".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache* instance = new SpriteFrameCache();
  return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  std::string text;
  if (!readResource(plist, &text)) {
    log("sheet %s: missing or unreadable", plist.c_str());
    return false;
  }
  std::string image = plist;
  const size_t dot = image.find_last_of('.');
  // Only a dot in the last path part is an extension: "ui/icons.plist" becomes "ui/icons.png",
  // while "v1.2/icons" becomes "v1.2/icons.png".
  if (dot != std::string::npos && image.find('/', dot) == std::string::npos) image.erase(dot);
  image += ".png";
  return addFrames(text, image, plist);
}

bool SpriteFrameCache::addSpriteFramesWithText(const std::string& text,
                                               const std::string& textureFile) {
  return addFrames(text, textureFile, "(text)");
}

bool SpriteFrameCache::addFrames(const std::string& text, const std::string& textureFile,
                                 const std::string& sheet) {
  tinyxml2::XMLDocument doc;
  std::string why;
  if (!parseXml(&doc, text.data(), text.size(), &why)) {
    log("sheet %s: %s", sheet.c_str(), why.c_str());
    return false;
  }
  const tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
  const tinyxml2::XMLElement* root = plist != nullptr ? plist->FirstChildElement("dict") : nullptr;
  const tinyxml2::XMLElement* frames = root != nullptr ? valueOf(root, "frames") : nullptr;
  // Passing this check also proves root is not null, which the metadata lookup below relies on.
  if (frames == nullptr || std::strcmp(frames->Name(), "dict") != 0) {
    log("sheet %s: no frames dictionary", sheet.c_str());
    return false;
  }

  std::string image = textureFile;
  // Without a usable name here, the frames still load with the caller's textureFile.
  if (const tinyxml2::XMLElement* meta = valueOf(root, "metadata")) {
    const tinyxml2::XMLElement* name = valueOf(meta, "textureFileName");
    const char* file = name != nullptr ? name->GetText() : nullptr;
    // The image sits beside the sheet: a name that leaves its folder is refused.
    if (file != nullptr && qxapi::guard::isSafeRelativePath(file)) {
      image = folderOf(textureFile) + file;
    } else if (file != nullptr) {
      log("sheet %s: textureFileName '%s' refused: it leaves the sheet's folder", sheet.c_str(),
          file);
    }
  }

  for (const tinyxml2::XMLElement* k = frames->FirstChildElement("key"); k != nullptr;
       k = k->NextSiblingElement("key")) {
    const char* name = k->GetText();
    const tinyxml2::XMLElement* entry = k->NextSiblingElement();
    // A malformed entry is skipped alone; the rest of the sheet still loads.
    if (name == nullptr || entry == nullptr || std::strcmp(entry->Name(), "dict") != 0) continue;
    if (frames_.count(name) != 0) continue;
    Rect rect;
    if (const tinyxml2::XMLElement* r = valueOf(entry, "frame")) rect = parseRect(r->GetText());
    SpriteFrame* frame = SpriteFrame::create(name, image, rect);
    if (frame == nullptr) continue;
    // The reference from create() belongs to the autorelease pool, so the cache needs its own to
    // keep the frame after the pool drains.
    frame->retain();
    frames_.emplace(name, frame);
  }
  return true;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrames() {
  // Gives back the cache's reference only; a frame that a sprite still shows lives on through the
  // sprite's retain.
  for (auto& entry : frames_) entry.second->release();
  frames_.clear();
}

}  // namespace engine
