// ENode files: the binary form of a QX_Node tree whose every text (names,
// attribute triples, contents) is a secret-string record under a key object.
// Tagged records, native little-endian int32, no header, no padding; a
// child's record sits inside its parent's. The caller owns the trees and the
// open files; the key is only pointed to (null means the global string key).
//
//   emptyElement: 1, name, [3, n, n x (name, value, bracketPart)], 6
//   other nodes:  2, name, [3, n, triples], 4, content, [5, m, m records], 0
// Children are stored only for a node whose hasChildren flag is set.
#pragma once

#include <cstdio>
#include <string>

#include "qxapi/foundation/cert_key.h"
#include "qxapi/foundation/markup_node.h"

namespace qxapi::io {

// Nesting levels a file may hold (the root is level 1). It bounds the reader's
// recursion on untrusted files; trees deeper than this are not written either,
// so everything written can be read back.
constexpr int kMaxENodeDepth = 256;

// Writes the record of `node` and its stored subtree at the position of
// `file`. Writes nothing for a null node or file, for a tree deeper than
// kMaxENodeDepth, or without a key that has values and signs (the given one,
// else the global string key). A failed write shows in ferror(file).
void saveENode(const QX_Node* node, FILE* file, const certificate::QX_CertKey* key);

// Creates or truncates `path` (either separator) and writes the tree there.
// 1 done; 0 for a null node, a too-deep tree or no usable key (the path is
// then not touched), a path that cannot be opened, or a failed write or close.
int saveENode(const QX_Node* node, const std::string& path, const certificate::QX_CertKey* key);

// Reads one record with its subtree from the position of `file`; the caller
// owns the new tree. Null for a null file and for a damaged one: a record cut
// short, a negative count or one larger than the bytes left can hold, or
// nesting deeper than kMaxENodeDepth; null too when a text holds codes but
// there is no usable key to decode them. An unknown tag where an optional block
// may start ends the record, as a missing content block does.
QX_Node* takeENode(FILE* file, const certificate::QX_CertKey* key);

}  // namespace qxapi::io
