#include "qxapi/workspace/collector.h"

#include <cstdio>

namespace qxapi::collector {
namespace {

std::string lookUp(const std::map<std::string, std::string>& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? std::string() : it->second;
}

}  // namespace

void QX_FileCollector::addSoftwareReader(const std::string& reader, const std::string& format) {
  readers_[format] = reader;
}

std::string QX_FileCollector::getSoftwareReader(const std::string& format) const {
  return lookUp(readers_, format);
}

void QX_FileCollector::addFileIcon(const std::string& icon, const std::string& format) {
  icons_[format] = icon;
}

std::string QX_FileCollector::getFileIcon(const std::string& format) const {
  return lookUp(icons_, format);
}

right::QX_Right& QX_FileCollector::addFileRight(const right::QX_Right& right,
                                                const std::string& format) {
  return rights_[format] = right;
}

right::QX_Right QX_FileCollector::getFileRight(const std::string& format) const {
  auto it = rights_.find(format);
  return it == rights_.end() ? right::QX_Right() : it->second;
}

void QX_FileCollector::invent() const {
  for (const auto& [format, reader] : readers_) {
    printf("%s :-> %s icone :-> mp3/icone\n", format.c_str(), reader.c_str());
  }
  fflush(stdout);
}

void QX_SoftwareCollector::addSoftware(const std::string& name, const std::string& first,
                                       const std::string& second, const std::string& third) {
  software_[name] = QX_Software{first, second, third, 0, 0, right::QX_Right()};
}

QX_Software QX_SoftwareCollector::getSoftware(const std::string& name) const {
  auto it = software_.find(name);
  return it == software_.end() ? QX_Software() : it->second;
}

QX_PublicCollector::QX_PublicCollector() {
  for (const char* format : {"mp1", "mp2", "mp3", "mp4", "mp5", "mp6", "mp7"}) {
    files.addSoftwareReader("A::Public->Audio player", format);
  }
}

void QX_DataCollector::invent() const {
  const char* kSecond = " *********** file format luncher ***********/";
  printf("/*********** Public invent *************\n%s\n", kSecond);
  publicCollector.invent();
  printf("/*********** Protected invent *************\n%s\n", kSecond);
  protectedCollector.invent();
  printf("/*********** Private invent *************\n%s\n", kSecond);
  privateCollector.invent();
  fflush(stdout);
}

}  // namespace qxapi::collector
