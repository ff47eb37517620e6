/*
 * Checks a timer queue driven by a fake clock that each test advances by hand, so every expiry
 * lands at a known time. Start returns an id for Stop and SetQuiet, RunExpired runs what is due,
 * and TimeUntilNext tells the loop how long it may sleep. Periodic timers keep a fixed grid of
 * expiries counted from Start. Quiet timers are made up one expiry at a time instead of waking the
 * loop, with Now returning each made-up time.
 */
#include "ui/loop/timer_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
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
    // After the first tick at 1050ms, the tick's own 510ms leaves the clock at 1560ms, so
    // TimeUntilNext gives 540ms and the second tick lands at 2100ms, not 2610ms.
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
  // The second call finds nothing due, because the first ran the 51 missed expiries as one tick;
  // the next grid point is 520ms, 5ms away.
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
  // Due at 30ms, ahead of both 40ms timers, so in the one turn at 100ms it stops the periodic one
  // before that timer's turn comes.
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

TEST(QuietTimer, WakesNobodyAndIsMadeUpExpiryByExpiryBeforeWhatCameAfter) {
  FakeClock clock;
  ui::TimerQueue timers(clock);
  const auto start = clock.Now();
  std::vector<std::pair<char, std::chrono::nanoseconds>> runs;
  const ui::TimerId quiet =
      timers.Start(10ms, [&] { runs.emplace_back('q', timers.Now() - start); });
  timers.SetQuiet(quiet, [] { return true; });
  // Started after the quiet one: where their expiries fall together, the
  // quiet one's comes first, as it would have with the loop awake.
  timers.Start(40ms, [&] { runs.emplace_back('t', timers.Now() - start); }, /*oneShot=*/true);
  EXPECT_TRUE(timers.IsQuiet(quiet));
  EXPECT_EQ(timers.TimeUntilNext(), 40ms) << "the loop sleeps until the ordinary timer";

  clock.Advance(45ms);
  timers.RunExpired();
  // Quiet runs at 10, 20, 30 and 40ms report their made-up times, while the one-shot that is also
  // due at 40ms runs after them at the real 45ms.
  const std::vector<std::pair<char, std::chrono::nanoseconds>> expected{
      {'q', 10ms}, {'q', 20ms}, {'q', 30ms}, {'q', 40ms}, {'t', 45ms}};
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(timers.Now(), clock.Now()) << "outside a made-up expiry, now is now";
  EXPECT_FALSE(timers.TimeUntilNext().has_value());
}

TEST(QuietTimer, CatchUpStopsAtTheFirstOrdinaryTimerDueAndRunExpiredGoesOnFromThere) {
  FakeClock clock;
  ui::TimerQueue timers(clock);
  std::vector<char> runs;
  timers.Start(25ms, [&] { runs.push_back('t'); }, /*oneShot=*/true);
  const ui::TimerId quiet = timers.Start(10ms, [&] { runs.push_back('q'); });
  timers.SetQuiet(quiet, [] { return true; });
  clock.Advance(40ms);
  // Makes up the quiet expiries at 10 and 20ms, then halts because the ordinary timer is due at
  // 25ms.
  timers.CatchUp();
  EXPECT_EQ(runs, (std::vector<char>{'q', 'q'}));
  // What came after the ordinary timer is no longer made up one by one: the
  // loop was not asleep then, it was busy with that timer.
  timers.RunExpired();
  EXPECT_EQ(runs, (std::vector<char>{'q', 'q', 't', 'q'}));
  EXPECT_TRUE(timers.IsQuiet(quiet));
}

TEST(QuietTimer, OnceItNeedNoLongerBeQuietWhatItMissedCollapsesIntoOneRun) {
  FakeClock clock;
  ui::TimerQueue timers(clock);
  const auto start = clock.Now();
  std::vector<std::chrono::nanoseconds> runs;
  const ui::TimerId quiet = timers.Start(10ms, [&] { runs.push_back(timers.Now() - start); });
  int asked = 0;
  // True on the first two calls only, so 10 and 20ms are made up; after that the expiries at 30,
  // 40 and 50ms collapse into one run at the real 55ms.
  timers.SetQuiet(quiet, [&] { return ++asked <= 2; });
  clock.Advance(55ms);
  timers.RunExpired();
  EXPECT_EQ(runs, (std::vector<std::chrono::nanoseconds>{10ms, 20ms, 55ms}));
  EXPECT_FALSE(timers.IsQuiet(quiet));
  EXPECT_EQ(timers.TimeUntilNext(), 5ms) << "back on its grid of expiries";
}

TEST(QuietTimer, AJumpOfTheClockCostsABoundedBurstWhoseFirstRunCarriesTheRest) {
  FakeClock clock;
  ui::TimerQueue timers(clock);
  const auto start = clock.Now();
  std::vector<std::chrono::nanoseconds> runs;
  const ui::TimerId quiet = timers.Start(10ms, [&] { runs.push_back(timers.Now() - start); });
  timers.SetQuiet(quiet, [] { return true; });
  clock.Advance(std::chrono::hours(10));
  timers.RunExpired();
  ASSERT_FALSE(runs.empty());
  // Ten hours at 10ms would be 3,600,000 expiries, yet no more than 10,000 runs happen.
  EXPECT_LE(runs.size(), 10'000u);
  EXPECT_EQ(runs.back(), std::chrono::hours(10)) << "the last expiry is made up at its time";
}

}  // namespace
