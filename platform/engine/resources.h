// How the engine finds and reads its resource files (layouts, sprite sheets,
// images). A resolver maps a name to a readable path; by default it is the
// file utilities' search paths, then a few fixed roots. A host or a test may
// install its own.
// Single-threaded: set the resolver before the first scene is built.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/geometry.h"

namespace engine {

// Maps a resource name to a path the C library can open, or "" when absent.
using ResourceResolver = std::function<std::string(const std::string& name)>;

// Installs `resolver`; an empty function restores the default resolver.
void setResourceResolver(ResourceResolver resolver);

// The default resolver asks the file utilities first (their search paths,
// then the name as given); failing that it tries the name as given and
// then these roots, in order. Starts as {"res"}.
void setResourceSearchRoots(const std::vector<std::string>& roots);

// Path of `name` through the current resolver, "" when it does not exist.
std::string resolveResource(const std::string& name);

// Whole content of `name`; false (and `out` emptied) when it cannot be read.
bool readResource(const std::string& name, std::string* out);

// Pixel size of the PNG image `name`; false when it is missing or not a PNG.
bool readImageSize(const std::string& name, Size* size);
// The same for a caller that has resolved `name` to `path` already.
bool readImageSizeAt(const std::string& name, const std::string& path, Size* size);

// Preloaded images, as a texture cache keeps them: a screen looks its
// pictures up once when it is built, so that showing one later reads
// nothing from disk. While preloaded, `name` resolves to the path found then
// and has the size read then. Counted: each preload is undone by one unload.
// False (nothing kept) when the image cannot be found.
bool preloadImage(const std::string& name);
void unloadImage(const std::string& name);
size_t preloadedImageCount();

}  // namespace engine
