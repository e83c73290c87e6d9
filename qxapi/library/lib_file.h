// The read window over one entry of an open content package, and the
// loaders that fill the library's coded objects (key tables, key objects,
// secret strings, scrambled buffers, node trees) from it in their file forms.
// A window is three words and copied freely; it holds no position of its own
// (the package file's position is shared by every window of the package) and
// does not own the file. Single-threaded: one window of a package at a time.
#pragma once

#include <cstdint>
#include <cstdio>

#include "qxapi/foundation/buffer_array.h"
#include "qxapi/foundation/cert_key.h"
#include "qxapi/foundation/markup_node.h"
#include "qxapi/foundation/secret_string.h"

namespace qxapi::library {

class LIB_FILE {
 public:
  LIB_FILE() = default;
  void setData(FILE* file, int64_t start, int64_t end);

  // Reads from the current position without passing the entry's end: count
  // items when they fit; otherwise the bytes left, and the result then counts
  // bytes. 0 outside the entry.
  uint64_t read(void* buffer, uint64_t size, uint64_t count);
  int64_t tell() const;
  // whence 0 from the start, 1 from the current position, 2 from the end;
  // the target must lie in [start, end]. 0 done, -1 otherwise (position kept).
  int seek(int64_t offset, int whence);
  int64_t length() const { return end_ - start_; }
  // Bytes between the current position and the end; 0 outside the entry.
  int64_t remaining() const;
  bool exist() const { return file_ != nullptr; }
  bool empty() const { return file_ == nullptr; }

  FILE* file() const { return file_; }
  int64_t start() const { return start_; }
  int64_t end() const { return end_; }

 private:
  FILE* file_ = nullptr;
  int64_t start_ = 0;
  int64_t end_ = 0;
};

// Each loader reads at the window's position and leaves it after the record.
// 1 done; 0 for an empty window, a negative count, or a record cut by the
// entry's end, and the target is then left as the file readers leave theirs
// (key tables, keys and strings unchanged, a scrambled buffer empty).
int loadOscillation(certificate::QX_Oscillation* table, LIB_FILE& window);
int loadOscillator(certificate::QX_Oscillator* table, LIB_FILE& window);
int loadCertKey(certificate::QX_CertKey* key, LIB_FILE& window);
int loadSecretString(certificate::QX_SecretString* s, LIB_FILE& window);
int loadBufferArray(certificate::QX_BufferArray* buffer, LIB_FILE& window);
// One ENode record with its subtree, decoded with `key` (null: the global
// string key); null for an empty window or a damaged record. The caller owns it.
QX_Node* takeENode(LIB_FILE& window, const certificate::QX_CertKey* key);

}  // namespace qxapi::library
