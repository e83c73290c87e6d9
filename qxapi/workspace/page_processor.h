// The page processor: copies a PHP-like page and runs its "<?PHP ... ?>"
// blocks statement by statement (ECHO, INCLUDE, declarations, new PDO(...)
// database objects and ->QUERY calls), writing a trace line per step on
// standard output. A processor serves one page and owns its statements and
// database objects. INCLUDE takes relative names that stay under the first
// page's folder (links resolved), at most 16 deep and 256 pages per run.
// Single-threaded.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qxapi/script/instruction.h"
#include "qxapi/workspace/database.h"

class QX_PhpGarber {
 public:
  explicit QX_PhpGarber(std::string path);
  QX_PhpGarber(const QX_PhpGarber&) = delete;
  QX_PhpGarber& operator=(const QX_PhpGarber&) = delete;
  // Closes the file, frees the statements, and frees every database object
  // with a "Freeing database" line.
  ~QX_PhpGarber();

  // The processed text of the page; "" when it cannot be opened or is no
  // regular file (a FIFO is never waited on, also as an included page). A second
  // call starts the output afresh (statements and objects stay).
  std::string garbe();

  // The steps, each on the open file.
  void treat();
  void echo();
  void include();
  void variable();
  void call(QX_Instruction* statement);
  void instance(QX_Instruction* statement);

  long newAddresse() { return ++counter_; }
  // The database object numbered `number`; null when none.
  qxapi::database::QX_DO* getPDO(long number) const;

  const std::string& getOutput() const { return output_; }
  const std::vector<QX_Instruction*>& getInstructions() const { return instructions_; }

 private:
  // What the pages of one run share: the first page's real folder and the
  // number of pages included so far.
  struct Run {
    std::string folder;
    int pages = 0;
  };
  QX_PhpGarber(std::string path, Run* run, int depth);

  FILE* file_ = nullptr;
  std::string sourcePath_;
  std::string output_;
  std::vector<QX_Instruction*> instructions_;                        // owned
  std::vector<std::pair<long, qxapi::database::QX_DO*>> databases_;  // owned objects
  long counter_ = 0;
  Run* run_ = nullptr;  // the run this page belongs to; set by garbe
  Run ownRun_;
  int depth_ = 0;
};
