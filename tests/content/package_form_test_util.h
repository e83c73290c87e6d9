// What the package-form loader tests share (zip and content-package forms):
// a summary of what the screens read of a loaded application, and small
// manifest, main document and string table texts. Pure helpers.
#pragma once

#include <string>

#include "content/application.h"
#include "content/application_manifest.h"
#include "content/design.h"
#include "content/market_data.h"
#include "content/medias_data.h"

namespace package_form_test {

// What the screens read of a loaded application, string table included.
inline std::string describe(const LorvaneRuntime::LorvaneApplication& app) {
  const auto& m = *app.manifest;
  std::string out = m.displayName + "|" + m.name + "|" + m.id + "|" + m.language + "|" +
                    app.marketData->properties.Title + "|" + app.mediasData->sounds.gameMusicPath +
                    "|" + app.design->sprites.button + "\n";
  for (const auto* chapter : app.chapters) {
    out += "chapter " + chapter->name + "\n";
    for (const auto* article : chapter->articles) {
      out += " level " + article->name + " " + std::to_string(article->locked) + "\n";
      for (const auto* q : article->questions) {
        out += "  " + q->questionText + " " + q->image;
        for (const auto* a : q->answers) out += " / " + a->text;
        out += "\n";
      }
    }
  }
  for (const auto* pair : app.stringTable) out += pair->name + "=" + pair->value + "\n";
  return out;
}

inline constexpr char kManifest[] =
    "<LorvaneManifest name=\"Quiz\" id=\"org.q\" defaultLanguage=\"en\"/>";

inline std::string mainDocument(const std::string& title) {
  return "<application name=\"" + title +
         "\"><src><chapter id=\"1\"><article id=\"1\" name=\"@string/which\"/><article "
         "id=\"2\"/></chapter></src></application>";
}

inline std::string table(const std::string& which) {
  return "<resources><string name=\"which\">" + which + "</string></resources>";
}

}  // namespace package_form_test
