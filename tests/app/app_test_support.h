// Helpers shared by the host's tests: a scratch folder of their own under
// the build tree, whole-file reads and the screens of a script run.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace app_test {

// A new empty folder under the build tree.
inline std::string makeScratchFolder() {
  std::string pattern = std::string(QX_BINARY_DIR) + "/app_test_XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

inline void removeFolder(const std::string& path) {
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The screens a script run printed, each without the blank line after it.
inline std::vector<std::string> splitScreens(const std::string& out) {
  std::vector<std::string> screens;
  size_t start = 0;
  while (start < out.size()) {
    const size_t end = out.find("\n\n", start);
    if (end == std::string::npos) {
      screens.push_back(out.substr(start));
      break;
    }
    screens.push_back(out.substr(start, end + 1 - start));
    start = end + 2;
  }
  return screens;
}

}  // namespace app_test
