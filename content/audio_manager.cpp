/*
 * Plays the game's music and effects through the audio engine, using paths, volumes and switches
 * that applyMediasData takes from a package. That call should come before preloadSounds and the
 * play methods, since they use whatever paths are set at that moment. The play methods go through
 * one helper that tests a switch and records the engine's id. Only the game music's id is read
 * again here, to avoid a second loop and to pause or resume the first.
 */
#include "content/audio_manager.h"

#include "content/medias_data.h"
#include "platform/engine/audio_engine.h"
#include "qxapi/guard/path_guard.h"

namespace LorvaneEngine {
namespace {

using engine::AudioEngine;

// Replaces `path` by the package's sound when the name is present and stays
// inside the package's "Assets" folder.
void takeSound(const std::string& packagePath, const std::string& name, std::string* path) {
  // An absent name keeps the path already set, and so does a refused one: the result is built in a
  // local and copied only on success.
  if (name.empty()) return;
  std::string joined;
  if (qxapi::guard::resolveUnder(packagePath + "/Assets", name, &joined)) *path = joined;
}

}  // namespace

// The invalid id means "not started yet"; playGameMusic depends on it for its first start.
LorvaneAudioManager::LorvaneAudioManager()
    : gameMusicId(AudioEngine::kInvalidAudioId),
      clickSoundId(AudioEngine::kInvalidAudioId),
      correctSoundId(AudioEngine::kInvalidAudioId),
      wrongSoundId(AudioEngine::kInvalidAudioId),
      bonusSoundId(AudioEngine::kInvalidAudioId),
      lightEndId(AudioEngine::kInvalidAudioId),
      normalEndId(AudioEngine::kInvalidAudioId),
      fireworkId(AudioEngine::kInvalidAudioId),
      chapterEndId(AudioEngine::kInvalidAudioId) {}

// Null leaves everything as it was. Sounds already playing are not touched; new paths and volumes
// count from the next start.
void LorvaneAudioManager::applyMediasData(const LorvaneRuntime::LorvaneMediasData* medias,
                                          const std::string& packagePath) {
  if (medias == nullptr) return;
  const LorvaneRuntime::LorvaneMediasDataSounds& s = medias->sounds;
  takeSound(packagePath, s.gameMusicPath, &gameMusicPath);
  takeSound(packagePath, s.clickSoundPath, &clickSoundPath);
  takeSound(packagePath, s.correctSoundPath, &correctSoundPath);
  takeSound(packagePath, s.wrongSoundPath, &wrongSoundPath);
  takeSound(packagePath, s.bonusSoundPath, &bonusSoundPath);
  takeSound(packagePath, s.lightEndPath, &lightEndPath);
  takeSound(packagePath, s.normalEndPath, &normalEndPath);
  takeSound(packagePath, s.fireworkPath, &fireworkPath);
  takeSound(packagePath, s.chapterEndPath, &chapterEndPath);
  // Unlike the paths, the settings are taken over without a check, so a volume of 0 or a false
  // switch replaces the earlier value.
  musicVolume = medias->settings.musicVolume;
  effectVolume = medias->settings.effectVolume;
  isNoiseActive = medias->settings.isNoiseActive;
  isClickSoundActive = medias->settings.isClickSoundActive;
  isMusicActive = medias->settings.isMusicActive;
}

// Ignores the switches, so a sound turned on later has already been handed to preload.
void LorvaneAudioManager::preloadSounds() {
  for (const std::string* path :
       {&gameMusicPath, &clickSoundPath, &correctSoundPath, &wrongSoundPath, &bonusSoundPath,
        &lightEndPath, &normalEndPath, &fireworkPath, &chapterEndPath}) {
    AudioEngine::preload(*path);
  }
}

// Starts the sound at its volume, so it never sounds louder for a moment.
void LorvaneAudioManager::play(bool active, const std::string& path, bool loop, float volume,
                               int* id) {
  // When switched off, the id keeps its earlier value.
  if (!active) return;
  *id = AudioEngine::play2d(path, loop, volume);
}

void LorvaneAudioManager::playGameMusic() {
  // The music loops, so a second start would sound over the first. If the music was switched off,
  // the id is still invalid and a later call can start it.
  if (gameMusicId != AudioEngine::kInvalidAudioId) return;
  play(isMusicActive, gameMusicPath, true, musicVolume, &gameMusicId);
}
void LorvaneAudioManager::playClickSound() {
  play(isClickSoundActive, clickSoundPath, false, effectVolume, &clickSoundId);
}
void LorvaneAudioManager::playCorrectSound() {
  play(isNoiseActive, correctSoundPath, false, effectVolume, &correctSoundId);
}
void LorvaneAudioManager::playWrongSound() {
  play(isNoiseActive, wrongSoundPath, false, effectVolume, &wrongSoundId);
}
void LorvaneAudioManager::playBonusSound() {
  play(isNoiseActive, bonusSoundPath, false, effectVolume, &bonusSoundId);
}
// Obeys the noise switch but uses the music volume: with musicVolume 0.3 and effectVolume 1.0 it
// plays at 0.3.
void LorvaneAudioManager::playLightEnd() {
  play(isNoiseActive, lightEndPath, false, musicVolume, &lightEndId);
}
void LorvaneAudioManager::playNormalEnd() {
  play(isNoiseActive, normalEndPath, false, musicVolume, &normalEndId);
}
void LorvaneAudioManager::playFirework() {
  play(isNoiseActive, fireworkPath, false, effectVolume, &fireworkId);
}
// Follows the music switch, plays once, and leaves the game music's loop and id alone.
void LorvaneAudioManager::playEndStageMusic() {
  play(isMusicActive, chapterEndPath, false, musicVolume, &chapterEndId);
}

// Resumes a paused loop only; music that never started still needs playGameMusic.
void LorvaneAudioManager::ActivateMusicSound() {
  isMusicActive = true;
  AudioEngine::resume(gameMusicId);
}
// The id is kept, so playGameMusic does nothing while the loop is paused and ActivateMusicSound
// can continue it.
void LorvaneAudioManager::DesactivateMusicSound() {
  isMusicActive = false;
  AudioEngine::pause(gameMusicId);
}
// The switch is read only when a sound starts, so turning it off lets a sounding effect finish.
void LorvaneAudioManager::ActivateNoiseSound() { isNoiseActive = true; }
void LorvaneAudioManager::DesactivateNoiseSound() { isNoiseActive = false; }
void LorvaneAudioManager::ActivateClickSound() { isClickSoundActive = true; }
void LorvaneAudioManager::DesactivateClickSound() { isClickSoundActive = false; }
void LorvaneAudioManager::continueMusic() {}

}  // namespace LorvaneEngine
