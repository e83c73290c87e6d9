#include "qxapi/library/prestation_manager.h"

#include <gtest/gtest.h>

#include <climits>

using qxapi::library::QX_PrestationManager;

namespace {

int64_t gNow = 0;
int64_t steppedClock() { return gNow; }

class PrestationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gNow = 1000;
    QX_PrestationManager::setClockSource(steppedClock);
  }
  void TearDown() override { QX_PrestationManager::setClockSource(nullptr); }
};

TEST_F(PrestationTest, StartStopResume) {
  QX_PrestationManager m;
  m.start();
  gNow += 5;
  m.stop();
  EXPECT_EQ(m.getDuration(), 5);
  EXPECT_EQ(m.getGlobalStreamingDelay(), 5);
  EXPECT_EQ(m.getUnsavedStreamingDelay(), 5);
  m.resume();
  gNow += 3;
  m.stop();
  EXPECT_EQ(m.getDuration(), 8);
  EXPECT_EQ(m.getGlobalStreamingDelay(), 8);
  gNow += 10;
  EXPECT_EQ(m.saveComptability(), gNow);
  EXPECT_EQ(m.getUnsavedStreamingDelay(), 0);
  EXPECT_EQ(m.getGlobalStreamingDelay(), 8);
  EXPECT_EQ(m.getLastComptabilityTimestamp(), gNow);
}

// Time is added once per start or resume, never for a meter not running.
TEST_F(PrestationTest, PauseAddsOnlyWhileRunning) {
  QX_PrestationManager m;
  m.stop();
  EXPECT_EQ(m.getGlobalStreamingDelay(), 0);
  m.start();
  gNow += 4;
  EXPECT_EQ(m.pause(), 1);
  gNow += 4;
  EXPECT_EQ(m.pause(), 1);
  m.stop();
  EXPECT_EQ(m.getDuration(), 4);
  EXPECT_FALSE(m.isRunning());
}

TEST_F(PrestationTest, TotalsHoldAtTheLimit) {
  QX_PrestationManager m;
  m.setGlobalStreamingDelay(INT64_MAX);
  m.start();
  gNow += 7;
  m.stop();
  EXPECT_EQ(m.getGlobalStreamingDelay(), INT64_MAX);
  EXPECT_EQ(m.getUnsavedStreamingDelay(), 7);
}

TEST_F(PrestationTest, UserIdKeeps64Bits) {
  QX_PrestationManager m;
  m.setUserId(-1);
  EXPECT_EQ(m.getUserId(), -1);
  m.setUserId(int64_t{1} << 40);
  EXPECT_EQ(m.getUserId(), int64_t{1} << 40);
  EXPECT_EQ(&m.statistics(), &m);
  EXPECT_EQ(&m.count(), &m);
}

TEST_F(PrestationTest, ViewLines) {
  QX_PrestationManager m;
  testing::internal::CaptureStdout();
  int n = m.view();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "GLOBAL_STREAMING_DELAY: 0\nUNSAVED_STREAMING_DELAY: 0 Secondes\n"
            "LAST_COMPTABILITY_DELAY: 0\n");
  EXPECT_EQ(n, 27);
  m.setGlobalStreamingDelay(int64_t{1} << 40);
  testing::internal::CaptureStdout();
  m.view();
  EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 38),
            "GLOBAL_STREAMING_DELAY: 1099511627776\n");
}

}  // namespace
