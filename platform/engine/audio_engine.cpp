/*
 * Simulates sound playback by bookkeeping alone. Calls that act on sounds append a record and then
 * change a map of live sounds, while the getters only read that map. Both live in one process-wide
 * object, together with the next id to hand out. A sound leaves the map when it is stopped,
 * dropped at the live limit or cleared with the rest, and its id then reads as unknown.
 */
#include "platform/engine/audio_engine.h"

#include <algorithm>
#include <limits>
#include <map>

#include "platform/engine/file_utils.h"

namespace engine {
namespace {

struct Sound {
  std::string file;
  bool loop = false;
  float volume = 1.0f;
  bool paused = false;
};

struct Audio {
  std::vector<AudioEngine::Record> records;
  std::map<int, Sound> sounds;  // live sounds only
  int nextId = 0;
};

// Nothing ever finishes here, so one-shot sounds would pile up over a long
// run; past this many live sounds the oldest one-shot counts as finished.
constexpr size_t kMaxLiveSounds = 1024;

// Built on first use, so calls made during static initialisation elsewhere still find it ready.
Audio& audio() {
  static Audio instance;
  return instance;
}

float clampVolume(float v) {
  // NaN compares false both ways; treat it as silence.
  if (!(v >= 0.0f)) return 0.0f;
  return std::min(v, 1.0f);
}

bool found(const std::string& file) {
  return !FileUtils::getInstance().fullPathForFilename(file).empty();
}

void record(AudioEngine::Record::Kind kind, const std::string& file, int id, bool loop,
            float volume) {
  std::vector<AudioEngine::Record>& records = audio().records;
  // A long session must not grow without bound: drop the older half at the cap.
  if (records.size() >= AudioEngine::kMaxRecords) {
    // At 4096 records the oldest 2048 go, so the new one becomes number 2049. Dropping half at a
    // time keeps the cost of shifting the vector rare.
    records.erase(records.begin(), records.begin() + AudioEngine::kMaxRecords / 2);
  }
  records.push_back({kind, file, id, loop, volume});
}

// The pointer stays valid until that sound is erased, since map insertions do not move other
// entries.
Sound* live(int id) {
  auto it = audio().sounds.find(id);
  return it == audio().sounds.end() ? nullptr : &it->second;
}

}  // namespace

using Kind = AudioEngine::Record::Kind;

void AudioEngine::preload(const std::string& file, const std::function<void(bool)>& callback) {
  record(Kind::Preload, file, kInvalidAudioId, false, 0.0f);
  if (callback) callback(found(file));
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
  int id = kInvalidAudioId;
  if (found(file)) {
    Audio& a = audio();
    // nextId is already free here: it starts at 0 with no sounds, and the loop below moves it on
    // to an unused id.
    id = a.nextId;
    // Wrap before overflow, skipping ids still in use.
    do {
      a.nextId = a.nextId == std::numeric_limits<int>::max() ? 0 : a.nextId + 1;
    } while (a.sounds.count(a.nextId) != 0);
    a.sounds[id] = Sound{file, loop, clampVolume(volume), false};
    if (a.sounds.size() > kMaxLiveSounds) {
      // The map is ordered by id and ids rise until they wrap, so the first one-shot met is the
      // oldest. Looping sounds are passed over, and if all of them loop none is dropped.
      auto oldest = std::find_if(a.sounds.begin(), a.sounds.end(),
                                 [](const auto& entry) { return !entry.second.loop; });
      if (oldest != a.sounds.end()) a.sounds.erase(oldest);
    }
  }
  // A file that was not found is recorded too, with kInvalidAudioId. The volume is logged as
  // asked: 1.5 is recorded as 1.5 while the sound holds 1.0.
  record(Kind::Play, file, id, loop, volume);
  return id;
}

void AudioEngine::setVolume(int audioId, float volume) {
  record(Kind::SetVolume, {}, audioId, false, volume);
  if (Sound* s = live(audioId)) s->volume = clampVolume(volume);
}

void AudioEngine::pause(int audioId) {
  record(Kind::Pause, {}, audioId, false, 0.0f);
  if (Sound* s = live(audioId)) s->paused = true;
}

void AudioEngine::resume(int audioId) {
  record(Kind::Resume, {}, audioId, false, 0.0f);
  if (Sound* s = live(audioId)) s->paused = false;
}

void AudioEngine::stop(int audioId) {
  record(Kind::Stop, {}, audioId, false, 0.0f);
  // Erasing an unknown id does nothing; a stopped one reports State::Error from then on.
  audio().sounds.erase(audioId);
}

void AudioEngine::stopAll() {
  record(Kind::StopAll, {}, kInvalidAudioId, false, 0.0f);
  audio().sounds.clear();
}

AudioEngine::State AudioEngine::getState(int audioId) {
  const Sound* s = live(audioId);
  if (!s) return State::Error;
  return s->paused ? State::Paused : State::Playing;
}

float AudioEngine::getVolume(int audioId) {
  const Sound* s = live(audioId);
  return s ? s->volume : 0.0f;
}

bool AudioEngine::isLoop(int audioId) {
  const Sound* s = live(audioId);
  return s && s->loop;
}

const std::vector<AudioEngine::Record>& AudioEngine::records() { return audio().records; }

// Live sounds and the id counter are kept, unlike in reset().
void AudioEngine::clearRecords() { audio().records.clear(); }

void AudioEngine::reset() { audio() = Audio(); }

}  // namespace engine
