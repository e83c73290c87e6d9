// Workspace addresses ("C:\Public\xdocs", "C:\Protected\..", "C:\Private\..")
// and the file operations on them, plus a few operations on plain paths.
// An address converts to "/<drive>/<area>/[<user folder>/]<rest>" (the
// user-object family ignores its user and inserts no folder). Addresses and
// folder texts are outside input: an address that is not one of the three
// areas, holds a ".." segment or a NUL, or a folder text that is not one
// component, is refused: it converts to nothing, opens null, stats 0, copies
// and makes -1, and the caller's address stays unchanged.
// Converted paths reach the host below the folder named by QX_ADDRESS_ROOT
// ("/" when unset), read on every call. Reentrant; no locking.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace qxapi::workspace {

class QX_User;

// The host path of a converted address: QX_ADDRESS_ROOT + the converted
// path, with every separator a '/'.
std::string addressSystemPath(const std::string& converted);

}  // namespace qxapi::workspace

// Writes the converted address into `out` (cleared first): 1, or 0 with
// `out` empty for a refused address. Prints "Protected address" or
// "Private address" for those areas.
int convertDirent(qxapi::workspace::QX_User* user, const std::string& address, std::string& out);
int convertDirent(const std::string& userFolder, const std::string& address, std::string& out);

// Opens the converted folder; null when refused or not openable. The mutable
// forms leave the converted path in `address`, also when the open fails.
DIR* i_opendir(std::string& address, qxapi::workspace::QX_User* user);
DIR* i_opendir(const std::string& address, qxapi::workspace::QX_User* user);
DIR* i_opendir(std::string& address, const std::string& userFolder);
DIR* i_opendir(const std::string& address, const std::string& userFolder);

// Opens the converted file in a C library mode ("rb", "wb", ...); null on failure.
FILE* i_fopen(std::string& address, const char* mode, qxapi::workspace::QX_User* user);
FILE* i_fopen(const std::string& address, const char* mode, qxapi::workspace::QX_User* user);
FILE* i_fopen(std::string& address, const char* mode, const std::string& userFolder);
FILE* i_fopen(const std::string& address, const char* mode, const std::string& userFolder);

// 1 when the status of the converted path was read into `status`, else 0.
int i_stat(const std::string& address, struct stat* status, qxapi::workspace::QX_User* user);
int i_stat(const std::string& address, struct stat* status, const std::string& userFolder);

// Removal is not offered: these convert the address, remove nothing and
// answer -1. The forms without a user use the default user folder.
int i_unlink(const std::string& address, qxapi::workspace::QX_User* user);
int i_unlink(const std::string& address);
int i_rmdir(const std::string& address, qxapi::workspace::QX_User* user);
int i_rmdir(const std::string& address);

// Makes the converted folder (Public 0755, Protected and Private 0700):
// 0 when made, -1 when not (an existing folder included). The forms without
// a user use the default user folder; the mutable forms leave the converted
// path in `address`.
int i_mkdir(std::string& address, qxapi::workspace::QX_User* user);
int i_mkdir(const std::string& address, qxapi::workspace::QX_User* user);
int i_mkdir(std::string& address);
int i_mkdir(const std::string& address);

// Walk a folder tree and remove nothing: -1 when the folder cannot be opened,
// else 0. Links are never followed; the depth is bounded and joined paths
// over 259 characters are skipped, as are listed names that hold a
// separator of either kind (they are never mapped).
int ir_rmdir(const std::string& address, qxapi::workspace::QX_User* user);
int ir_rmdir(const std::string& address, const std::string& userFolder);
int r_rmdir(const std::string& path);

// Copy (truncating) or append a plain file: 0 when all of it was written,
// -1 when either file cannot be opened, when source and destination are the
// same file, or on a failed read, write or close.
int fcopy(const char* source, const char* destination);
int fcopy(char* source, char* destination);
int fcat(const char* source, const char* destination);

// Copies between two addresses as fcopy does; -1 when either is refused.
int i_fcopy(const std::string& source, const std::string& destination,
            qxapi::workspace::QX_User* user);
int i_fcopy(const std::string& source, const std::string& destination,
            const std::string& userFolder);
// Not offered: -1.
int i_fcat(const std::string& source, const std::string& destination,
           qxapi::workspace::QX_User* user);
int i_catdir(const std::string& source, const std::string& destination,
             qxapi::workspace::QX_User* user);

// Copies a folder tree into a destination folder that it makes (so it must
// not exist yet): -1 when the source cannot be opened or the destination
// cannot be made, else 0. Regular files are copied over absent or regular
// destinations; folders are copied in turn; links are neither followed nor
// copied; a listed name holding a separator of either kind is skipped.
int i_copydir(const std::string& source, const std::string& destination,
              qxapi::workspace::QX_User* user);
int i_copydir(const std::string& source, const std::string& destination,
              const std::string& userFolder);

// 1 when the path names a regular file (links followed), else 0.
int isRegularFile(const char* path);
int isRegularFile(char* path);
