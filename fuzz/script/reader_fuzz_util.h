// Shared checks of the reader fuzz targets: every node clones and writes
// its skeleton, and a text-form read loop advances, never passes the
// terminator and ends.
#pragma once

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/fuzz_streams.h"
#include "qxapi/script/instruction.h"

namespace fuzz {

inline void checkNode(QX_Instruction* node) {
  std::unique_ptr<QX_Instruction> copy(cloneInstruction(node));
  std::ostringstream a, b;
  *node >> a;
  *copy >> b;
  check(a.str() == b.str());
  delete node;
}

template <typename Take>
void textLoop(const std::string& text, Take take) {
  const int length = static_cast<int>(std::strlen(text.c_str()));
  int position = 0;
  for (;;) {
    const int before = position;
    QX_Instruction* node = take(text.c_str(), &position);
    check(position >= 0 && position <= length);
    if (node == nullptr) break;
    check(position > before);
    checkNode(node);
  }
}

}  // namespace fuzz
