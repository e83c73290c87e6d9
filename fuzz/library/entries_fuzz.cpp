// Fuzzes reading package entries: the input is written to a scratch file and
// opened as a package; every loader runs on every entry, then the archive
// looks each stored path up (inside_open, both getFileData forms) and
// extracts everything into a scratch folder. Nothing may appear beside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/fuzz_streams.h"
#include "qxapi/foundation/string_key.h"
#include "qxapi/library/archive.h"
#include "qxapi/library/lib_file.h"
#include "qxapi/library/library.h"

namespace fs = std::filesystem;
using namespace qxapi::library;
using namespace qxapi::certificate;

namespace {

int64_t fixedClock() { return 1700000000; }

void everyLoader(QX_Library& lib, int id) {
  LIB_FILE w = lib.openFile(id);
  QX_Oscillation values;
  loadOscillation(&values, w);
  w = lib.openFile(id);
  QX_Oscillator signs;
  loadOscillator(&signs, w);
  w = lib.openFile(id);
  QX_CertKey key;
  loadCertKey(&key, w);
  w = lib.openFile(id);
  QX_SecretString s;
  loadSecretString(&s, w);
  w = lib.openFile(id);
  QX_BufferArray b;
  if (loadBufferArray(&b, w) == 1) b.unshake();
  w = lib.openFile(id);
  std::unique_ptr<QX_Node> node(takeENode(w, nullptr));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path area =
      fs::temp_directory_path() / ("qx_entries_fuzz_" + std::to_string(getpid()));
  static bool ready = [] {
    updateStringKey();
    QX_PrestationManager::setClockSource(fixedClock);
    fs::create_directories(area);
    return true;
  }();
  (void)ready;
  const std::string path = (area / "in.qxl").string();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  auto* lib = new QX_Library;
  if (lib->init(path, LIBRARY_READ_MODE, -1) == 1) {
    const int64_t n = lib->size();
    for (int64_t id = 1; id <= n && id <= 64; ++id) everyLoader(*lib, static_cast<int>(id));
    qxapi::archive::QX_Archive archive(lib);
    for (int64_t id = 1; id <= n && id <= 64; ++id) {
      LIB_FILE w = lib->openFile(static_cast<int>(id));
      QX_SecretString name, entryPath;
      loadSecretString(&name, w);
      loadSecretString(&entryPath, w);
      const std::string p = entryPath.getString();
      archive.inside_open(name.getString(), true);
      archive.getFileDataFromSecretString(p);
      int64_t length = 0;
      std::free(archive.getFileData(p, &length));
    }
    archive.extract("", (area / "out").string() + "/");
    // Only the package and the extraction folder may stand in the area.
    for (const auto& e : fs::directory_iterator(area)) {
      const std::string leaf = e.path().filename().string();
      fuzz::check(leaf == "in.qxl" || leaf == "out");
    }
    fs::remove_all(area / "out");
  } else {
    delete lib;
  }
  std::remove(path.c_str());
  return 0;
}
