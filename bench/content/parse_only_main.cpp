// The peer of the start-to-home benchmark: a program that only reads the
// files it is given, each whole, and parses those in markup (".xml",
// ".plist") with tinyxml2 as the game's readers do (entities on, whitespace
// kept). Exits 0 when every file was read, 1 otherwise.
#include <tinyxml2.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool endsWith(const char* text, const char* tail) {
  const size_t n = std::strlen(text);
  const size_t m = std::strlen(tail);
  return n >= m && std::strcmp(text + n - m, tail) == 0;
}

bool readWhole(const char* path, std::string& out) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char block[1 << 16];
  out.clear();
  for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) out.append(block, n);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (!readWhole(argv[i], text)) {
      status = 1;
      continue;
    }
    if (endsWith(argv[i], ".xml") || endsWith(argv[i], ".plist")) {
      tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
      if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) status = 1;
    }
  }
  return status;
}
