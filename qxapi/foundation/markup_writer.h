// The markup writer's free part: style rule nodes written in style-sheet
// form. The element writers are QX_Node::saveNode and QX_Node::saveStyle
// (declared in markup_node.h, defined in markup_writer.cpp). Nothing is
// reported: write errors are not checked.
#pragma once

#include <iosfwd>

#include "qxapi/foundation/markup_node.h"

// Writes one rule: its selector (the name of a nested rule, the content of
// a top-level one), "[bracket]" when set, then "{", one line per
// declaration, its nested rules, and "}".
void saveStyleRule(const QX_Node* node, std::ostream& out);
