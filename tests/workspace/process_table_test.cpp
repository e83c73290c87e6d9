/*
 * Opens and closes processes through the static functions of QX_Environ and checks the ids they
 * hand out and the process.arch table they keep on disk. There is one table for each kind and
 * user, below the program files folder, and it is the state that links one call to the next. The
 * user's folder has to exist before a process can be opened, so the tests create it first. Missing
 * folders and damaged tables yield id -1 and leave the disk as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "qxapi/workspace/environ.h"
#include "workspace_test_util.h"

using qxapi::workspace::QX_Environ;
using qxapi::workspace::QX_ProcessRecord;
using namespace ws_test;

namespace {

using Open = QX_ProcessRecord (*)(int, const std::string&, const std::string&, std::string);
using Close = int (*)(int, int);
// One row per process kind, so that a test can run the same steps on each open and close pair.
struct Kind {
  const char* word;
  Open open;
  Close close;
};
const Kind kKinds[] = {
    {"software", QX_Environ::openSoftwareProcess, QX_Environ::closeSoftwareProcess},
    {"file", QX_Environ::openFileProcess, QX_Environ::closeFileProcess},
    {"work", QX_Environ::openWorkProcess, QX_Environ::closeWorkProcess},
    {"quiz", QX_Environ::openQuizProcess, QX_Environ::closeQuizProcess},
    {"lesson", QX_Environ::openLessonProcess, QX_Environ::closeLessonProcess},
    {"projection", QX_Environ::openProjectionProcess, QX_Environ::closeProjectionProcess},
    {"document", QX_Environ::openDocumentProcess, QX_Environ::closeDocumentProcess},
    {"book", QX_Environ::openBookProcess, QX_Environ::closeBookProcess},
    {"movie", QX_Environ::openMovieProcess, QX_Environ::closeMovieProcess},
    {"picture", QX_Environ::openPictureProcess, QX_Environ::closePictureProcess},
    {"homework", QX_Environ::openHomeworkProcess, QX_Environ::closeHomeworkProcess},
    {"cyllabus", QX_Environ::openCyllabusProcess, QX_Environ::closeCyllabusProcess},
    {"demonstration", QX_Environ::openDemonstrationProcess, QX_Environ::closeDemonstrationProcess},
    {"web", QX_Environ::openWebProcess, QX_Environ::closeWebProcess},
};

class ProcessTable : public testing::Test {
 protected:
  void SetUp() override { pf = s.workspace("ProgramFiles", "PF"); }
  // Creates the folder that open needs and returns its path. Leaving this call out is how a test
  // gets the failure case.
  std::string userFolder(const std::string& kind, int user) {
    return s.dir("PF/kelpo/proc/" + kind + "/" + std::to_string(user));
  }

  EnvGuard env;
  Scratch s;
  std::string pf;
};

}  // namespace

TEST_F(ProcessTable, OpenAddsAnEntryAndNamesTheProcessFolder) {
  const std::string folder = userFolder("quiz", 3);
  const QX_ProcessRecord p = QX_Environ::openQuizProcess(3, "n", "v", "c");
  EXPECT_EQ(p.id, 1);
  // The record names the folder with backslashes even though the test reads the disk with forward
  // slashes.
  EXPECT_EQ(p.folder, pf + "\\kelpo\\proc\\quiz\\3\\1");
  EXPECT_FALSE(exists(folder + "/1"));  // no folder is made
  // Table layout: the number of freed ids, the number of entries, the freed ids, then each entry
  // as its id and three texts. Here nothing is freed and entry 1 follows.
  EXPECT_EQ(readFile(folder + "/process.arch"),
            le32(0) + le32(1) + le32(1) + record("n") + record("v") + record("c"));
}

TEST_F(ProcessTable, CloseFreesTheIdForTheNextOpen) {
  const std::string folder = userFolder("quiz", 3);
  s.dir("PF/kelpo/proc/quiz/3/1");
  EXPECT_EQ(QX_Environ::openQuizProcess(3, "a", "", "").id, 1);
  EXPECT_EQ(QX_Environ::openQuizProcess(3, "b", "", "").id, 2);
  EXPECT_EQ(QX_Environ::closeQuizProcess(1, 3), 0);
  // Closing 1 moves it to the freed ids, so the file reads one freed, one entry, freed id 1, entry
  // id 2.
  EXPECT_EQ(readFile(folder + "/process.arch"),
            le32(1) + le32(1) + le32(1) + le32(2) + record("b") + record("") + record(""));
  EXPECT_TRUE(exists(folder + "/1"));  // process folders stay
  // The freed id 1 is handed out again before a new id 3 would be.
  EXPECT_EQ(QX_Environ::openQuizProcess(3, "c", "", "").id, 1);
}

TEST_F(ProcessTable, CloseTakesTheProcessIdFirst) {
  userFolder("quiz", 1);
  userFolder("quiz", 3);
  EXPECT_EQ(QX_Environ::openQuizProcess(1, "u1", "", "").id, 1);
  for (int i = 0; i < 3; ++i) QX_Environ::openQuizProcess(3, "u3", "", "");
  // With the arguments taken the other way round, this would close process 1 of user 3. The next
  // two ids prove it did not: user 3 gets 4 and not the freed 1.
  EXPECT_EQ(QX_Environ::closeQuizProcess(3, 1), 0);  // process 3 of user 1: not there
  EXPECT_EQ(QX_Environ::openQuizProcess(1, "u1", "", "").id, 2);
  EXPECT_EQ(QX_Environ::openQuizProcess(3, "u3", "", "").id, 4);
}

TEST_F(ProcessTable, EachKindHasItsOwnTable) {
  for (const Kind& k : kKinds) {
    const std::string folder = userFolder(k.word, 5);
    // If a function used the table of an earlier kind, the first id here would be 3, since each
    // kind ends its turn with 1 and 2 open.
    EXPECT_EQ(k.open(5, "x", "", "").id, 1) << k.word;
    EXPECT_EQ(k.open(5, "y", "", "").id, 2) << k.word;
    EXPECT_TRUE(exists(folder + "/process.arch")) << k.word;
    EXPECT_EQ(k.close(1, 5), 0) << k.word;
    EXPECT_EQ(k.open(5, "z", "", "").id, 1) << k.word;
  }
}

TEST_F(ProcessTable, WithoutTheUserFolderNothingIsHandedOut) {
  for (const Kind& k : kKinds) {
    const QX_ProcessRecord p = k.open(9, "n", "v", "c");
    EXPECT_EQ(p.id, -1) << k.word;
    EXPECT_EQ(p.folder, "") << k.word;
    // Closing answers 0 even though there is no table, so its result does not tell whether a
    // process was found.
    EXPECT_EQ(k.close(1, 9), 0) << k.word;
  }
  EXPECT_FALSE(exists(pf + "/kelpo/proc"));
}

TEST_F(ProcessTable, EmptyProgramFilesUsesNoFolder) {
  // The cast gives both list elements the type const char*; a bare nullptr would have a type of
  // its own and the list would not compile.
  for (const char* value : {"", static_cast<const char*>(nullptr)}) {
    if (value == nullptr) {
      unsetenv("ProgramFiles");
    } else {
      setenv("ProgramFiles", value, 1);
    }
    const QX_ProcessRecord p = QX_Environ::openQuizProcess(1, "n", "", "");
    EXPECT_EQ(p.id, -1);
    EXPECT_EQ(p.folder, "");
    EXPECT_EQ(QX_Environ::closeQuizProcess(1, 1), 0);
  }
  EXPECT_FALSE(exists("/proc/quiz"));
}

TEST_F(ProcessTable, DamagedTableStaysUntouched) {
  const std::string table = userFolder("web", 2) + "/process.arch";
  // The header announces three entries, but just one id follows, without its texts. Neither call
  // may rewrite such a file, as that would lose what is left of it.
  const std::string damaged = le32(0) + le32(3) + le32(1);
  writeFile(table, damaged);
  EXPECT_EQ(QX_Environ::openWebProcess(2, "n", "", "").id, -1);
  EXPECT_EQ(QX_Environ::closeWebProcess(1, 2), 0);
  EXPECT_EQ(readFile(table), damaged);
}
