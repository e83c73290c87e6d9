#include "qxapi/workspace/sql.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <cstdio>

namespace qxapi::sql {
namespace {

const std::string kEmpty;

// qxNamesMatch(a, b, false) (strcasecmp), inline: every row looks up its
// table and each field's value by name, and names mostly match byte for byte.
bool sameName(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int x = static_cast<unsigned char>(*a);
    const int y = static_cast<unsigned char>(*b);
    if (x == y) {
      if (x == 0) return true;
    } else if (std::tolower(x) != std::tolower(y)) {
      return false;
    }
  }
}

// The value of the first attribute named `name` (any case); null when none.
// Looked up in place: the store reads attributes on every row.
const std::string* attributeOf(const QX_Node* node, const char* name) {
  for (const QX_Attribute* a : node->attributes) {
    if (sameName(a->name.c_str(), name)) return &a->value;
  }
  return nullptr;
}

const std::string& nameOf(const QX_Node* node) {
  const std::string* v = attributeOf(node, "name");
  return v == nullptr ? kEmpty : *v;
}

// Direct children only: the store never nests tables, fields or items, and
// a depth-first search would walk every item of every table.
QX_Node* findChild(const QX_Node* parent, const char* childName, const std::string& value) {
  for (QX_Node* child : parent->children) {
    if (sameName(child->name.c_str(), childName) &&
        sameName(nameOf(child).c_str(), value.c_str())) {
      return child;
    }
  }
  return nullptr;
}

const std::string& tableOf(const QX_Node* row) {
  const std::string* v = attributeOf(row, "table");
  return v == nullptr ? kEmpty : *v;
}

constexpr const char* kValue = "value";

enum class Carried { kContent, kAttribute, kRefused };

// How an item keeps `value` so that the markup reader gives it back: as its
// content, unless the reader would drop part of it there (tabs, line feeds
// and carriage returns, or a value of spaces only); such a value goes in the
// item's "value" attribute, where the writer escapes what the reader drops.
// A '<' is refused: it would start an element in older stores' content.
Carried carriedAs(const std::string& value) {
  bool spacesOnly = !value.empty();
  bool blanks = false;
  for (char c : value) {
    // Every byte these tests look for is below '='.
    if (static_cast<unsigned char>(c) >= '=') {
      spacesOnly = false;
      continue;
    }
    if (c == '<') return Carried::kRefused;
    if (c == '\t' || c == '\n' || c == '\r') blanks = true;
    if (c != ' ') spacesOnly = false;
  }
  return blanks || spacesOnly ? Carried::kAttribute : Carried::kContent;
}

struct RowValue {
  const std::string* value;  // null: the row has none for the field
  Carried carried;
};

// Reused between inserts so that a row costs no list allocation.
std::vector<RowValue>& scratchValues() {
  thread_local std::vector<RowValue> values;
  return values;
}

QX_Node* newElement(const char* name) {
  QX_Node* n = new QX_Node(name);
  n->hasChildren = true;
  return n;
}

void noTable(const std::string& name) {
  printf("No table name %s\n", name.c_str());
  fflush(stdout);
}

size_t rowCount(const QX_Node* table) {
  for (const QX_Node* field : table->children) {
    if (qxNamesMatch(field->name, "field", false)) return field->children.size();
  }
  return 0;
}

// Deletes `nodes` from the highest address to the lowest, so that the node
// pool, which hands out the block it got back last first, gives the next
// store its items in address order. Deleted in any other order, the blocks
// that removes freed in the middle of a table would be handed out scattered
// and mixed further by every store after it: rows then land ever further
// apart in memory, and inserts slow down as the process ages.
void deleteInAddressOrder(std::vector<QX_Node*>& nodes) {
  std::sort(nodes.begin(), nodes.end(), std::greater<QX_Node*>());
  for (QX_Node* n : nodes) delete n;
  nodes.clear();
}

}  // namespace

QX_SQL::QX_SQL(const std::string& databaseName) : root_(newElement("database")) {
  root_->addAttribute("name", databaseName);
}

QX_SQL::~QX_SQL() {
  if (root_ == nullptr) return;
  applyChange();
  std::vector<QX_Node*> items;
  for (QX_Node* table : root_->children) {
    for (QX_Node* field : table->children) {
      items.insert(items.end(), field->children.begin(), field->children.end());
      field->children.clear();
    }
  }
  deleteInAddressOrder(items);
  delete root_;
}

int QX_SQL::execute(const std::string& statement) {
  printf("%s\n", statement.c_str());
  fflush(stdout);
  return 0;
}

QX_Node* QX_SQL::findTable(const std::string& name) const {
  return findChild(root_, "table", name);
}

QX_Node* QX_SQL::tableFor(const QX_Node* row) const {
  if (row == nullptr) return nullptr;
  const std::string& name = tableOf(row);
  QX_Node* t = findTable(name);
  if (t == nullptr) noTable(name);
  return t;
}

int QX_SQL::createTable(const std::string& table) {
  QX_Node* t = newElement("table");
  t->addAttribute("name", table);
  root_->children.push_back(t);
  return 0;
}

int QX_SQL::addField(const std::string& table, const std::string& field, const std::string& type) {
  QX_Node* t = findTable(table);
  if (t == nullptr) {
    noTable(table);
    return 0;
  }
  if (const QX_Node* existing = findChild(t, "field", field)) {
    printf("Field name %s already exist us %s\n", field.c_str(),
           existing->getAttribute("type", false).c_str());
    fflush(stdout);
    return 0;
  }
  // Rows inserted before the field get an empty value in it, so that row i
  // stays the i-th item of every field.
  const size_t rows = rowCount(t);
  QX_Node* f = newElement("field");
  f->addAttribute("name", field);
  f->addAttribute("type", type);
  f->children.reserve(rows);
  for (size_t i = 0; i < rows; ++i) f->children.push_back(new QX_Node("item"));
  t->children.push_back(f);
  return 0;
}

int QX_SQL::insert(const QX_Node* row) {
  QX_Node* t = tableFor(row);
  if (t == nullptr) return 0;
  std::vector<RowValue>& values = scratchValues();
  values.clear();
  for (const QX_Node* field : t->children) {
    const std::string* value = attributeOf(row, nameOf(field).c_str());
    const Carried carried = value == nullptr ? Carried::kContent : carriedAs(*value);
    if (carried == Carried::kRefused) return 0;
    values.push_back({value, carried});
  }
  static const std::string kItem = "item";
  for (size_t i = 0; i < values.size(); ++i) {
    QX_Node* item = new QX_Node(kItem);
    if (values[i].value != nullptr) {
      if (values[i].carried == Carried::kContent) {
        item->content = *values[i].value;
      } else {
        item->addAttribute(kValue, *values[i].value);
      }
    }
    t->children[i]->children.push_back(item);
  }
  return 1;
}

int QX_SQL::remove(const QX_Node* row) {
  QX_Node* t = tableFor(row);
  if (t == nullptr) return 0;
  // The fields the row names, with the value each must hold.
  std::vector<std::pair<const QX_Node*, const std::string*>> wanted;
  for (const QX_Node* field : t->children) {
    if (const std::string* value = attributeOf(row, nameOf(field).c_str())) {
      wanted.emplace_back(field, value);
    }
  }
  if (wanted.empty()) return 0;
  const size_t rows = rowCount(t);
  for (size_t i = 0; i < rows; ++i) {
    bool equal = true;
    for (const auto& [field, value] : wanted) {
      if (i >= field->children.size() || itemValue(field->children[i]) != *value) {
        equal = false;
        break;
      }
    }
    if (!equal) continue;
    for (QX_Node* field : t->children) {
      if (i < field->children.size()) field->erase(i);
    }
    return 1;
  }
  return 0;
}

int QX_SQL::applyChange() {
  if (root_ != nullptr && storagePath_ != "@memory") root_->saveNode(storagePath_, 0, true);
  return 1;
}

void QX_SQL::save() {
  if (root_ != nullptr) root_->saveNode(std::string("D:/db/database.xml"), 0, true);
}

const std::string& itemValue(const QX_Node* item) {
  const std::string* v = item->attributes.empty() ? nullptr : attributeOf(item, kValue);
  return v == nullptr ? item->content : *v;
}

int sql_request(const std::string& text) {
  std::string statement;
  for (char c : text) {
    statement.push_back(c);
    if (c == ';') {
      fwrite(statement.data(), 1, statement.size(), stdout);
      statement.clear();
    }
  }
  fflush(stdout);
  return 1;
}

}  // namespace qxapi::sql
