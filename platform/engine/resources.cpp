/*
 * Turns resource names into paths, file contents and PNG sizes. Names go through
 * resolveResource(), which answers from the preloaded table first, then from an installed
 * resolver, and otherwise from the default search. readResource() and readImageSize() build on
 * that path, so a preloaded name keeps its path even after the resolver or the roots change. The
 * table, the roots and the resolver are function-local statics shared by all callers without
 * locking.
 */
#include "platform/engine/resources.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "platform/engine/file_utils.h"

namespace engine {
namespace {

// Resources are small text sheets and layouts; anything larger is refused
// rather than read whole into memory.
constexpr std::streamoff kMaxResourceBytes = std::streamoff{64} * 1024 * 1024;

// Allocated once and never deleted, so the reference stays valid even for code that runs during
// static destruction.
std::vector<std::string>& searchRoots() {
  static std::vector<std::string>* roots = new std::vector<std::string>{"res"};
  return *roots;
}

struct PreloadedImage {
  std::string path;
  Size size;
  // False when the path was found but no PNG header could be read; size queries then fail without
  // opening the file again.
  bool sized = false;
  unsigned count = 0;
};

std::unordered_map<std::string, PreloadedImage>& preloaded() {
  static auto* images = new std::unordered_map<std::string, PreloadedImage>();
  return *images;
}

const PreloadedImage* findPreloaded(const std::string& name) {
  const auto& images = preloaded();
  if (images.empty()) return nullptr;
  const auto found = images.find(name);
  return found == images.end() ? nullptr : &found->second;
}

ResourceResolver& customResolver() {
  static ResourceResolver* resolver = new ResourceResolver();
  return *resolver;
}

bool isRegular(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A regular file the file utilities' confinement lets the engine read.
bool isRegularFile(const std::string& path) {
  return isRegular(path) && FileUtils::getInstance().isPathConfined(path);
}

std::string defaultResolve(const std::string& name) {
  if (name.empty()) return std::string();
  // The file utilities' search paths come first: the launch step and the
  // host set them, so layouts and images are found wherever sounds and
  // content files are, whatever the working folder.
  // What they find has passed their confinement check already.
  const std::string found = FileUtils::getInstance().fullPathForFilename(name);
  if (isRegular(found)) return found;
  if (isRegularFile(name)) return name;
  // An absolute name is not joined to the roots, so its search ends here.
  if (name[0] == '/') return std::string();
  // Names that already carry the "res/" folder are also tried under the roots.
  static const std::string kResPrefix = "res/";
  // With root "/data", the name "res/ui/a.png" is tried as "/data/res/ui/a.png" and then, without
  // its prefix, as "/data/ui/a.png".
  const bool carriesRes = name.compare(0, kResPrefix.size(), kResPrefix) == 0;
  for (const std::string& root : searchRoots()) {
    std::string path = root.empty() ? name : root + "/" + name;
    if (isRegularFile(path)) return path;
    if (carriesRes) {
      path = root + "/" + name.substr(kResPrefix.size());
      if (isRegularFile(path)) return path;
    }
  }
  return std::string();
}

uint32_t bigEndian32(const unsigned char* p) {
  // Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would
  // overflow a signed int. Bytes 00 00 01 80 give 256 + 128 = 384.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

void setResourceResolver(ResourceResolver resolver) { customResolver() = std::move(resolver); }

void setResourceSearchRoots(const std::vector<std::string>& roots) { searchRoots() = roots; }

std::string resolveResource(const std::string& name) {
  if (const PreloadedImage* image = findPreloaded(name)) return image->path;
  const ResourceResolver& custom = customResolver();
  // A custom resolver has the last word: when it returns "", the default search is not tried.
  return custom ? custom(name) : defaultResolve(name);
}

bool readResource(const std::string& name, std::string* out) {
  out->clear();
  const std::string path = resolveResource(name);
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  // A failed tellg() gives -1 and is caught here; the upper bound must be checked before the
  // resize below allocates the memory.
  if (length < 0 || length > kMaxResourceBytes) return false;
  in.seekg(0, std::ios::beg);
  out->resize(static_cast<size_t>(length));
  // An empty file skips the read and counts as success; a short read empties `out` so that no
  // partial content is returned.
  if (length > 0 && !in.read(&(*out)[0], length)) {
    out->clear();
    return false;
  }
  return true;
}

bool readImageSize(const std::string& name, Size* size) {
  return readImageSizeAt(name, resolveResource(name), size);
}

bool readImageSizeAt(const std::string& name, const std::string& path, Size* size) {
  // A preloaded entry wins over `path`, even when its answer is that the size is unknown. On
  // failure `size` is left untouched.
  if (const PreloadedImage* image = findPreloaded(name)) {
    if (image->sized) *size = image->size;
    return image->sized;
  }
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
  unsigned char head[24];
  // Only the first 24 bytes are read, so a shorter file fails here and the pixel data is never
  // touched.
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i) {
    if (head[i] != kSignature[i]) return false;
  }
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
  *size =
      Size(static_cast<float>(bigEndian32(head + 16)), static_cast<float>(bigEndian32(head + 20)));
  return true;
}

bool preloadImage(const std::string& name) {
  auto& images = preloaded();
  const auto found = images.find(name);
  if (found != images.end()) {
    ++found->second.count;
    return true;
  }
  PreloadedImage image;
  image.path = resolveResource(name);
  if (image.path.empty()) return false;
  // The entry is not in the table yet, so this reads the header from disk. Inserting it first
  // would make the lookup return its own unset size.
  image.sized = readImageSize(name, &image.size);
  image.count = 1;
  images.emplace(name, std::move(image));
  return true;
}

void unloadImage(const std::string& name) {
  auto& images = preloaded();
  const auto found = images.find(name);
  if (found == images.end()) return;
  // After two preloads the first unload leaves count at 1 and the second erases the entry; a name
  // that is not preloaded was ignored above.
  if (--found->second.count == 0) images.erase(found);
}

size_t preloadedImageCount() { return preloaded().size(); }

}  // namespace engine
