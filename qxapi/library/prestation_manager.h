// The usage meter of a content package: whole seconds of use, the stored
// totals (global, not yet accounted for, time of the last accounting), the
// owner's user number and the usage level. Plain values owned by the meter.
// The clock source is process-wide and single-threaded: tests set it, nothing
// else does.
#pragma once

#include <cstdint>

namespace qxapi::library {

enum QX_PrestationLevel : int32_t {
  PRESTATION_LOW = 0,
  PRESTATION_MEDIUM = 1,
  PRESTATION_HIGH = 2,
  PRESTATION_SUPER = 3,
};

class QX_PrestationManager {
 public:
  // Seconds since the epoch.
  using ClockSource = int64_t (*)();
  // Replaces the clock every meter reads; null restores QX_Clock::now in seconds.
  static void setClockSource(ClockSource source);
  static int64_t now();

  QX_PrestationManager() = default;
  virtual ~QX_PrestationManager() = default;

  // Start or resume the running time. Answer 1.
  int start();
  int resume();
  // Add the time since the last start or resume, once; a meter that is not
  // running adds nothing. Answer 1.
  int pause();
  int stop();
  // Unsaved delay 0, last accounting time now; returns that time.
  int64_t saveComptability();
  // Prints the three totals; returns the character count of the last line.
  int view() const;

  void setDuration(int64_t v) { duration_ = v; }
  void setGlobalStreamingDelay(int64_t v) { globalDelay_ = v; }
  void setUnsavedStreamingDelay(int64_t v) { unsavedDelay_ = v; }
  void setLastComptabilityTimestamp(int64_t v) { lastAccounting_ = v; }
  void setPrestationLevel(QX_PrestationLevel level) { level_ = level; }
  void setUserId(int64_t id) { userId_ = id; }

  int64_t getDuration() const { return duration_; }
  int64_t getGlobalStreamingDelay() const { return globalDelay_; }
  int64_t getUnsavedStreamingDelay() const { return unsavedDelay_; }
  int64_t getLastComptabilityTimestamp() const { return lastAccounting_; }
  QX_PrestationLevel getPrestationLevel() const { return level_; }
  int64_t getUserId() const { return userId_; }
  bool isRunning() const { return running_; }

  QX_PrestationManager& statistics() { return *this; }
  QX_PrestationManager& count() { return *this; }

 private:
  int addRunningTime();

  int64_t globalDelay_ = 0;
  int64_t unsavedDelay_ = 0;
  int64_t lastAccounting_ = 0;
  int64_t userId_ = 0;
  QX_PrestationLevel level_ = PRESTATION_LOW;
  int64_t startMark_ = 0;
  int64_t stopMark_ = 0;
  int64_t duration_ = 0;
  bool running_ = false;  // not stored: a second pause counts nothing
};

}  // namespace qxapi::library
