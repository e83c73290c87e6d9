// One input drives the database side: as a connection text (paths only from
// one-component names), as sql_request and statement-file text, and as a
// sequence of table-store operations whose written store must read back
// through the markup reader with every value of every field as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_streams.h"
#include "qxapi/foundation/cert_key.h"
#include "qxapi/foundation/markup_reader.h"
#include "qxapi/workspace/database.h"
#include "qxapi/workspace/sql.h"

namespace {

using fuzz::check;

constexpr size_t kMaxInput = 8192;

std::filesystem::path& scratch() {
  static std::filesystem::path p;
  return p;
}

// Built once and shared: the initializer writes this key to access.key, and checkStatements opens
// its database with the same object.
qxapi::certificate::QX_CertKey& accessKey() {
  static qxapi::certificate::QX_CertKey key(8, 2);
  return key;
}

// Needs LOCALAPPDATA to be "L", the first part of the expected path. Deposit f and name n, for
// example, must give L\kelpo\U0\dashboard\f\n\n.db. Whatever the text, exist() must answer 0 here.
void checkConnection(const std::string& text) {
  qxapi::database::QX_DO db(text, "u", "p");
  const std::string path = db.getPath();
  if (!path.empty()) {
    const std::string name = db.getDatabaseName();
    const std::string deposit = db.getDepositFolder();
    check(path == "L\\kelpo\\U0\\dashboard\\" + deposit + "\\" + name + "\\" + name + ".db");
    check(name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos);
    check(deposit != "." && deposit != ".." && deposit.find_first_of("/\\:") == std::string::npos);
  }
  check(db.exist() == 0);
}

void checkStatements(const std::string& text) {
  qxapi::sql::sql_request(text);
  const std::filesystem::path file = scratch() / "statements.sql";
  FILE* f = fopen(file.c_str(), "wb");
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
  // The scratch root holds access.key under f/n, matching the deposit folder and name in the
  // connection text. It is in force only while db is constructed; "L" is put back at once because
  // the next checkConnection depends on it.
  setenv("LOCALAPPDATA", scratch().c_str(), 1);
  qxapi::database::QX_DO db(&accessKey(), "DBNAME=n;DEPOSITFOLDER=f", "u", "p");
  setenv("LOCALAPPDATA", "L", 1);
  check(db.exist() == 1);
  db.queryFromFile(file.string());
  check(db.getRows().empty());
}

// Byte-driven operations on a store; names come from a small alphabet so
// that operations meet the same tables and fields.
void checkStore(const uint8_t* data, size_t size) {
  qxapi::sql::QX_SQL store("d");
  size_t i = 0;
  // Past the end this yields 0, so an operation cut short by the input still completes. The outer
  // loop ends because each pass takes at least one byte.
  auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
  auto name = [&]() { return std::string(1, static_cast<char>('a' + next() % 3)); };
  auto value = [&]() {
    // The first byte gives a length of 0 to 7: a byte of 10 asks for two characters. The value is
    // shorter if the input runs out.
    const size_t n = next() % 8;
    std::string v;
    for (size_t k = 0; k < n && i < size; ++k) v.push_back(static_cast<char>(next()));
    return v;
  };
  while (i < size) {
    switch (next() % 4) {
      case 0:
        store.createTable(name());
        break;
      case 1: {
        // Names are drawn into locals first because the evaluation order of function arguments is
        // unspecified; drawing them inside the call could make one input mean different operations
        // under different compilers.
        const std::string t = name();
        const std::string f = name();
        store.addField(t, f, value());
        break;
      }
      default: {
        // Looks again at the byte the switch has just taken, so it must come before any further
        // draw. A byte of 6 leaves 2 and inserts; 7 leaves 3 and removes.
        const bool insert = data[i - 1] % 4 == 2;
        QX_Node row("row");
        row.addAttribute("table", name());
        // Runs one to three times, and the same field name may be drawn more than once for a row.
        for (int k = next() % 3; k >= 0; --k) {
          const std::string f = name();
          row.addAttribute(f, value());
        }
        if (insert) {
          store.insert(&row);
        } else {
          store.remove(&row);
        }
      }
    }
  }
  const std::filesystem::path file = scratch() / "store.xml";
  store.getRoot()->saveNode(file.string(), 0, true);
  FILE* f = fopen(file.c_str(), "rb");
  check(f != nullptr);
  bool isComment = false;
  QX_Node* back = takeNode(f, isComment);
  fclose(f);
  check(back != nullptr);
  const QX_Node* root = store.getRoot();
  // Tables, fields and rows are matched by position, so order must survive the round trip; each
  // count is checked before it is used to index the tree read back.
  check(back->children.size() == root->children.size());
  for (size_t t = 0; t < root->children.size(); ++t) {
    const QX_Node* a = root->children[t];
    const QX_Node* b = back->children[t];
    check(b->children.size() == a->children.size());
    size_t rows = a->children.empty() ? 0 : a->children[0]->children.size();
    for (size_t k = 0; k < a->children.size(); ++k) {
      check(a->children[k]->children.size() == rows);  // fields stay aligned
      check(b->children[k]->children.size() == rows);
      for (size_t r = 0; r < rows; ++r) {  // every value as it was stored
        check(qxapi::sql::itemValue(b->children[k]->children[r]) ==
              qxapi::sql::itemValue(a->children[k]->children[r]));
      }
    }
  }
  delete back;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  namespace fs = std::filesystem;
  scratch() = fs::temp_directory_path() / ("qx_db_fuzz." + std::to_string(getpid()));
  // Registered after the first scratch() call has constructed the path, so it runs before that
  // static is destroyed. The error_code form keeps a failed removal from throwing during exit.
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(scratch(), ec);
  });
  fs::create_directories(scratch() / "kelpo" / "U0" / "profile" / "f" / "n");
  accessKey() >> (scratch() / "kelpo" / "U0" / "profile" / "f" / "n" / "access.key").string();
  setenv("LOCALAPPDATA", "L", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkConnection(text);
  checkStatements(text);
  checkStore(data, size);
  return 0;
}
