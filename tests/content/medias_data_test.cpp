/*
 * Checks how LorvaneMediasData turns an XML buffer into sound paths, settings and a tree of nested
 * chapters. An object starts with usable defaults, and Load overwrites just what the buffer
 * supplies. Chapters are objects of the same type, reached through pointers in the parent's
 * chapters list, so the tests walk them like the root.
 */
#include "content/medias_data.h"

#include <gtest/gtest.h>

#include <string>

using LorvaneRuntime::LorvaneMediasData;

namespace {

void load(LorvaneMediasData* m, const std::string& xml) { m->Load(xml.data(), xml.size()); }

TEST(MediasData, DefaultsWithoutAFile) {
  const LorvaneMediasData m;
  EXPECT_FLOAT_EQ(m.settings.musicVolume, 0.5f);
  EXPECT_FLOAT_EQ(m.settings.effectVolume, 0.4f);
  EXPECT_TRUE(m.settings.isNoiseActive);
  EXPECT_TRUE(m.settings.isClickSoundActive);
  EXPECT_TRUE(m.settings.isMusicActive);
  EXPECT_EQ(m.sounds.gameMusicPath, "");
  EXPECT_TRUE(m.chapters.empty());
}

TEST(MediasData, ReadsSoundsAndSettings) {
  LorvaneMediasData m;
  load(&m,
       "<Medias id='4' versionCode='2' version='v'>"
       "<Sounds gameMusicPath='Sounds/music.wav' clickSoundPath='Sounds/click.wav' "
       "chapterEndPath='Sounds/end.wav'/>"
       "<Settings musicVolume=' 0.8' effectVolume='loud' isNoiseActive='false' "
       "isClickSoundActive='yes' isMusicActive='True'/></Medias>");
  EXPECT_EQ(m.id, 4);
  EXPECT_EQ(m.versionCode, 2);
  EXPECT_EQ(m.version, "v");
  EXPECT_EQ(m.sounds.gameMusicPath, "Sounds/music.wav");
  EXPECT_EQ(m.sounds.clickSoundPath, "Sounds/click.wav");
  EXPECT_EQ(m.sounds.chapterEndPath, "Sounds/end.wav");
  EXPECT_EQ(m.sounds.wrongSoundPath, "");
  // A leading blank before the number is accepted.
  EXPECT_FLOAT_EQ(m.settings.musicVolume, 0.8f);
  // An attribute that is present but not a number gives 0, not the default 0.4.
  EXPECT_FLOAT_EQ(m.settings.effectVolume, 0.0f);
  EXPECT_FALSE(m.settings.isNoiseActive);
  // 'yes' is not "true", so it switches off a flag that is on by default.
  EXPECT_FALSE(m.settings.isClickSoundActive);
  EXPECT_FALSE(m.settings.isMusicActive);  // only "true" counts
}

TEST(MediasData, SoundNamesThatLeaveTheAssetsFolderAreAbsent) {
  LorvaneMediasData m;
  load(&m,
       "<M><Sounds gameMusicPath='ok.wav' clickSoundPath='../../secret' "
       "correctSoundPath='/etc/passwd' wrongSoundPath='C:\\x.wav' bonusSoundPath='a\\..\\..\\b'/>"
       "<Sounds gameMusicPath='../x'/></M>");
  // The second Sounds element offers '../x', which counts as absent, so the value from the first
  // element is kept. Parent steps, a leading slash and a drive letter are each turned down, with
  // backslashes treated as separators too.
  EXPECT_EQ(m.sounds.gameMusicPath, "ok.wav");
  EXPECT_EQ(m.sounds.clickSoundPath, "");
  EXPECT_EQ(m.sounds.correctSoundPath, "");
  EXPECT_EQ(m.sounds.wrongSoundPath, "");
  EXPECT_EQ(m.sounds.bonusSoundPath, "");
}

TEST(MediasData, ChaptersNestAndTakeIdAndVersionOnly) {
  LorvaneMediasData m;
  load(&m,
       "<M id='7' versionCode='3' version='v1'><Sounds gameMusicPath='m.wav'/>"
       "<Settings musicVolume='0.1'/>"
       "<Chapter><Chapter id='9' version='v2'/></Chapter><Chapter versionCode='5'/></M>");
  ASSERT_EQ(m.chapters.size(), 2u);
  const LorvaneMediasData& c = *m.chapters[0];
  // The first Chapter has no attributes, so id 7 and version "v1" come down from the root.
  // versionCode, sounds and settings start from their defaults instead. The chapter inside it sets
  // both values and keeps its own 9 and "v2".
  EXPECT_EQ(c.id, 7);
  EXPECT_EQ(c.version, "v1");
  EXPECT_EQ(c.versionCode, 0);
  EXPECT_EQ(c.sounds.gameMusicPath, "");
  EXPECT_FLOAT_EQ(c.settings.musicVolume, 0.5f);
  ASSERT_EQ(c.chapters.size(), 1u);
  EXPECT_EQ(c.chapters[0]->id, 9);
  EXPECT_EQ(c.chapters[0]->version, "v2");
  EXPECT_EQ(m.chapters[1]->versionCode, 5);
}

TEST(MediasData, DeepChapterNestingStopsAtTheLimit) {
  std::string xml = "<M>";
  // 90 levels must stay above kMaxChapterDepth, or the limit would never be reached.
  for (int i = 0; i < 90; ++i) xml += "<Chapter>";
  for (int i = 0; i < 90; ++i) xml += "</Chapter>";
  xml += "</M>";
  LorvaneMediasData m;
  load(&m, xml);
  int depth = 0;
  // Follows the first child down and counts the levels below the root.
  for (const LorvaneMediasData* c = &m; !c->chapters.empty(); c = c->chapters[0]) ++depth;
  EXPECT_EQ(depth, LorvaneMediasData::kMaxChapterDepth);
}

TEST(MediasData, BadBuffersChangeNothing) {
  LorvaneMediasData m;
  load(&m, "<M id='3'><Settings isMusicActive='false'/></M>");
  // The last buffer breaks off after id='4', so the id staying at 3 shows that a failed parse
  // writes nothing.
  for (const char* xml : {"", "<?xml version='1.0'?>", "<M id='4'><Settings"}) {
    load(&m, xml);
    EXPECT_EQ(m.id, 3) << xml;
    EXPECT_FALSE(m.settings.isMusicActive) << xml;
  }
}

}  // namespace
