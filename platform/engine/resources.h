// How the engine finds and reads its resource files (layouts, sprite sheets,
// images). The engine owns no file policy of its own: a resolver maps a name
// to a readable path, and the host may install its own (the file utilities).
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

// Roots the default resolver searches, in order, after the file utilities'
// search paths and the name as given (relative to the working folder).
// Starts as {"res"}.
void setResourceSearchRoots(const std::vector<std::string>& roots);

// Path of `name` through the current resolver, "" when it does not exist.
std::string resolveResource(const std::string& name);

// Whole content of `name`; false (and `out` emptied) when it cannot be read.
bool readResource(const std::string& name, std::string* out);

// Pixel size of the PNG image `name`; false when it is missing or not a PNG.
bool readImageSize(const std::string& name, Size* size);

}  // namespace engine
