// The device's UI language as the engine reports it: an index into the
// game's table of 19 language codes (0 English ... 18 Bulgarian).
// Reads the process environment; the host may pin the answer with an
// override. Single-threaded: set the override before start-up reads it.
#pragma once

namespace engine {

// Index of the device language: the override when one is set, otherwise the
// language of LC_ALL, LC_MESSAGES or LANG (the first that is set and not
// empty), 0 (English) when that language is not in the table or none is set.
//   0 en  1 zh  2 fr  3 it  4 de  5 es  6 nl  7 ru  8 ko  9 ja
//  10 hu 11 pt 12 ar 13 nb 14 pl 15 tr 16 uk 17 ro 18 bg
int deviceLanguageIndex();

// Pins deviceLanguageIndex() to `index` when it is >= 0 (reported as given,
// even outside the table); a negative value (-1) clears the override.
void setDeviceLanguageOverride(int index);

}  // namespace engine
