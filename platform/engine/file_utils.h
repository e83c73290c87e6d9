// File access for the game: ordered search paths that turn a resource name
// into a path, whole-file reads and writes, and the per-user writable folder.
// It checks no name: callers pass paths from content through path_guard first.
// Once content roots are set, what it finds stays inside them: see
// setContentRoots. One process-wide instance; engine thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  // A file larger than this is not one of ours; reading it gives nothing.
  static constexpr size_t kMaxReadBytes = size_t{256} << 20;

  static FileUtils& getInstance();

  // Search paths, tried in order; each is a folder, relative to the working
  // folder or absolute. A trailing '/' is dropped.
  void addSearchPath(const std::string& path);
  void setSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

  // The path of an existing file or folder named `name`, "" when none is
  // found. An absolute name stands for itself. A relative name is tried under
  // each search path in order; a name whose first segment is the last segment
  // of a search path ("res/Sprites/a.png" with search path ".../res") is also
  // tried under that path without it; last, the name as given, relative to
  // the working folder (to the first content root when roots are set). A
  // candidate that isPathConfined refuses counts as missing.
  std::string fullPathForFilename(const std::string& name) const;

  // Confines what is found here to `roots` and the writable folder: a path
  // whose real location (every symbolic link followed) lies outside all of
  // them counts as missing, and relative search paths and the bare-name
  // fallback resolve against roots[0] instead of the working folder. The
  // roots should exist when set. Empty (the default) confines nothing.
  void setContentRoots(const std::vector<std::string>& roots);
  const std::vector<std::string>& getContentRoots() const { return contentRoots_; }
  // True when no roots are set, or when `path` exists and its real path lies
  // under a content root or the writable folder (on a separator boundary).
  bool isPathConfined(const std::string& path) const;

  // The whole content of the file that `name` resolves to; empty when it is
  // missing, not a regular file, unreadable or above kMaxReadBytes.
  std::string getStringFromFile(const std::string& name) const;
  std::vector<unsigned char> getDataFromFile(const std::string& name) const;
  // The same read, saying why it gave nothing: false with `why` "" when no
  // file of that name is found, else one phrase ("a FIFO", "a folder", "a
  // device", "empty", "a link out of the content folders", "larger than the
  // read limit" or the system's error text).
  bool readFile(const std::string& name, std::string* out, std::string* why) const;

  // Replaces the file at `path` (not resolved) with `data`: written to a
  // temporary file beside it, then renamed over it, so readers see the old
  // content or the new one, never a part (platform::replaceFile). The folder
  // must exist; a link, FIFO or folder at `path` is refused. False on any
  // failure, leaving an earlier file as it was.
  bool writeStringToFile(const std::string& data, const std::string& path) const;
  bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const;

  // The folder the game may write to, without a trailing '/', created (with
  // its parents) when first asked for. Defaults to $XDG_DATA_HOME/quizgame,
  // else ~/.local/share/quizgame; the host may choose another, and setting
  // "" goes back to the default. Missing folders are created 0700.
  std::string getWritablePath() const;
  void setWritablePath(const std::string& path);

  // `path` is used as given, not resolved.
  bool isFileExist(const std::string& path) const;
  bool isDirectoryExist(const std::string& path) const;
  // Creates `path` and its missing parents, private to the user (0700: the
  // game creates folders only for the player's data); true when it exists as
  // a folder afterwards (an existing folder is fine).
  bool createDirectory(const std::string& path) const;

  // The form of `path` to give the C library's fopen (the same on this
  // system, where '/' is the separator the callers already use).
  std::string getSuitableFOpen(const std::string& path) const { return path; }

 private:
  FileUtils() = default;

  // `folder` as searched: a relative one lies under the first content root.
  std::string searchFolder(const std::string& folder) const;
  // fullPathForFilename; `refused` (when given) tells that a candidate
  // existed but lay outside the roots.
  std::string resolve(const std::string& name, bool* refused) const;

  std::vector<std::string> searchPaths_;
  std::vector<std::string> contentRoots_;      // as given
  std::vector<std::string> realContentRoots_;  // their real paths
  mutable std::string writablePath_;           // "" until chosen or first asked for
};

}  // namespace engine
