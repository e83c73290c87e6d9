#include "qxapi/workspace/address.h"
#include "qxapi/workspace/environ.h"
#include "qxapi/workspace/workspace_files.h"

namespace qxapi::workspace {
namespace {

// <program files>\proc\<kind>\<user>; "" when the program-files folder is
// empty, so no table lands at the file-system root.
std::string userProcessFolder(const char* kind, int userId) {
  std::string pf = QX_Environ::getProgramFiles();
  if (pf.empty()) return pf;
  return pf + "\\proc\\" + kind + "\\" + std::to_string(userId);
}

QX_ProcessRecord openProcess(const char* kind, int userId, const std::string& name,
                             const std::string& value, std::string comment) {
  const std::string folder = userProcessFolder(kind, userId);
  if (folder.empty()) return {};
  const std::string table = folder + "\\process.arch";
  io::QX_Arch arch;
  if (!detail::loadTableFile(table, arch)) return {};
  const int32_t id = arch.addKey(name, value, std::move(comment));
  if (!detail::saveTableFile(table, arch)) return {};
  return {id, folder + "\\" + std::to_string(id)};
}

int closeProcess(const char* kind, int processId, int userId) {
  const std::string folder = userProcessFolder(kind, userId);
  if (folder.empty()) return 0;
  const std::string table = folder + "\\process.arch";
  io::QX_Arch arch;
  if (detail::loadTableFile(table, arch)) {
    arch.deleteKey(processId);
    detail::saveTableFile(table, arch);
  }
  r_rmdir(folder + "\\" + std::to_string(processId));
  return 0;
}

}  // namespace

#define QX_PROCESS_PAIR(Kind, word)                                                         \
  QX_ProcessRecord QX_Environ::open##Kind##Process(                                         \
      int userId, const std::string& name, const std::string& value, std::string comment) { \
    return openProcess(word, userId, name, value, std::move(comment));                      \
  }                                                                                         \
  int QX_Environ::close##Kind##Process(int processId, int userId) {                         \
    return closeProcess(word, processId, userId);                                           \
  }
QX_PROCESS_PAIR(Software, "software")
QX_PROCESS_PAIR(File, "file")
QX_PROCESS_PAIR(Work, "work")
QX_PROCESS_PAIR(Quiz, "quiz")
QX_PROCESS_PAIR(Lesson, "lesson")
QX_PROCESS_PAIR(Projection, "projection")
QX_PROCESS_PAIR(Document, "document")
QX_PROCESS_PAIR(Book, "book")
QX_PROCESS_PAIR(Movie, "movie")
QX_PROCESS_PAIR(Picture, "picture")
QX_PROCESS_PAIR(Homework, "homework")
QX_PROCESS_PAIR(Cyllabus, "cyllabus")
QX_PROCESS_PAIR(Demonstration, "demonstration")
QX_PROCESS_PAIR(Web, "web")
#undef QX_PROCESS_PAIR

}  // namespace qxapi::workspace
