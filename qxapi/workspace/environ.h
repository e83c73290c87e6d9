// The desktop-style workspace laid over the host's environment variables:
// workspace folders, id registries, process tables and the install-script
// runner. Folders are backslash texts computed afresh on every call; an unset
// or empty variable gives the empty folder, and nothing is ever read or
// written under an empty folder. Registry and table files are updated by a
// whole load, change and save on each call, without locking: one caller at a
// time per file. They are read only when regular files and rewritten whole
// through a temporary and a rename, never through a link.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "qxapi/foundation/key_table.h"

class QX_Instruction;

namespace qxapi::workspace {

// A process handed out by an open: its id (-1 when none) and its folder ("" then).
struct QX_ProcessRecord {
  int32_t id = -1;
  std::string folder;
};

class QX_Environ {
 public:
  // Keeps the user folder name "U<id>"; creates nothing, changes no variable.
  explicit QX_Environ(int userId);
  // Prints "Deleting environment".
  virtual ~QX_Environ();

  const std::string& getUserFolderName() const { return userFolderName_; }

  // Entry points without effect.
  static void init() {}
  static void userInit(int) {}

  // Common workspace folders: the variable's value + "\kelpo".
  static std::string getAllUsersProfile();
  static std::string getCommonProgramFiles();
  static std::string getHomeDrive();
  static std::string getProgramData();
  static std::string getProgramFiles();
  static std::string getPSModulePath();
  static std::string getPublic();
  static std::string getSystemDrive();
  static std::string getSystemRoot();
  static std::string getWatcom();
  static std::string getWindir();

  // Per-user workspace folders: the variable's value + "\kelpo\U<id>".
  static std::string getAppData(int userId);
  static std::string getHomePath(int userId);
  static std::string getLocalAppData(int userId);
  static std::string getTemp(int userId);
  static std::string getUserProfile(int userId);

  // Folder part of ComSpec + "kelpo.exe"; "" when ComSpec is unset.
  static std::string getComSpec();
  // The variable's value; "" when unset.
  static std::string getEnv(const std::string& name);
  // Sets the variable for the rest of the process (the environment keeps its
  // own copy). 0 when set, non-zero otherwise.
  static int putEnv(const std::string& name, const std::string& value);

  // Id registries in the common program-files folder. Each answers the new
  // id, or -1 when the folder is empty, the registry is damaged (it is left
  // untouched) or the registry cannot be saved.
  static int32_t generateUserId(const std::string& name, const std::string& value,
                                std::string comment);
  static int32_t generateSoftwareId(const std::string& name, const std::string& value,
                                    std::string comment);
  static int32_t generateFileId(const std::string& name, const std::string& value,
                                std::string comment);
  static int32_t generateWorkId(const std::string& name, const std::string& value,
                                std::string comment);
  static int32_t generateQuizId(const std::string& name, const std::string& value,
                                std::string comment);
  static int32_t generateLessonId(const std::string& name, const std::string& value,
                                  std::string comment);
  static int32_t generateProjectionId(const std::string& name, const std::string& value,
                                      std::string comment);
  static int32_t generateDocumentId(const std::string& name, const std::string& value,
                                    std::string comment);
  static int32_t generateBookId(const std::string& name, const std::string& value,
                                std::string comment);
  static int32_t generateMovieId(const std::string& name, const std::string& value,
                                 std::string comment);
  static int32_t generatePictureId(const std::string& name, const std::string& value,
                                   std::string comment);
  static int32_t generateHomeworkId(const std::string& name, const std::string& value,
                                    std::string comment);
  static int32_t generateCyllabusId(const std::string& name, const std::string& value,
                                    std::string comment);
  static int32_t generateDemonstrationId(const std::string& name, const std::string& value,
                                         std::string comment);
  static int32_t generateWebId(const std::string& name, const std::string& value,
                               std::string comment);
  // Copies of the user registry's entries in table order; empty when it
  // cannot be read.
  static std::vector<io::QX_Key> getUsers();
  static void removeUser(int) {}
  static int buildGroup(const std::string&) { return 0; }

  // Process tables: <program files>\proc\<kind>\<user>\process.arch. An open
  // answers the new process and its folder, or id -1 and no folder when the
  // table is damaged or cannot be saved (for example without the user's
  // process folder). A close frees the id (process id first, user id second)
  // and answers 0.
  static QX_ProcessRecord openSoftwareProcess(int userId, const std::string& name,
                                              const std::string& value, std::string comment);
  static QX_ProcessRecord openFileProcess(int userId, const std::string& name,
                                          const std::string& value, std::string comment);
  static QX_ProcessRecord openWorkProcess(int userId, const std::string& name,
                                          const std::string& value, std::string comment);
  static QX_ProcessRecord openQuizProcess(int userId, const std::string& name,
                                          const std::string& value, std::string comment);
  static QX_ProcessRecord openLessonProcess(int userId, const std::string& name,
                                            const std::string& value, std::string comment);
  static QX_ProcessRecord openProjectionProcess(int userId, const std::string& name,
                                                const std::string& value, std::string comment);
  static QX_ProcessRecord openDocumentProcess(int userId, const std::string& name,
                                              const std::string& value, std::string comment);
  static QX_ProcessRecord openBookProcess(int userId, const std::string& name,
                                          const std::string& value, std::string comment);
  static QX_ProcessRecord openMovieProcess(int userId, const std::string& name,
                                           const std::string& value, std::string comment);
  static QX_ProcessRecord openPictureProcess(int userId, const std::string& name,
                                             const std::string& value, std::string comment);
  static QX_ProcessRecord openHomeworkProcess(int userId, const std::string& name,
                                              const std::string& value, std::string comment);
  static QX_ProcessRecord openCyllabusProcess(int userId, const std::string& name,
                                              const std::string& value, std::string comment);
  static QX_ProcessRecord openDemonstrationProcess(int userId, const std::string& name,
                                                   const std::string& value, std::string comment);
  static QX_ProcessRecord openWebProcess(int userId, const std::string& name,
                                         const std::string& value, std::string comment);
  static int closeSoftwareProcess(int processId, int userId);
  static int closeFileProcess(int processId, int userId);
  static int closeWorkProcess(int processId, int userId);
  static int closeQuizProcess(int processId, int userId);
  static int closeLessonProcess(int processId, int userId);
  static int closeProjectionProcess(int processId, int userId);
  static int closeDocumentProcess(int processId, int userId);
  static int closeBookProcess(int processId, int userId);
  static int closeMovieProcess(int processId, int userId);
  static int closePictureProcess(int processId, int userId);
  static int closeHomeworkProcess(int processId, int userId);
  static int closeCyllabusProcess(int processId, int userId);
  static int closeDemonstrationProcess(int processId, int userId);
  static int closeWebProcess(int processId, int userId);

  // Runs an install script of CALL COPY('source', 'destination'); commands:
  // 0 when it cannot be opened (or is no regular file; a FIFO is never
  // waited on), else 1 whatever its commands did. A copy runs only when its
  // source lies under the script's folder or a workspace folder and its
  // destination under a workspace folder or the script's folder (links
  // resolved; none written through). A destination the workspace keeps (an
  // id or extension registry, anything under the process tables, a user
  // profile, an installed description or uninstall script, a file another
  // registered extension links) is skipped with a line saying why. The int
  // is not used.
  static int cmd(const std::string& path, int);
  // Does nothing with the statement; 1.
  static int cmd(QX_Instruction*, int) { return 1; }

 private:
  std::string userFolderName_;
};

// Two int32 values and a text; file form: int32, int32, string record.
struct userPoint {
  int32_t first = 0;
  int32_t second = 0;
  std::string text;

  // 1 when the whole form was written, else 0.
  int operator>>(FILE* file) const;
  // 1 when the whole form was read; a short stream answers 0 and leaves the
  // record as it was.
  int operator<<(FILE* file);
};

}  // namespace qxapi::workspace
