#include "qxapi/foundation/markup_writer.h"

#include <strings.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "qxapi/guard/path_guard.h"

namespace {

bool isStyleWithContent(const QX_Node& node) {
  return !node.content.empty() && strcasecmp(node.name.c_str(), "STYLE") == 0;
}

bool isSlashPlaceholder(const QX_Attribute& attribute) {
  return attribute.name == "/" && attribute.value.empty();
}

// A value the reader gives back unchanged: '\', '>', tab and line feed go
// behind a backslash (the reader drops a bare tab or line feed). A value
// with double quotes goes between single ones. A value holding both kinds
// goes between '>' and '>', the reader's unquoted form, where neither quote
// ends it; a backslash cannot carry the closing quote through a quoted value.
void appendValue(std::string& out, const std::string& value) {
  bool hasDouble = value.find('"') != std::string::npos;
  bool hasSingle = value.find('\'') != std::string::npos;
  char open = hasDouble ? (hasSingle ? '>' : '\'') : '"';
  out += open;
  for (char c : value) {
    if (c == '\\' || c == '>' || c == '\t' || c == '\n') out += '\\';
    out += c;
  }
  out += open;
}

// "<name", then " a="1" b="2" " when there are attributes.
void appendStartTag(std::string& out, const QX_Node& node) {
  out += '<';
  out += node.name;
  if (node.attributes.empty()) return;
  out += ' ';
  for (const QX_Attribute* attribute : node.attributes) {
    if (node.emptyElement && isSlashPlaceholder(*attribute)) continue;
    out += attribute->name;
    out += '=';
    appendValue(out, attribute->value);
    out += ' ';
  }
}

void write(FILE* file, const std::string& text) { fwrite(text.data(), 1, text.size(), file); }

}  // namespace

int QX_Node::saveNode(FILE* file, int depth, bool indent) const {
  if (file == nullptr) return 0;
  if (isStyleWithContent(*this)) {
    // Only trees built by code hold such a node; keep its rules.
    std::ostringstream rules;
    saveStyleRule(this, rules);
    write(file, rules.str());
    return 1;
  }
  std::string out;
  if (depth >= 1) out.append(static_cast<size_t>(depth), '\t');
  appendStartTag(out, *this);
  if (emptyElement) {
    out += "/>";
    if (indent) out += '\n';
    write(file, out);
    return 1;
  }
  out += '>';
  if (!content.empty()) {
    out += content;
  } else if (indent && !children.empty()) {
    out += '\n';
  }
  write(file, out);
  for (const QX_Node* child : children) child->saveNode(file, depth < 0 ? -1 : depth + 1, true);
  out.clear();
  if (depth >= 1 && !children.empty()) out.append(static_cast<size_t>(depth), '\t');
  out += "</";
  out += name;
  out += '>';
  if (indent) out += '\n';
  write(file, out);
  return 1;
}

void QX_Node::saveNode(std::ostream& out, int depth) const {
  if (isStyleWithContent(*this)) {
    saveStyleRule(this, out);
    return;
  }
  std::string text;
  if (depth >= 1) text.append(static_cast<size_t>(depth), '\t');
  appendStartTag(text, *this);
  if (emptyElement) {
    text += "/>\n";
    out << text;
    return;
  }
  text += '>';
  if (!content.empty()) {
    out << text << content;
  } else {
    out << text << '\n' << std::flush;
  }
  for (const QX_Node* child : children) child->saveNode(out, depth < 0 ? -1 : depth + 1);
  text.clear();
  if (depth >= 1 && content.empty()) text.append(static_cast<size_t>(depth), '\t');
  text += "</";
  text += name;
  text += ">\n";
  out << text << std::flush;
}

void QX_Node::saveNode(const std::string& path, int depth, bool indent) const {
  std::ofstream out(qxapi::guard::toSystemPath(path), std::ios::out | std::ios::trunc);
  if (!out) return;
  saveNode(out, indent ? depth : -1);
}

void QX_Node::saveStyle(std::ostream& out) const {
  if (emptyElement) {
    saveStyleRule(this, out);
    return;
  }
  for (const QX_Node* child : children) saveStyleRule(child, out);
}

void QX_Node::saveStyle(const std::string& path) const {
  std::ofstream out(qxapi::guard::toSystemPath(path), std::ios::out | std::ios::trunc);
  if (!out) return;
  saveStyle(out);
}

void saveStyleRule(const QX_Node* node, std::ostream& out) {
  if (node == nullptr) return;
  std::string text = node->emptyElement ? node->name : node->content;
  if (!node->bracketPart.empty()) text += "[" + node->bracketPart.str() + "]";
  text += "{\n ";
  for (const QX_Attribute* attribute : node->attributes) {
    if (node->emptyElement && isSlashPlaceholder(*attribute)) continue;
    if (!node->emptyElement) text += '\t';
    text += attribute->name;
    text += ':';
    text += attribute->value;
    if (!attribute->bracketPart.empty()) text += "[" + attribute->bracketPart.str() + "]";
    text += ";\n";
  }
  out << text;
  if (!node->emptyElement) {
    for (const QX_Node* child : node->children) saveStyleRule(child, out);
  }
  out << "}\n";
}
