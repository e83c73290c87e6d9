/*
 * Reads sound names, sound settings and nested chapters into a tree of records. Each "Chapter"
 * element becomes a child record of the same class, filled by the same attribute and content
 * methods as its parent. The depth passed down through loadContent limits that recursion, and with
 * it the recursion of the destructor.
 */
#include "content/medias_data.h"

#include <tinyxml2.h>

#include <cstring>

#include "content/reader_rules.h"

namespace LorvaneRuntime {

void LorvaneMediasDataSounds::Load(tinyxml2::XMLElement* element) {
  using R = LorvaneMediasDataSounds;
  static const rules::TextField<R> kFields[] = {
      {"gameMusicPath", &R::gameMusicPath},       {"clickSoundPath", &R::clickSoundPath},
      {"correctSoundPath", &R::correctSoundPath}, {"wrongSoundPath", &R::wrongSoundPath},
      {"bonusSoundPath", &R::bonusSoundPath},     {"lightEndPath", &R::lightEndPath},
      {"normalEndPath", &R::normalEndPath},       {"fireworkPath", &R::fireworkPath},
      {"chapterEndPath", &R::chapterEndPath},
  };
  // Nothing in this method examines the names themselves; they pass through readTextFields with
  // the "sound" argument.
  if (element != nullptr) rules::readTextFields(element, this, kFields, "sound");
}

void LorvaneMediasDataSettings::Load(tinyxml2::XMLElement* element) {
  if (element == nullptr) return;
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
    const char* key = a->Name();
    // Settings not mentioned keep their current values: with just musicVolume="0.8" on a new
    // record, effectVolume stays 0.4 and the three flags stay true.
    if (std::strcmp(key, "musicVolume") == 0) {
      musicVolume = rules::readFloat(a->Value());
    } else if (std::strcmp(key, "effectVolume") == 0) {
      effectVolume = rules::readFloat(a->Value());
    } else if (std::strcmp(key, "isNoiseActive") == 0) {
      isNoiseActive = rules::readFlag(a->Value());
    } else if (std::strcmp(key, "isClickSoundActive") == 0) {
      isClickSoundActive = rules::readFlag(a->Value());
    } else if (std::strcmp(key, "isMusicActive") == 0) {
      isMusicActive = rules::readFlag(a->Value());
    }
  }
}

LorvaneMediasData::~LorvaneMediasData() {
  // Deleting a chapter runs this destructor for its own chapters, so the whole tree goes with the
  // top record. A pointer taken from `chapters` must not be used or deleted after that.
  for (LorvaneMediasData* chapter : chapters) delete chapter;
}

void LorvaneMediasData::Load(const char* buffer, size_t size) {
  rules::loadDescriptor(this, buffer, size);
}

void LorvaneMediasData::LoadNodeAttributes(tinyxml2::XMLElement* root) {
  if (root == nullptr) return;
  for (const tinyxml2::XMLAttribute* a = root->FirstAttribute(); a != nullptr; a = a->Next()) {
    const char* key = a->Name();
    if (std::strcmp(key, "versionCode") == 0) {
      versionCode = rules::readInt(a->Value());
    } else if (std::strcmp(key, "id") == 0) {
      id = rules::readInt(a->Value());
    } else if (std::strcmp(key, "version") == 0) {
      version = a->Value();
    }
  }
}

void LorvaneMediasData::LoadNodeContent(tinyxml2::XMLElement* root) { loadContent(root, 0); }

void LorvaneMediasData::loadContent(tinyxml2::XMLElement* root, int depth) {
  if (root == nullptr) return;
  for (tinyxml2::XMLElement* child = root->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    const char* name = child->Name();
    if (std::strcmp(name, "Sounds") == 0) {
      sounds.Load(child);
    } else if (std::strcmp(name, "Settings") == 0) {
      // Applies to the record being filled: a chapter without its own "Settings" starts from the
      // class defaults, not from its parent's settings.
      settings.Load(child);
    } else if (std::strcmp(name, "Chapter") == 0 && depth < kMaxChapterDepth) {
      auto* chapter = new LorvaneMediasData();
      // The parent's id and version are set before the chapter's attributes are read, so the
      // chapter's own values win. Under a parent with id 7 and version "2", <Chapter id="9"> gets
      // id 9 and version "2". versionCode is not handed down and stays 0 unless the chapter states
      // it.
      chapter->id = id;
      chapter->version = version;
      chapter->LoadNodeAttributes(child);
      chapter->loadContent(child, depth + 1);
      chapters.push_back(chapter);
    }
  }
}

}  // namespace LorvaneRuntime
