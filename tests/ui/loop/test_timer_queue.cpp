#include "ui/loop/timer_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "support/fake_clock.h"

namespace {

using namespace std::chrono_literals;
using testing_support::FakeClock;

TEST(TimerQueue, FirstExpiryComesOnePeriodAfterStart) {
  FakeClock clock;
  ui::TimerQueue timers(clock);
  int ticks = 0;
  timers.Start(1050ms, [&] { ++ticks; });
  clock.Advance(1049ms);
  timers.RunExpired();
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(timers.TimeUntilNext(), 1ms);
  clock.Advance(1ms);
  timers.RunExpired();
  EXPECT_EQ(ticks, 1);
}

TEST(TimerQueue, PeriodCountsFromExpiryToExpiryWhateverTheTickCosts) {
  FakeClock clock;
  ui::TimerQueue timers(clock);
  std::vector<std::chrono::nanoseconds> tickTimes;
  timers.Start(1050ms, [&] {
    tickTimes.push_back(clock.Now());
    clock.Advance(510ms);  // a tick that holds the thread
  });
  const auto start = clock.Now();
  for (int i = 0; i < 3; ++i) {
    clock.Advance(*timers.TimeUntilNext());
    timers.RunExpired();
  }
  ASSERT_EQ(tickTimes.size(), 3u);
  EXPECT_EQ(tickTimes[0] - start, 1050ms);
  EXPECT_EQ(tickTimes[1] - start, 2100ms);
  EXPECT_EQ(tickTimes[2] - start, 3150ms);
}

TEST(TimerQueue, MissedExpiriesLeaveOneTickWaiting) {
  FakeClock clock;
  ui::TimerQueue timers(clock);
  int ticks = 0;
  timers.Start(10ms, [&] { ++ticks; });
  clock.Advance(515ms);  // the thread was busy for 51 periods
  timers.RunExpired();
  timers.RunExpired();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(timers.TimeUntilNext(), 5ms) << "the grid of expiries is kept";
}

TEST(TimerQueue, OneShotFiresOnceAndHandlersMayStopOtherTimers) {
  FakeClock clock;
  ui::TimerQueue timers(clock);
  int laterTicks = 0;
  int shots = 0;
  const ui::TimerId later = timers.Start(40ms, [&] { ++laterTicks; });
  timers.Start(40ms, [&] { ++shots; }, /*oneShot=*/true);
  timers.Start(30ms, [&] { timers.Stop(later); });
  clock.Advance(100ms);
  timers.RunExpired();
  clock.Advance(100ms);
  timers.RunExpired();
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(laterTicks, 0) << "stopped by an earlier handler in the same turn";
}

TEST(TimerQueue, NothingFiresOrStartsAfterShutdown) {
  FakeClock clock;
  ui::TimerQueue timers(clock);
  int ticks = 0;
  timers.Start(10ms, [&] { ++ticks; });
  clock.Advance(10ms);
  timers.Shutdown();
  timers.RunExpired();
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(timers.Start(10ms, [&] { ++ticks; }), ui::kNoTimer);
  EXPECT_FALSE(timers.TimeUntilNext().has_value());
}

TEST(TimerQueue, AnErrorInOneHandlerIsReportedAndTheOthersStillRun) {
  FakeClock clock;
  ui::TimerQueue timers(clock);
  int errors = 0;
  int ticks = 0;
  timers.SetErrorHandler([&](std::exception_ptr) { ++errors; });
  timers.Start(10ms, [] { throw std::runtime_error("boom"); });
  timers.Start(10ms, [&] { ++ticks; });
  clock.Advance(10ms);
  timers.RunExpired();
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(ticks, 1);
}

}  // namespace
