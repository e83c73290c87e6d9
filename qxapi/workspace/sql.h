// A small table store kept as a markup tree ("database" > "table" > "field" >
// "item") that can be written as a markup text file. Row i of a table is the
// i-th item of every field. An item holds its value as its content, except a
// value the markup reader would not give back from a content (one holding a
// tab, line feed or carriage return, or spaces only): that one is held in the
// item's "value" attribute, so that a written store reads back as it was;
// itemValue reads either form. The store owns its tree and is not copyable.
// Table and field names compare without regard to case. One caller at a time.
#pragma once

#include <cstdint>
#include <string>

#include "qxapi/foundation/markup_node.h"
#include "qxapi/foundation/path_helpers.h"

namespace qxapi::sql {

class QX_SQL {
 public:
  explicit QX_SQL(const std::string& databaseName);
  QX_SQL(const QX_SQL&) = delete;
  QX_SQL& operator=(const QX_SQL&) = delete;
  // Writes the tree as applyChange does, then frees it.
  ~QX_SQL();

  // Prints the statement as a line; 0.
  int execute(const std::string& statement);
  // Appends a table (also when one of that name exists); 0.
  int createTable(const std::string& table);
  // Appends a field with one empty item per existing row, unless the table
  // is missing ("No table name ...") or the field exists ("Field name ...
  // already exist us ..."); 0.
  int addField(const std::string& table, const std::string& field, const std::string& type);
  // `row`: attribute "table" names the table, the others hold the values by
  // field name. 1 when added; 0 for a missing table or a value holding '<',
  // which would not read back as an item's text.
  int insert(const QX_Node* row);
  int insert(const std::string&, const std::string&) { return 0; }
  // Removes the first row equal in every field that `row` names: 1 when one
  // was removed, 0 otherwise (also when `row` names no field).
  int remove(const QX_Node* row);
  int update(const QX_Node*) { return 0; }
  int drop() { return 0; }
  // Writes the tree to the storage path unless that is "@memory"; 1.
  int applyChange();
  // Writes the tree to "D:/db/database.xml".
  void save();
  void save(const io::QX_PathOut&) {}
  void saveIndexed() {}
  void saveIndexed(const io::QX_PathPoint&) {}

  const QX_Node* getRoot() const { return root_; }
  const std::string& getStoragePath() const { return storagePath_; }

 private:
  QX_Node* findTable(const std::string& name) const;
  // The table `row` names; null, after "No table name ...", when there is none.
  QX_Node* tableFor(const QX_Node* row) const;

  std::string storagePath_ = "@memory";
  QX_Node* root_ = nullptr;
  [[maybe_unused]] uint32_t number_ = 0;  // no operation reads it
};

// The value an item of the store holds, in memory or read back from a file.
const std::string& itemValue(const QX_Node* item);

// Prints every statement of `text` ended by ';', the ';' included, with no
// separator; what follows the last ';' is dropped. 1.
int sql_request(const std::string& text);

}  // namespace qxapi::sql
