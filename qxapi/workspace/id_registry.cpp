#include <cstdio>

#include "qxapi/workspace/environ.h"
#include "qxapi/workspace/workspace_files.h"

namespace qxapi::workspace {
namespace {

// Registry file of a kind in the common program-files folder; "" when that
// folder is empty, so nothing lands at the file-system root.
std::string registryPath(const char* fileName) {
  std::string folder = QX_Environ::getCommonProgramFiles();
  return folder.empty() ? folder : folder + "\\" + fileName;
}

int32_t generateId(const char* fileName, const std::string& name, const std::string& value,
                   std::string comment) {
  const std::string path = registryPath(fileName);
  if (path.empty()) return -1;
  io::QX_Arch table;
  if (!detail::loadTableFile(path, table)) return -1;
  const int32_t id = table.addKey(name, value, std::move(comment));
  if (!detail::saveTableFile(path, table)) return -1;
  table.echo();
  return id;
}

}  // namespace

int32_t QX_Environ::generateUserId(const std::string& name, const std::string& value,
                                   std::string comment) {
  const int32_t id = generateId("user_arch.bin", name, value, std::move(comment));
  if (id < 0) return id;
  printf("Ready to initialize user folder in %s\n", getUserProfile(id).c_str());
  fflush(stdout);
  return id;
}

#define QX_GENERATE_ID(Kind, file)                                                          \
  int32_t QX_Environ::generate##Kind##Id(const std::string& name, const std::string& value, \
                                         std::string comment) {                             \
    return generateId(file, name, value, std::move(comment));                               \
  }
QX_GENERATE_ID(Software, "software_arch.bin")
QX_GENERATE_ID(File, "file_arch.bin")
QX_GENERATE_ID(Work, "work_arch.bin")
QX_GENERATE_ID(Quiz, "quiz_arch.bin")
QX_GENERATE_ID(Lesson, "lesson_arch.bin")
QX_GENERATE_ID(Projection, "projection_arch.bin")
QX_GENERATE_ID(Document, "document_arch.bin")
QX_GENERATE_ID(Book, "book_arch.bin")
QX_GENERATE_ID(Movie, "movie_arch.bin")
QX_GENERATE_ID(Picture, "picture_arch.bin")
QX_GENERATE_ID(Homework, "homework_arch.bin")
QX_GENERATE_ID(Cyllabus, "cyllabus_arch.bin")
QX_GENERATE_ID(Demonstration, "demonstration_arch.bin")
QX_GENERATE_ID(Web, "web_arch.bin")
#undef QX_GENERATE_ID

std::vector<io::QX_Key> QX_Environ::getUsers() {
  const std::string path = registryPath("user_arch.bin");
  io::QX_Arch table;
  if (path.empty() || !detail::loadTableFile(path, table)) return {};
  return table.getArch();
}

}  // namespace qxapi::workspace
