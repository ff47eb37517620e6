/*
 * Tests MeasureClockRate, first against FakePlatform and then against the real Linux platform.
 * FakePlatform logs every call and advances a counter in proportion to each sleep. The expected
 * sequence is: read nice, then scheduling; ask for the lowest nice and FIFO at its top priority;
 * sleep 10 ms; read the counter; sleep 500 ms; read it again; restore scheduling, then nice. At
 * 2,600,000 ticks per ms, the window gives 1.3e9 ticks, which divided by 500,000 µs is 2600 MHz. A
 * refused raise still yields a measurement. SleepWhole resumes after EINTR with the time left.
 */
#include "measure/linux/clock_rate_linux.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using measure::ClockRatePlatform;
using measure::ThreadScheduling;
using testing::ElementsAre;

// A platform on fake time: the counter runs at `ticksPerMs` per millisecond of sleep,
// and every call is written down in order.
class FakePlatform : public ClockRatePlatform {
 public:
  // Each entry names one override call. Counter reads also record the nice and policy in force at
  // that moment, so a test can see whether the raise took effect.
  std::vector<std::string> calls;
  ThreadScheduling scheduling{SCHED_OTHER, 0};
  int nice = 5;
  // Without privilege, FIFO scheduling and any nice below the current one are refused, as an
  // ordinary user would be.
  bool privileged = true;
  std::uint64_t counter = 0;
  // Over the 500 ms window this is 1.3e9 ticks, which the probe turns into 2600.0.
  std::uint64_t ticksPerMs = 2'600'000;  // 2600 MHz
  unsigned extraWindowMs = 0;            // how much the 500 ms sleep overshoots

  int GetThreadScheduling(ThreadScheduling& out) override {
    calls.push_back("GetThreadScheduling");
    out = scheduling;
    return 0;
  }
  int SetThreadScheduling(const ThreadScheduling& s) override {
    calls.push_back("SetThreadScheduling " + std::to_string(s.Policy) + " " +
                    std::to_string(s.Priority));
    // A refused request leaves the scheduling unchanged, so the later counter reads show the old
    // policy.
    if (s.Policy == SCHED_FIFO && !privileged) {
      return EPERM;
    }
    scheduling = s;
    return 0;
  }
  int MaxFifoPriority() override {
    calls.push_back("MaxFifoPriority");
    return 99;
  }
  int GetNice(int& out) override {
    calls.push_back("GetNice");
    out = nice;
    return 0;
  }
  int SetNice(int value) override {
    calls.push_back("SetNice " + std::to_string(value));
    // Refusal applies only to values below the current nice, so restoring the value the thread
    // already holds still succeeds.
    if (value < nice && !privileged) {
      return EACCES;
    }
    nice = value;
    return 0;
  }
  std::uint64_t ReadCounter() override {
    calls.push_back("ReadCounter (nice " + std::to_string(nice) + ", policy " +
                    std::to_string(scheduling.Policy) + ")");
    return counter;
  }
  void Sleep(unsigned ms) override {
    calls.push_back("Sleep " + std::to_string(ms));
    // Only the 500 ms window is stretched. The 10 ms sleep comes before the first read, so it
    // never enters the difference.
    if (ms == 500) {
      ms += extraWindowMs;
    }
    // Unsigned addition wraps modulo 2^64, which the wrapping test relies on.
    counter += ticksPerMs * ms;
  }
};

// Policy numbers as text, for building the expected call strings.
const std::string kFifo = std::to_string(SCHED_FIFO);
const std::string kOther = std::to_string(SCHED_OTHER);

TEST(MeasureClockRate, CallsInThePartsOrderAndRestoresThreadThenNice) {
  FakePlatform platform;
  EXPECT_DOUBLE_EQ(MeasureClockRate(platform), 2600.0);
  // Restoring goes in reverse: scheduling is put back before nice.
  EXPECT_THAT(platform.calls,
              ElementsAre("GetNice", "GetThreadScheduling", "SetNice -20", "MaxFifoPriority",
                          "SetThreadScheduling " + kFifo + " 99", "Sleep 10",
                          "ReadCounter (nice -20, policy " + kFifo + ")", "Sleep 500",
                          "ReadCounter (nice -20, policy " + kFifo + ")",
                          "SetThreadScheduling " + kOther + " 0", "SetNice 5"));
  EXPECT_EQ(platform.scheduling, (ThreadScheduling{SCHED_OTHER, 0}));
  EXPECT_EQ(platform.nice, 5);
}

TEST(MeasureClockRate, RestoresWhateverWasInForceExactly) {
  FakePlatform platform;
  // A non-default starting state, so a restore that reset to defaults would fail.
  platform.scheduling = ThreadScheduling{SCHED_RR, 17};
  platform.nice = -3;
  MeasureClockRate(platform);
  EXPECT_EQ(platform.scheduling, (ThreadScheduling{SCHED_RR, 17}));
  EXPECT_EQ(platform.nice, -3);
  // end()[-2] is the second-to-last call.
  EXPECT_EQ(platform.calls.end()[-2], "SetThreadScheduling " + std::to_string(SCHED_RR) + " 17");
  EXPECT_EQ(platform.calls.end()[-1], "SetNice -3");
}

TEST(MeasureClockRate, WithoutTheRightToRaiseMeasuresAnywayAndStillRestores) {
  FakePlatform platform;
  platform.privileged = false;
  EXPECT_DOUBLE_EQ(MeasureClockRate(platform), 2600.0);
  // Both raises are still attempted and refused. The reads run at nice 5 under the ordinary
  // policy, and the restore calls are issued all the same.
  EXPECT_THAT(platform.calls,
              ElementsAre("GetNice", "GetThreadScheduling", "SetNice -20", "MaxFifoPriority",
                          "SetThreadScheduling " + kFifo + " 99", "Sleep 10",
                          "ReadCounter (nice 5, policy " + kOther + ")", "Sleep 500",
                          "ReadCounter (nice 5, policy " + kOther + ")",
                          "SetThreadScheduling " + kOther + " 0", "SetNice 5"));
  EXPECT_EQ(platform.nice, 5);
}

TEST(MeasureClockRate, ALongerSleepRaisesTheFigureInProportion) {
  FakePlatform platform;
  // 515 / 500 = 1.03, so 2600 becomes 2678.
  platform.extraWindowMs = 15;  // 515 ms: +3.0 %
  EXPECT_DOUBLE_EQ(MeasureClockRate(platform), 2600.0 * 1.03);
}

TEST(MeasureClockRate, OnlyTheLow32BitsOfTheTickCountCount) {
  FakePlatform platform;
  // 9000 MHz over 500 ms is 4.5e9 ticks, over 2^32.
  platform.ticksPerMs = 9'000'000;
  // 4,500,000,000 − 4,294,967,296 = 205,032,704 ticks, divided by 500,000 gives 410.065408 MHz.
  const std::uint64_t ticks = 9'000'000ULL * 500;
  EXPECT_DOUBLE_EQ(MeasureClockRate(platform),
                   static_cast<double>(static_cast<long double>(ticks - (1ULL << 32)) / 500000.0L));
}

TEST(MeasureClockRate, TheCounterWrappingPast64BitsIsHarmless) {
  FakePlatform platform;
  // Starting 1000 ticks below the top, the counter passes zero during the first sleep, and the
  // figure is still 2600.
  platform.counter = UINT64_MAX - 1000;
  EXPECT_DOUBLE_EQ(MeasureClockRate(platform), 2600.0);
}

TEST(MeasureClockRate, DividesInExtendedPrecision) {
  FakePlatform platform;
  // 2,596,152 × 500 = 1,298,076,000 ticks, and 1,298,076,000 / 500,000 = 2596.152. The counter
  // starts at 7, so only the difference between the two reads counts.
  platform.ticksPerMs = 2'596'152;  // 1'298'076'000 ticks
  platform.counter = 7;
  EXPECT_DOUBLE_EQ(MeasureClockRate(platform), 2596.152);
}

// clock_nanosleep stand-in: the first call is cut short by a signal with 123 ms left.
std::vector<timespec> g_requests;
// Has clock_nanosleep's signature, which returns an error number rather than setting errno. Only
// the first call reports EINTR and writes 123 ms into remain.
int InterruptedOnce(clockid_t clock, int flags, const timespec* request, timespec* remain) {
  EXPECT_EQ(clock, CLOCK_MONOTONIC);
  EXPECT_EQ(flags, 0);
  g_requests.push_back(*request);
  if (g_requests.size() == 1) {
    *remain = timespec{0, 123'000'000};
    return EINTR;
  }
  return 0;
}

TEST(SleepWhole, GoesOnWithTheRemainingTimeAfterASignal) {
  // g_requests is shared global state, so it is emptied before use.
  g_requests.clear();
  measure::SleepWhole(timespec{0, 500'000'000}, InterruptedOnce);
  // Two requests: the full 500 ms, then exactly the 123 ms the interrupted call left.
  ASSERT_EQ(g_requests.size(), 2U);
  EXPECT_EQ(g_requests[0].tv_nsec, 500'000'000);
  EXPECT_EQ(g_requests[1].tv_sec, 0);
  EXPECT_EQ(g_requests[1].tv_nsec, 123'000'000);
}

// The real platform: saves and restores this thread's scheduling and nice exactly,
// whether or not this process may raise them.
TEST(DefaultClockRatePlatform, RoundTripsSchedulingAndNice) {
  ClockRatePlatform& platform = measure::DefaultClockRatePlatform();
  ThreadScheduling before{};
  int niceBefore = 0;
  ASSERT_EQ(platform.GetThreadScheduling(before), 0);
  ASSERT_EQ(platform.GetNice(niceBefore), 0);
  // Writing back the values just read must succeed, since neither is raised above what is already
  // in force.
  EXPECT_EQ(platform.SetThreadScheduling(before), 0);
  EXPECT_EQ(platform.SetNice(niceBefore), 0);
  ThreadScheduling after{};
  int niceAfter = 0;
  platform.GetThreadScheduling(after);
  platform.GetNice(niceAfter);
  EXPECT_EQ(after, before);
  EXPECT_EQ(niceAfter, niceBefore);
  EXPECT_GT(platform.MaxFifoPriority(), 0);
}

TEST(DefaultClockRatePlatform, TheCounterMovesForward) {
  // The difference is unsigned, so even a wrap would show as positive. Only a counter that stood
  // still fails this test.
  const std::uint64_t a = measure::ReadCycleCounter();
  timespec pause{0, 1'000'000};
  measure::SleepWhole(pause);
  const std::uint64_t b = measure::ReadCycleCounter();
  EXPECT_GT(b - a, 0U);
}

TEST(MeasureClockRate, RealProbeLeavesPrioritiesAsTheyWere) {
  int policyBefore = 0;
  sched_param paramBefore{};
  pthread_getschedparam(pthread_self(), &policyBefore, &paramBefore);
  // getpriority can legitimately return −1, so errno is cleared first. The nice is read per
  // thread, through gettid.
  errno = 0;
  const int niceBefore = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));

  const double mhz = MeasureClockRate();
  EXPECT_GT(mhz, 0.0);

  int policyAfter = 0;
  sched_param paramAfter{};
  pthread_getschedparam(pthread_self(), &policyAfter, &paramAfter);
  EXPECT_EQ(policyAfter, policyBefore);
  EXPECT_EQ(paramAfter.sched_priority, paramBefore.sched_priority);
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), niceBefore);
  // Also seen by the kernel, not only glibc's cache.
  EXPECT_EQ(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, policyBefore);
}

// The real platform under the probe, with what the kernel says at each counter reading.
class WatchedPlatform : public ClockRatePlatform {
 public:
  // Each override forwards to the real platform. Reads and raise attempts are recorded on the way
  // through.
  ClockRatePlatform& real = measure::DefaultClockRatePlatform();
  // Stays −1 until the FIFO request is made. Only that call's result is kept, not the restore's.
  int raiseResult = -1;
  int niceRaiseResult = -1;
  std::vector<int> policyAtReads;
  std::vector<int> niceAtReads;

  int GetThreadScheduling(ThreadScheduling& out) override { return real.GetThreadScheduling(out); }
  int SetThreadScheduling(const ThreadScheduling& s) override {
    const int result = real.SetThreadScheduling(s);
    if (s.Policy == SCHED_FIFO) {
      raiseResult = result;
    }
    return result;
  }
  int MaxFifoPriority() override { return real.MaxFifoPriority(); }
  int GetNice(int& out) override { return real.GetNice(out); }
  int SetNice(int value) override {
    const int result = real.SetNice(value);
    // kLowestNice is the raise value, so restore calls with other values are not recorded.
    if (value == measure::kLowestNice) {
      niceRaiseResult = result;
    }
    return result;
  }
  std::uint64_t ReadCounter() override {
    // The kernel's own view, taken at the moment of each counter read.
    policyAtReads.push_back(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK);
    niceAtReads.push_back(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())));
    return real.ReadCounter();
  }
  void Sleep(unsigned ms) override { real.Sleep(ms); }
};

TEST(MeasureClockRate, RealPlatformRaisesWhenAllowedAndOtherwiseRunsAsItIs) {
  int policyBefore = 0;
  sched_param paramBefore{};
  pthread_getschedparam(pthread_self(), &policyBefore, &paramBefore);
  const int niceBefore = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));

  WatchedPlatform platform;
  EXPECT_GT(MeasureClockRate(platform), 0.0);
  ASSERT_EQ(platform.policyAtReads.size(), 2U);
  // Which branch runs depends on the privileges of the process running the tests.
  if (platform.raiseResult == 0) {
    EXPECT_THAT(platform.policyAtReads, ElementsAre(SCHED_FIFO, SCHED_FIFO));
  } else {
    // An ordinary user: refused, and the measurement ran at the priority it had.
    EXPECT_TRUE(platform.raiseResult == EPERM || platform.raiseResult == EACCES)
        << platform.raiseResult;
    EXPECT_THAT(platform.policyAtReads, ElementsAre(policyBefore, policyBefore));
  }
  if (platform.niceRaiseResult == 0) {
    EXPECT_THAT(platform.niceAtReads, ElementsAre(measure::kLowestNice, measure::kLowestNice));
  } else {
    EXPECT_TRUE(platform.niceRaiseResult == EPERM || platform.niceRaiseResult == EACCES)
        << platform.niceRaiseResult;
    EXPECT_THAT(platform.niceAtReads, ElementsAre(niceBefore, niceBefore));
  }
  // Whatever happened to the raises, the thread ends where it began.
  EXPECT_EQ(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, policyBefore);
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), niceBefore);
}

}  // namespace
