// The game's sound service: nine game sounds with their paths and latest
// audio ids, two volumes and three switches, played through the engine's
// audio engine. One instance, owned by the application object; the fields
// are public because start-up writes them directly. It stops no sound.
// Engine thread only.
#pragma once

#include <string>

namespace LorvaneRuntime {
class LorvaneMediasData;
}  // namespace LorvaneRuntime

namespace LorvaneEngine {

class LorvaneAudioManager {
 public:
  // Built-in paths under "Audio/", default volumes, every switch on and no
  // sound started.
  LorvaneAudioManager();
  virtual ~LorvaneAudioManager() = default;

  // Takes the package's sound set-up: each non-empty sound name becomes
  // `packagePath` + "/Assets/" + name (a name that would leave the package's
  // "Assets" folder keeps the built-in path), then the volumes and switches
  // are copied. Null keeps everything as it is.
  void applyMediasData(const LorvaneRuntime::LorvaneMediasData* medias,
                       const std::string& packagePath);

  // Preloads the nine files in slot order.
  void preloadSounds();

  // Each plays its slot when its switch is on, at its volume, and keeps the
  // new audio id. The music loops and starts at most once per run (again
  // only when the engine could not start it).
  void playGameMusic();
  void playClickSound();
  void playCorrectSound();
  void playWrongSound();
  void playBonusSound();
  void playLightEnd();
  void playNormalEnd();
  void playFirework();
  void playEndStageMusic();

  // The music switch also pauses and resumes the running track.
  void ActivateMusicSound();
  void DesactivateMusicSound();
  void ActivateNoiseSound();
  void DesactivateNoiseSound();
  void ActivateClickSound();
  void DesactivateClickSound();
  void continueMusic();

  float musicVolume = 0.5f;
  float effectVolume = 0.4f;
  int gameMusicId;
  std::string gameMusicPath = "Audio/metro_generique.mp3";
  int clickSoundId;
  std::string clickSoundPath = "Audio/click.mp3";
  int correctSoundId;
  std::string correctSoundPath = "Audio/correct.mp3";
  int wrongSoundId;
  std::string wrongSoundPath = "Audio/wrong.mp3";
  int bonusSoundId;
  std::string bonusSoundPath = "Audio/bonus_lorvane.mp3";
  int lightEndId;
  std::string lightEndPath = "Audio/end_light_lesson.mp3";
  int normalEndId;
  std::string normalEndPath = "Audio/end_normal_lesson.mp3";
  int fireworkId;
  std::string fireworkPath = "Audio/feu_artifice.mp3";
  int chapterEndId;
  std::string chapterEndPath = "Audio/fin_stage.mp3";
  bool isNoiseActive = true;
  bool isClickSoundActive = true;
  bool isMusicActive = true;

 private:
  void play(bool active, const std::string& path, bool loop, float volume, int* id);
};

}  // namespace LorvaneEngine
