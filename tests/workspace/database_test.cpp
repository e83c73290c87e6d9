#include "qxapi/workspace/database.h"

#include <gtest/gtest.h>

#include <string>

#include "qxapi/foundation/cert_key.h"
#include "workspace_test_util.h"

using qxapi::certificate::QX_CertKey;
using qxapi::database::QX_DO;
using qxapi::database::QX_DORequest;
using qxapi::database::QX_DORow;
using namespace ws_test;

TEST(Database, ConnectionTextGivesThePlainPaths) {
  EnvGuard env;
  setenv("LOCALAPPDATA", "C:\\L", 1);
  const struct {
    const char* connection;
    const char* driver;
    const char* deposit;
    const char* name;
    const char* path;
  } cases[] = {
      {"DBNAME=school", "", "", "school", "C:\\L\\kelpo\\U0\\dashboard\\\\school\\school.db"},
      {"local:DBNAME=school;DEPOSITFOLDER=courses", "local", "courses", "school",
       "C:\\L\\kelpo\\U0\\dashboard\\courses\\school\\school.db"},
      {"dbname=a;dbname=b", "", "", "b", "C:\\L\\kelpo\\U0\\dashboard\\\\b\\b.db"},
      {"DBNAME=a:b", "", "", "a:b", ""},  // ':' after '=' is text; not one component
      {"x:y:DBNAME=n;", "y", "", "n", "C:\\L\\kelpo\\U0\\dashboard\\\\n\\n.db"},
      {"DBNAME=s;DEPOSITFOLDER=d;", "", "d", "s", "C:\\L\\kelpo\\U0\\dashboard\\d\\s\\s.db"},
      {"HOST=h;DEPOSITFOLDER=d", "", "d", "", ""},
      {"DBNAME=..;", "", "", "..", ""},
      {"DBNAME=a\\b", "", "", "a\\b", ""},
      {"DBNAME=s;DEPOSITFOLDER=../up", "", "../up", "s", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    QX_DO db(c.connection, "ann", "secret");
    EXPECT_EQ(db.getDriver(), c.driver) << c.connection;
    EXPECT_EQ(db.getDepositFolder(), c.deposit) << c.connection;
    EXPECT_EQ(db.getDatabaseName(), c.name) << c.connection;
    EXPECT_EQ(db.getPath(), c.path) << c.connection;
    EXPECT_EQ(db.getKeyPath(), "") << c.connection;
    EXPECT_EQ(db.getUser(), "ann");
    EXPECT_EQ(db.exist(), 0);
  }
  unsetenv("LOCALAPPDATA");
  EXPECT_EQ(QX_DO("DBNAME=school", "", "").getPath(), "");
  QX_CertKey key(4, 2);
  QX_DO keyed(&key, "DBNAME=school", "", "");
  EXPECT_EQ(keyed.getPath(), "");
  EXPECT_EQ(keyed.getKeyPath(), "");
  EXPECT_EQ(keyed.exist(), 0);
}

class KeyedDatabase : public testing::Test {
 protected:
  void SetUp() override {
    s.workspace("LOCALAPPDATA", "lad");
    folder = s.dir("lad/kelpo/U0/profile/courses/school");
  }
  EnvGuard env;
  Scratch s;
  std::string folder;
  QX_CertKey key{16, 4};
};

TEST_F(KeyedDatabase, OpensOnlyWithTheStoredKey) {
  const std::string base = s.path("lad") + "\\kelpo\\U0\\profile\\courses\\school";
  {
    QX_DO db(&key, "DBNAME=school;DEPOSITFOLDER=courses", "u", "p");  // no key file yet
    EXPECT_EQ(db.exist(), 0);
    EXPECT_EQ(db.getDepositFolder(), base);
    EXPECT_EQ(db.getPath(), base + "\\school.db");
    EXPECT_EQ(db.getKeyPath(), base + "\\access.key");
  }
  ASSERT_EQ(QX_CertKey(0, 0) >> (folder + "/access.key"), 1);  // an empty stored key
  EXPECT_EQ(QX_DO(&key, "DBNAME=school;DEPOSITFOLDER=courses", "u", "p").exist(), 0);

  QX_CertKey other(16, 4);
  ASSERT_EQ(other >> (folder + "/access.key"), 1);
  EXPECT_EQ(QX_DO(&key, "DBNAME=school;DEPOSITFOLDER=courses", "u", "p").exist(), 0);
  QX_CertKey shorter(15, 4);
  ASSERT_EQ(shorter >> (folder + "/access.key"), 1);
  EXPECT_EQ(QX_DO(&key, "DBNAME=school;DEPOSITFOLDER=courses", "u", "p").exist(), 0);

  ASSERT_EQ(key >> (folder + "/access.key"), 1);
  QX_DO db(&key, "DBNAME=school;DEPOSITFOLDER=courses", "u", "p");
  EXPECT_EQ(db.exist(), 1);
  EXPECT_EQ(QX_DO(nullptr, "DBNAME=school;DEPOSITFOLDER=courses", "u", "p").exist(), 0);
  EXPECT_EQ(QX_DO(nullptr, "DBNAME=school", "u", "p").getPath(), "");
}

TEST_F(KeyedDatabase, UnsafeNamesReadNoKeyFile) {
  // DEPOSITFOLDER=.. would put the folder at profile\..\school = U0\school.
  s.dir("lad/kelpo/U0/school");
  ASSERT_EQ(key >> s.path("lad/kelpo/U0/school/access.key"), 1);
  for (const char* c :
       {"DBNAME=school;DEPOSITFOLDER=..", "DBNAME=../school", "DBNAME=school;DEPOSITFOLDER=a/b"}) {
    QX_DO db(&key, c, "u", "p");
    EXPECT_EQ(db.exist(), 0) << c;
    EXPECT_EQ(db.getPath(), "") << c;
    EXPECT_EQ(db.getKeyPath(), "") << c;
  }
}

TEST_F(KeyedDatabase, QueriesLeaveTheRowsEmpty) {
  ASSERT_EQ(key >> (folder + "/access.key"), 1);
  QX_DO db(&key, "DBNAME=school;DEPOSITFOLDER=courses", "u", "p");
  writeFile(s.path("q.sql"), "SELECT 1; SELECT 2;");
  db.getRows().push_back({{"a", "1"}});
  auto c = db.queryFromFile(s.path("q.sql"));
  EXPECT_TRUE(db.getRows().empty());
  EXPECT_EQ(c.rows, &db.getRows());
  EXPECT_FALSE(c.started);
  db.getRows().push_back({{"a", "1"}});
  db.drop();
  EXPECT_EQ(db.getRows().size(), 1u);  // drop keeps the rows
  db.query("DELETE");
  EXPECT_TRUE(db.getRows().empty());
  db.getRows().push_back({{"a", "1"}});
  db.execute();
  EXPECT_TRUE(db.getRows().empty());
}

TEST(DatabaseRequest, PreparedRequestsAndFetch) {
  QX_DO db("DBNAME=school", "u", "p");
  QX_DORequest prepared = db.prepare("SELECT");
  EXPECT_EQ(prepared.owner, nullptr);
  EXPECT_EQ(prepared.execute(), 0);
  QX_DORow row{{"stale", "x"}};
  EXPECT_EQ(prepared.fetch(row), 0);
  EXPECT_TRUE(row.empty());

  const std::string statement = "SELECT";
  QX_DORequest r;
  r.owner = &db;
  r.statement = &statement;
  EXPECT_EQ(r.execute(std::map<std::string, std::string>{}), 1);
  EXPECT_EQ(r.rows, nullptr);
  EXPECT_EQ(r.execute(std::vector<std::string>{"a"}), 1);
  EXPECT_EQ(r.rows, &db.getRows());
  db.getRows() = {{{"n", "1"}}, {{"n", "2"}}};
  for (int round = 0; round < 2; ++round) {  // the end starts the cursor again
    EXPECT_EQ(r.fetch(row), 1);
    EXPECT_EQ(row.at("n"), "1");
    EXPECT_EQ(r.fetch(row), 1);
    EXPECT_EQ(row.at("n"), "2");
    EXPECT_EQ(r.fetch(row), 0);
    EXPECT_TRUE(row.empty());
  }
}
