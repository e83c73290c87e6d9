// Inventory collectors: in-memory tables of which program opens a file
// format, which icon it shows, which rights record applies to it, and which
// software is installed; one inventory per workspace area. Plain records
// that own their maps by value; one caller at a time.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "qxapi/library/right.h"

namespace qxapi::collector {

// Maps ordered by format text (byte order).
class QX_FileCollector {
 public:
  // Sets (adds or replaces) the reader of `format`.
  void addSoftwareReader(const std::string& reader, const std::string& format);
  // "" when the format is absent.
  std::string getSoftwareReader(const std::string& format) const;
  void addFileIcon(const std::string& icon, const std::string& format);
  std::string getFileIcon(const std::string& format) const;
  // Stores a copy of `right` for `format` and answers the stored record.
  right::QX_Right& addFileRight(const right::QX_Right& right, const std::string& format);
  // A copy of the stored record, or a default record when the format is absent.
  right::QX_Right getFileRight(const std::string& format) const;
  // One line per reader: "<format> :-> <reader> icone :-> mp3/icone".
  void invent() const;

 private:
  std::map<std::string, std::string> readers_;
  std::map<std::string, std::string> icons_;
  std::map<std::string, right::QX_Right> rights_;
};

struct QX_Software {
  std::string first;
  std::string second;
  std::string third;
  int64_t firstValue = 0;
  int64_t secondValue = 0;
  right::QX_Right right;
};

class QX_SoftwareCollector {
 public:
  // Sets the software `name` to the three texts, values 0, a default record.
  void addSoftware(const std::string& name, const std::string& first, const std::string& second,
                   const std::string& third);
  // A copy of the entry; an empty entry when the name is absent.
  QX_Software getSoftware(const std::string& name) const;

 private:
  std::map<std::string, QX_Software> software_;
};

// A file collector followed by a software collector.
struct QX_Collector {
  QX_FileCollector files;
  QX_SoftwareCollector software;
};

// The public inventory starts with the audio formats mp1 to mp7.
struct QX_PublicCollector : QX_Collector {
  QX_PublicCollector();
  void invent() const { files.invent(); }
};
struct QX_ProtectedCollector : QX_Collector {
  void invent() const { files.invent(); }
};
struct QX_PrivateCollector : QX_Collector {
  void invent() const { files.invent(); }
};

struct QX_DataCollector {
  // The three inventories, each under its two banner lines.
  void invent() const;

  QX_PublicCollector publicCollector;
  QX_ProtectedCollector protectedCollector;
  QX_PrivateCollector privateCollector;
};

struct QX_ConfigCollector {};
struct QX_UserCollector {};
struct QX_HostCollector {};
struct QX_NetworkCollector {};
struct QX_RightCollector {};

}  // namespace qxapi::collector
