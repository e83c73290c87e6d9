/*
 * Exercises the small table store QX_SQL, which keeps a database as a tree of nodes: tables hold
 * fields, and fields hold one item per row. A row is therefore a position shared by the fields of
 * a table, and most tests check that inserting, removing and adding fields keep those positions
 * aligned. Other tests write the tree to a file and read it back, or check the printed messages.
 * Rows are passed in as nodes that carry the table name and the values as attributes.
 */
#include "qxapi/workspace/sql.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "qxapi/foundation/markup_reader.h"
#include "workspace_test_util.h"

using qxapi::sql::QX_SQL;
using qxapi::sql::sql_request;

namespace {

// Builds a row node in one chained expression. ptr() points into the Row itself, so for a
// temporary Row it is valid just until the end of the full expression, which covers the call it is
// passed to.
struct Row {
  explicit Row(const char* table) : node("row") { node.addAttribute("table", table); }
  Row& with(const char* field, const char* value) {
    node.addAttribute(field, value);
    return *this;
  }
  const QX_Node* ptr() const { return &node; }
  QX_Node node;
};

// Item values of each field of table `name`, in field order.
std::vector<std::vector<std::string>> items(const QX_Node* root, const std::string& name) {
  // The outer list is fields and the inner one rows: {{"1","2"},{"x",""}} stands for the rows (1,
  // x) and (2, empty). If a table name occurs twice, the first table is read.
  std::vector<std::vector<std::string>> out;
  for (const QX_Node* t : root->children) {
    if (t->getAttribute("name", false) != name) continue;
    for (const QX_Node* f : t->children) {
      out.emplace_back();
      for (const QX_Node* i : f->children) out.back().push_back(qxapi::sql::itemValue(i));
    }
    break;
  }
  return out;
}

// Runs `f` and returns what it printed. Checks may sit inside `f`, which lets a test verify the
// answer and the message of one call.
std::string quiet(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

using Table = std::vector<std::vector<std::string>>;

}  // namespace

static_assert(!std::is_copy_constructible_v<QX_SQL> && !std::is_copy_assignable_v<QX_SQL>,
              "a store owns its tree");

TEST(Sql, InsertFillsEveryField) {
  QX_SQL db("school");
  EXPECT_EQ(db.createTable("a"), 0);
  EXPECT_EQ(db.addField("a", "id", "INT"), 0);
  EXPECT_EQ(db.addField("A", "name", "TEXT"), 0);  // table names ignore case
  EXPECT_EQ(db.insert(Row("a").with("id", "1").with("name", "x").ptr()), 1);
  // ID fills the field id, so field names ignore case as well.
  EXPECT_EQ(db.insert(Row("a").with("ID", "2").ptr()), 1);  // a missing value is empty
  EXPECT_EQ(items(db.getRoot(), "a"), (Table{{"1", "2"}, {"x", ""}}));
  EXPECT_EQ(db.insert("a", "b"), 0);
  EXPECT_EQ(db.update(Row("a").ptr()), 0);
  EXPECT_EQ(db.drop(), 0);
}

TEST(Sql, MessagesForMissingTablesAndDuplicateFields) {
  QX_SQL db("school");
  db.createTable("a");
  db.addField("a", "id", "INT");
  // The message quotes the type the field already has, INT, and not the TEXT asked for.
  EXPECT_EQ(quiet([&] { db.addField("a", "ID", "TEXT"); }), "Field name ID already exist us INT\n");
  EXPECT_EQ(items(db.getRoot(), "a").size(), 1u);
  // addField answers 0 for a missing table just as it does on success, so the message is the sign
  // of the failure.
  EXPECT_EQ(quiet([&] { EXPECT_EQ(db.addField("b", "id", "INT"), 0); }), "No table name b\n");
  EXPECT_EQ(quiet([&] { EXPECT_EQ(db.insert(Row("b").ptr()), 0); }), "No table name b\n");
  EXPECT_EQ(quiet([&] { EXPECT_EQ(db.remove(Row("b").ptr()), 0); }), "No table name b\n");
  EXPECT_EQ(quiet([&] { EXPECT_EQ(db.execute("SELECT *"), 0); }), "SELECT *\n");
}

TEST(Sql, DuplicateTableIsAppended) {
  QX_SQL db("d");
  db.createTable("t");
  // T matches t for lookups, yet it is still added as a second table.
  db.createTable("T");
  EXPECT_EQ(db.getRoot()->children.size(), 2u);
  db.addField("t", "f", "X");
  EXPECT_EQ(db.getRoot()->children[0]->children.size(), 1u);  // the first one is used
}

TEST(Sql, RemoveTakesTheRowEqualInEveryNamedField) {
  QX_SQL db("d");
  db.createTable("a");
  db.addField("a", "id", "INT");
  db.addField("a", "name", "TEXT");
  db.insert(Row("a").with("id", "1").with("name", "x").ptr());
  db.insert(Row("a").with("id", "1").with("name", "y").ptr());
  db.insert(Row("a").with("id", "2").with("name", "x").ptr());
  // {id 1, name y} is the second row, not the first one that shares id 1.
  EXPECT_EQ(db.remove(Row("a").with("id", "1").with("name", "y").ptr()), 1);
  EXPECT_EQ(items(db.getRoot(), "a"), (Table{{"1", "2"}, {"x", "x"}}));
  // Two rows have name x at this point. The first, with id 1, goes, and its item leaves both
  // fields together.
  EXPECT_EQ(db.remove(Row("a").with("name", "x").ptr()), 1);  // one field named: first match
  EXPECT_EQ(items(db.getRoot(), "a"), (Table{{"2"}, {"x"}}));
  EXPECT_EQ(db.remove(Row("a").with("id", "9").ptr()), 0);
  // A row that names no known field matches nothing. Treating it as equal to any row would delete
  // the first one.
  EXPECT_EQ(db.remove(Row("a").ptr()), 0);                     // names no field
  EXPECT_EQ(db.remove(Row("a").with("other", "2").ptr()), 0);  // names no field
  EXPECT_EQ(items(db.getRoot(), "a"), (Table{{"2"}, {"x"}}));
}

TEST(Sql, FieldAddedAfterRowsIsPadded) {
  QX_SQL db("d");
  db.createTable("a");
  db.addField("a", "id", "INT");
  db.insert(Row("a").with("id", "1").ptr());
  db.insert(Row("a").with("id", "2").ptr());
  // The two existing rows get empty items in the new field. Without them z would land at position
  // 0, and the removal below would delete the row with id 1 instead of 3.
  db.addField("a", "name", "TEXT");
  db.insert(Row("a").with("id", "3").with("name", "z").ptr());
  EXPECT_EQ(items(db.getRoot(), "a"), (Table{{"1", "2", "3"}, {"", "", "z"}}));
  EXPECT_EQ(db.remove(Row("a").with("name", "z").ptr()), 1);
  EXPECT_EQ(items(db.getRoot(), "a"), (Table{{"1", "2"}, {"", ""}}));
}

TEST(Sql, ValueThatWouldAddElementsIsRefused) {
  QX_SQL db("d");
  db.createTable("a");
  db.addField("a", "id", "INT");
  db.addField("a", "name", "TEXT");
  EXPECT_EQ(db.insert(Row("a").with("id", "1").with("name", "<b>bold</b>").ptr()), 0);
  EXPECT_EQ(db.insert(Row("a").with("id", "<").ptr()), 0);
  // The id "1" of the first row was acceptable but is not stored either: an insert is refused as a
  // whole, before a field grows longer than the others.
  EXPECT_EQ(items(db.getRoot(), "a"), (Table{{}, {}}));
  // A '<' in an attribute the table does not use changes nothing.
  EXPECT_EQ(db.insert(Row("a").with("id", "1").with("note", "<x>").ptr()), 1);
}

TEST(Sql, StoreFileReadsBackInTheSameShape) {
  ws_test::Scratch s;
  QX_SQL db("school");
  db.createTable("pupils");
  db.addField("pupils", "id", "INT");
  db.addField("pupils", "name", "TEXT \"quoted\"");
  db.insert(Row("pupils").with("id", "1").with("name", "a & b > c").ptr());
  // The name left out here must come back as an empty item, or the second row would be shorter
  // after reading.
  db.insert(Row("pupils").with("id", "2").ptr());
  db.createTable("empty");
  const std::string path = s.path("store.xml");
  db.getRoot()->saveNode(path, 0, true);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  bool isComment = false;
  // The tree read back belongs to the caller, which deletes it at the end of the test.
  QX_Node* back = takeNode(f, isComment);
  std::fclose(f);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->name, "database");
  EXPECT_EQ(back->getAttribute("name", true), "school");
  ASSERT_EQ(back->children.size(), 2u);
  EXPECT_EQ(back->children[0]->children[1]->getAttribute("type", true), "TEXT \"quoted\"");
  EXPECT_EQ(items(back, "pupils"), (Table{{"1", "2"}, {"a & b > c", ""}}));
  EXPECT_TRUE(back->children[1]->children.empty());
  delete back;
}

TEST(Sql, ValuesWithBlanksReadBackAsWritten) {
  // Values made of blanks alone are the hard ones, since a reader that trims or merges white space
  // would turn "\n", " " and "   " into the same text.
  const std::vector<std::string> values = {
      "a\nb", "a\tb", "\n", " ", "   ", "a\r\nb", "\r", " a ", "\t x \t",
      "q\"u'o>t\\e\n", "\\", "", "plain",
  };
  ws_test::Scratch s;
  QX_SQL db("d");
  db.createTable("t");
  db.addField("t", "v", "TEXT");
  for (const std::string& v : values) {
    EXPECT_EQ(db.insert(Row("t").with("v", v.c_str()).ptr()), 1) << v;
  }
  const Table expected{values};
  EXPECT_EQ(items(db.getRoot(), "t"), expected);
  const std::string path = s.path("store.xml");
  db.getRoot()->saveNode(path, 0, true);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  bool isComment = false;
  std::unique_ptr<QX_Node> back(takeNode(f, isComment));
  std::fclose(f);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(items(back.get(), "t"), expected);
  // A value with blanks is found again by its own text.
  EXPECT_EQ(db.remove(Row("t").with("v", "\n").ptr()), 1);
  // The value "\n" stood at index 2, so after its removal the next value, " ", has moved there.
  EXPECT_EQ(items(db.getRoot(), "t")[0][2], " ");
}

TEST(Sql, MemoryStoreWritesNothing) {
  ws_test::Scratch s;
  const std::filesystem::path home = std::filesystem::current_path();
  // Names such as "@memory" and "D:" are relative paths on this platform. Changing into the
  // scratch folder makes any file created by mistake land there, where the checks below look for
  // it.
  std::filesystem::current_path(s.root());
  {
    QX_SQL db("d");
    EXPECT_EQ(db.getStoragePath(), "@memory");
    EXPECT_EQ(db.applyChange(), 1);
    db.save(qxapi::io::QX_PathOut());
    db.saveIndexed();
  }
  EXPECT_FALSE(ws_test::exists(s.path("@memory")));
  EXPECT_FALSE(ws_test::exists(s.path("D:")));
  {
    QX_SQL db("d");
    std::filesystem::create_directories(s.path("D:/db"));
    db.save();
  }
  EXPECT_NE(ws_test::readFile(s.path("D:/db/database.xml")).find("<database name=\"d\""),
            std::string::npos);
  // The working folder belongs to the whole test process, so it has to be restored. The checks
  // above use EXPECT, which, unlike ASSERT, does not return before this line.
  std::filesystem::current_path(home);
}

TEST(Sql, RequestPrintsEveryEndedStatement) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"a;b;c", "a;b;"}, {"", ""}, {";;", ";;"}, {"no end", ""}, {" x ; y;", " x ; y;"}};
  // Text after the last semicolon is dropped, so "a;b;c" prints "a;b;", and blanks are printed as
  // they stand. The answer is 1 even when nothing is printed.
  for (const auto& c : cases) {
    EXPECT_EQ(quiet([&] { EXPECT_EQ(sql_request(c.in), 1); }), c.out) << c.in;
  }
}
