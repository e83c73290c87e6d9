/*
 * Runs install scripts through QX_Environ::cmd and checks which files their CALL COPY statements
 * create, refuse or leave alone. The fixture lays out a scratch tree with a program folder, a
 * script folder and a forbidden folder, and the tests write a script, run it and read the tree
 * back. The answer of cmd says little, since a refused copy still yields 1, so the proof lies in
 * file contents, entry counts and captured output. Paths in the scripts double their backslashes,
 * because a single one is consumed as an escape.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "qxapi/foundation/string_key.h"
#include "qxapi/workspace/environ.h"
#include "qxapi/workspace/host.h"
#include "workspace_test_util.h"

using namespace qxapi::workspace;
using namespace ws_test;

namespace {

class InstallScript : public testing::Test {
 protected:
  void SetUp() override {
    pf = s.workspace("ProgramFiles", "pf") + "/kelpo";
    s.dir("pf/kelpo/lessons");
    ext = s.dir("ext");
    outside = s.dir("outside");
    writeFile(ext + "/lesson.txt", "lesson");
    writeFile(outside + "/secret", "secret");
    // With TEMP unset, {tmp} expands to nothing, which one of the scripts in
    // NothingIsWrittenOutside relies on.
    unsetenv("TEMP");
    unsetenv("SystemDrive");
    unsetenv("CommonProgramFiles");
    unsetenv("windir");
    unsetenv("SystemRoot");
  }
  // Runs `script` saved as ext\maths.ext.install, named with backslashes.
  int run(const std::string& script) {
    // Runs within a test overwrite the same script file, so a later run adds no entry to the tree.
    // Relative names in the script resolve against ext, where this file lies.
    writeFile(ext + "/maths.ext.install", script);
    return QX_Environ::cmd(s.root() + "\\ext\\maths.ext.install", 0);
  }
  // Counts files and folders at any depth below `dir`, without `dir` itself. A link to a folder
  // counts as one entry and is not followed, which is the iterator's default.
  size_t entries(const std::string& dir) {
    size_t n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(dir);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
      ++n;
    }
    return n;
  }

  EnvGuard env;
  Scratch s;
  std::string pf, ext, outside;
};

}  // namespace

TEST_F(InstallScript, CopiesIntoTheProgramFilesFolder) {
  EXPECT_EQ(run("CALL COPY('lesson.txt', '{pf}\\\\lessons\\\\lesson.txt');"), 1);
  EXPECT_EQ(readFile(pf + "/lessons/lesson.txt"), "lesson");
}

// Three statements show that CR LF between them does not end the run early. The third uses double
// quotes, which work like single ones.
TEST_F(InstallScript, CrlfScriptRunsEveryStatement) {
  EXPECT_EQ(run("CALL COPY('lesson.txt', '{pf}\\\\a.txt');\r\n"
                "CALL COPY('lesson.txt', '{pf}\\\\b.txt');\r\n"
                "CALL COPY(\"lesson.txt\", \"{pf}\\\\c.txt\");\r\n"),
            1);
  EXPECT_EQ(readFile(pf + "/a.txt"), "lesson");
  EXPECT_EQ(readFile(pf + "/b.txt"), "lesson");
  EXPECT_EQ(readFile(pf + "/c.txt"), "lesson");
}

TEST_F(InstallScript, StatementsThatAreNoCopyCopyNothing) {
  // Near misses of the form that copies: one argument, a blank before the bracket, no CALL, a word
  // in the wrong case, unquoted names, another command, an empty script. They answer 1 too, so an
  // unknown statement is skipped and does not count as a failure.
  const char* scripts[] = {
      "CALL COPY('lesson.txt');",
      "CALL COPY ('lesson.txt', '{pf}\\\\x.txt');",
      "COPY('lesson.txt', '{pf}\\\\x.txt');",
      "call COPY('lesson.txt', '{pf}\\\\x.txt');",
      "CALL copy('lesson.txt', '{pf}\\\\x.txt');",
      "CALL COPY(lesson.txt, x.txt);",
      "CALL MKDIR('{pf}\\\\newdir');",
      "CALL MKDIR();",
      "",
  };
  // The script file has to exist before the count. Otherwise the first run of the loop would add
  // it and `before` would be one too low.
  run("");
  const size_t before = entries(s.root());
  for (const char* script : scripts) EXPECT_EQ(run(script), 1) << script;
  EXPECT_EQ(entries(s.root()), before);
  EXPECT_EQ(QX_Environ::cmd(s.path("missing.install"), 0), 0);
  // The typed null pointer selects the instruction overload, which answers 1, while a missing
  // script file answers 0.
  QX_Instruction* none = nullptr;
  EXPECT_EQ(QX_Environ::cmd(none, 0), 1);
}

TEST_F(InstallScript, LostSingleBackslashMakesARelativeSource) {
  // The script text holds D:\a.txt with one backslash. Reading it as an escape leaves D:a.txt, a
  // relative name that is looked up in ext, so the file is created there.
  writeFile(ext + "/D:a.txt", "relative");
  EXPECT_EQ(run("CALL COPY('D:\\a.txt', '{pf}\\\\b.txt');"), 1);
  EXPECT_EQ(readFile(pf + "/b.txt"), "relative");
}

TEST_F(InstallScript, AbsolutePathsCopyOnlyInsideTheAllowedFolders) {
  const std::string inside = "CALL COPY('" + ext + "/lesson.txt', '" + pf + "/abs.txt');";
  EXPECT_EQ(run(inside), 1);
  EXPECT_EQ(readFile(pf + "/abs.txt"), "lesson");
  // Back from the workspace into the script's folder is allowed too.
  EXPECT_EQ(run("CALL COPY('{pf}\\\\abs.txt', 'back.txt');"), 1);
  EXPECT_EQ(readFile(ext + "/back.txt"), "lesson");
  EXPECT_EQ(run("CALL COPY('D:\\\\a.txt', 'E:\\\\b.txt');"), 1);
  // A destination wrongly taken as relative would leave an entry called E: in the working folder.
  EXPECT_FALSE(exists("E:"));
}

TEST_F(InstallScript, NothingIsWrittenOutside) {
  // The link dangles: its target does not exist yet, so a copy that followed it would create a
  // file in `outside` and raise the count checked below.
  ASSERT_EQ(symlink((outside + "/target").c_str(), (pf + "/lessons/link").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), (pf + "/out").c_str()), 0);
  ASSERT_EQ(symlink((outside + "/secret").c_str(), (ext + "/leak").c_str()), 0);
  // Opening a pipe that has no writer normally blocks the reader, so a copy that tried it could
  // hang the test instead of failing it.
  ASSERT_EQ(mkfifo((ext + "/pipe").c_str(), 0600), 0);
  // kelpoX begins with the same characters as the allowed folder kelpo. A plain text prefix check
  // would accept it, so the match has to end at a folder boundary.
  s.dir("pf/kelpoX");
  // In the {tmp} script the keyword vanishes, and the backslash after it joins the rest of
  // `outside` into an absolute path again. It must be refused like the path written out in full.
  const std::string scripts[] = {
      "CALL COPY('lesson.txt', '" + outside + "/abs.txt');",
      "CALL COPY('lesson.txt', '..\\\\outside\\\\climb.txt');",
      "CALL COPY('lesson.txt', '..\\\\..\\\\..\\\\..\\\\..\\\\tmp\\\\climb.txt');",
      "CALL COPY('lesson.txt', '{pf}\\\\..\\\\..\\\\..\\\\outside\\\\up.txt');",
      "CALL COPY('lesson.txt', '{tmp}\\\\" + outside.substr(1) + "\\\\unset.txt');",
      "CALL COPY('lesson.txt', '{pf}\\\\lessons\\\\link');",
      "CALL COPY('lesson.txt', '{pf}\\\\out\\\\through.txt');",
      "CALL COPY('" + outside + "/secret', '{pf}\\\\stolen.txt');",
      "CALL COPY('leak', '{pf}\\\\leaked.txt');",
      "CALL COPY('pipe', '{pf}\\\\pipe.txt');",
      "CALL COPY('lesson.txt', '" + pf + "X/sibling.txt');",  // a folder sharing the prefix
  };
  for (const std::string& script : scripts) EXPECT_EQ(run(script), 1) << script;
  EXPECT_EQ(entries(outside), 1u);  // the secret alone
  EXPECT_EQ(readFile(outside + "/secret"), "secret");
  EXPECT_FALSE(exists(pf + "/stolen.txt"));
  EXPECT_FALSE(exists(pf + "/leaked.txt"));
  EXPECT_FALSE(exists(pf + "/pipe.txt"));
  EXPECT_FALSE(exists("/tmp/climb.txt"));
  EXPECT_FALSE(exists(pf + "X/sibling.txt"));
}

TEST_F(InstallScript, WhatTheWorkspaceKeepsIsNeverReplaced) {
  const std::string cf = s.workspace("CommonProgramFiles", "cf") + "/kelpo";
  // Profiles and program files now share pf/kelpo, so a script can name U1_PROFILE.bin through
  // {pf}.
  setenv("ALLUSERSPROFILE", s.path("pf").c_str(), 1);  // profiles beside the program files
  s.dir("pf/kelpo/proc/quiz/3");
  s.dir("pf/kelpo/Rights/other");
  s.dir("pf/kelpo/Rights/mine");
  // Another extension is registered and links Rights/other/file.txt.
  ASSERT_EQ(updateStringKey(), 1);
  writeFile(ext + "/other.ext",
            "$extension{name:other;lang:fr;target-platform:android;target-age:8;"
            "link:other/file.txt;}\n");
  {
    // The installed name other_fr_android_8 is built from the name, language, platform and age in
    // the description above.
    QX_Host host{WORK_STATION{}, HOST_TARGET{}, HOST_USER_TYPE{}};
    ASSERT_EQ(host.installExtension(ext + "/other.ext"), 1);
  }
  struct Kept {
    const char* destination;
    const char* file;  // below the scratch root
    const char* why;
  };
  const Kept kept[] = {
      {"{cf}\\\\user_arch.bin", "cf/kelpo/user_arch.bin", "a workspace registry"},
      {"{cf}\\\\quiz_arch.bin", "cf/kelpo/quiz_arch.bin", "a workspace registry"},
      {"{cf}\\\\Do0vedo5", "cf/kelpo/Do0vedo5", "a workspace registry"},
      {"{pf}\\\\proc\\\\quiz\\\\3\\\\process.arch", "pf/kelpo/proc/quiz/3/process.arch",
       "a process table folder"},
      {"{pf}\\\\U1_PROFILE.bin", "pf/kelpo/U1_PROFILE.bin", "a user profile"},
      {"{pf}\\\\Rights\\\\other_fr_android_8.ext", "pf/kelpo/Rights/other_fr_android_8.ext",
       "an installed extension description"},
      {"{pf}\\\\Rights\\\\mine.ext.uninstall", "pf/kelpo/Rights/mine.ext.uninstall",
       "an installed extension description"},
      {"{pf}\\\\Rights\\\\other\\\\file.txt", "pf/kelpo/Rights/other/file.txt",
       "a file of the extension other_fr_android_8"},
  };
  writeFile(s.path("cf/kelpo/user_arch.bin"), "kept");
  writeFile(s.path("pf/kelpo/proc/quiz/3/process.arch"), "kept");
  writeFile(s.path("pf/kelpo/U1_PROFILE.bin"), "kept");
  writeFile(s.path("pf/kelpo/Rights/other/file.txt"), "kept");
  for (const Kept& k : kept) {
    // Some of these names have no file yet. "(none)" records that, so the comparison after the run
    // also catches a copy that creates one.
    const std::string before = exists(s.path(k.file)) ? readFile(s.path(k.file)) : "(none)";
    testing::internal::CaptureStdout();
    EXPECT_EQ(run(std::string("CALL COPY('lesson.txt', '") + k.destination + "');"), 1);
    const std::string line = testing::internal::GetCapturedStdout();
    // The line break after the reason makes the match reach the end of the line, so a longer
    // reason would not pass.
    EXPECT_NE(line.find(std::string("skipped, it is ") + k.why + "\n"), std::string::npos)
        << k.destination << ": " << line;
    EXPECT_EQ(exists(s.path(k.file)) ? readFile(s.path(k.file)) : "(none)", before)
        << k.destination;
  }
  // Files nobody keeps are copied as before.
  EXPECT_EQ(run("CALL COPY('lesson.txt', '{pf}\\\\Rights\\\\mine\\\\file.txt');"), 1);
  // Rights/mine belongs to no installed extension, so the protection covers particular files there
  // and not the whole Rights folder.
  EXPECT_EQ(readFile(pf + "/Rights/mine/file.txt"), "lesson");
  EXPECT_EQ(run("CALL COPY('lesson.txt', '{cf}\\\\notes.txt');"), 1);
  EXPECT_EQ(readFile(cf + "/notes.txt"), "lesson");
}
