// The game's audio service. It plays nothing: it hands out audio ids, keeps
// each id's state and volume, and records the latest calls in order so that
// tests and the host can see what would sound. Files are found through FileUtils.
// Process-wide state behind static calls; engine thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
 public:
  static constexpr int kInvalidAudioId = -1;

  enum class State { Error = -1, Playing, Paused };

  struct Record {
    enum class Kind { Preload, Play, SetVolume, Pause, Resume, Stop, StopAll };
    Kind kind;
    std::string file;  // Preload and Play
    int id;            // the id acted on, or the id Play returned
    bool loop;         // Play
    float volume;      // Play and SetVolume, as asked
  };

  // Preloads `file`. The callback, when given, runs before the call returns,
  // with true when the file was found.
  static void preload(const std::string& file,
                      const std::function<void(bool isSuccess)>& callback = nullptr);

  // Starts `file` once or looping at `volume` (clamped to 0..1); the new
  // sound's id, or kInvalidAudioId when the file cannot be found. A sound
  // stays live until stopped (past 1024 live sounds the oldest one-shot is
  // dropped, as if it had finished).
  static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);

  // Act on one sound; an unknown or stopped id (kInvalidAudioId included)
  // is recorded and otherwise ignored.
  static void setVolume(int audioId, float volume);
  static void pause(int audioId);
  static void resume(int audioId);
  static void stop(int audioId);
  static void stopAll();

  // Error for an id that is not playing or paused.
  static State getState(int audioId);
  // The volume of a live id, 0 for any other.
  static float getVolume(int audioId);
  static bool isLoop(int audioId);

  // The calls since the last clear, in order, at most kMaxRecords of them:
  // past the cap the older half is dropped, so a long session stays bounded.
  static constexpr size_t kMaxRecords = 4096;
  static const std::vector<Record>& records();
  static void clearRecords();
  // Forgets every sound and record; ids start again from 0.
  static void reset();
};

}  // namespace engine
