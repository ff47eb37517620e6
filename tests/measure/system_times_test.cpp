#include "measure/system_times.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using measure::LoadBetween;

// Counters as (idle, user, kernel, nice); kernel includes idle.
TSystemTimes Times(std::uint64_t idle, std::uint64_t user, std::uint64_t kernel,
                   std::uint64_t nice = 0) {
  return TSystemTimes{idle, user, kernel, nice};
}

struct LoadCase {
  const char* name;
  TSystemTimes last;
  TSystemTimes now;
  int load;
};

class LoadTable : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadTable, GivesTheLoadAndTakesTheNewBaseline) {
  const LoadCase& c = GetParam();
  EXPECT_EQ(LoadBetween(c.last, c.now), c.load);
  TSystemTimes last = c.last;
  EXPECT_EQ(GetCPUUsage(last, c.now), c.load);
  EXPECT_EQ(last, c.now);
}

constexpr std::uint64_t kMax = UINT64_MAX;

INSTANTIATE_TEST_SUITE_P(
    Part1_1, LoadTable,
    testing::Values(
        // First sample: against zeros, the average since boot. busy 1000, idle 250.
        LoadCase{"FirstSampleAgainstZeros", Times(0, 0, 0), Times(250, 500, 400, 100), 75},
        LoadCase{"IdenticalCounters", Times(250, 500, 400, 100), Times(250, 500, 400, 100), 0},
        LoadCase{"ZeroCountersTwice", Times(0, 0, 0), Times(0, 0, 0), 0},
        // busy = idle: a fully idle interval.
        LoadCase{"FullyIdle", Times(100, 10, 110), Times(200, 10, 210), 0},
        // No idle time at all: busy - idle = busy.
        LoadCase{"NoIdleAtAll", Times(100, 10, 110, 5), Times(100, 60, 150, 15), 100},
        // 1599 of 10000 busy: 15.99 % reads 15.
        LoadCase{"TruncatesToWholePercent", Times(0, 0, 0), Times(8401, 1599, 8401), 15},
        // 99.9 % reads 99: never rounded up.
        LoadCase{"NeverRoundsUp", Times(0, 0, 0), Times(1, 999, 1), 99},
        LoadCase{"NiceCountsAsBusy", Times(0, 0, 0), Times(50, 0, 50, 50), 50},
        // Counters running backwards: 0, and the new counters become the baseline.
        LoadCase{"IdleWentBack", Times(1000, 500, 1500), Times(900, 700, 1500), 0},
        LoadCase{"TotalWentBack", Times(1000, 500, 1500), Times(1000, 400, 1500), 0},
        LoadCase{"AllWentBack", Times(1000, 500, 1500, 7), Times(10, 5, 15, 0), 0},
        // One field back while the totals go forward: the differences saturate at 0
        // instead of wrapping (user -10 would otherwise wrap to almost 2^64).
        LoadCase{"UserBackTotalForward", Times(100, 50, 200), Times(120, 40, 260), 66},
        // Large counters: the product must not overflow (plain 64-bit arithmetic would).
        LoadCase{"HugeCounters", Times(0, 0, 0), Times(kMax / 4, kMax / 4, kMax / 2), 66},
        LoadCase{"TotalOverflowsIsZero", Times(0, 0, 0), Times(0, kMax, kMax, kMax), 0}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(LastSystemTimes, IsZeroAtStart) { EXPECT_EQ(LastSystemTimes, (TSystemTimes{0, 0, 0, 0})); }

}  // namespace
