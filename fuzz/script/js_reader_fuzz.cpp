// Fuzzes the JavaScript-like reader: the file form over a memory stream and
// the text form, each read in a loop until null.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/script/reader_fuzz_util.h"
#include "qxapi/script/js_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FILE* f = fuzz::openInput(data, size)) {
    size_t reads = 0;
    while (QX_Instruction* node = takeJSInstruction(f)) {
      fuzz::check(++reads <= size);
      fuzz::checkNode(node);
    }
    std::fclose(f);
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  fuzz::textLoop(text, [](const char* t, int* p) { return takeJSInstruction(t, p); });
  return 0;
}
