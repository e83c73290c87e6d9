#include "qxapi/workspace/workspace_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "qxapi/foundation/cert_key.h"
#include "qxapi/foundation/markup_node.h"
#include "qxapi/foundation/node_tree_file.h"
#include "qxapi/foundation/string_key.h"
#include "qxapi/workspace/database.h"
#include "qxapi/workspace/environ.h"
#include "qxapi/workspace/host.h"
#include "qxapi/workspace/id_arch.h"
#include "qxapi/workspace/page_processor.h"
#include "qxapi/workspace/user.h"
#include "workspace_test_util.h"

using namespace qxapi::workspace;
using namespace ws_test;

namespace {

std::string quiet(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

// A workspace with every folder the registries, tables, profiles and the
// extension installer use, and an extension ready to install.
class OwnFiles : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_EQ(updateStringKey(), 1);
    pf = s.workspace("ProgramFiles", "pf") + "/kelpo";
    cf = s.workspace("CommonProgramFiles", "cf") + "/kelpo";
    users = s.workspace("ALLUSERSPROFILE", "users") + "/kelpo";
    s.workspace("LOCALAPPDATA", "lad");
    s.dir("pf/kelpo/proc/quiz/3");
    s.dir("pf/kelpo/Rights");
    ext = s.dir("ext");
    writeFile(ext + "/maths.ext",
              "$extension{name:maths;lang:fr;target-platform:android;target-age:8;}\n");
    writeFile(ext + "/maths.ext.uninstall", "uninstall");
  }
  int install() {
    QX_Host host{WORK_STATION{}, HOST_TARGET{}, HOST_USER_TYPE{}};
    return host.installExtension(ext + "/maths.ext");
  }

  EnvGuard env;
  Scratch s;
  std::string pf, cf, users, ext;
};

struct Save {
  const char* what;
  const char* file;  // below the scratch root
  std::function<void(OwnFiles&)> run;
  // What the file a link points to holds: a form the operation reads, so
  // that it goes on to its save. An empty file is an empty key table.
  std::function<void(const std::string&)> target = [](const std::string& path) {
    writeFile(path, "");
  };
};

const Save kSaves[] = {
    {"id registry", "cf/kelpo/quiz_arch.bin",
     [](OwnFiles&) { QX_Environ::generateQuizId("n", "v", "c"); }},
    {"user registry", "cf/kelpo/user_arch.bin",
     [](OwnFiles&) { QX_Environ::generateUserId("n", "v", "c"); }},
    {"process table open", "pf/kelpo/proc/quiz/3/process.arch",
     [](OwnFiles&) { QX_Environ::openQuizProcess(3, "n", "v", "c"); }},
    {"process table close", "pf/kelpo/proc/quiz/3/process.arch",
     [](OwnFiles&) { QX_Environ::closeQuizProcess(1, 3); }},
    {"id-only table", "ids.bin",
     [](OwnFiles& t) { QX_Arch("a", "b").saveArch(t.s.path("ids.bin")); }},
    {"extension registry", "cf/kelpo/Do0vedo5", [](OwnFiles& t) { t.install(); },
     [](const std::string& path) {
       QX_Node root("extension");
       root.hasChildren = true;
       ASSERT_EQ(qxapi::io::saveENode(&root, path, nullptr), 1);
     }},
    {"installed description", "pf/kelpo/Rights/maths_fr_android_8.ext",
     [](OwnFiles& t) { t.install(); }},
    {"installed uninstall script", "pf/kelpo/Rights/maths_fr_android_8.ext.uninstall",
     [](OwnFiles& t) { t.install(); }},
    {"profile", "users/kelpo/U1_PROFILE.bin",
     [](OwnFiles& t) {
       std::filesystem::remove(t.cf + "/user_arch.bin");  // so the user is number 1
       QX_User u(9, "ann", "", "", "", 0, 0, "", "", "", "", "", USER_TYPE{});
       u >> std::string("@");
     }},
};

}  // namespace

// A link or a FIFO planted where the workspace keeps a file is neither
// written through, waited on, nor replaced.
TEST_F(OwnFiles, SavesNeverWriteThroughALinkOrIntoAFifo) {
  for (const Save& c : kSaves) {
    for (bool fifo : {false, true}) {
      const std::string file = s.path(c.file);
      const std::string target = s.path("target");
      std::filesystem::remove(file);
      c.target(target);
      const std::string before = readFile(target);
      if (fifo) {
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << c.what;
      } else {
        ASSERT_EQ(symlink(s.path("target").c_str(), file.c_str()), 0) << c.what;
      }
      quiet([&] { c.run(*this); });
      struct stat st;
      ASSERT_EQ(lstat(file.c_str(), &st), 0) << c.what;
      EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode)) << c.what << " " << fifo;
      EXPECT_EQ(readFile(target), before) << c.what;
      std::filesystem::remove(file);
    }
  }
}

TEST_F(OwnFiles, SavesReplaceTheWholeFileAndKeepItsMode) {
  const std::string registry = cf + "/quiz_arch.bin";
  writeFile(registry, "");
  chmod(registry.c_str(), 0640);
  quiet([] { EXPECT_EQ(QX_Environ::generateQuizId("n", "v", "c"), 1); });
  struct stat st;
  ASSERT_EQ(stat(registry.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  quiet([] { EXPECT_EQ(QX_Environ::generateQuizId("n", "v", "c"), 2); });

  // A save whose writing fails keeps the old file and leaves nothing beside it.
  const std::string before = readFile(registry);
  EXPECT_FALSE(detail::saveWhole(registry, [](FILE* f) {
    fputs("partial", f);
    return false;
  }));
  EXPECT_EQ(readFile(registry), before);
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(cf)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1u);
}

// Reads that outside content can aim at a FIFO answer at once, as for a
// missing file.
TEST_F(OwnFiles, ReadsNeverWaitOnAFifo) {
  alarm(20);  // a read that waits ends the run here instead of hanging it
  const std::string pipe = s.path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

  writeFile(s.path("page.html"), "a<?PHP INCLUDE('pipe'); ?>b");
  std::string out;
  quiet([&] { out = QX_PhpGarber(s.path("page.html")).garbe(); });
  EXPECT_EQ(out, "ab");
  EXPECT_EQ(QX_PhpGarber(pipe).garbe(), "");

  EXPECT_EQ(QX_Environ::cmd(pipe, 0), 0);

  ASSERT_EQ(mkfifo((users + "/U9_PROFILE.bin").c_str(), 0600), 0);
  QX_User u(9, "ann", "", "", "", 0, 0, "", "", "", "", "", USER_TYPE{});
  EXPECT_EQ(quiet([&] { EXPECT_EQ(u.loadUser(9), 0); }), "Unable to find user profile file\n");

  const std::string db = s.dir("lad/kelpo/U0/profile/f/n");
  ASSERT_EQ(mkfifo((db + "/access.key").c_str(), 0600), 0);
  qxapi::certificate::QX_CertKey key(4, 2);
  EXPECT_EQ(qxapi::database::QX_DO(&key, "DBNAME=n;DEPOSITFOLDER=f", "u", "p").exist(), 0);

  QX_Arch table("x", "y");
  table.loadArch(pipe);
  EXPECT_EQ(table.firstText(), "x");
  alarm(0);
}
