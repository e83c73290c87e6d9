/*
 * Lets a script open a regular file, write text to it and have it closed along with the object.
 * The constructor callback takes a path and a mode, gets a FILE* from openScriptFile and stores it
 * in the call node's value next to a destroy callback. That callback doubles as the type mark
 * which writeString checks before it casts the value back. With a file root set, a path must pass
 * resolveUnder and is then walked folder by folder from the root. A refused open shows only as a
 * null value, on which later writes do nothing.
 */
#include "qxapi/script/file_class.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qxapi/guard/path_guard.h"
#include "qxapi/script/instruction_block.h"
#include "qxapi/script/kernel.h"
#include "qxapi/script/statement.h"

namespace {

// r, w or a, then at most one '+' and one 'b' in either order.
bool validMode(const std::string& mode) {
  if (mode.empty() || mode.size() > 3) return false;
  if (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a') return false;
  bool plus = false;
  bool binary = false;
  for (size_t i = 1; i < mode.size(); ++i) {
    // A character that is neither '+' nor 'b' selects `binary` here, but the next line turns it
    // away before the flag is set. So "rb+" and "w+b" pass, while "r++" and "rt" do not.
    bool& seen = mode[i] == '+' ? plus : binary;
    if ((mode[i] != '+' && mode[i] != 'b') || seen) return false;
    seen = true;
  }
  return true;
}

QX_ServerResult none() { return QX_ServerResult{}; }

#ifdef O_PATH
// The handle serves only as the base of the next openat, so O_PATH is enough and needs no read
// permission on the folder. O_DIRECTORY with O_NOFOLLOW makes a link fail instead of being
// entered.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif

// Opens `relative` (a safe relative path, '/' separated) under the folder
// `root` one name at a time, following no link below the root, so a link
// planted inside the root cannot lead the file out of it. -1 when refused.
int openBeneath(const std::string& root, const std::string& relative, int flags) {
  int folder = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  size_t start = 0;
  while (folder >= 0) {
    const size_t end = relative.find('/', start);
    // For the last name `end` is npos, and substr then simply stops at the end of the text.
    const std::string name = relative.substr(start, end - start);
    int next = -1;
    if (end == std::string::npos) {
      // The last name must be a file's; "x/" or "." names a folder.
      if (!name.empty() && name != ".") {
        next = ::openat(folder, name.c_str(), flags | O_NOFOLLOW, 0666);
      }
      ::close(folder);
      return next;
    }
    start = end + 1;
    // Empty and "." names, as in "a//b" or "./a", stay in the folder already open.
    if (name.empty() || name == ".") continue;
    next = ::openat(folder, name.c_str(), kFolderFlags);
    ::close(folder);
    folder = next;
  }
  return -1;
}

bool isFileObject(const QX_Instruction* node) {
  return node != nullptr && node->destroyCallback == QX_FileDestroyCallback &&
         node->value != nullptr;
}

}  // namespace

FILE* openScriptFile(const std::string& path, const std::string& mode, const std::string& root) {
  // A NUL inside the path would cut it short at c_str(), so the name opened would differ from the
  // one checked.
  if (!validMode(mode) || path.empty() || path.find('\0') != std::string::npos) return nullptr;
  const std::string target = qxapi::guard::toSystemPath(path);
  const bool plus = mode.find('+') != std::string::npos;
  // "r+" gives O_RDWR without O_CREAT, so the file must exist; "a+" gives O_RDWR with O_CREAT and
  // O_APPEND.
  int flags = plus ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
  if (mode[0] != 'r') flags |= O_CREAT;
  if (mode[0] == 'a') flags |= O_APPEND;
  // Non-blocking so a FIFO or device cannot stall the open; truncation waits
  // until the target is known to be a regular file.
  flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = -1;
  if (root.empty()) {
    fd = ::open(target.c_str(), flags, 0666);
  } else {
    std::string joined;
    if (!qxapi::guard::resolveUnder(qxapi::guard::toSystemPath(root), target, &joined)) {
      return nullptr;
    }
    fd = openBeneath(qxapi::guard::toSystemPath(root), target, flags);
  }
  if (fd < 0) return nullptr;
  struct stat info {};
  // The test looks at the open descriptor rather than the path, so the file tested is the file
  // used.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      (mode[0] == 'w' && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return nullptr;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  // From here the stream owns the descriptor; when fdopen fails it is still ours to close.
  FILE* file = ::fdopen(fd, mode.c_str());
  if (file == nullptr) ::close(fd);
  return file;
}

// Setting the value to null makes a second call harmless, which matters because both the
// constructor callback and the node's destructor run this.
void QX_FileDestroyCallback(void*, QX_Instruction* node) {
  if (node == nullptr || node->value == nullptr) return;
  std::fclose(static_cast<FILE*>(node->value));
  node->value = nullptr;
}

QX_ServerResult QX_FileCallback(QX_ServerMethod*, QX_InstructionBlock* block, QX_Instruction*,
                                QX_Instruction* call) {
  if (call == nullptr || call->arguments.size() != 2) return none();
  const std::string& root = block != nullptr && block->getKernelCPU() != nullptr
                                ? block->getKernelCPU()->getFileRoot()
                                : std::string();
  FILE* file = openScriptFile(call->arguments[0]->name, call->arguments[1]->name, root);
  // The handle is owned through the File destroy callback; an older value
  // goes first, whoever made it.
  setValueMaker(call, QX_FileDestroyCallback, block);
  QX_FileDestroyCallback(block, call);
  // A refused open stores null, which isFileObject later rejects.
  call->value = file;
  return none();
}

QX_ServerResult QX_WriteStringCallback(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction* self,
                                       QX_Instruction* call) {
  if (!isFileObject(self) || call == nullptr) return none();
  FILE* file = static_cast<FILE*>(self->value);
  for (const QX_Instruction* argument : call->arguments) {
    const std::string& text = argument->name.empty() ? argument->typeText : argument->name;
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file);
    // Arguments joined by "+" are written as one text. With "a" + "b" followed by a separate c,
    // the output is ab and c is left out.
    if (!isText(argument->operatorText, "+")) break;
  }
  return none();
}

#define QX_SILENT_FILE_METHOD(Name)                                                                \
  QX_ServerResult Name(QX_ServerMethod*, QX_InstructionBlock*, QX_Instruction*, QX_Instruction*) { \
    return none();                                                                                 \
  }

QX_SILENT_FILE_METHOD(QX_ReadIntCallback)
QX_SILENT_FILE_METHOD(QX_ReadLongCallback)
QX_SILENT_FILE_METHOD(QX_ReadCharCallback)
QX_SILENT_FILE_METHOD(QX_ReadCallback)
QX_SILENT_FILE_METHOD(QX_FileWriteCallback)
QX_SILENT_FILE_METHOD(QX_ReadShortCallback)
QX_SILENT_FILE_METHOD(QX_ReadStringCallback)
QX_SILENT_FILE_METHOD(QX_TellCallback)
QX_SILENT_FILE_METHOD(QX_LengthCallback)
QX_SILENT_FILE_METHOD(QX_IsEOFCallback)
QX_SILENT_FILE_METHOD(QX_EmptyCallback)
QX_SILENT_FILE_METHOD(QX_GetFDCallback)
QX_SILENT_FILE_METHOD(QX_WriteIntCallback)
QX_SILENT_FILE_METHOD(QX_WriteLongCallback)
QX_SILENT_FILE_METHOD(QX_WriteShortCallback)
QX_SILENT_FILE_METHOD(QX_FileCloseCallback)
QX_SILENT_FILE_METHOD(QX_SeekCallback)

#undef QX_SILENT_FILE_METHOD
