/*
 * Checks how application manifests and the applications list are read from XML, and how the empty
 * list is written. Manifests come from memory buffers; the list comes from a parsed document or
 * from real files under the build folder, as links and FIFOs need a file system. A missing or
 * refused attribute leaves a default behind and does not fail the load. The log sink and the
 * FileUtils instance are shared by the whole process, so the tests that change them set them back
 * before they end.
 */
#include "content/application_manifest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/file_utils.h"
#include "platform/engine/log.h"

using LorvaneRuntime::LorvaneApplicationManifest;
using LorvaneRuntime::LorvaneApplicationMap;
using LorvaneRuntime::LorvaneApplicationsList;

namespace {

// Hands back the manifest whatever Load made of the buffer, so the tests can also look at the
// defaults left by bad input.
LorvaneApplicationManifest manifestFrom(const std::string& xml) {
  LorvaneApplicationManifest m;
  m.Load(xml.data(), xml.size());
  return m;
}

TEST(ApplicationManifest, ReadsRootAttributes) {
  // The root element's name does not matter, as other tests use "m". Unknown attributes and child
  // elements are passed over.
  const LorvaneApplicationManifest m = manifestFrom(
      "<Manifest name='Quiz' id='org.quiz-1' chapterLength='2' versionName='1.2' "
      "versionNumber='12' defaultLanguage='en' music='B' focused='x' "
      "other='y'><child/></Manifest>");
  EXPECT_EQ(m.name, "Quiz");
  EXPECT_EQ(m.id, "org.quiz-1");
  EXPECT_EQ(m.chapterLength, 2);
  EXPECT_EQ(m.version, "1.2");
  EXPECT_EQ(m.versionCode, "12");
  EXPECT_EQ(m.language, "en");
  EXPECT_EQ(m.music, "B");
  // No attribute above sets displayName, so it keeps its preset text even after a good load.
  EXPECT_EQ(m.displayName, "Error 0x00002");
  EXPECT_EQ(m.resetTimeStamp, 0);
}

TEST(ApplicationManifest, NumbersAndMissingAttributes) {
  // The version number is read as a number and stored as text: "abc" gives 0, and " -7x" skips the
  // blank and stops at the 'x'. A missing attribute stays empty and does not become "0".
  EXPECT_EQ(manifestFrom("<m versionNumber='abc'/>").versionCode, "0");
  EXPECT_EQ(manifestFrom("<m versionNumber=' -7x'/>").versionCode, "-7");
  const LorvaneApplicationManifest bare = manifestFrom("<m/>");
  EXPECT_EQ(bare.music, "A");
  EXPECT_EQ(bare.name, "");
  EXPECT_EQ(bare.versionCode, "");
}

TEST(ApplicationManifest, BadBuffersKeepDefaults) {
  // In turn: no bytes, a declaration without a root, an element cut off before its end, and plain
  // text. The cut-off one must not leave its readable name 'x' behind.
  for (const char* xml : {"", "<?xml version='1.0'?>", "<m name='x'", "not xml"}) {
    const LorvaneApplicationManifest m = manifestFrom(xml);
    EXPECT_EQ(m.name, "") << xml;
    EXPECT_EQ(m.displayName, "Error 0x00002") << xml;
    EXPECT_EQ(m.music, "A") << xml;
  }
  LorvaneApplicationManifest m;
  // A null buffer has to be caught before its size is believed.
  m.Load(nullptr, 10);
  EXPECT_EQ(m.music, "A");
}

// Both values are refused when they could climb out of a folder. An id is held to a stricter form,
// without separators or blanks, and a refused value is emptied rather than repaired.
TEST(ApplicationManifest, UnsafeIdAndNameCountAsMissing) {
  for (const char* id : {"..", ".", "../up", "a/b", "a\\b", "x y"}) {
    EXPECT_EQ(manifestFrom(std::string("<m id='") + id + "'/>").id, "") << id;
  }
  for (const char* name : {"../main", "/etc/main", "a/../../b"}) {
    EXPECT_EQ(manifestFrom(std::string("<m name='") + name + "'/>").name, "") << name;
  }
  // An ordinary name still passes, so the refusals above are not simply a rejection of every name.
  EXPECT_EQ(manifestFrom("<m name='Rirarir'/>").name, "Rirarir");
}

TEST(ApplicationsList, ReadsAppEntries) {
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse("<list><app name='One' id='a.one' defaultState='locked' chapterLength='3' "
                      "versionName='v1' versionNumber='4' music='C' focused='true'/>"
                      "<other name='skip'/><app id='b' defaultState='unlocked'/>"
                      "<app name='../x' id='c' defaultState='Unlocked'/></list>"),
            tinyxml2::XML_SUCCESS);
  LorvaneApplicationsList list;
  list.Load(&doc);
  // Three of the four children count, since "other" is skipped. This has to be an ASSERT because
  // the lines below index up to the third entry.
  ASSERT_EQ(list.maps.size(), 3u);
  const LorvaneApplicationMap& one = *list.maps[0];
  EXPECT_EQ(one.name, "One");
  EXPECT_EQ(one.id, "a.one");
  EXPECT_EQ(one.unlocked, 0);
  EXPECT_EQ(one.chapterLength, 3);
  EXPECT_EQ(one.versionName, "v1");
  EXPECT_EQ(one.versionNumber, 4);
  EXPECT_EQ(one.music, "C");
  EXPECT_EQ(one.language, "--");
  EXPECT_EQ(list.maps[1]->unlocked, 1);
  EXPECT_EQ(list.maps[1]->music, "A");
  EXPECT_EQ(list.maps[2]->unlocked, 0);  // only the exact text "unlocked"
  EXPECT_EQ(list.maps[2]->name, "");     // a name that would leave "Apps/"

  // Just the two exact words change anything. After "locked" the second map is at 0, and the
  // unknown command leaves it there.
  list.applyCommandToAll("unlocked");
  EXPECT_EQ(list.maps[0]->unlocked, 1);
  list.applyCommandToAll("locked");
  EXPECT_EQ(list.maps[1]->unlocked, 0);
  list.applyCommandToAll("other");
  EXPECT_EQ(list.maps[1]->unlocked, 0);

  EXPECT_TRUE(list.containsId("a.one"));
  EXPECT_FALSE(list.containsId("A.ONE"));
  // An empty list holds no id at all, not even the empty one.
  EXPECT_FALSE(LorvaneApplicationsList().containsId(""));
}

// A map made in code starts unlocked, while a loaded entry is unlocked only by its defaultState.
TEST(ApplicationsList, NewMapIsUnlocked) { EXPECT_EQ(LorvaneApplicationMap().unlocked, 1); }

TEST(ApplicationsList, WritesTheEmptyListWhateverItHolds) {
  const std::string path = std::string(QX_BINARY_DIR) + "/content_appsList_test.xml";
  LorvaneApplicationsList list;
  list.maps.push_back(new LorvaneApplicationMap());
  // The function is static and never sees the list above, so the map in that list cannot reach the
  // file.
  ASSERT_TRUE(LorvaneApplicationsList::writeEmptyList(path));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "<appsList/>\n");

  LorvaneApplicationsList reread;
  // Reading the file back tells an empty list, which loads, from a missing file, which does not.
  EXPECT_TRUE(reread.loadFile(path));
  EXPECT_TRUE(reread.maps.empty());
  EXPECT_FALSE(reread.loadFile(path + ".missing"));
  std::remove(path.c_str());
}

// A link or a FIFO planted as the list: the exit neither writes through the
// link nor waits on the FIFO, and says so in one line.
TEST(ApplicationsList, PlantedListIsRefusedWithOneLine) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(QX_BINARY_DIR) / "content_appsList_planted";
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path path = root / "appsList.xml";
  for (const char* what : {"link", "fifo"}) {
    fs::remove(path);
    // Each round plants its entry afresh beside a new outside file. The temporary stream closes at
    // the end of the statement, so the text is on disk before the link is made.
    std::ofstream(root / "outside.xml") << "keep me";
    if (std::string(what) == "link") {
      fs::create_symlink(root / "outside.xml", path);
    } else {
      // Nobody reads from this FIFO, so a plain open for writing would block and the test would
      // hang rather than fail.
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    std::vector<std::string> lines;
    engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(LorvaneApplicationsList::writeEmptyList(path.string())) << what;
    engine::setLogSink(std::move(old));
    ASSERT_EQ(lines.size(), 1u) << what;
    EXPECT_EQ(lines[0], "applications list " + path.string() + ": not written (" +
                            (std::string(what) == "link" ? "a link" : "a FIFO") + ")");
    // The outside file is read in both rounds; in the link round it would have changed if the
    // write had followed the link.
    std::ifstream in(root / "outside.xml");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "keep me") << what;
  }
  fs::remove_all(root);
}

// With the host's confinement on, a list that is a link out of the writable
// folder is not read.
TEST(ApplicationsList, LinkOutOfTheWritableFolderIsMissing) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(QX_BINARY_DIR) / "content_appsList_link";
  fs::remove_all(root);
  fs::create_directories(root / "writable/OS");
  fs::create_directories(root / "content");
  std::ofstream(root / "outside.xml") << "<appsList><app name=\"x\" id=\"x\"/></appsList>";
  fs::create_symlink(root / "outside.xml", root / "writable/OS/appsList.xml");
  engine::FileUtils& files = engine::FileUtils::getInstance();
  files.setWritablePath((root / "writable").string());
  // Setting content roots turns the confinement on. The link sits inside the writable folder but
  // its target does not, and the target decides.
  files.setContentRoots({(root / "content").string()});
  LorvaneApplicationsList list;
  EXPECT_FALSE(list.loadFile((root / "writable/OS/appsList.xml").string()));
  // With the roots cleared the same link loads, which proves that the confinement caused the
  // refusal and not the file's contents.
  files.setContentRoots({});
  EXPECT_TRUE(list.loadFile((root / "writable/OS/appsList.xml").string())) << "no roots: read";
  // A damaged list says so, once.
  std::ofstream(root / "broken.xml") << "<appsList><app";
  std::vector<std::string> lines;
  engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  EXPECT_FALSE(list.loadFile((root / "broken.xml").string()));
  engine::setLogSink(std::move(old));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("broken.xml: not valid XML"), std::string::npos) << lines[0];
  // The shared instance must not keep pointing to a folder that is about to be removed.
  files.setWritablePath("");
  fs::remove_all(root);
}

}  // namespace
