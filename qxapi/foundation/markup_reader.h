// The markup element reader: turns markup text into QX_Node trees, plus the
// lexical helpers shared with the script and style-sheet readers. Each reader
// has a C-file form (reads with getc, steps back by seeking) and a text form
// (a NUL-terminated text read through an int cursor); nodes and attribute
// lists handed out are new and owned by the caller. No entities are decoded.
// Nesting deeper than a few hundred levels stops the read: what was read is
// kept and the elements cut short are marked `unterminated`.
// Single-threaded; the readers keep no state between calls (only the room
// of a per-thread list where children wait while their element is read).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "qxapi/foundation/markup_node.h"

// One token: an element (start tag, self-closing tag or end-tag token named
// "/" + name), a run of text named "text", or null at the end of the input,
// on a broken tag or on a comment (then `isComment` is set). Declarations
// ("<!...>") are passed over. A null cursor starts at 0 and reports nothing.
QX_Node* findNode(FILE* file, bool& isComment);
QX_Node* findNode(const char* text, bool& isComment, int* cursor);
QX_Node* findNode(int& descriptor);  // does nothing: null

// One element with its attributes, content and children. The text form
// leaves the cursor after what was read.
QX_Node* takeNode(FILE* file, bool& isComment);
QX_Node* takeNode(const char* text, bool& isComment, int* cursor);
QX_Node* takeNode(int& descriptor);  // does nothing: null

// True when the next token is the end tag of `name` (exact bytes; consumed)
// or the input ends; otherwise the position is left as it was.
bool isEndOfNode(FILE* file, const std::string& name);
bool isEndOfNode(const char* text, const std::string& name, int& cursor);
bool isEndOfNode(int& descriptor, const std::string& name);  // does nothing: false

// Appends the attributes of a start tag to `list`; sets `emptyElement` on
// "/>". The unnamed files are not used.
void takeAttributes(QX_AttributeList& list, FILE* file, FILE*, FILE*, bool& emptyElement);
void takeAttributes(QX_AttributeList& list, const char* text, FILE*, FILE*, bool& emptyElement,
                    int& cursor);
// Descriptor form, one byte at a time, double quotes only, no escapes. The
// list is new and owned by the caller; the two ints are not used.
QX_AttributeList* takeAttributes(int descriptor, int, int, bool& emptyElement);

// An attribute name up to '=' or '>', blanks and NUL dropped.
std::string getAttributeName(FILE* file, bool& emptyElement);
std::string getAttributeName(const char* text, bool& emptyElement, int& cursor);
std::string getAttributeName(int descriptor, bool& emptyElement);

// An attribute value after its opening `delimiter`, up to the delimiter or
// an unescaped '>'. Bare tabs and line feeds are dropped. A backslash keeps
// a following '\', '>', tab or line feed alone, ends the value before the
// delimiter, and is kept before anything else.
std::string getAttributeValue(FILE* file, bool& emptyElement, int& delimiter);
std::string getAttributeValue(const char* text, bool& emptyElement, int& cursor, int& delimiter);
std::string getAttributeValue(int descriptor, bool& emptyElement);

// An element's text up to the next '<'; consumes an end tag that follows,
// or sets `hasChildren` and leaves the '<' unread. All-space text gives "".
std::string getContent(FILE* file, bool& hasChildren);
std::string getContent(const char* text, bool& hasChildren, int& cursor);
std::string getContent(int descriptor, bool& hasChildren);

// Called after a '/': skips a "//" line or a "/* */" block comment and
// answers the last character consumed; otherwise leaves the input and
// answers '/'.
int JumpComment(FILE* file);
int JumpComment(const char* text, int& cursor);

// Quoted strings; a backslash escapes exactly one character and is dropped.
// C-file forms start after the opening quote, consume the closing one and
// answer it (or -1 at the end); the double-quote form also turns \t, \r, \n
// into tab, carriage return, line feed. Text forms start on the opening
// quote and leave the cursor on the closing quote or the terminator.
int getStringByQuote(FILE* file, std::string& out);
void getStringByQuote(const char* text, std::string& out, int& cursor);
int getStringByDoubleQuote(FILE* file, std::string& out);
void getStringByDoubleQuote(const char* text, std::string& out, int& cursor);

// True when `text` holds anything besides NUL, tab, line feed, CR, space.
bool isCharInside(const std::string& text);

QX_Node* parseJsonAsNode(const char* text, int length);  // does nothing: null
void WriteAttribute(int, int, int, const std::string& name,
                    const std::string& value);  // does nothing

// Keyword records; the tables are filled at start-up and read by nothing.
struct NODE_STRUCT {
  int32_t code = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t kind = 0;
  std::string keyword;
};
struct ATTRIBUTE_STRUCT {
  int32_t code = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t kind = 0;
  std::string keyword;
};
extern NODE_STRUCT NODE[70];
extern ATTRIBUTE_STRUCT ATTRIBUTE[47];

// Read two characters into `first` and `second`; false at the end of the
// input (the end-of-input value is stored).
bool readNode(FILE* file, NODE_STRUCT& record);
bool readAttribute(FILE* file, ATTRIBUTE_STRUCT& record);
void readCharacter(FILE* file, std::string& out);  // does nothing
