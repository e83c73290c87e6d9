// Fuzzes ENode reading from a C file over the input bytes, under a tiny key.
// Whatever tree is read must write out and read back again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "qxapi/foundation/cert_key.h"
#include "qxapi/foundation/markup_node.h"
#include "qxapi/foundation/node_tree_file.h"

using qxapi::certificate::QX_CertKey;
using qxapi::certificate::QX_Oscillation;
using qxapi::certificate::QX_Oscillator;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int32_t kValues[] = {10, 20};
  static const int32_t kSigns[] = {1, 0, 1};
  static const QX_CertKey key(QX_Oscillation(kValues, 2), QX_Oscillator(kSigns, 3));
  if (size == 0) return 0;
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (in == nullptr) return 0;
  std::unique_ptr<QX_Node> tree(qxapi::io::takeENode(in, &key));
  std::fclose(in);
  if (!tree) return 0;

  FILE* out = std::tmpfile();
  if (out == nullptr) return 0;
  qxapi::io::saveENode(tree.get(), out, &key);
  std::rewind(out);
  std::unique_ptr<QX_Node> again(qxapi::io::takeENode(out, &key));
  std::fclose(out);
  if (!again) std::abort();
  return 0;
}
