// Reads one input as each record of the cipher toolkit: a key image from
// memory and a key file, a byte-wide key file, a secret string from memory
// and from a file, and a scrambled buffer record; then decodes what loaded.
// What loads must write back to a record that reads to the same object.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_streams.h"
#include "qxapi/foundation/buffer_array.h"
#include "qxapi/foundation/cert_key.h"
#include "qxapi/foundation/secret_string.h"

namespace {

using fuzz::check;
using fuzz::written;

using namespace qxapi::certificate;

// Inputs past this many bytes add nothing but time per run.
constexpr size_t kMaxInput = 1 << 16;

template <typename Read>
bool readBack(const std::string& bytes, Read read) {
  FILE* f = fuzz::openInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (f == nullptr) return false;
  const bool ok = read(f);
  std::fclose(f);
  return ok;
}

const QX_CertKey& tinyKey() {
  static const int32_t kValues[] = {3, -7, 2000000000};
  static const int32_t kSigns[] = {1, 0};
  static const QX_CertKey key(QX_Oscillation(kValues, 3), QX_Oscillator(kSigns, 2));
  return key;
}

// The decoded text of `s`, coded again under the same key, decodes the same.
void checkSecret(const QX_SecretString& s) {
  const std::string text = s.getString();
  if (text.empty() || s.getKey() == nullptr || !s.getKey()->usable()) return;
  QX_SecretString again(s.getKey(), text);
  const std::string cut = text.substr(0, text.find('\0'));
  check(again.getString() == cut);
  check(again == cut);
}

void fuzzCertKey(const uint8_t* data, size_t size) {
  QX_CertKey key;
  const int fromMemory = key.loadFromMemory(reinterpret_cast<const char*>(data), size);
  if (fromMemory == 1) {
    std::vector<char> image(static_cast<size_t>(key.getInMemorySize()));
    check(key.saveToMemory(image.data()) == 1);
    QX_CertKey again;
    check(again.loadFromMemory(image.data(), image.size()) == 1);
    check(again == key);
    check(again.getOscillator() == key.getOscillator());
    // The key file is the same bytes as the image.
    check(written([&](FILE* f) { key >> f; }) == std::string(image.data(), image.size()));
    if (key.usable()) {
      QX_SecretString s(&key, "");
      if (s.loadFromMemory(image.data(), image.size()) == 1) checkSecret(s);
    }
  }
  // The key file reader agrees with the memory reader.
  FILE* f = fuzz::openInput(data, size);
  if (f == nullptr) return;
  QX_CertKey fromFile;
  const int fromStream = fromFile << f;
  std::fclose(f);
  check(fromStream == fromMemory);
  if (fromStream == 1) {
    check(fromFile == key && fromFile.getOscillator() == key.getOscillator());
  }
}

void fuzzMonoKey(const uint8_t* data, size_t size) {
  FILE* f = fuzz::openInput(data, size);
  if (f == nullptr) return;
  QX_MonoBitsCertKey key;
  const int ok = key << f;
  std::fclose(f);
  if (ok != 1) return;
  const std::string bytes = written([&](FILE* out) { key >> out; });
  QX_MonoBitsCertKey again;
  check(readBack(bytes, [&](FILE* in) { return (again << in) == 1; }));
  check(again == key && again.getOscillator() == key.getOscillator());
  // The keyed byte helpers undo themselves under the loaded key.
  std::string plain(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
  std::string work = plain;
  rotate(work.data(), static_cast<int>(work.size()), &key);
  unrotate(work.data(), static_cast<int>(work.size()), &key);
  check(work == plain);
  auto* u = reinterpret_cast<unsigned char*>(work.data());
  rotate(u, static_cast<int>(work.size()), &key);
  unrotate(u, static_cast<int>(work.size()), &key);
  check(work == plain);
}

void fuzzSecretString(const uint8_t* data, size_t size) {
  QX_SecretString s(&tinyKey(), "");
  if (s.loadFromMemory(reinterpret_cast<const char*>(data), size) == 1) {
    std::vector<char> image(static_cast<size_t>(s.getInMemorySize()));
    check(s.saveToMemory(image.data()) == 1);
    QX_SecretString again(&tinyKey(), "");
    check(again.loadFromMemory(image.data(), image.size()) == 1);
    check(again.size() == s.size() && again.getString() == s.getString());
    checkSecret(s);
  }
  FILE* f = fuzz::openInput(data, size);
  if (f == nullptr) return;
  QX_SecretString fromFile(&tinyKey(), "");
  const int ok = fromFile << f;
  std::fclose(f);
  if (ok == 1) check(fromFile.getString() == s.getString());
}

void fuzzBufferArray(const uint8_t* data, size_t size) {
  FILE* f = fuzz::openInput(data, size);
  if (f == nullptr) return;
  QX_BufferArray b;
  const int ok = b << f;
  std::fclose(f);
  if (ok != 1) return;
  const std::string bytes = written([&](FILE* out) { b >> out; });
  QX_BufferArray again;
  check(readBack(bytes, [&](FILE* in) { return (again << in) == 1; }));
  check(written([&](FILE* out) { again >> out; }) == bytes);
  // Undo whatever the record says was applied, then line-wise helpers.
  b.uncript();
  b.unshake();
  b.restoreBlocks();
  for (int line = 0; line < b.lineLength() && line < 64; ++line) {
    b.swapLine(line);
    b.swap(line);
    b.at(static_cast<unsigned long>(line), 0);
  }
  b.swapLastLine();
  b.inverseBlocks();
  b.restoreBlocks();
  // A fresh scramble of what loaded comes back to the same bytes.
  const std::string before(b.getBuffer() != nullptr ? b.getBuffer() : "",
                           static_cast<size_t>(b.size()));
  b.clear();
  if (!before.empty()) {
    char* copy = static_cast<char*>(std::malloc(before.size()));
    check(copy != nullptr);
    std::memcpy(copy, before.data(), before.size());
    QX_BufferArray fresh(copy, static_cast<int>(before.size()), false, true);
    fresh.cript();
    fresh.uncript();
    check(std::string(fresh.getBuffer(), before.size()) == before);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  fuzzCertKey(data, size);
  fuzzMonoKey(data, size);
  fuzzSecretString(data, size);
  fuzzBufferArray(data, size);
  return 0;
}
