// Fuzzes the Java-like reader: the file form over a memory stream (read
// loop with one setting, as the class loader does) and the text form.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/script/reader_fuzz_util.h"
#include "qxapi/script/java_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FILE* f = fuzz::openInput(data, size)) {
    PARSING_SETTING setting;
    size_t reads = 0;
    while (QX_Instruction* node = takeJavaInstruction(f, setting)) {
      fuzz::check(++reads <= size);  // every node consumes input
      fuzz::checkNode(node);
    }
    std::fclose(f);
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  fuzz::textLoop(text, [](const char* t, int* p) { return takeJavaInstruction(t, p); });
  return 0;
}
