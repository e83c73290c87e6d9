// Style-sheet rules: reads "selector { name: value; ... }" sheets into style
// rule nodes (QX_Node named "style", selector in `content`, declarations as
// attributes, nested rules as children named by their selector). The C-file
// form also reads '[...]' bracket groups into `bracketPart`; the text form
// has no bracket mode. Nodes handed out are new and owned by the caller (or
// by the target of `harvestStyle`). Single-threaded.
#pragma once

#include <cstdio>
#include <string>

#include "qxapi/foundation/markup_node.h"

// A sheet node named "style" holding the rules read, or null when the input
// holds no rule. The text form reads from the start of the text.
QX_Node* takeStyle(FILE* file);
QX_Node* takeStyle(const char* text);

// A sheet nested deeper than a few hundred levels is refused whole: null
// from takeStyle, nothing appended by harvestStyle.

// Appends the rules read up to the next tag (consumed) or the end of the
// input to `target`'s children; true when at least one was appended.
bool harvestStyle(QX_Node* target, FILE* file);
bool harvestStyle(QX_Node* target, const char* text, int& cursor);

// Reads a selector: 0 a rule whose body follows, 1 an at-rule without a
// block, -1 the end of the sheet. `rule` receives the new rule node (null
// at -1).
int findSelector(FILE* file, QX_Node*& rule);
int findSelector(const char* text, int& cursor, QX_Node*& rule);

// Reads a rule body through its closing '}'. The C-file form appends the
// declarations to `list`; the text form to the rule's own attributes (the
// list is not used). Nested rules become children of `rule`.
void takeStyleAttributes(QX_AttributeList& list, QX_Node* rule, FILE* file);
void takeStyleAttributes(QX_AttributeList* list, QX_Node* rule, const char* text, int& cursor);

// Continues an at-rule selector; answers the character that ended it:
// '{', ';', a line feed, or -1 at the end (0 at the terminator).
int getStyleName(FILE* file, std::string& selector);
int getStyleName(const char* text, std::string& selector, int& cursor);

// Reads one declaration value; answers ';', '}' or -1 at the end (0 at the
// terminator). The C-file form puts '[...]' groups into `bracket`.
int getStyleValue(FILE* file, std::string& value, std::string& bracket);
int getStyleValue(const char* text, std::string& value, int& cursor);

// Whether the next non-blank character is `character`; the position is
// kept. The C-file form skips NUL, tab, line feed and space, the text form
// only tab and line feed.
bool isNextCharacter(FILE* file, int character);
bool isNextCharacter(const char* text, int character, int& cursor);
