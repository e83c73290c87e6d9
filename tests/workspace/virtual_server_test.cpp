/*
 * Runs the server against real folders, links and pipes in a scratch tree and checks the pages it
 * answers. The fixture first points ProgramFiles at that tree; a test then plants entries below
 * the root and sends URLs through ask(), which builds a new server for each request, so a changed
 * environment or folder applies to the next call. Expected pages are built from the same head
 * text, so comparisons are byte for byte.
 */
#include "qxapi/workspace/virtual_server.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "workspace_test_util.h"

using qxapi::server::QX_VirtualServer;
using namespace ws_test;

namespace {

const char kHead[] =
    "<html><head><title> Virtualhost - Homepage </title>"
    "<meta target-environment=\"KELPO\"/></head><body>";

// `path` goes in as given, so a caller passes it already escaped, as in "/a&lt;b&gt;.txt".
std::string notFound(const std::string& path) {
  return std::string(kHead) + "<h3>Not Found</h3><p>" + path +
         " Can not be found among databases</p></body></html>";
}

std::string listing(const std::string& entries) {
  return std::string(kHead) + "<div>" + entries + "</div></body></html>";
}

class VirtualHost : public testing::Test {
 protected:
  void SetUp() override {
    s.workspace("ProgramFiles", "pf");
    root = s.dir("pf/kelpo/Virtualhost");
    // Lies three levels above the root: from pf/kelpo/Virtualhost, "../../../secret" lands here.
    writeFile(s.path("secret"), "SECRET");
  }
  // The answer to `url`, "<null>" for none; the protocol line goes to `printed`.
  std::string ask(const std::string& url) {
    QX_VirtualServer host;
    // Capture must end before returning, and `printed` is overwritten, so it holds the output of
    // the latest call only.
    testing::internal::CaptureStdout();
    std::unique_ptr<std::string> page = host.request(url, nullptr);
    printed = testing::internal::GetCapturedStdout();
    return page ? *page : "<null>";
  }

  // Declared before `s` and built before SetUp sets ProgramFiles, so the snapshot holds the
  // earlier value; destruction runs in reverse, folder first, environment last.
  EnvGuard env;
  Scratch s;
  std::string root;
  std::string printed;
};

}  // namespace

TEST_F(VirtualHost, ServesTheIndexFileOfASite) {
  s.dir("pf/kelpo/Virtualhost/site");
  writeFile(root + "/site/index.html", "<p>a</p>\n<p>b</p>");
  // The stored file lacks a final newline and the answer gains one; the index.php below already
  // ends in one and comes back unchanged.
  EXPECT_EQ(ask("HTTP://site/"), "<p>a</p>\n<p>b</p>\n");
  EXPECT_EQ(printed, "Protocol is http: //site/\n");
  EXPECT_EQ(ask("http://site/"), "<p>a</p>\n<p>b</p>\n");
  EXPECT_EQ(ask("HTTP://site"), "<p>a</p>\n<p>b</p>\n");  // the folder without its separator
  EXPECT_EQ(ask("HTTP://site/index.html"), "<p>a</p>\n<p>b</p>\n");
  writeFile(root + "/site/index.php", "<?php echo 1; ?>\n");
  EXPECT_EQ(ask("HTTP://site/"), "<?php echo 1; ?>\n");  // as stored, first index name wins
}

TEST_F(VirtualHost, ListsAFolderWithoutIndex) {
  s.dir("pf/kelpo/Virtualhost/site");
  s.dir("pf/kelpo/Virtualhost/empty");
  // The name holds all four characters expected escaped, in both the link target and its text.
  writeFile(root + "/site/a&<b>\"c", "x");
  EXPECT_EQ(ask("HTTP://site/"),
            listing("<a href=\"a&amp;&lt;b&gt;&quot;c\">a&amp;&lt;b&gt;&quot;c</a><br/>"));
  EXPECT_EQ(ask("HTTP://empty/"), listing(""));
  EXPECT_EQ(ask("HTTP://empty"), listing(""));
  EXPECT_EQ(ask("HTTP:"), ask("HTTP:/"));  // the prefix alone is the root folder
  EXPECT_NE(ask("HTTP:").find("<a href=\"site\">site</a><br/>"), std::string::npos);
  EXPECT_EQ(ask("HTTP:/missing/"), "<null>");  // a folder that cannot be listed

  // Entries come in the order the folder lists them.
  for (const char* name : {"c", "a", "b", "d"}) writeFile(root + "/empty/" + name, "");
  std::string expected;
  DIR* d = opendir((root + "/empty").c_str());
  ASSERT_NE(d, nullptr);
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") expected += "<a href=\"" + name + "\">" + name + "</a><br/>";
  }
  closedir(d);
  EXPECT_EQ(ask("HTTP://empty/"), listing(expected));
}

TEST_F(VirtualHost, MissingFileIsNotFound) {
  EXPECT_EQ(ask("HTTP:/missing.txt"), notFound("/missing.txt"));
  EXPECT_EQ(ask("HTTP:/a<b>.txt"), notFound("/a&lt;b&gt;.txt"));
  EXPECT_EQ(ask("FTP:/missing.txt"), "<null>");
  EXPECT_EQ(ask("HTT"), "<null>");
  EXPECT_EQ(printed, "");
  QX_VirtualServer host;
  EXPECT_EQ(host.request("HTTP:/x", nullptr, nullptr, nullptr), nullptr);
}

TEST_F(VirtualHost, FileBytesAreKeptWhole) {
  const std::string bytes("a\r\nb\0c\r\n\xff", 10);
  // The literal has nine bytes, so length 10 also takes its terminating NUL. An explicit length is
  // needed anyway, or the string would stop at the inner NUL after "b".
  writeFile(root + "/bin.dat", bytes);
  EXPECT_EQ(ask("HTTP:/bin.dat"), bytes + "\n");
  writeFile(root + "/empty.txt", "");
  EXPECT_EQ(ask("HTTP:/empty.txt"), "");
}

TEST_F(VirtualHost, NothingOutsideTheRootIsRead) {
  // Shares the root's leading characters: "HTTP:X/secret.txt" joined straight to the root names
  // this folder, so comparing text prefixes alone would not tell them apart.
  s.dir("pf/kelpo/VirtualhostX");
  writeFile(s.path("pf/kelpo/VirtualhostX/secret.txt"), "SECRET");
  s.dir("pf/kelpo/Virtualhost/site");
  ASSERT_EQ(symlink(s.path("secret").c_str(), (root + "/site/out").c_str()), 0);
  ASSERT_EQ(symlink(s.root().c_str(), (root + "/up").c_str()), 0);
  // Reached without being named: "HTTP:/site/" looks for an index file and finds this link.
  ASSERT_EQ(symlink(s.path("secret").c_str(), (root + "/site/index.html").c_str()), 0);
  // Length 12 keeps the NUL and the slash after it, dropping the "x".
  const std::string urls[] = {
      "HTTP:/../../../secret",
      "HTTP:/site/..\\..\\..\\..\\secret",
      "HTTP:/site/out",
      "HTTP:/up/secret",
      "HTTP:/up/",
      "HTTP:X/secret.txt",
      "HTTP:/%2e%2e/%2e%2e/secret",
      std::string("HTTP:/site\0/x", 12),
      "HTTP:/site/",
  };
  for (const std::string& url : urls) {
    const std::string page = ask(url);
    // Upper case matters: the page repeats the request path, which may contain "secret", while
    // only the file contents hold "SECRET".
    EXPECT_EQ(page.find("SECRET"), std::string::npos) << url;
    EXPECT_EQ(page.rfind(kHead, 0), 0u) << url;
    EXPECT_NE(page.find("<h3>Not Found</h3>"), std::string::npos) << url;
  }
  // A folder outside the root shows the request path, not where it leads.
  EXPECT_EQ(ask("HTTP:/up/"), notFound("/up/"));
}

TEST_F(VirtualHost, FifoIsNotFoundWithoutWaiting) {
  // No writer ever opens this pipe, so an ordinary blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo((root + "/pipe").c_str(), 0600), 0);
  EXPECT_EQ(ask("HTTP:/pipe"), notFound("/pipe"));
}

TEST_F(VirtualHost, UnsetProgramFilesServesNothing) {
  // The cast gives both list elements one type, which the loop needs to deduce; null stands for an
  // unset variable, as distinct from an empty one.
  for (const char* value : {"", static_cast<const char*>(nullptr)}) {
    if (value == nullptr) {
      unsetenv("ProgramFiles");
    } else {
      setenv("ProgramFiles", value, 1);
    }
    EXPECT_EQ(QX_VirtualServer().getRoot(), "");
    // With an empty root, plain joining would leave the absolute path of a real system file.
    EXPECT_EQ(ask("HTTP:/etc/passwd"), notFound("/etc/passwd"));
    EXPECT_EQ(ask("HTTP:/"), notFound("/"));
  }
}
