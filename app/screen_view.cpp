/*
 * Works in two steps: parseDescription() turns each line of the description into a node with a
 * depth, and buildView() walks those nodes and turns nesting into indentation. The nodes stay a
 * flat list in which depth and order alone carry the tree, so they must not be reordered or
 * filtered between the steps.
 */
#include "app/screen_view.h"

#include <cstdlib>
#include <sstream>

namespace app {

namespace {

// Reads the quoted string starting at s[pos] == '"'; returns the index after
// its closing quote, or npos when it is not closed.
size_t readQuoted(const std::string& s, size_t pos, std::string* out) {
  out->clear();
  for (size_t i = pos + 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') return i + 1;
    if (c == '\\' && i + 1 < s.size()) {
      const char e = s[++i];
      switch (e) {
        case 'n':
          *out += '\n';
          break;
        case 'r':
          *out += '\r';
          break;
        case 't':
          *out += '\t';
          break;
        case 'x':
          // An escaped control character stays escaped: drawn, never sent.
          *out += "\\x";
          break;
        // An escaped quote or backslash gives the character itself, which is why \" does not end
        // the string.
        default:
          *out += e;
      }
    } else {
      *out += c;
    }
  }
  return std::string::npos;
}

bool parseNodeLine(const std::string& line, DescribedNode* node) {
  size_t spaces = 0;
  while (spaces < line.size() && line[spaces] == ' ') ++spaces;
  // Two spaces make one level: four leading spaces give depth 2.
  node->depth = spaces / 2;
  // kind name "at" x,y
  std::istringstream head(line.substr(spaces));
  std::string at;
  std::string position;
  // Extraction stops at white space, so the name has to be a single word. The position must be
  // present but is not kept.
  if (!(head >> node->kind >> node->name >> at >> position) || at != "at") return false;
  std::string rest;
  std::getline(head, rest);
  size_t i = 0;
  while (i < rest.size()) {
    if (rest[i] == ' ') {
      ++i;
      continue;
    }
    if (rest[i] == '"') {
      const size_t after = readQuoted(rest, i, &node->text);
      // An unclosed quote rejects the whole line, and parseDescription() then drops the node.
      if (after == std::string::npos) return false;
      node->hasText = true;
      i = after;
      continue;
    }
    size_t end = rest.find(' ', i);
    if (end == std::string::npos) end = rest.size();
    const std::string word = rest.substr(i, end - i);
    i = end;
    if (word == "enabled") {
      node->enabled = true;
    } else if (word == "disabled") {
      node->enabled = false;
    } else if (word == "pressed") {
      node->pressed = true;
    } else if (word == "focused") {
      node->focused = true;
    } else if (node->kind == "slider" && !word.empty() && word.back() == '%') {
      // atoi() stops at the percent sign, so "40%" gives 40. Words that match no case are passed
      // over.
      node->percent = std::atoi(word.c_str());
    }
  }
  return true;
}

}  // namespace

ParsedDescription parseDescription(const std::string& description) {
  ParsedDescription out;
  std::istringstream in(description);
  std::string line;
  while (std::getline(in, line)) {
    // These two prefixes are matched at the very start of the line, so an indented line is read as
    // a node.
    if (line.compare(0, 5, "fade ") == 0) {
      out.fading = true;
    } else if (line.compare(0, 7, "screen ") == 0) {
      out.screen = line.substr(7);
    } else {
      DescribedNode node;
      if (parseNodeLine(line, &node)) out.nodes.push_back(std::move(node));
    }
  }
  return out;
}

std::vector<ViewLine> buildView(const ParsedDescription& d) {
  std::vector<ViewLine> lines;
  ViewLine title;
  title.style = ViewLine::Style::kHeading;
  title.text = d.screen.empty() ? std::string("(no screen)") : d.screen;
  if (d.fading) title.text += " (changing screen)";
  lines.push_back(title);

  // Depths of the layers that enclose the current node. The screen's own
  // layer sits at depth 0 and opens no heading.
  std::vector<size_t> layers;
  // A layer encloses just the nodes deeper than itself. After a layer at depth 1, a button at
  // depth 2 gets indent 1; the next node at depth 1 first pops that layer and is back at indent 0.
  for (const DescribedNode& n : d.nodes) {
    while (!layers.empty() && layers.back() >= n.depth) layers.pop_back();
    if (n.kind == "layer") {
      if (n.depth > 0) {
        ViewLine heading;
        heading.style = ViewLine::Style::kHeading;
        // Taken before the push, so the heading stands one level to the left of what the layer
        // holds.
        heading.indent = layers.size();
        heading.text = "[" + n.name + "]";
        lines.push_back(heading);
        layers.push_back(n.depth);
      }
      continue;
    }
    ViewLine v;
    v.indent = layers.size();
    if (n.kind == "text") {
      if (!n.hasText || n.text.empty()) continue;
      v.style = ViewLine::Style::kText;
      v.text = n.text;
    } else if (n.kind == "button") {
      const std::string label = n.hasText && !n.text.empty() ? n.text : n.name;
      // A label of "-" counts as no label.
      if (label.empty() || label == "-") continue;
      v.style = ViewLine::Style::kButton;
      v.text = "[ " + label + " ]";
      v.focused = n.focused;
      v.disabled = !n.enabled;
    } else if (n.kind == "textfield") {
      v.style = ViewLine::Style::kField;
      // The trailing underscore stands in for a cursor in the focused field.
      v.text = n.name + ": " + n.text + (n.focused ? "_" : "");
      v.focused = n.focused;
    } else if (n.kind == "slider") {
      v.style = ViewLine::Style::kText;
      // A slider whose line had no percentage still holds -1 and shows as 0%.
      v.text = n.name + ": " + std::to_string(n.percent < 0 ? 0 : n.percent) + "%";
    } else {
      continue;
    }
    lines.push_back(std::move(v));
  }
  return lines;
}

}  // namespace app
