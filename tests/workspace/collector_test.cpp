#include "qxapi/workspace/collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace qxapi::collector;
using qxapi::right::QX_Right;

namespace {

std::string inventOf(const QX_DataCollector& c) {
  testing::internal::CaptureStdout();
  c.invent();
  return testing::internal::GetCapturedStdout();
}

std::string audioLines() {
  std::string out;
  for (int i = 1; i <= 7; ++i) {
    out += "mp" + std::to_string(i) + " :-> A::Public->Audio player icone :-> mp3/icone\n";
  }
  return out;
}

}  // namespace

TEST(Collector, DataCollectorPrintsTheThreeInventories) {
  QX_DataCollector c;
  const std::string second = " *********** file format luncher ***********/\n";
  EXPECT_EQ(inventOf(c), "/*********** Public invent *************\n" + second + audioLines() +
                             "/*********** Protected invent *************\n" + second +
                             "/*********** Private invent *************\n" + second);
  c.privateCollector.files.addSoftwareReader("viewer", "png");
  EXPECT_NE(inventOf(c).find("Private invent *************\n" + second +
                             "png :-> viewer icone :-> mp3/icone\n"),
            std::string::npos);
}

TEST(Collector, ReadersAndIcons) {
  QX_PublicCollector pub;
  EXPECT_EQ(pub.files.getSoftwareReader("mp3"), "A::Public->Audio player");
  EXPECT_EQ(pub.files.getSoftwareReader("wav"), "");
  pub.files.addSoftwareReader("Other player", "mp3");
  EXPECT_EQ(pub.files.getSoftwareReader("mp3"), "Other player");
  testing::internal::CaptureStdout();
  pub.invent();
  const std::string lines = testing::internal::GetCapturedStdout();
  EXPECT_EQ(lines.find("mp3 :-> A::Public"), std::string::npos);
  EXPECT_NE(lines.find("mp3 :-> Other player icone :-> mp3/icone\n"), std::string::npos);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 7);
  pub.files.addFileIcon("note.png", "mp3");
  EXPECT_EQ(pub.files.getFileIcon("mp3"), "note.png");
  EXPECT_EQ(pub.files.getFileIcon("mp4"), "");
  QX_ProtectedCollector prot;
  EXPECT_EQ(prot.files.getSoftwareReader("mp3"), "");
}

TEST(Collector, RightsAreCopies) {
  QX_FileCollector files;
  EXPECT_TRUE(files.getFileRight("pdf") == QX_Right());
  QX_Right r;
  r.setAge(12);
  r.setCountry("fr");
  QX_Right& stored = files.addFileRight(r, "pdf");
  EXPECT_TRUE(stored == r);
  r.setAge(30);
  EXPECT_EQ(files.getFileRight("pdf").getAge(), 12);
  stored.setAge(14);
  EXPECT_EQ(files.getFileRight("pdf").getAge(), 14);
}

TEST(Collector, Software) {
  QX_SoftwareCollector software;
  QX_Software none = software.getSoftware("editor");
  EXPECT_EQ(none.first, "");
  EXPECT_EQ(none.firstValue, 0);
  EXPECT_TRUE(none.right == QX_Right());
  software.addSoftware("editor", "a", "b", "c");
  software.addSoftware("editor", "x", "y", "z");
  QX_Software e = software.getSoftware("editor");
  EXPECT_EQ(e.first, "x");
  EXPECT_EQ(e.second, "y");
  EXPECT_EQ(e.third, "z");
  EXPECT_EQ(e.secondValue, 0);
}
