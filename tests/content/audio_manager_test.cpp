/*
 * Checks the sound manager through the log the audio engine keeps of its calls: a test sets public
 * fields of a fresh manager, calls its methods and compares the records, turned into text lines,
 * with the expected ones. The engine's records and the file search paths are shared by the whole
 * process, so the fixture sets them up and resets them around each test. Ids link the two sides:
 * the manager keeps the id of a sound it started, and a test asks the engine for the state of that
 * id. Records are compared as one sequence, so call order matters.
 */
#include "content/audio_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/medias_data.h"
#include "platform/engine/audio_engine.h"
#include "platform/engine/file_utils.h"

namespace {

using engine::AudioEngine;
using Kind = AudioEngine::Record::Kind;
using LorvaneEngine::LorvaneAudioManager;

// One line per recorded call: "play <file> loop=<0|1> v=<volume>", "pause <id>" ...
std::vector<std::string> recorded() {
  std::vector<std::string> out;
  for (const AudioEngine::Record& r : AudioEngine::records()) {
    // Two decimals hide float noise: 0.7f prints as "0.70". snprintf cuts anything longer than 15
    // characters instead of overrunning the buffer.
    char volume[16];
    std::snprintf(volume, sizeof volume, "%.2f", r.volume);
    switch (r.kind) {
      case Kind::Preload:
        out.push_back("preload " + r.file);
        break;
      case Kind::Play:
        out.push_back("play " + r.file + " loop=" + (r.loop ? "1" : "0") + " v=" + volume);
        break;
      case Kind::SetVolume:
        out.push_back("volume " + std::to_string(r.id) + " " + volume);
        break;
      case Kind::Pause:
        out.push_back("pause " + std::to_string(r.id));
        break;
      case Kind::Resume:
        out.push_back("resume " + std::to_string(r.id));
        break;
      // A kind without a line of its own still leaves an entry, so an unexpected engine call
      // breaks the comparison instead of vanishing.
      default:
        out.push_back("other");
        break;
    }
  }
  return out;
}

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager uses names such as "Audio/click.mp3"; they resolve only with the resource folder
    // on the search path.
    engine::FileUtils::getInstance().setSearchPaths({QX_RES});
    AudioEngine::reset();
  }
  void TearDown() override {
    AudioEngine::reset();
    engine::FileUtils::getInstance().setSearchPaths({});
  }
};

TEST_F(AudioManagerTest, StartsWithBuiltInSoundsDefaultsAndNoSound) {
  LorvaneAudioManager audio;
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.5f);
  EXPECT_FLOAT_EQ(audio.effectVolume, 0.4f);
  EXPECT_TRUE(audio.isMusicActive && audio.isNoiseActive && audio.isClickSoundActive);
  EXPECT_EQ(audio.gameMusicId, AudioEngine::kInvalidAudioId);
  EXPECT_EQ(audio.chapterEndId, AudioEngine::kInvalidAudioId);
  audio.preloadSounds();
  const std::vector<std::string> expected = {
      "preload Audio/metro_generique.mp3",   "preload Audio/click.mp3",
      "preload Audio/correct.mp3",           "preload Audio/wrong.mp3",
      "preload Audio/bonus_lorvane.mp3",     "preload Audio/end_light_lesson.mp3",
      "preload Audio/end_normal_lesson.mp3", "preload Audio/feu_artifice.mp3",
      "preload Audio/fin_stage.mp3"};
  EXPECT_EQ(recorded(), expected);
  // Every built-in file ships with the game.
  for (const std::string& line : expected) {
    // "preload " is 8 characters, so "preload Audio/click.mp3" leaves "Audio/click.mp3". An empty
    // full path means the file was not found.
    EXPECT_FALSE(engine::FileUtils::getInstance().fullPathForFilename(line.substr(8)).empty())
        << line;
  }
}

TEST_F(AudioManagerTest, EachSoundStartsAtItsOwnVolumeWithItsSwitch) {
  LorvaneAudioManager audio;
  // Two different volumes, neither of them a default, show which field each sound reads.
  audio.musicVolume = 0.7f;
  audio.effectVolume = 0.3f;
  audio.playGameMusic();
  audio.playClickSound();
  audio.playCorrectSound();
  audio.playWrongSound();
  audio.playBonusSound();
  audio.playLightEnd();
  audio.playNormalEnd();
  audio.playFirework();
  audio.playEndStageMusic();
  // The two lesson endings take the music volume (0.70) here, although the switch table in the
  // next test gates them with the noise switch. Volume and switch are chosen separately. Only the
  // game music loops.
  const std::vector<std::string> expected = {"play Audio/metro_generique.mp3 loop=1 v=0.70",
                                             "play Audio/click.mp3 loop=0 v=0.30",
                                             "play Audio/correct.mp3 loop=0 v=0.30",
                                             "play Audio/wrong.mp3 loop=0 v=0.30",
                                             "play Audio/bonus_lorvane.mp3 loop=0 v=0.30",
                                             "play Audio/end_light_lesson.mp3 loop=0 v=0.70",
                                             "play Audio/end_normal_lesson.mp3 loop=0 v=0.70",
                                             "play Audio/feu_artifice.mp3 loop=0 v=0.30",
                                             "play Audio/fin_stage.mp3 loop=0 v=0.70"};
  // Started at their volume: no call ever plays one louder first.
  EXPECT_EQ(recorded(), expected);
  EXPECT_NE(audio.gameMusicId, AudioEngine::kInvalidAudioId);
  EXPECT_NE(audio.chapterEndId, AudioEngine::kInvalidAudioId);
}

TEST_F(AudioManagerTest, SwitchesGateTheirSlots) {
  struct Case {
    bool music, noise, click;
    const char* sounding;  // slots 1..9 that play: M music, C click, N noise
  };
  // Third row: music and click on, noise off. Slots 1 and 9 follow the music switch and slot 2 the
  // click switch, while slots 3 to 8 follow the noise switch and stay silent, which gives
  // "MC------M".
  const Case cases[] = {
      {true, true, true, "MCNNNNNNM"},    {true, true, false, "M-NNNNNNM"},
      {true, false, true, "MC------M"},   {false, true, true, "-CNNNNNN-"},
      {false, false, false, "---------"},
  };
  for (const Case& c : cases) {
    AudioEngine::reset();
    // A new manager per row is needed because playGameMusic does nothing once a track has been
    // started; a reused one would look silent in slot 1.
    LorvaneAudioManager audio;
    audio.isMusicActive = c.music;
    audio.isNoiseActive = c.noise;
    audio.isClickSoundActive = c.click;
    // The order must match the slot positions in the strings above, since results are compared
    // character by character.
    void (LorvaneAudioManager::*plays[])() = {
        &LorvaneAudioManager::playGameMusic,    &LorvaneAudioManager::playClickSound,
        &LorvaneAudioManager::playCorrectSound, &LorvaneAudioManager::playWrongSound,
        &LorvaneAudioManager::playBonusSound,   &LorvaneAudioManager::playLightEnd,
        &LorvaneAudioManager::playNormalEnd,    &LorvaneAudioManager::playFirework,
        &LorvaneAudioManager::playEndStageMusic};
    std::string sounding;
    for (auto play : plays) {
      const size_t before = AudioEngine::records().size();
      (audio.*play)();
      // A sound counts as played when the call added at least one record, so the check does not
      // depend on file names or volumes.
      sounding += AudioEngine::records().size() > before ? "x" : "-";
    }
    std::string want = c.sounding;
    // The letters are there for the reader. "MC------M" becomes "xx------x" before it is compared.
    for (char& ch : want) ch = ch == '-' ? '-' : 'x';
    EXPECT_EQ(sounding, want) << c.sounding;
  }
}

TEST_F(AudioManagerTest, MusicStartsOnceAndTheToggleResumesTheSameTrack) {
  LorvaneAudioManager audio;
  audio.playGameMusic();
  const int id = audio.gameMusicId;
  audio.playGameMusic();  // the next screen leaves it alone
  // From here the track is paused but its id stays valid, so the next playGameMusic neither starts
  // a second copy nor resumes this one. ActivateMusicSound does the resuming, and six calls leave
  // three records.
  audio.DesactivateMusicSound();
  audio.playGameMusic();
  audio.ActivateMusicSound();
  audio.playGameMusic();
  EXPECT_EQ(audio.gameMusicId, id);
  const std::vector<std::string> expected = {"play Audio/metro_generique.mp3 loop=1 v=0.50",
                                             "pause " + std::to_string(id),
                                             "resume " + std::to_string(id)};
  EXPECT_EQ(recorded(), expected);
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::State::Playing);
}

TEST_F(AudioManagerTest, MusicOffAtStartResumesNothingThenStartsWithTheNextScreen) {
  LorvaneAudioManager audio;
  audio.isMusicActive = false;
  audio.playGameMusic();
  // Switching music on resumes the stored id even when nothing was started, hence "resume -1" in
  // the log. It starts no track itself; that waits for the next playGameMusic.
  audio.ActivateMusicSound();
  EXPECT_EQ(audio.gameMusicId, AudioEngine::kInvalidAudioId);
  audio.playGameMusic();
  const std::vector<std::string> expected = {"resume -1",
                                             "play Audio/metro_generique.mp3 loop=1 v=0.50"};
  EXPECT_EQ(recorded(), expected);
  EXPECT_NE(audio.gameMusicId, AudioEngine::kInvalidAudioId);
}

TEST_F(AudioManagerTest, MusicThatCouldNotStartIsTriedAgain) {
  LorvaneAudioManager audio;
  audio.gameMusicPath = "Audio/missing.mp3";
  audio.playGameMusic();
  // A failed start leaves the invalid id in place, and that id is what lets playGameMusic try
  // again. Storing anything else would block the music for good.
  EXPECT_EQ(audio.gameMusicId, AudioEngine::kInvalidAudioId);
  audio.gameMusicPath = "Audio/metro_generique.mp3";
  audio.playGameMusic();
  EXPECT_NE(audio.gameMusicId, AudioEngine::kInvalidAudioId);
}

TEST_F(AudioManagerTest, OverlappingEffectsKeepTheLaterId) {
  LorvaneAudioManager audio;
  audio.playClickSound();
  const int first = audio.clickSoundId;
  audio.playClickSound();
  // The field holds just the latest id. The first click keeps sounding but can no longer be
  // reached through the manager.
  EXPECT_NE(audio.clickSoundId, first);
  EXPECT_EQ(AudioEngine::getState(first), AudioEngine::State::Playing);
}

TEST_F(AudioManagerTest, MediaRecordReplacesNamedSoundsAndSettings) {
  LorvaneRuntime::LorvaneMediasData medias;
  // A usable path gets the folder and "/Assets/" in front: "Sounds/theme.mp3" becomes
  // "Apps/Rirarir/Assets/Sounds/theme.mp3". Empty, climbing and absolute paths leave the built-in
  // file.
  medias.sounds.gameMusicPath = "Sounds/theme.mp3";
  medias.sounds.clickSoundPath = "";             // keeps the built-in one
  medias.sounds.wrongSoundPath = "../../etc/x";  // would leave the package
  medias.sounds.bonusSoundPath = "/abs.mp3";     // likewise
  medias.sounds.chapterEndPath = "end.mp3";
  // Zero is a real setting here, not a sign that the value is absent.
  medias.settings.musicVolume = 0.0f;
  medias.settings.effectVolume = 1.0f;
  medias.settings.isNoiseActive = false;
  medias.settings.isClickSoundActive = false;
  medias.settings.isMusicActive = false;
  LorvaneAudioManager audio;
  audio.applyMediasData(&medias, "Apps/Rirarir");
  EXPECT_EQ(audio.gameMusicPath, "Apps/Rirarir/Assets/Sounds/theme.mp3");
  EXPECT_EQ(audio.clickSoundPath, "Audio/click.mp3");
  EXPECT_EQ(audio.wrongSoundPath, "Audio/wrong.mp3");
  EXPECT_EQ(audio.bonusSoundPath, "Audio/bonus_lorvane.mp3");
  EXPECT_EQ(audio.chapterEndPath, "Apps/Rirarir/Assets/end.mp3");
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.0f);
  EXPECT_FLOAT_EQ(audio.effectVolume, 1.0f);
  EXPECT_FALSE(audio.isNoiseActive || audio.isClickSoundActive || audio.isMusicActive);
  // A null record changes nothing, so the paths applied before it stay.
  audio.applyMediasData(nullptr, "x");
  EXPECT_EQ(audio.gameMusicPath, "Apps/Rirarir/Assets/Sounds/theme.mp3");
}

TEST_F(AudioManagerTest, NoiseAndClickTogglesTouchNoSound) {
  LorvaneAudioManager audio;
  audio.DesactivateNoiseSound();
  audio.DesactivateClickSound();
  EXPECT_FALSE(audio.isNoiseActive || audio.isClickSoundActive);
  audio.ActivateNoiseSound();
  audio.ActivateClickSound();
  // With no music started, continueMusic leaves no record, unlike ActivateMusicSound, which logs a
  // resume of the invalid id.
  audio.continueMusic();
  EXPECT_TRUE(audio.isNoiseActive && audio.isClickSoundActive);
  EXPECT_TRUE(AudioEngine::records().empty());
}

}  // namespace
