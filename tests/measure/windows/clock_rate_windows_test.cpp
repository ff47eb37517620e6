/*
 * Drives MeasureClockRate through a fake PriorityPlatform that logs each call and runs a tick
 * counter on fake time. The tests fix the call order: save the priorities, raise the process to
 * real time and the thread to time critical, sleep 10 ms, read, sleep 500 ms, read, then restore
 * the thread before the process. The figure is the tick difference over 500,000, so 2,600,000
 * ticks a millisecond gives 2600.
 */
#include "measure/windows/clock_rate_windows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

// Windows on fake time: the counter runs at `ticksPerMs` per millisecond of
// sleep, and every call is written down in order.
class FakePriorities : public measure::PriorityPlatform {
 public:
  // The log of calls in order; ReadCounter entries record the priorities in force at the read.
  std::vector<std::string> calls;
  DWORD priorityClass = NORMAL_PRIORITY_CLASS;
  int threadPriority = THREAD_PRIORITY_NORMAL;
  // When false, a request for real time leaves the process in the high class.
  bool privileged = true;
  std::uint64_t counter = 0;
  // 2,600,000 × 500 ms = 1.3e9 ticks, which over 500,000 gives 2600.
  std::uint64_t ticksPerMs = 2'600'000;
  // Added only to a 500 ms sleep, standing for a sleep that overruns its window.
  unsigned extraWindowMs = 0;

  DWORD GetPriorityClass() override {
    calls.push_back("GetPriorityClass");
    return priorityClass;
  }
  BOOL SetPriorityClass(DWORD value) override {
    calls.push_back("SetPriorityClass " + std::to_string(value));
    // Without the privilege Windows gives HIGH_PRIORITY_CLASS for real time.
    priorityClass = value == REALTIME_PRIORITY_CLASS && !privileged ? HIGH_PRIORITY_CLASS : value;
    return TRUE;
  }
  int GetThreadPriority() override {
    calls.push_back("GetThreadPriority");
    return threadPriority;
  }
  BOOL SetThreadPriority(int value) override {
    calls.push_back("SetThreadPriority " + std::to_string(value));
    threadPriority = value;
    return TRUE;
  }
  void Sleep(DWORD ms) override {
    calls.push_back("Sleep " + std::to_string(ms));
    // The 10 ms settling sleep also advances the counter, but it comes before the first read, so
    // it never reaches the figure.
    counter += ticksPerMs * (ms == 500 ? ms + extraWindowMs : ms);
  }
  std::uint64_t ReadCounter() override {
    calls.push_back("ReadCounter (class " + std::to_string(priorityClass) + ", thread " +
                    std::to_string(threadPriority) + ")");
    return counter;
  }
};

const std::string kRealtime = std::to_string(REALTIME_PRIORITY_CLASS);
const std::string kCritical = std::to_string(THREAD_PRIORITY_TIME_CRITICAL);

TEST(MeasureClockRateOnWindows, CallsInOrderAndRestoresTheThreadBeforeTheProcess) {
  FakePriorities platform;
  platform.priorityClass = IDLE_PRIORITY_CLASS;
  platform.threadPriority = THREAD_PRIORITY_LOWEST;
  // Starting from idle class and lowest thread priority makes the restore visible as distinct
  // values.
  EXPECT_DOUBLE_EQ(MeasureClockRate(platform), 2600.0);
  const std::string reading =
      "ReadCounter (class " + kRealtime + ", thread " + kCritical + ")";
  EXPECT_THAT(platform.calls,
              ElementsAre("GetPriorityClass", "GetThreadPriority", "SetPriorityClass " + kRealtime,
                          "SetThreadPriority " + kCritical, "Sleep 10", reading, "Sleep 500",
                          reading, "SetThreadPriority " + std::to_string(THREAD_PRIORITY_LOWEST),
                          "SetPriorityClass " + std::to_string(IDLE_PRIORITY_CLASS)));
  EXPECT_EQ(platform.priorityClass, static_cast<DWORD>(IDLE_PRIORITY_CLASS));
  EXPECT_EQ(platform.threadPriority, THREAD_PRIORITY_LOWEST);
}

TEST(MeasureClockRateOnWindows, WithoutTheRightToRealTimeMeasuresAndStillRestores) {
  FakePriorities platform;
  platform.privileged = false;
  // The process comes back as normal class after the run, though it got only the high class during
  // it.
  EXPECT_DOUBLE_EQ(MeasureClockRate(platform), 2600.0);
  EXPECT_EQ(platform.priorityClass, static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
}

TEST(MeasureClockRateOnWindows, ALongerSleepRaisesTheFigureInProportion) {
  FakePriorities platform;
  platform.extraWindowMs = 15;
  // 515 ms × 2,600,000 = 1,339,000,000 ticks over 500,000 gives 2678: the divisor stays the
  // nominal window.
  EXPECT_DOUBLE_EQ(MeasureClockRate(platform), 2678.0);
}

TEST(MeasureClockRateOnWindows, OnlyTheLow32BitsOfTheTickCountCount) {
  FakePriorities platform;
  // The reads are 90,000,000 and 4,590,000,000. Their low-32-bit difference is 4.5e9 - 2^32 =
  // 205,032,704 ticks, about 410.07.
  platform.ticksPerMs = 9'000'000;  // 4.5e9 ticks in the window wraps past 2^32
  EXPECT_DOUBLE_EQ(MeasureClockRate(platform),
                   static_cast<double>(4'500'000'000ULL - (1ULL << 32)) / 500000.0);
}

TEST(MeasureClockRateOnWindows, TheRealProbeLeavesThePrioritiesAsTheyWere) {
  const DWORD priorityClass = ::GetPriorityClass(::GetCurrentProcess());
  const int threadPriority = ::GetThreadPriority(::GetCurrentThread());
  // The real probe must return a positive figure and then leave both priorities as they were.
  EXPECT_GT(MeasureClockRate(), 0.0);
  EXPECT_EQ(::GetPriorityClass(::GetCurrentProcess()), priorityClass);
  EXPECT_EQ(::GetThreadPriority(::GetCurrentThread()), threadPriority);
}

}  // namespace
