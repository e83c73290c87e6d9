#include "qxapi/library/prestation_manager.h"

#include <cinttypes>
#include <cstdio>

#include "qxapi/foundation/datetime.h"
#include "qxapi/library/detail.h"

namespace qxapi::library {

namespace {

int64_t systemSeconds() { return datetime::QX_Clock::now(datetime::QX_CLOCK_SECONDS); }

QX_PrestationManager::ClockSource gClock = systemSeconds;

}  // namespace

void QX_PrestationManager::setClockSource(ClockSource source) {
  gClock = source ? source : systemSeconds;
}

int64_t QX_PrestationManager::now() { return gClock(); }

int QX_PrestationManager::start() {
  startMark_ = now();
  running_ = true;
  return 1;
}

int QX_PrestationManager::resume() { return start(); }

int QX_PrestationManager::addRunningTime() {
  const int64_t t = now();
  stopMark_ = t;
  if (!running_) return 1;
  running_ = false;
  int64_t interval = 0;
  if (__builtin_sub_overflow(t, startMark_, &interval)) interval = 0;
  duration_ = detail::saturatingAdd(duration_, interval);
  globalDelay_ = detail::saturatingAdd(globalDelay_, interval);
  unsavedDelay_ = detail::saturatingAdd(unsavedDelay_, interval);
  return 1;
}

int QX_PrestationManager::pause() { return addRunningTime(); }
int QX_PrestationManager::stop() { return addRunningTime(); }

int64_t QX_PrestationManager::saveComptability() {
  unsavedDelay_ = 0;
  lastAccounting_ = now();
  return lastAccounting_;
}

int QX_PrestationManager::view() const {
  std::printf("GLOBAL_STREAMING_DELAY: %" PRId64 "\n", globalDelay_);
  std::printf("UNSAVED_STREAMING_DELAY: %" PRId64 " Secondes\n", unsavedDelay_);
  int n = std::printf("LAST_COMPTABILITY_DELAY: %" PRId64 "\n", lastAccounting_);
  std::fflush(stdout);
  return n;
}

}  // namespace qxapi::library
