/*
 * Checks the static audio engine through its call log, the state it keeps per sound and its return
 * values, without listening to any output. The fixture points FileUtils at a fresh temporary
 * folder with two small files, because playing and preloading tell a found name from a missing
 * one. Engine and search paths are shared by the whole process, so the fixture resets the first
 * and restores the second around each test. The tests then steer sounds by the id that play2d
 * returned and read back records, state and volume.
 */
#include "platform/engine/audio_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/engine/file_utils.h"

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::FileUtils;
using Kind = AudioEngine::Record::Kind;
using State = AudioEngine::State;

namespace {

class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and tmpl
    // holds the real folder name only after the call.
    std::string tmpl = (fs::temp_directory_path() / "qx_audio_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    fs::create_directories(dir / "Audio");
    // The files hold no audio: the engine is expected to accept them because the names resolve.
    for (const char* name : {"Audio/click.mp3", "Audio/metro_generique.mp3"}) {
      std::ofstream(dir / name) << "sound";
    }
    // The old paths must be read before they are replaced, or TearDown would have nothing to give
    // back to later tests.
    saved = FileUtils::getInstance().getSearchPaths();
    FileUtils::getInstance().setSearchPaths({dir.string()});
    AudioEngine::reset();
  }
  void TearDown() override {
    AudioEngine::reset();
    FileUtils::getInstance().setSearchPaths(saved);
    fs::remove_all(dir);
  }

  fs::path dir;
  std::vector<std::string> saved;
};

TEST_F(AudioEngineTest, RecordsEveryCallInOrder) {
  AudioEngine::preload("Audio/click.mp3");
  int music = AudioEngine::play2d("Audio/metro_generique.mp3", true, 1.0f);
  AudioEngine::setVolume(music, 0.5f);
  AudioEngine::pause(music);
  AudioEngine::resume(music);
  AudioEngine::stop(music);
  AudioEngine::stopAll();

  const auto& r = AudioEngine::records();
  // Asserted rather than expected, because the loop below uses the log's size to index the seven
  // entries of kKinds.
  ASSERT_EQ(r.size(), 7u);
  const Kind kKinds[] = {Kind::Preload, Kind::Play, Kind::SetVolume, Kind::Pause,
                         Kind::Resume,  Kind::Stop, Kind::StopAll};
  for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].kind, kKinds[i]) << i;
  EXPECT_EQ(r[0].file, "Audio/click.mp3");
  EXPECT_EQ(r[1].file, "Audio/metro_generique.mp3");
  EXPECT_EQ(r[1].id, music);
  EXPECT_TRUE(r[1].loop);
  EXPECT_FLOAT_EQ(r[1].volume, 1.0f);
  EXPECT_FLOAT_EQ(r[2].volume, 0.5f);
  // Entries 2 to 5 are the calls that took the id, from setVolume to stop; stopAll at 6 has none
  // to compare.
  for (size_t i = 2; i < 6; ++i) EXPECT_EQ(r[i].id, music) << i;

  AudioEngine::clearRecords();
  EXPECT_TRUE(AudioEngine::records().empty());
}

TEST_F(AudioEngineTest, PlayGivesDistinctIdsOrTheInvalidIdForAMissingFile) {
  std::set<int> ids;
  // The set drops duplicates, so five plays leave five entries only if no id was given twice.
  for (int i = 0; i < 5; ++i) ids.insert(AudioEngine::play2d("Audio/click.mp3"));
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_EQ(ids.count(AudioEngine::kInvalidAudioId), 0u);
  EXPECT_EQ(AudioEngine::play2d("Audio/missing.mp3"), AudioEngine::kInvalidAudioId);
  EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::kInvalidAudioId);
  // A failed play is logged too, with the invalid id, so the log also shows attempts that made no
  // sound.
  EXPECT_EQ(AudioEngine::records().back().kind, Kind::Play);
  EXPECT_EQ(AudioEngine::records().back().id, AudioEngine::kInvalidAudioId);
}

TEST_F(AudioEngineTest, PauseKeepsTheSoundAndResumeContinuesIt) {
  int id = AudioEngine::play2d("Audio/metro_generique.mp3", true, 1.0f);
  EXPECT_EQ(AudioEngine::getState(id), State::Playing);
  EXPECT_TRUE(AudioEngine::isLoop(id));
  AudioEngine::pause(id);
  EXPECT_EQ(AudioEngine::getState(id), State::Paused);
  AudioEngine::resume(id);
  EXPECT_EQ(AudioEngine::getState(id), State::Playing);
  AudioEngine::stop(id);
  // A stopped sound is forgotten: its id reads as Error, like an unknown one, and the resume below
  // cannot bring it back.
  EXPECT_EQ(AudioEngine::getState(id), State::Error);
  AudioEngine::resume(id);
  EXPECT_EQ(AudioEngine::getState(id), State::Error);
}

TEST_F(AudioEngineTest, VolumeIsClampedAndUnknownIdsAreIgnored) {
  int id = AudioEngine::play2d("Audio/click.mp3", false, 3.0f);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);
  struct Case {
    float asked, kept;
  };
  // NAN compares false with everything, so a clamp made of plain comparisons may let it through;
  // here it has to end as 0.
  const Case kCases[] = {{0.4f, 0.4f}, {0.0f, 0.0f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {NAN, 0.0f}};
  for (const Case& c : kCases) {
    AudioEngine::setVolume(id, c.asked);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), c.kept) << c.asked;
  }
  for (int bad : {AudioEngine::kInvalidAudioId, 12345}) {
    AudioEngine::setVolume(bad, 0.5f);
    AudioEngine::pause(bad);
    AudioEngine::resume(bad);
    AudioEngine::stop(bad);
    EXPECT_EQ(AudioEngine::getState(bad), State::Error);
    EXPECT_EQ(AudioEngine::getVolume(bad), 0.0f);
  }
  // The calls with bad ids must leave the one real sound as it was.
  EXPECT_EQ(AudioEngine::getState(id), State::Playing);
}

TEST_F(AudioEngineTest, RecordsStayBoundedOverALongSession) {
  // No play returned id 7 here, so calls on unknown ids are logged as well. The accepted range,
  // half the limit up to the limit, leaves room for dropping old entries in blocks.
  for (size_t i = 0; i < 3 * AudioEngine::kMaxRecords; ++i) AudioEngine::setVolume(7, 0.5f);
  AudioEngine::pause(7);
  const auto& r = AudioEngine::records();
  EXPECT_LE(r.size(), AudioEngine::kMaxRecords);
  EXPECT_GE(r.size(), AudioEngine::kMaxRecords / 2);
  EXPECT_EQ(r.back().kind, Kind::Pause) << "the latest call is kept";
}

TEST_F(AudioEngineTest, PreloadCallbackTellsWhetherTheFileWasFound) {
  std::vector<bool> results;
  AudioEngine::preload("Audio/click.mp3", [&](bool ok) { results.push_back(ok); });
  AudioEngine::preload("Audio/missing.mp3", [&](bool ok) { results.push_back(ok); });
  AudioEngine::preload("Audio/click.mp3");
  // Compared straight after the calls, so the callbacks must have run before preload returned.
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_EQ(AudioEngine::records().size(), 3u);
}

TEST_F(AudioEngineTest, StopAllEndsEverySoundAndOldOneShotsDoNotPileUp) {
  int music = AudioEngine::play2d("Audio/metro_generique.mp3", true);
  int first = AudioEngine::play2d("Audio/click.mp3");
  // These one-shots push out the oldest one, first, while the looped music, started even earlier,
  // has to survive.
  for (int i = 0; i < 1100; ++i) AudioEngine::play2d("Audio/click.mp3");
  EXPECT_EQ(AudioEngine::getState(music), State::Playing);  // loops are never dropped
  EXPECT_EQ(AudioEngine::getState(first), State::Error);
  AudioEngine::stopAll();
  EXPECT_EQ(AudioEngine::getState(music), State::Error);
}

}  // namespace
