// The global string key: the process-wide default key of secret strings, and
// the built-in key object GLOBAL_QUICK_CERT_KEY that start-up installs as it.
// The global key is not owned: the key set must outlive every secret string
// made while it is set. It is written at start-up and only read afterwards
// (no lock). The built-in key is built on first use, so it already exists
// when any static initialiser touches it, and it lives until the process ends.
#pragma once

#include <cstdio>

#include "qxapi/foundation/cert_key.h"

namespace qxapi::certificate {

// The global string key now points to `key` (not copied, not owned). Answers 1.
int setGlobalStringKey(const QX_CertKey& key);
// Only the address is kept, so a temporary key would dangle at once.
int setGlobalStringKey(const QX_CertKey&& key) = delete;
// The global string key becomes null.
void detachGlobalStringKey();
// The current global string key, or null.
const QX_CertKey* globalStringKey();

// The built-in key (100 values, 5 signs). The environment variable
// QX_STRING_KEY_FILE may name a key file whose tables replace the built-in
// ones; it is read once, on first use.
const QX_CertKey& builtInCertKey();

// Builds the built-in key: the built-in tables, or those of the key file at
// `keyFile` when it is non-null and non-empty. A key file that cannot be read
// or holds no value or no sign is reported on `err` (its path only, never key
// material) and the built-in tables are kept. builtInCertKey() calls this
// once, with stderr (C stdio is usable during static initialisation).
QX_CertKey makeBuiltInCertKey(const char* keyFile, FILE* err);

// A 100-entry table kept for the stored-data format; nothing reads it.
extern const int oscillation[100];

}  // namespace qxapi::certificate

// The built-in key object, usable from any static initialiser.
#define GLOBAL_QUICK_CERT_KEY (::qxapi::certificate::builtInCertKey())

// Installs GLOBAL_QUICK_CERT_KEY as the global string key. Answers 1.
int updateStringKey();
