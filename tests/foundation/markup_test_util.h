// Test helpers for the markup readers: run one input through the C-file
// form (an in-memory FILE) and the text form, and describe trees compactly.
#pragma once

#include <cstdio>
#include <string>

#include "qxapi/foundation/markup_node.h"

// name(attr=value;...)'content'#flags[children,...]; flags: E emptyElement,
// A hasAttributes, C hasChildren, O open, U unterminated. A bracket part
// shows as <part> after the name or the attribute value.
inline std::string describe(const QX_Node* node) {
  if (node == nullptr) return "null";
  std::string out = node->name;
  if (!node->bracketPart.empty()) out += "<" + node->bracketPart.str() + ">";
  if (!node->attributes.empty()) {
    out += "(";
    for (size_t i = 0; i < node->attributes.size(); ++i) {
      const QX_Attribute* a = node->attributes[i];
      if (i > 0) out += ";";
      out += a->name + "=" + a->value;
      if (!a->bracketPart.empty()) out += "<" + a->bracketPart.str() + ">";
    }
    out += ")";
  }
  if (!node->content.empty()) out += "'" + node->content + "'";
  std::string flags;
  if (node->emptyElement) flags += 'E';
  if (node->hasAttributes) flags += 'A';
  if (node->hasChildren) flags += 'C';
  if (node->open) flags += 'O';
  if (node->unterminated) flags += 'U';
  if (!flags.empty()) out += "#" + flags;
  if (!node->children.empty()) {
    out += "[";
    for (size_t i = 0; i < node->children.size(); ++i) {
      if (i > 0) out += ",";
      out += describe(node->children[i]);
    }
    out += "]";
  }
  return out;
}

// An in-memory read-only FILE over `text` (NUL bytes included); the string
// must outlive the FILE.
inline FILE* memoryFile(const std::string& text) {
  return fmemopen(const_cast<char*>(text.data()), text.size(), "r");
}

// What is left unread in a FILE.
inline std::string rest(FILE* file) {
  std::string out;
  for (int c = getc(file); c != EOF; c = getc(file)) out += static_cast<char>(c);
  return out;
}
