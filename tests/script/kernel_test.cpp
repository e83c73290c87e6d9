/*
 * Runs script classes from source file to output and checks the kernel and the blocks beneath it.
 * A class is loaded by its dotted name from an include path, becomes a root block in the kernel's
 * class list, and is run statement by statement under a step limit. A run gives 1 when it reached
 * the end and 0 when it stopped early, and a stopped run can be taken up again on the same block.
 * The later tests build blocks and nodes by hand to pin down ownership, name lookup, conditions
 * and the opening of files. The blocks belong to the kernel, so it has to live as long as they are
 * used.
 */
#include "qxapi/script/kernel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "qxapi/script/control_flow.h"
#include "qxapi/script/file_class.h"
#include "qxapi/script/output_class.h"
#include "qxapi/script/primitive_builders.h"
#include "qxapi/script/statement.h"
#include "script_test_util.h"

// Counts allocations so a test can show a loop's steady state makes none.
namespace {
// Counts the calls of the replaced operator new in the whole program, the test library included,
// so a test has to compare two readings taken close together.
std::atomic<size_t> gAllocations{0};
}  // namespace

// Kept out of line so the compiler does not pair an inlined free with new.
__attribute__((noinline)) void* operator new(size_t size) {
  ++gAllocations;
  // malloc(0) may return null, which would pass for a failure here although new must give a valid
  // pointer for size 0. One byte is asked for instead.
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
// The memory comes from malloc in the operator above, so both the plain and the sized delete have
// to give it back with free.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// Used without a trailing separator: tests append "/" or a subfolder themselves.
const std::string kFixtures = QX_FIXTURES;

// Receives the script's output. The user pointer must be the std::string to append to, and the
// returned size reports the whole text as written.
size_t capture(void* user, const std::string& text) {
  *static_cast<std::string*>(user) += text;
  return text.size();
}

// A scratch folder, removed with what scripts wrote into it.
struct Scratch {
  std::string path;
  Scratch() {
    // mkdtemp replaces the six X in place, so the name has to be a writable array and not a
    // literal.
    char name[] = "/tmp/qx_script_XXXXXX";
    path = mkdtemp(name);
  }
  // Where a test declares the folder before its kernel, the kernel is destroyed first and has
  // closed its files by the time the folder is removed.
  ~Scratch() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string file(const std::string& name) const { return path + "/" + name; }
  // A missing file reads as an empty text, so a test that must tell the two apart asks exists() as
  // well.
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool exists(const std::string& name) const {
    struct stat info {};
    // stat follows links, so a link whose target is missing counts as not existing.
    return ::stat(file(name).c_str(), &info) == 0;
  }
};

// The count includes the "." and ".." entries and the descriptor that opendir itself holds. These
// are the same in every reading, so only differences between two readings mean something.
size_t openDescriptors() {
  size_t n = 0;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return 0;
  while (readdir(dir) != nullptr) ++n;
  closedir(dir);
  return n;
}

// The result stays -1 when no class was added, which sets it apart from 0 for a stopped run and 1
// for a finished one.
struct RunResult {
  std::string output;
  int result = -1;
  bool loaded = false;
};

// Loads `dottedName` from the fixtures and runs it with its output captured.
RunResult runClass(QX_KernelCPU& kernel, const std::string& dottedName, int64_t maxSteps = 100000) {
  RunResult run;
  // The entry class is added before the classes it imports, so the old size of the list is the
  // index of the new root block.
  const size_t before = kernel.getClasses().size();
  kernel.loadFromPackage(dottedName);
  // The list does not grow when the name finds no class or when the class is already loaded.
  if (kernel.getClasses().size() == before) return run;
  QX_InstructionBlock* root = kernel.getClasses()[before];
  // A class whose source was refused still leaves a block in the list, but one without a main
  // class.
  run.loaded = root->getMainClass() != nullptr;
  root->setOnWriteTextRequest(capture, &run.output);
  run.result = runInstructionBlock(root, maxSteps);
  return run;
}

struct Fixture {
  const char* name;
  const char* output;
};

// 9000000000 does not fit in 32 bits and -32768 is the lowest 16-bit value, so a value stored in
// the wrong width would change the expected text.
const Fixture kRuns[] = {
    {"basic.Primitives", "i=7\nl=9000000000\ns=-32768\nb=A\nc=z\nf=1.5\nd=0.1\nt=1\ntext=hello\n"},
    {"basic.Operators", "95\nsum 9 diff 5 prod 14 quot 3\nchain 18 s xyzxy\n"},
    {"basic.Loops", "lt 5\nle 6\ngt 6\nge 6\nne 5\neq 1\nnested 6\nflag\nnested if\nfull\nend\n"},
};

// Each fixture gets a kernel of its own, so no class or variable carries over from the one before.
TEST(ScriptRun, FixturesPrintExactly) {
  for (const Fixture& f : kRuns) {
    QX_KernelCPU kernel;
    kernel.addIncludeCodePath(kFixtures);
    RunResult run = runClass(kernel, f.name);
    EXPECT_TRUE(run.loaded) << f.name;
    EXPECT_EQ(run.result, 1) << f.name;
    EXPECT_EQ(run.output, f.output) << f.name;
  }
}

// A class `Name` in a scratch folder with `body` as its main method.
std::string writeMain(const Scratch& scratch, const std::string& name, const std::string& body) {
  // The file has to bear the name of the class, as the kernel looks for it by that name. The
  // stream is a temporary and closes at the end of this statement, so the file is complete before
  // it is loaded.
  std::ofstream(scratch.file(name + ".java"))
      << "public class " << name << " { public static int main() {\n"
      << body << "\n} }\n";
  return name;
}

TEST(ScriptRun, SignedLiteralsAndEmptyTextsKeepTheirStatements) {
  Scratch scratch;
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(scratch.path);
  // The second minus belongs to the number, so b is 3 - (-5) = 8. "after" is printed only if the
  // empty text did not swallow the statements behind it, and s goes from "" to "x".
  RunResult run = runClass(kernel, writeMain(scratch, "Signs",
                                             "int a = -5; int b = 3 - -5; long c = -9000000000;\n"
                                             "String s = \"\"; System.out.println(\"after\");\n"
                                             "s = s + \"x\"; System.out.println(a + \" \" + b + "
                                             "\" \" + c + \" \" + s);"));
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.output, "after\n-5 8 -9000000000 x\n");
}

TEST(ScriptRun, OutputCallsAndTheirEdges) {
  Scratch scratch;
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(kFixtures + "/");
  kernel.setFileRoot(scratch.path);
  // The message about the empty reference goes to the process's standard output and not to the
  // script's output callback, so the two are checked apart.
  testing::internal::CaptureStdout();
  RunResult run = runClass(kernel, "basic.Ends");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "REFERENCE CAN NOT BE EMPTY\n");
  EXPECT_EQ(run.result, 1);
  // The creation statement ends the method: "not reached" is not printed.
  EXPECT_EQ(run.output, "ax\na\n\n\n");
  // The file shows that the creation statement did run, although nothing after it did.
  EXPECT_TRUE(scratch.exists("created.txt"));
}

TEST(ScriptRun, TwoArgumentOutputFunctionsWriteNothing) {
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(kFixtures);
  // A limit of 0 loads and prepares the class but runs none of its statements, which leaves a root
  // block to call the functions on.
  RunResult run = runClass(kernel, "basic.Operators", 0);
  ASSERT_EQ(run.result, 0);
  QX_InstructionBlock* root = kernel.getClasses()[0];
  std::string output;
  root->setOnWriteTextRequest(capture, &output);
  QX_Instruction node;
  node.name = "text";
  using TwoArguments = QX_ServerResult (*)(QX_InstructionBlock*, QX_Instruction*);
  const TwoArguments kSet[] = {
      QX_EnsureOpenCallback, QX_flushCallback,   QX_closeCallback,   QX_checkErrorCallback,
      QX_setErrorCallback,   QX_clearErrorCallback, QX_writeCallback, QX_newLineCallback,
      QX_printCallback,      QX_printlnCallback, QX_printfCallback,  QX_formatCallback,
      QX_appendCallback};
  for (TwoArguments f : kSet) f(root, &node);
  EXPECT_EQ(output, "");
  // This name differs from one in the list above by a single capital letter. It takes four
  // arguments, and unlike that one it writes a line feed.
  QX_NewLineCallback(nullptr, root, nullptr, nullptr);  // the table's own one writes
  EXPECT_EQ(output, "\n");
}

TEST(ScriptRun, FileWritesReadBackAfterTheKernelIsGone) {
  Scratch scratch;
  std::string output;
  {
    QX_KernelCPU kernel;
    kernel.addIncludeCodePath(kFixtures);
    kernel.setFileRoot(scratch.path);
    RunResult run = runClass(kernel, "basic.Files");
    // The text is copied out and the file read only behind this scope. The script's close does
    // nothing, so what was written is sure to be on disk only once the kernel has gone and closed
    // the handle.
    output = run.output;
    EXPECT_EQ(run.result, 1);
  }
  EXPECT_EQ(output, "written\n");
  EXPECT_EQ(scratch.read("out.txt"), "abcfg");  // close does nothing
  EXPECT_FALSE(scratch.exists("odd.txt"));
}

// Each of the 50 passes runs the declaration of f again and opens the file once more. If the old
// handles stayed open, the count would rise by 50.
TEST(ScriptRun, FileRunsInALoopCloseEachHandleOnce) {
  Scratch scratch;
  const std::string dir = scratch.file("cls");
  ::mkdir(dir.c_str(), 0755);
  std::ofstream(dir + "/Again.java")
      << "public class Again { public static int main() { int i = 0; int n = 50;\n"
         "while (i < n) { File f = new File(\"again.txt\", \"a\"); f.writeString(\"x\");\n"
         "i = i + 1; } } }\n";
  const size_t before = openDescriptors();
  {
    QX_KernelCPU kernel;
    kernel.addIncludeCodePath(dir);
    kernel.setFileRoot(scratch.path);
    EXPECT_EQ(runClass(kernel, "Again").result, 1);
    // Only the last run's handle is still open while the kernel lives.
    EXPECT_LE(openDescriptors(), before + 1);
  }
  EXPECT_EQ(openDescriptors(), before);
  // Mode "a" adds one character a pass, so 50 of them show that no write was lost when its handle
  // was replaced.
  EXPECT_EQ(scratch.read("again.txt"), std::string(50, 'x'));
}

// The class does not come to an end by itself, so 0 is the expected result. The walk along the
// innermost blocks then shows that the passes did not pile up blocks.
TEST(ScriptRun, EndlessLoopStopsAtTheStepLimit) {
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(kFixtures);
  kernel.loadFromPackage("basic.Endless");
  ASSERT_EQ(kernel.getClasses().size(), 1u);
  QX_InstructionBlock* root = kernel.getClasses()[0];
  EXPECT_EQ(runInstructionBlock(root, 5000), 0);
  // The nesting stays bounded: root, loop block, at most one expression.
  size_t depth = 0;
  for (QX_InstructionBlock* b = root; !b->blocks.empty(); b = b->blocks.back()) ++depth;
  EXPECT_LE(depth, 2u);
  EXPECT_EQ(runInstructionBlock(root, 5000), 0);  // still running, still bounded
}

// Four statements are run under limits below, and then equal to, their number. A limit stops the
// run before the next statement and does not lose it.
TEST(ScriptRun, StepLimitStopsAfterThatManyStatements) {
  Scratch scratch;
  std::ofstream(scratch.file("Steps.java"))
      << "public class Steps { public static int main() { System.out.println(\"a\");\n"
         "System.out.println(\"b\"); System.out.println(\"c\"); System.out.println(\"d\"); } }\n";
  for (int64_t limit : {0, 1, 3}) {
    QX_KernelCPU kernel;
    kernel.addIncludeCodePath(scratch.path);
    RunResult run = runClass(kernel, "Steps", limit);
    EXPECT_EQ(run.result, 0) << limit;
    // A printed line is two characters long, so a limit of 1 expects the first 2 characters and a
    // limit of 3 all 6.
    EXPECT_EQ(run.output, std::string("a\nb\nc\n").substr(0, 2 * limit)) << limit;
    // Going on runs the statement the stop left handed out, and misses none.
    QX_InstructionBlock* root = kernel.getClasses()[0];
    // A further run with a limit of 0 must add no output and must not skip the waiting statement,
    // which the run after it prints.
    EXPECT_EQ(runInstructionBlock(root, 0), 0) << limit;
    EXPECT_EQ(runInstructionBlock(root, 100), 1) << limit;
    EXPECT_EQ(run.output, "a\nb\nc\nd\n") << limit;
  }
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(scratch.path);
  // Four steps are just enough for the four statements: reaching the end needs no step of its own.
  RunResult run = runClass(kernel, "Steps", 4);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.output, "a\nb\nc\nd\n");
}

// The text of the String variable `name` declared in the run so far.
const std::string* textOf(QX_InstructionBlock* root, const std::string& name) {
  // Gives null for a variable that is not declared or holds no value yet. The cast is unchecked,
  // so the name must be that of a String.
  QX_Instruction* variable = root->getObjectByName(name);
  if (variable == nullptr || variable->valueInstruction == nullptr) return nullptr;
  return static_cast<const std::string*>(variable->valueInstruction->value);
}

// s doubles `doublings` times from one character, then `copies` follow.
std::string doublingClass(const char* name, int doublings, const std::string& copies) {
  // The length of s is 2 to the power of the doublings: 18 give 262144 characters and 20 give
  // 1048576.
  return std::string("public class ") + name +
         " { public static int main() { String s = \"x\"; int i = 0; int n = " +
         std::to_string(doublings) + ";\nwhile (i < n) { s = s + s; i = i + 1; }\n" + copies +
         "\nSystem.out.println(\"done\"); } }\n";
}

TEST(ScriptRun, TextBudgetStopsTheRunAndKeepsTheTarget) {
  Scratch scratch;
  std::string copies;
  // Makes eight declarations, c1 to c8, of 256 KiB each, which together with s is more than twice
  // the budget of 1 MiB set below.
  for (int k = 1; k <= 8; ++k) copies += "String c" + std::to_string(k) + " = s; ";
  std::ofstream(scratch.file("Hold.java")) << doublingClass("Hold", 18, copies);
  QX_KernelCPU kernel;
  EXPECT_EQ(kernel.getTextBudget(), size_t{256} << 20);
  kernel.setTextBudget(size_t{1} << 20);
  kernel.addIncludeCodePath(scratch.path);
  RunResult run = runClass(kernel, "Hold");
  EXPECT_EQ(run.result, 0);
  // The line "done" comes after the copies, so an empty output shows that the run did not go past
  // the refused one.
  EXPECT_EQ(run.output, "");
  EXPECT_LE(kernel.getTextBytes(), size_t{1} << 20);
  // s and two copies of its 256 KiB fit; the third is refused.
  QX_InstructionBlock* root = kernel.getClasses()[0];
  for (const char* held : {"s", "c1", "c2"}) {
    const std::string* text = textOf(root, held);
    ASSERT_NE(text, nullptr) << held;
    EXPECT_EQ(*text, std::string(size_t{1} << 18, 'x')) << held;
  }
  // s, c1 and c2 hold 768 KiB. With c3 the texts alone would reach the full 1 MiB, before any
  // other byte that is counted.
  EXPECT_EQ(textOf(root, "c3"), nullptr);
  // Running on refuses the same copy again.
  const size_t bytes = kernel.getTextBytes();
  EXPECT_EQ(runInstructionBlock(root, 100000), 0);
  // An unchanged count shows that a refused copy is not charged, so repeated attempts do not eat
  // up the budget.
  EXPECT_EQ(kernel.getTextBytes(), bytes);
  EXPECT_EQ(run.output, "");
}

// A statement that copies a long text costs more than one step, so a step limit also bounds the
// work done on texts.
TEST(ScriptRun, StepLimitCountsTheBytesCopied) {
  Scratch scratch;
  // s reaches 1 MiB, then every t = s copies it.
  std::ofstream(scratch.file("Work.java")) << doublingClass(
      "Work", 20, "String t = \"y\"; int j = 0; int m = 100; while (j < m) { t = s; j = j + 1; }");
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(scratch.path);
  const int64_t limit = 20000;
  RunResult run = runClass(kernel, "Work", limit);
  EXPECT_EQ(run.result, 0);
  // A copy that would pass the limit is refused before it is made.
  EXPECT_LE(kernel.getRunMeter().steps, limit);
  QX_InstructionBlock* root = kernel.getClasses()[0];
  QX_Instruction* j = root->getObjectByName("j");
  ASSERT_TRUE(j != nullptr && j->valueInstruction != nullptr);
  const int32_t copied = *static_cast<const int32_t*>(j->valueInstruction->value);
  EXPECT_GT(copied, 0);
  // At 4096 bytes a step, 20000 steps pay for 81920000 bytes, or 78 whole copies of 1 MiB. The run
  // therefore has to stop before j reaches 100.
  EXPECT_LE(static_cast<int64_t>(copied) << 20, limit * 4096);
  // The copy refused at the limit is made when the run goes on.
  EXPECT_EQ(runInstructionBlock(root, INT64_MAX), 1);
  EXPECT_EQ(run.output, "done\n");
  ASSERT_NE(textOf(root, "t"), nullptr);
  EXPECT_EQ(*textOf(root, "t"), std::string(size_t{1} << 20, 'x'));
  // What stays counted is s and t: no spare holds a third copy.
  EXPECT_LT(kernel.getTextBytes(), (size_t{2} << 20) + 65536);
}

TEST(ScriptRun, RepeatedAffectationsGiveFreshResults) {
  // Every affectation runs again in each pass: literal-first and
  // reference-first right-hand sides, several types, a declaration inside
  // the loop and an inner loop whose block is made anew each pass.
  Scratch scratch;
  std::ofstream(scratch.file("Again.java"))
      << "public class Again { public static int main() { int i = 0; int n = 3; long t = 0;\n"
         "double d = 0.5; String s = \"a\";\n"
         "while (i < n) { int j = 0; int m = 2; while (j < m) { t = t + 10; j = j + 1; }\n"
         "int k = 7 + i; d = d + d; s = s + \"b\"; i = i + 1;\n"
         "System.out.println(\"k=\" + k + \" t=\" + t + \" d=\" + d + \" s=\" + s); } } }\n";
  // In each pass the inner loop adds 2 times 10 to t, giving 20, 40 and 60. d doubles from 0.5 to
  // 1, 2 and 4, and k is 7 + i taken before i goes up, so 7, 8 and 9.
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(scratch.path);
  RunResult run = runClass(kernel, "Again");
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.output, "k=7 t=20 d=1 s=ab\nk=8 t=40 d=2 s=abb\nk=9 t=60 d=4 s=abbb\n");
}

// The loop of 1000000 passes is far from done after either run, so both results are 0. The first
// run fills the kernel's spare blocks and nodes, and the second has to manage with those alone.
TEST(ScriptRun, CountingLoopAllocatesNothingOnceWarm) {
  Scratch scratch;
  std::ofstream(scratch.file("Count.java"))
      << "public class Count { public static int main() { int i = 0; int n = 1000000;\n"
         "while (i < n) { i = i + 1; } } }\n";
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(scratch.path);
  kernel.loadFromPackage("Count");
  ASSERT_EQ(kernel.getClasses().size(), 1u);
  QX_InstructionBlock* root = kernel.getClasses()[0];
  ASSERT_EQ(runInstructionBlock(root, 1000), 0);  // warm: spares filled
  const size_t before = gAllocations.load();
  ASSERT_EQ(runInstructionBlock(root, 3000), 0);
  EXPECT_EQ(gAllocations.load() - before, 0u);
}

// A name with an empty part, a part that starts with a digit, or a hyphen, a slash or dots that
// lead upwards adds no block. This differs from a class whose source is refused, which does leave
// a block.
TEST(ClassLoading, Table) {
  const struct {
    const char* include;
    const char* name;
    size_t blocks;
  } kCases[] = {
      {"", "basic.Operators", 1},  {"/", "basic.Operators", 1},
      {"/basic", "Operators", 1},  // folder without a trailing separator
      {"/basic/", "Operators", 1}, {"", "basic.Missing", 0},
      {"", "basic..Operators", 0}, {"", "basic.1Operators", 0},
      {"", "basic.Oper-ators", 0}, {"", "../fixtures/basic.Operators", 0},
      {"", "basic/Operators", 0},  {"", "", 0},
      {"", "loop.Self", 3},  // imports itself under another package, and a pair
  };
  for (const auto& c : kCases) {
    QX_KernelCPU kernel;
    kernel.addIncludeCodePath(kFixtures + c.include);
    kernel.loadFromPackage(c.name);
    EXPECT_EQ(kernel.getClasses().size(), c.blocks) << c.include << " " << c.name;
  }
}

// Each of the 40 classes imports the next. Loading keeps 32 of them, C0 to C31, so the last in the
// list is C31 and not C39.
TEST(ClassLoading, ImportChainStopsAtTheDepthLimit) {
  Scratch scratch;
  for (int i = 0; i < 40; ++i) {
    std::ofstream(scratch.file("C" + std::to_string(i) + ".java"))
        << "import C" << i + 1 << ";\npublic class C" << i
        << " { public static int main() { } }\n";
  }
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(scratch.path);
  kernel.loadFromPackage("C0");
  ASSERT_EQ(kernel.getClasses().size(), static_cast<size_t>(kMaxImportDepth));
  EXPECT_EQ(kernel.getClasses().back()->getClassName(), "C31");
}

TEST(ClassLoading, AClassThatDoesNotLoadSaysWhy) {
  Scratch scratch;
  std::string deep = "public class Deep { public static int main() {\n";
  for (int i = 0; i < 300; ++i) deep += "if (a) {";
  const struct {
    const char* name;
    std::string source;
    std::string error;  // the kernel's lastError after loading the class
  } kCases[] = {
      {"Whole", "public class Whole { public static int main() { int a = 1; } }\n", ""},
      {"Brace", "public class Brace {\n public static int main() { }\n}\n}\nint after;\n",
       scratch.file("Brace.java") + ":4: stray '}'"},
      // A stray closer with nothing after it loses nothing: the class loads.
      {"Trailing", "public class Trailing { public static int main() { } }\n}\n\n", ""},
      {"Paren", "public class Paren { }\n\n) int x;", scratch.file("Paren.java") + ":3: stray ')'"},
      {"Deep", deep, scratch.file("Deep.java") + ":2: nested deeper than 200"},
      // An import that does not load is named even though its importer does.
      {"Top", "import Brace;\npublic class Top { public static int main() { } }\n",
       scratch.file("Brace.java") + ":4: stray '}'"},
  };
  for (const auto& c : kCases)
    std::ofstream(scratch.file(std::string(c.name) + ".java")) << c.source;
  // The files are all written before the first load, because Top imports Brace.
  for (const auto& c : kCases) {
    QX_KernelCPU kernel;
    kernel.addIncludeCodePath(scratch.path);
    kernel.loadFromPackage(c.name);
    EXPECT_EQ(kernel.lastError(), c.error) << c.name;
    // A class that failed to load still has its block, so index 0 below is valid in each case.
    ASSERT_FALSE(kernel.getClasses().empty()) << c.name;
    // The entry class still runs when only an import failed.
    const bool entryLoaded = c.error.empty() || std::string(c.name) == "Top";
    EXPECT_EQ(kernel.getClasses()[0]->getMainClass() != nullptr, entryLoaded) << c.name;
  }
  // An import chain past the limit names the class it dropped; the next
  // load starts with no error.
  for (int i = 0; i < 40; ++i) {
    std::ofstream(scratch.file("C" + std::to_string(i) + ".java"))
        << "import C" << i + 1 << ";\npublic class C" << i << " { public static int main() { } }\n";
  }
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(scratch.path);
  kernel.loadFromPackage("C0");
  // C32 is the 33rd class of the chain and the first one dropped.
  EXPECT_EQ(kernel.lastError(), "C32: import chain deeper than 32");
  kernel.loadFromPackage("Whole");
  EXPECT_EQ(kernel.lastError(), "");
  kernel.loadFromPackage("Brace");
  kernel.loadFromPackage("Brace");  // already loaded: nothing read, nothing to say
  EXPECT_EQ(kernel.lastError(), "");
}

// Loading the same class twice keeps one block, and the lookups by class and by package lead to
// the same node. Names are compared with their letter case.
TEST(ClassLoading, LoadsOnceAndFindsClasses) {
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(kFixtures);
  kernel.addIncludeCodePath(kFixtures + "/second");
  // Set before loading, as the test expects the block to have taken it over from the kernel.
  kernel.setWorkingDirectory("work");
  kernel.loadFromPackage("basic.Operators");
  kernel.loadFromPackage("basic.Operators");
  ASSERT_EQ(kernel.getClasses().size(), 1u);
  QX_InstructionBlock* block = kernel.getClasses()[0];
  EXPECT_EQ(block->getWorkingDirectory(), "work");
  EXPECT_EQ(block->getPackageName(), "basic");
  EXPECT_EQ(block->getClassName(), "Operators");
  EXPECT_TRUE(kernel.isPackageClassLoaded("basic", "Operators"));
  EXPECT_FALSE(kernel.isPackageClassLoaded("Basic", "Operators"));
  ASSERT_NE(kernel.getClass("Operators"), nullptr);
  EXPECT_EQ(kernel.getClass("Operators"), block->getMainClass());
  EXPECT_EQ(kernel.getClassFromPackage("basic", "Operators"), block->getMainClass());
  EXPECT_EQ(kernel.getClassFromPackage("other", "Operators"), nullptr);
  EXPECT_EQ(kernel.getClass("Nothing"), nullptr);
  EXPECT_FALSE(QX_KernelCPU::isWindowRunning());

  // A class without an entry method keeps its block; getClass answers its class.
  kernel.loadFromPackage("basic.NoMain");
  ASSERT_EQ(kernel.getClasses().size(), 2u);
  EXPECT_EQ(kernel.getClasses()[1]->getMainClass(), kernel.getClass("NoMain"));
  EXPECT_NE(kernel.getClass("NoMain"), nullptr);
}

// The entries are checked by index, so their order counts as part of the table. "System" has no
// callback of its own and only leads on to its single child, which holds the 13 output functions.
TEST(ClassLoading, TableOfBuiltInClasses) {
  QX_KernelCPU kernel;
  const QX_ServerMethodList& table = kernel.getServerFunction();
  const char* kTop[] = {"System", "File",  "int",  "char", "float", "double", "String", "boolean",
                        "byte",   "short", "long", "void", "if",    "else",   "for",    "while"};
  ASSERT_EQ(table.size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(table[i]->name, kTop[i]);
  EXPECT_EQ(table[0]->serverCallback, nullptr);
  ASSERT_EQ(table[0]->children.size(), 1u);
  EXPECT_EQ(table[0]->children[0]->children.size(), 13u);
  EXPECT_EQ(table[0]->children[0]->children[9]->name, "println");
  EXPECT_EQ(table[0]->children[0]->parent, table[0]);
  ASSERT_EQ(table[1]->children.size(), 19u);
  EXPECT_EQ(table[1]->children[0]->destroyCallback, &QX_FileDestroyCallback);
  EXPECT_EQ(table[1]->children[16]->name, "writeString");
  EXPECT_EQ(table[2]->attachCallbacks != nullptr, true);
  // Index 12 is "if", which makes no value and so has nothing to destroy.
  EXPECT_EQ(table[12]->destroyCallback, nullptr);
}

// One block is loaded and prepared several times over. Each load must drop the tree, the nested
// blocks and the streams of the one before.
TEST(InstructionBlock, LoadFromClassAndInit) {
  QX_InstructionBlock block("", nullptr);
  EXPECT_FALSE(block.init());  // no root class
  EXPECT_FALSE(block.loadFromClass(kFixtures + "/basic/none.java"));
  EXPECT_FALSE(block.loadFromClass(kFixtures + "/basic/Stray.java"));  // text left after '}'
  ASSERT_TRUE(block.loadFromClass(kFixtures + "/basic/Loops.java"));
  EXPECT_EQ(block.getClassName(), "Loops");
  // The block takes over the pushed one. The next load must clear it, because nested blocks run
  // over statements of the tree that is being replaced.
  block.pushInstructionBlock(new QX_InstructionBlock("", nullptr));
  ASSERT_TRUE(block.loadFromClass(kFixtures + "/basic/Operators.java"));  // again: old tree goes
  EXPECT_TRUE(block.blocks.empty());
  ASSERT_TRUE(block.init());
  EXPECT_EQ(block.getPackageName(), "basic");
  EXPECT_EQ(block.count, 12);
  ASSERT_TRUE(block.init());  // again: old streams go
  // Nesting past the reader's limit leaves text unread.
  Scratch scratch;
  std::string deep = "public class Deep { public static int main() { int a = 1;\n";
  for (int i = 0; i < 300; ++i) deep += "if (a) {\n";
  // As many closers as openers follow, so the refusal comes from the depth and not from a missing
  // '}'.
  for (int i = 0; i < 300; ++i) deep += "}\n";
  std::ofstream(scratch.file("Deep.java")) << deep << "} }\n";
  EXPECT_FALSE(block.loadFromClass(scratch.file("Deep.java")));
  QX_InstructionBlock noMain("", nullptr);
  ASSERT_TRUE(noMain.loadFromClass(kFixtures + "/basic/NoMain.java"));
  // Without an entry method init() fails, yet the class node can still be asked for afterwards.
  EXPECT_FALSE(noMain.init());
  EXPECT_NE(noMain.getMainClass(), nullptr);
}

TEST(InstructionBlock, PushFreesTheBlocksOwnDocumentAndStreams) {
  // ASan: the pushed block's own document and streams are freed, once.
  QX_InstructionBlock outer(nullptr);
  auto* inner = new QX_InstructionBlock(nullptr);
  ASSERT_TRUE(inner->loadFromClass(kFixtures + "/basic/Operators.java"));
  ASSERT_TRUE(inner->init());
  ASSERT_NE(inner->outputStream, nullptr);
  // From here outer owns inner, which gives up its own document and output stream and shares those
  // of outer. Pointers taken from inner before the push are no longer valid.
  outer.pushInstructionBlock(inner);
  EXPECT_EQ(inner->manifest, outer.manifest);
  EXPECT_EQ(inner->outputStream, outer.outputStream);
}

TEST(InstructionBlock, ManifestAndSmallOperations) {
  // The constructor with a kernel alone makes a block with a document, and the one with an empty
  // path makes a block without. load() prints the same line for both and differs in its result.
  QX_InstructionBlock withDoc(nullptr);
  QX_InstructionBlock noDoc("", nullptr);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(withDoc.load());
  EXPECT_FALSE(noDoc.load());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "READY TO LOAD"
            "READY TO LOAD");
  EXPECT_FALSE(noDoc.loadManifest(kFixtures + "/basic/Loops.java"));
  EXPECT_EQ(noDoc.getManifest(), nullptr);
  EXPECT_FALSE(withDoc.loadManifest(kFixtures + "/nothing.xml"));
  EXPECT_TRUE(withDoc.loadManifest(kFixtures + "/basic/Loops.java"));  // opens, holds no root
  EXPECT_EQ(withDoc.getManifest(), nullptr);
  EXPECT_TRUE(withDoc.initFromInstruction(nullptr, true));
  EXPECT_EQ(withDoc.getClassFromPackage("x"), nullptr);
  // With no nested block on the stack, the block itself has the focus.
  EXPECT_EQ(withDoc.focusBlock(), &withDoc);
  withDoc.popInstructionBlock();  // empty stack: nothing
  QX_Instruction method;
  method.privateMembers.push_back(new QX_Instruction);
  // The nested block runs over the method's private members, so the method has to outlive it. One
  // member gives it a count of 1.
  withDoc.pushInstructionAsBlock(&method);
  QX_InstructionBlock* nested = withDoc.focusBlock();
  ASSERT_NE(nested, &withDoc);
  EXPECT_EQ(nested->getParent(), &withDoc);
  EXPECT_EQ(nested->manifest, withDoc.manifest);
  EXPECT_EQ(nested->count, 1);
  // Stepping the outer block takes the statement from the innermost one. The step after the last
  // statement gives null and pops the finished block.
  EXPECT_EQ(++withDoc, method.privateMembers[0]);
  EXPECT_EQ(++withDoc, nullptr);
  EXPECT_EQ(withDoc.focusBlock(), &withDoc);  // the exhausted block was popped
}

// attachResultValue takes ownership whether it succeeds or not, so a refused node must not be
// touched again. A value is attached only when its type word matches that of the pending target.
TEST(InstructionBlock, AttachResultValueNeedsMatchingTypes) {
  QX_InstructionBlock block("", nullptr);
  EXPECT_FALSE(block.attachResultValue(new QX_Instruction));  // no pending area: freed
  QX_Instruction area;
  area.typeText = "int";
  EXPECT_TRUE(block.initAffectation(&area));
  // One target can be pending at a time: the second call is refused until resetResultValue()
  // clears the first.
  EXPECT_FALSE(block.initAffectation(&area));
  auto* other = new QX_Instruction;
  other->typeText = "String";
  EXPECT_FALSE(block.attachResultValue(other));  // freed, nothing attached
  EXPECT_EQ(area.valueInstruction, nullptr);
  auto* value = new QX_Instruction;
  value->typeText = "int";
  EXPECT_TRUE(block.attachResultValue(value));
  EXPECT_EQ(area.valueInstruction, value);
  block.resetResultValue();
  EXPECT_EQ(*block.getAffectationArea(), nullptr);
  QX_InstructionList list;
  // Conditions follow the same rule, with one pending list at a time.
  EXPECT_TRUE(block.initCondition(&list));
  EXPECT_FALSE(block.initCondition(&list));
}

TEST(InstructionBlock, PendingAffectationEndsWhenItsBlockPops) {
  // `Foo g = 5;` gives its expression no result value; the affectation that
  // follows must still find its own target.
  Scratch scratch;
  std::ofstream(scratch.file("Pending.java"))
      << "public class Pending { public static int main() { int x = 1;\n"
         "Foo g = 5; x = undeclared; int z = 5; System.out.println(\"z \" + z + \" x \" + x); } "
         "}\n";
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(scratch.path);
  RunResult run = runClass(kernel, "Pending");
  // z has its own 5, so no target from the statements before it was still pending. x finds no
  // value in an undeclared name and shows 0, not its earlier 1.
  EXPECT_EQ(run.output, "z 5 x 0\n");
}

TEST(InstructionBlock, ResultValueIsOwnedByTheBlock) {
  // ASan: a replaced result value and the last one are freed with the block.
  QX_InstructionBlock block("", nullptr);
  auto* first = new QX_Instruction;
  block.setResultValue(first);
  EXPECT_EQ(block.getResultValue(), first);
  // Replacing a result frees the old one, so setting the same node again has to be noticed, or the
  // block would keep a freed node.
  block.setResultValue(first);  // the same node again stays
  EXPECT_EQ(block.getResultValue(), first);
  auto* second = new QX_Instruction;
  block.setResultValue(second);
  EXPECT_EQ(block.getResultValue(), second);
}

// Seventy blocks and seventy value nodes are handed back, and the kernel keeps the first 64 of
// each. The other six are freed.
TEST(InstructionBlock, SparesAreKeptUpToALimit) {
  QX_KernelCPU kernel;
  std::vector<QX_InstructionBlock*> blocks;
  std::vector<QX_Instruction*> values;
  for (int i = 0; i < 70; ++i) {
    blocks.push_back(kernel.takeBlock());
    values.push_back(kernel.takeValueNode());
  }
  // The sets hold addresses for comparison and are not used to reach the objects.
  const std::set<QX_InstructionBlock*> keptBlocks(blocks.begin(), blocks.begin() + 64);
  const std::set<QX_Instruction*> keptValues(values.begin(), values.begin() + 64);
  for (int i = 0; i < 70; ++i) {
    kernel.recycleBlock(blocks[i]);
    kernel.recycleValueNode(values[i]);
  }
  blocks.clear();
  values.clear();
  // The first 64 requests must be met from the spares, in any order, and the 65th must bring an
  // address outside the kept ones.
  for (int i = 0; i < 65; ++i) {
    blocks.push_back(kernel.takeBlock());
    values.push_back(kernel.takeValueNode());
    if (i < 64) {
      EXPECT_EQ(keptBlocks.count(blocks.back()), 1u);
      EXPECT_EQ(keptValues.count(values.back()), 1u);
    }
  }
  // The spares are used up: the next ones are new.
  EXPECT_EQ(keptBlocks.count(blocks.back()), 0u);
  EXPECT_EQ(keptValues.count(values.back()), 0u);
  for (size_t i = 0; i < blocks.size(); ++i) {
    // What was taken belongs to the caller until it is handed back, so the test returns it before
    // the kernel goes.
    kernel.recycleBlock(blocks[i]);
    kernel.recycleValueNode(values[i]);
  }
}

TEST(InstructionBlock, LookupIndexStaysInsideTheList) {
  QX_Instruction method;
  auto* decl = new QX_Instruction;
  decl->typeText = "int";
  decl->name = "a";
  method.privateMembers.push_back(decl);
  QX_InstructionBlock block("", nullptr, &method);
  // A lookup starts from the counter, so one that is larger than the list of a single member has
  // to be cut down to its size before it serves as an index.
  block.counter = 40;  // counted over another list
  EXPECT_EQ(block.getObjectByName("a"), decl);
  EXPECT_EQ(block.getObjectByName("b"), nullptr);
}

// The counter says how many statements have been handed out, and a name stands for the latest
// declaration among those. With counter 1 that is a1 and with 2 it is a2, so an answer remembered
// for one state must not be given in another.
TEST(InstructionBlock, RememberedLookupsFollowTheBlockState) {
  std::vector<std::unique_ptr<QX_Instruction>> nodes;
  auto assignment = [&nodes](const char* name) {
    // The vector owns the nodes and the lists below hold plain pointers. These stay valid as the
    // vector grows, because only the owning pointers move.
    nodes.push_back(std::make_unique<QX_Instruction>());
    nodes.back()->name = name;
    nodes.back()->typeText = "int";
    nodes.back()->operatorText = "=";
    return nodes.back().get();
  };
  QX_Instruction* a1 = assignment("a");
  QX_Instruction* a2 = assignment("a");
  QX_InstructionList outer = {a1, a2};
  QX_InstructionList inner = {assignment("b")};
  QX_Instruction reference;
  reference.name = "a";
  reference.typeText = "*";

  QX_KernelCPU kernel;
  QX_InstructionBlock root("", &kernel);
  root.initFromInstructionVector(&outer, false);
  root.counter = 1;
  EXPECT_EQ(root.getObjectByReference(&reference), a1);
  root.counter = 2;
  EXPECT_EQ(root.getObjectByReference(&reference), a2);
  root.counter = 1;
  EXPECT_EQ(root.getObjectByReference(&reference), a1);
  // From a nested block the enclosing one answers; a block pushed again
  // (the same recycled one) asks afresh.
  for (QX_Instruction* expected : {a1, a2}) {
    root.counter = expected == a1 ? 1 : 2;
    QX_InstructionBlock* nested = kernel.takeBlock();
    root.pushInstructionBlock(nested);
    nested->initFromInstructionVector(&inner, false);
    nested->counter = 1;
    EXPECT_EQ(nested->getObjectByReference(&reference), expected);
    // Asked twice in the same state, so that the second answer may come from memory and still has
    // to agree.
    EXPECT_EQ(nested->getObjectByReference(&reference), expected);
    root.popInstructionBlock();
  }
  // The new list declares only b, so an answer remembered from the old list would show up here.
  root.initFromInstructionVector(&inner, false);
  EXPECT_EQ(root.getObjectByReference(&reference), nullptr);
}

TEST(InstructionBlock, ExpressionOverAReferenceHandsItOutFirst) {
  QX_KernelCPU kernel;
  QX_InstructionBlock root("", &kernel);
  auto nodes = script_test::readJava("x = y + 1;");
  ASSERT_EQ(nodes.size(), 1u);
  auto* expression = new QX_InstructionBlock(&kernel);
  // root takes over the new block and later frees it when the expression is exhausted.
  root.pushInstructionBlock(expression);
  expression->setReturnDataType(QX_INT);
  expression->setInstructionBlockType(QX_EXPRESSION_BLOCK);
  expression->initFromInstructionVector(&nodes[0]->rightHandSide, false);
  // A counter of 0 shows that preparing the block used up no operand. y comes out first, then 1,
  // and the third step gives null.
  EXPECT_EQ(expression->counter, 0);
  EXPECT_EQ(++root, nodes[0]->rightHandSide[0]);
  EXPECT_EQ(++root, nodes[0]->rightHandSide[1]);
  EXPECT_EQ(++root, nullptr);
}

// The name is split at each dot and empty parts are kept, so a trailing dot gives a last empty
// part. An empty name gives one empty part, which means the first entry can be read in each of
// these cases.
TEST(Statements, CommandStack) {
  const struct {
    const char* name;
    std::vector<std::string> parts;
  } kCases[] = {{"a.b.", {"a", "b", ""}},
                {"a..b", {"a", "", "b"}},
                {"", {""}},
                {"System.out.println", {"System", "out", "println"}}};
  for (const auto& c : kCases) {
    QX_Instruction n;
    n.name = c.name;
    QX_CommandStack stack = getCommandStack(&n);
    EXPECT_EQ(std::vector<std::string>(stack.begin(), stack.end()), c.parts) << c.name;
  }
}

TEST(Statements, ConditionEdges) {
  Scratch scratch;
  std::ofstream(scratch.file("Cond.java"))
      << "public class Cond { public static int main() { int a = 1; int b = 2; long c = 3;\n"
         "boolean t = true; int five = 5; String s = \"a\"; String u = \"b\"; } }\n";
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(scratch.path);
  // The run leaves its variables declared in the root block, where the conditions below look them
  // up.
  RunResult run = runClass(kernel, "Cond");
  ASSERT_EQ(run.result, 1);
  QX_InstructionBlock* root = kernel.getClasses()[0];
  const struct {
    const char* condition;
    bool holds;
  } kCases[] = {{"a < b", true}, {"b < a", false}, {"a < c", false},  {"a < 5", false},
                {"t", true},     {"a", false},     {"s == u", true},  {"s % u", false},
                {"", false},     {"a <", false},   {"missing", false}};
  for (const auto& c : kCases) {
    // Wrapping the condition in a call lets the reader build the operand list, with each operator
    // on its left operand.
    auto call = script_test::readJava(std::string("f(") + c.condition + ");");
    ASSERT_EQ(call.size(), 1u) << c.condition;
    // Both sides must have the same type: "a < c" compares an int with a long and does not hold,
    // although 1 is less than 3. A missing operand, an unknown name and a lone int also count as
    // false.
    EXPECT_EQ(QX_GetOperationsConditionState(call[0]->arguments, root), c.holds) << c.condition;
  }
}

TEST(Statements, CreationBindsAnObjectNamedAfterTheClass) {
  Scratch scratch;
  QX_KernelCPU kernel;
  kernel.addIncludeCodePath(kFixtures);
  kernel.setFileRoot(scratch.path);
  kernel.loadFromPackage("basic.NoMain");
  const QX_Instruction* cls = kernel.getClass("NoMain");
  ASSERT_NE(cls, nullptr);
  const size_t members =
      cls->publicMembers.size() + cls->protectedMembers.size() + cls->privateMembers.size();
  ASSERT_GT(members, 0u);
  QX_InstructionBlock root("", &kernel);
  // The loaded class's members go to the object, on every run, never onto
  // the statement.
  auto created = script_test::readJava("new NoMain();");
  ASSERT_EQ(created.size(), 1u);
  // The same statement runs twice. Had the members been added to the statement, the second object
  // would come out with too many.
  for (int run = 0; run < 2; ++run) {
    treatCommand(&root, created[0].get());
    // The object belongs to root as its result value, and the next command that gives a result
    // replaces it.
    const QX_Instruction* object = root.getResultValue();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name, "NoMain");
    EXPECT_EQ(object->typeText, "NoMain");
    EXPECT_EQ(object->publicMembers.size() + object->protectedMembers.size() +
                  object->privateMembers.size(),
              members);
    EXPECT_TRUE(created[0]->publicMembers.empty());
    EXPECT_TRUE(created[0]->privateMembers.empty());
  }
  // The handle the constructor opened moves from the statement to the object.
  auto file = script_test::readJava("new File(\"made.txt\", \"w\");");
  ASSERT_EQ(file.size(), 1u);
  treatCommand(&root, file[0].get());
  const QX_Instruction* object = root.getResultValue();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->name, "File");
  EXPECT_NE(object->value, nullptr);
  EXPECT_EQ(object->destroyCallback, &QX_FileDestroyCallback);
  // The statement lets go of the handle when the object takes it. Were both to keep it, the file
  // would be closed twice.
  EXPECT_EQ(file[0]->value, nullptr);
  EXPECT_EQ(file[0]->destroyCallback, nullptr);
  EXPECT_TRUE(scratch.exists("made.txt"));
}

TEST(Statements, EntriesWithoutACallbackRunNothing) {
  // "out" has children but no callback of its own; called as a method it runs nothing.
  QX_KernelCPU kernel;
  QX_InstructionBlock block("", &kernel);
  QX_Instruction call;
  call.name = "System.out";
  QX_CommandStack names = getCommandStack(&call);
  treatMethod(&block, nullptr, &call, names);
  EXPECT_EQ(call.value, nullptr);
  EXPECT_TRUE(block.blocks.empty());
}

// Has the signature of a destroy callback but belongs to no built-in type.
void notAMaker(void*, QX_Instruction*) {}

// The value is an untyped pointer, and the destroy callback beside it tells what it points to.
// With no callback, or with an unknown one, the condition is false whatever the value holds.
TEST(Statements, IfTruthByMaker) {
  QX_KernelCPU kernel;
  QX_InstructionBlock block("", &kernel);
  // 0x100 is 256, so the int is not zero but its lowest byte is. The test expects false, as it
  // does for a text that consists of one zero character: the first byte decides.
  int32_t lowByteZero = 0x100;
  int32_t one = 1;
  std::string empty;
  std::string full = "a";
  std::string nul(1, '\0');
  const struct {
    void* value;
    QX_InstructionDestroyCallback maker;
    bool holds;
  } kCases[] = {
      {&lowByteZero, QX_IntDestroyCallback, false}, {&one, QX_IntDestroyCallback, true},
      {&empty, QX_StringDestroyCallback, false},    {&nul, QX_StringDestroyCallback, false},
      {&full, QX_StringDestroyCallback, true},      {&one, QX_FileDestroyCallback, true},
      {&one, nullptr, false},                       {&one, notAMaker, false},
  };
  for (const auto& c : kCases) {
    QX_Instruction call;
    auto* argument = new QX_Instruction;
    argument->value = c.value;
    argument->destroyCallback = c.maker;
    call.arguments.push_back(argument);
    QX_IfCallback(nullptr, &block, nullptr, &call);
    // A condition that holds pushes a block for the body, so the stack itself shows the outcome.
    EXPECT_EQ(!block.blocks.empty(), c.holds) << &c - kCases;
    block.popInstructionBlock();
    // The values are local variables. Clearing both fields keeps the argument's destructor from
    // handing them to a destroy callback.
    argument->value = nullptr;  // the test owns the storage
    argument->destroyCallback = nullptr;
  }
}

// Putting a new maker on a node that still holds a value would leave that value to the wrong
// destroy callback. The old value therefore goes first, through the callback it came with.
TEST(Statements, ReleasesOldValuesBeforeANewMaker) {
  QX_KernelCPU kernel;
  QX_InstructionBlock block("", &kernel);
  QX_Instruction node;
  node.typeText = "String";
  node.name = "text";
  callPrimitiveBuilder(&block, &node);
  EXPECT_EQ(node.destroyCallback, &QX_StringDestroyCallback);
  // Built again, the String is overwritten in place.
  const void* built = node.value;
  node.name = "again";
  callPrimitiveBuilder(&block, &node);
  // The same address shows that the second build wrote into the existing text and made no new one.
  EXPECT_EQ(node.value, built);
  EXPECT_EQ(*static_cast<const std::string*>(node.value), "again");
  // A constructor that opens nothing: the String goes first, no fclose of it.
  node.name = "File";
  callObjectBuilder(&block, &node);
  EXPECT_EQ(node.destroyCallback, &QX_FileDestroyCallback);
  EXPECT_EQ(node.value, nullptr);
  EXPECT_EQ(instanciateObject(&block, &node), 1);
  EXPECT_EQ(instanciateObject(&block, &node), 0);
}

TEST(FileClass, OpenModesAndPlaces) {
  Scratch scratch;
  // A mode is one of r, w and a, followed by at most one b and one + in either order. Further
  // letters and suffixes that some C libraries accept are refused.
  const struct {
    const char* mode;
    bool opens;
  } kModes[] = {{"r", true},   {"w", true},   {"a", true},    {"r+", true},
                {"w+b", true}, {"ab+", true}, {"rb", true},   {"wb+", true},
                {"x", false},  {"rw", false}, {"r++", false}, {"w,ccs=UTF-8", false},
                {"we", false}, {"wx", false}, {"", false},    {"bw", false}};
  // The file has to exist before the loop, or "r" would fail for want of a file and not because of
  // its mode.
  std::ofstream(scratch.file("m.txt")) << "data";
  for (const auto& m : kModes) {
    FILE* f = openScriptFile("m.txt", m.mode, scratch.path);
    EXPECT_EQ(f != nullptr, m.opens) << m.mode;
    if (f != nullptr) std::fclose(f);
  }
  // Only "w" truncates, and only a regular file.
  const struct {
    const char* mode;
    const char* left;
  } kKeeps[] = {{"r", "data"}, {"r+", "data"}, {"a", "data"}, {"ab+", "data"}, {"w", ""}};
  for (const auto& k : kKeeps) {
    // Written anew for each mode, as the one before may have emptied it.
    std::ofstream(scratch.file("k.txt")) << "data";
    FILE* kept = openScriptFile("k.txt", k.mode, scratch.path);
    ASSERT_NE(kept, nullptr) << k.mode;
    std::fclose(kept);
    EXPECT_EQ(scratch.read("k.txt"), k.left) << k.mode;
  }
  // Backslashes are separators; outside the root nothing opens.
  ::mkdir(scratch.file("sub").c_str(), 0755);
  FILE* f = openScriptFile("sub\\n.txt", "w", scratch.path);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(scratch.exists("sub/n.txt"));
  EXPECT_EQ(openScriptFile("../escape.txt", "w", scratch.path), nullptr);
  EXPECT_EQ(openScriptFile("/etc/passwd", "r", scratch.path), nullptr);
  // Regular files only, and a FIFO never blocks the open.
  EXPECT_EQ(openScriptFile(scratch.path, "r", ""), nullptr);
  // A plain open of a FIFO waits for the other end, so without a check the test would hang here
  // and not fail.
  ASSERT_EQ(::mkfifo(scratch.file("fifo").c_str(), 0644), 0);
  EXPECT_EQ(openScriptFile("fifo", "r", scratch.path), nullptr);
  EXPECT_EQ(openScriptFile("fifo", "w", scratch.path), nullptr);
  EXPECT_EQ(openScriptFile("/dev/null", "w", ""), nullptr);
  // No link below the root is followed, to a file or to a folder, so none
  // leads a write outside it; the root itself may be a link.
  Scratch outside;
  // The folder stands outside the root, with one file that must keep its text. The links planted
  // below lead to that file, to the folder and to a file that does not exist yet.
  std::ofstream(outside.file("target.txt")) << "out";
  ASSERT_EQ(::symlink(outside.file("target.txt").c_str(), scratch.file("link.txt").c_str()), 0);
  ASSERT_EQ(::symlink(outside.path.c_str(), scratch.file("link").c_str()), 0);
  ASSERT_EQ(::symlink(outside.file("new.txt").c_str(), scratch.file("dangling.txt").c_str()), 0);
  // Each link is tried for reading, truncating and appending. A write that followed one would
  // empty target.txt or create x.txt or new.txt outside.
  for (const char* planted : {"link.txt", "link/x.txt", "./link/x.txt", "dangling.txt"}) {
    for (const char* mode : {"r", "w", "a+"}) {
      EXPECT_EQ(openScriptFile(planted, mode, scratch.path), nullptr) << planted << " " << mode;
    }
  }
  EXPECT_EQ(outside.read("target.txt"), "out");
  EXPECT_FALSE(outside.exists("x.txt"));
  EXPECT_FALSE(outside.exists("new.txt"));
  const std::string linkedRoot = outside.file("root");
  ASSERT_EQ(::symlink(scratch.path.c_str(), linkedRoot.c_str()), 0);
  // "." and doubled separators inside the path are skipped, so this reaches the file made above
  // through a root that is itself a link.
  f = openScriptFile("./sub//n.txt", "r", linkedRoot);
  EXPECT_NE(f, nullptr);
  if (f != nullptr) std::fclose(f);
  // A path that ends in a separator names a folder and is refused.
  EXPECT_EQ(openScriptFile("sub/", "r", scratch.path), nullptr);
  // Without a root a plain path opens as given.
  f = openScriptFile(scratch.file("plain.txt"), "w", "");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

}  // namespace
