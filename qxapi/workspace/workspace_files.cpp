#include "qxapi/workspace/workspace_files.h"

#include <cerrno>

#include "qxapi/foundation/path_guard.h"

namespace qxapi::workspace::detail {

bool loadTableFile(const std::string& path, io::QX_Arch& table) {
  FILE* f = fopen(guard::toSystemPath(path).c_str(), "rb");
  if (f == nullptr) {
    if (errno != ENOENT) return false;
    table = io::QX_Arch();
    return true;
  }
  const bool ok = table.loadData(f) == 1 && !ferror(f);
  fclose(f);
  return ok;
}

bool writeInt32(FILE* file, int32_t v) { return fwrite(&v, sizeof v, 1, file) == 1; }

bool readInt32(FILE* file, int32_t* v) { return fread(v, sizeof *v, 1, file) == 1; }

}  // namespace qxapi::workspace::detail
