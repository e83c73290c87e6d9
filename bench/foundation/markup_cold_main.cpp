// One load of a markup file in a fresh process, for the markup benchmark's
// cold row: `markup_cold_load ours|tinyxml2|pugixml PATH` reads the file
// whole (not timed), builds one tree from the bytes with the named reader
// and prints the seconds the build took. The heap is the process's own,
// untouched by any earlier tree, as it is for a program that reads one
// document. Exits 1 when the file cannot be read or does not parse.
#include <tinyxml2.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "qxapi/foundation/markup_document.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::string text;
  if (FILE* file = std::fopen(argv[2], "rb")) {
    char block[1 << 16];
    for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, n);
    std::fclose(file);
  } else {
    return 1;
  }
  const char* side = argv[1];
  bool ok = false;
  const auto start = std::chrono::steady_clock::now();
  // Each tree is left to the end of the process, as a reader's user keeps it.
  if (std::strcmp(side, "ours") == 0) {
    auto* doc = new QX_XMLDocument();
    ok = doc->load(text.c_str(), text.size()) == 1;
  } else if (std::strcmp(side, "tinyxml2") == 0) {
    auto* doc = new tinyxml2::XMLDocument();
    ok = doc->Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS;
  } else if (std::strcmp(side, "pugixml") == 0) {
    auto* doc = new pugi::xml_document();
    ok = static_cast<bool>(doc->load_buffer(text.data(), text.size()));
  }
  const auto end = std::chrono::steady_clock::now();
  if (!ok) return 1;
  std::printf("%.9f\n", std::chrono::duration<double>(end - start).count());
  return 0;
}
