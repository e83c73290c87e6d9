// Loads the editor-made layouts of the screens: XML files of our own format
// under "Layouts/" (a resource name), one per screen class, describing a
// node tree. The loader returns a new autoreleased tree; the caller adds it
// to its screen. Single-threaded.
//
// Format: a <Layout name= width= height=> root whose child elements are the
// nodes, nested as in the tree. Element names are node types: Node, Layer,
// Sprite, ImageView, Button, Text, TextField, Slider. Common attributes:
// name, tag, x, y, width, height, visible ("false" hides), rotation,
// opacity. Sprite and ImageView: texture (an image file), Sprite also frame
// (a cached sprite-frame name). Button: normal, pressed, disabled, title,
// fontSize, enabled. Text: text, font, fontSize. TextField: text,
// placeholder, fontSize. Slider: percent. <Include layout="Common/Background"/>
// inserts the top-level nodes of another layout in its place. Unknown
// elements are skipped with their subtree. Texture and include names are
// content: one that could leave the resource folders (absolute, "..", a
// drive) is refused. Every refusal and every layout that fails gives one
// line through engine::log naming the file and why.
#pragma once

#include <string>

#include "platform/engine/node.h"

namespace engine {

class LayoutLoader {
 public:
  // The layout "Layouts/<name>.xml" ("HomeScene", "Common/Background").
  // Null when the file is missing, malformed, nested too deeply or names an
  // include that is refused or fails.
  static Node* createNode(const std::string& name);
  // The same from the text of a layout.
  static Node* createNodeFromText(const std::string& text);
};

}  // namespace engine
