// Test helpers of the workspace: an environment guard that puts every
// variable back as it was, a scratch folder removed with its contents, file
// helpers and little-endian byte builders. Single-threaded, like the tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace ws_test {

// Snapshot of the whole environment, restored on destruction: variables
// added since are removed, changed ones set back.
class EnvGuard {
 public:
  EnvGuard() {
    for (char** e = environ; *e != nullptr; ++e) saved_.emplace_back(*e);
  }
  ~EnvGuard() {
    std::vector<std::string> now;
    for (char** e = environ; *e != nullptr; ++e) now.emplace_back(*e);
    for (const std::string& entry : now) unsetenv(entry.substr(0, entry.find('=')).c_str());
    for (const std::string& entry : saved_) {
      const size_t eq = entry.find('=');
      setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  std::vector<std::string> saved_;
};

// A fresh folder under the system's temporary folder, removed with its
// contents on destruction.
class Scratch {
 public:
  Scratch() {
    std::string templ = (std::filesystem::temp_directory_path() / "qxws.XXXXXX").string();
    root_ = mkdtemp(templ.data()) != nullptr ? templ : std::string();
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& rel) const { return root_ + "/" + rel; }

  // Makes <root>/<rel> with its parents; answers the full path.
  std::string dir(const std::string& rel) const {
    std::filesystem::create_directories(path(rel));
    return path(rel);
  }

  // Points `variable` at <root>/<rel> and makes <root>/<rel>/kelpo.
  std::string workspace(const char* variable, const std::string& rel) const {
    dir(rel + "/kelpo");
    setenv(variable, path(rel).c_str(), 1);
    return path(rel);
  }

 private:
  std::string root_;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

inline std::string le32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                     static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
  return std::string(b, 4);
}

inline std::string record(const std::string& s) { return le32(static_cast<int32_t>(s.size())) + s; }

}  // namespace ws_test
