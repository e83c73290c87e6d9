/*
 * Feeds small pages to QX_PhpGarber and compares the text that garbe returns with the trace it
 * prints on stdout. Text outside <?PHP blocks is copied, while statements inside them may add
 * output, create database objects or include other pages. The fixture saves each page in a site
 * folder of its own, and that folder matters, because includes are resolved from it and may not
 * leave it. The later tests fix the limits on nested includes and what a second run keeps.
 */
#include "qxapi/workspace/page_processor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <type_traits>

#include "workspace_test_util.h"

using namespace ws_test;

static_assert(!std::is_copy_constructible_v<QX_PhpGarber> &&
                  !std::is_copy_assignable_v<QX_PhpGarber>,
              "a processor owns its statements and database objects");

namespace {

class PageProcessor : public testing::Test {
 protected:
  // Processes `text` saved as site/page.html; the trace lines go to `printed`.
  std::string run(const std::string& text, const std::string& name = "page.html") {
    writeFile(site + "/" + name, text);
    testing::internal::CaptureStdout();
    std::string out;
    {
      // The page lives in an inner block so that it is destroyed while stdout is still captured.
      // The "Freeing database" lines come from that moment and would otherwise be missing from
      // `printed`.
      QX_PhpGarber page(site + "/" + name);
      out = page.garbe();
    }
    printed = testing::internal::GetCapturedStdout();
    return out;
  }

  Scratch s;
  std::string site = s.dir("site");
  std::string printed;
};

struct Case {
  const char* page;
  const char* output;
  const char* trace;
};

}  // namespace

TEST_F(PageProcessor, CopiesTextAndRunsBlocks) {
  const Case cases[] = {
      {"plain <b>text</b>\n a < b x<", "plain <b>text</b>\n a < b x<", ""},
      {"", "", ""},
      {"A<?PHP ECHO \"hello\"; ?>\nB", "AhelloB", ""},
      {"A<?PHP echo 'it\\'s';?>B", "Ait'sB", ""},
      {"A<?PHP ECHO \"x\" ?>\t B", "AxB", ""},
      // ECHO without a text in its block takes the next quoted text of the file.
      {"<?PHP ECHO ?>\nX 'q' Y", "q", ""},
      {"<?php echo 'x'; ?>", "<?php echo 'x'; ?>", ""},
      {"<?xml version=\"1.0\"?>\n<a/>", "<?xml version=\"1.0\"?>\n<a/>", ""},
      {"<?\nx", "<?\nx", ""},
      {"<<?PHP ECHO 'x'; ?>", "<x", ""},
      {"a<?PHP INT x = 5; ?>b", "ab", "Data initialize\n"},
      {"a<?PHP $y = 2; $z; ?>b", "ab", "Data initialize\nData not initialize\n"},
      {"<?PHP $f(1); ?>", "", "Caller found\n{\n}\n"},
      {"<?PHP $x->QUERY('a'); ?>", "", "Caller found\n{\n}\n"},
      {"<?PHP ?? ECHO 'no'; ECHO 'yes'; ?>", "yes", ""},
      {"<?PHP INT}", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.page), c.output) << c.page;
    EXPECT_EQ(printed, c.trace) << c.page;
  }
}

TEST_F(PageProcessor, CrlfPageRunsEveryStatement) {
  // The line break after ?> is CR LF here and stays in the output, unlike the lone line feed in
  // the table above.
  EXPECT_EQ(run("<?PHP\r\nECHO 'a';\r\nECHO 'b';\r\n$n = 1;\r\n?>\r\nafter\r\n"),
            "ab\r\nafter\r\n");
  EXPECT_EQ(printed, "Data initialize\n");
}

TEST_F(PageProcessor, CreatesAndQueriesDatabaseObjects) {
  writeFile(site + "/page.html",
            "<?PHP $db = new PDO('DBNAME=school', 'ann', 'pw'); $db->QUERY('SELECT 1'); "
            "$other = new Whatever('x'); ?>");
  testing::internal::CaptureStdout();
  {
    QX_PhpGarber page(site + "/page.html");
    EXPECT_EQ(page.garbe(), "");
    // Database objects are numbered from 1 in order of creation, and newAddresse gives the next
    // free number, 3 after two objects.
    ASSERT_NE(page.getPDO(1), nullptr);
    EXPECT_EQ(page.getPDO(1)->getUser(), "ann");
    EXPECT_EQ(page.getPDO(1)->getDatabaseName(), "school");
    ASSERT_NE(page.getPDO(2), nullptr);  // the class name plays no part
    // No user was passed for this object, so it has the user root.
    EXPECT_EQ(page.getPDO(2)->getUser(), "root");
    EXPECT_EQ(page.getPDO(3), nullptr);
    EXPECT_EQ(page.getInstructions().size(), 3u);
    // The first statement carries the number of the object it made, the same one getPDO takes.
    EXPECT_EQ(page.getInstructions()[0]->operatorText, "1");
    EXPECT_EQ(page.newAddresse(), 3);
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "Object found\nCaller found\n{\n\tdb - PDOcall - QUERY\nNeed request on datanase\n"
            "Object found\nFreeing database\nFreeing database\n");
  // The password is an argument of the page and must not show up in the trace.
  EXPECT_EQ(out.find("pw"), std::string::npos);
}

TEST_F(PageProcessor, IncludesPagesOfItsFolder) {
  s.dir("site/sub");
  writeFile(site + "/inc.html", "<b><?PHP ECHO 'inc'; $d = new PDO('DBNAME=x'); ?></b>");
  // c.html is named without a folder and lies beside b.html, not beside the first page. The result
  // [bc] shows that an include is resolved from the page that contains it.
  writeFile(site + "/sub/b.html", "[b<?PHP INCLUDE('c.html'); ?>]");
  writeFile(site + "/sub/c.html", "c");
  EXPECT_EQ(run("1<?PHP INCLUDE('inc.html'); ?>2"), "1<b>inc</b>2");
  EXPECT_EQ(printed, "Object found\nFreeing database\n");
  // A missing file and an empty argument list both add nothing, and the page goes on to x.
  EXPECT_EQ(run("<?PHP INCLUDE(\"missing.html\"); INCLUDE(); ?>x"), "x");
  EXPECT_EQ(run("<?PHP INCLUDE ?>x"), "");  // no '(' before the end of the file
  EXPECT_EQ(run("<?PHP INCLUDE('sub/b.html'); ?>"), "[bc]");
}

TEST_F(PageProcessor, IncludeNeverLeavesTheFirstPagesFolder) {
  writeFile(s.path("secret"), "SECRET");
  ASSERT_EQ(symlink(s.path("secret").c_str(), (site + "/link").c_str()), 0);
  s.dir("site/sub");
  // Seen from site/sub, the first path still points into site, where no such file exists, and the
  // second leads above it to the real file. The limit is the first page's folder, not that of the
  // including page.
  writeFile(site + "/sub/up.html", "<?PHP INCLUDE('../secret'); INCLUDE('../../secret'); ?>");
  const std::string pages[] = {
      "<?PHP INCLUDE('../secret'); ?>",
      "<?PHP INCLUDE('" + s.path("secret") + "'); ?>",
      "<?PHP INCLUDE('link'); ?>",
      "<?PHP INCLUDE('sub/up.html'); ?>",
      "<?PHP INCLUDE('sub\\\\..\\\\..\\\\secret'); ?>",
  };
  for (const std::string& p : pages) EXPECT_EQ(run(p).find("SECRET"), std::string::npos) << p;
  // A page below another folder may still include beside itself.
  writeFile(site + "/sub/own.html", "own");
  writeFile(site + "/sub/first.html", "<?PHP INCLUDE('own.html'); ?>");
  testing::internal::CaptureStdout();
  QX_PhpGarber page(site + "/sub/first.html");
  EXPECT_EQ(page.garbe(), "own");
  testing::internal::GetCapturedStdout();
}

TEST_F(PageProcessor, SelfInclusionEnds) {
  // Two includes per page down to depth 16 would give 2^17 - 1 = 131071 pages, so the depth limit
  // alone is not enough. The total of 256 included pages stops it first.
  const std::string out = run("x<?PHP INCLUDE('self.html'); INCLUDE('self.html'); ?>", "self.html");
  const auto xs = std::count(out.begin(), out.end(), 'x');
  EXPECT_GT(xs, 16);
  EXPECT_LE(xs, 257);  // the first page and at most 256 included ones
  EXPECT_EQ(xs, 257);
  // One self-inclusion per page stops at depth 16: the first page and 16 more.
  const std::string chain = run("x<?PHP INCLUDE('chain.html'); ?>", "chain.html");
  EXPECT_EQ(chain, std::string(17, 'x'));
}

TEST_F(PageProcessor, MissingPageAndSecondRun) {
  QX_PhpGarber missing(site + "/none.html");
  EXPECT_EQ(missing.garbe(), "");
  writeFile(site + "/page.html", "a<?PHP $v = 1; ?>b");
  testing::internal::CaptureStdout();
  QX_PhpGarber page(site + "/page.html");
  EXPECT_EQ(page.garbe(), "ab");
  // A second run starts the output afresh, so it is "ab" and not "abab". The statements are kept,
  // and one $v from each run makes the two counted below.
  EXPECT_EQ(page.garbe(), "ab");
  EXPECT_EQ(page.getOutput(), "ab");
  EXPECT_EQ(page.getInstructions().size(), 2u);
  testing::internal::GetCapturedStdout();
}
