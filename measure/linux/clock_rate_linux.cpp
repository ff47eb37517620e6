#include "measure/linux/clock_rate_linux.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace measure {
namespace {

class LinuxClockRatePlatform final : public ClockRatePlatform {
 public:
  int GetThreadScheduling(ThreadScheduling& out) override {
    sched_param param{};
    const int error = pthread_getschedparam(pthread_self(), &out.Policy, &param);
    out.Priority = param.sched_priority;
    return error;
  }

  int SetThreadScheduling(const ThreadScheduling& scheduling) override {
    // Through pthread, not the raw sched_setattr call, so glibc's cached scheduling of
    // this thread stays true.
    sched_param param{};
    param.sched_priority = scheduling.Priority;
    return pthread_setschedparam(pthread_self(), scheduling.Policy, &param);
  }

  int MaxFifoPriority() override { return sched_get_priority_max(SCHED_FIFO); }

  int GetNice(int& out) override {
    // Nice belongs to each thread on Linux: address this one by its id.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    if (nice == -1 && errno != 0) {
      return errno;
    }
    out = nice;
    return 0;
  }

  int SetNice(int nice) override {
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) == 0 ? 0 : errno;
  }

  std::uint64_t ReadCounter() override { return ReadCycleCounter(); }

  void Sleep(unsigned milliseconds) override {
    SleepWhole(timespec{static_cast<time_t>(milliseconds / 1000),
                        static_cast<long>(milliseconds % 1000) * 1000000L});
  }
};

}  // namespace

void SleepWhole(timespec request, NanosleepFunction nanosleep) noexcept {
  timespec remain{};
  // clock_nanosleep returns the error instead of setting errno.
  while (nanosleep(CLOCK_MONOTONIC, 0, &request, &remain) == EINTR) {
    request = remain;
  }
}

ClockRatePlatform& DefaultClockRatePlatform() {
  static LinuxClockRatePlatform platform;
  return platform;
}

}  // namespace measure

double MeasureClockRate(measure::ClockRatePlatform& platform) {
  using measure::ThreadScheduling;
  // 1. Save what is in force: the "process" priority (nice) and the thread's.
  int savedNice = 0;
  const bool haveNice = platform.GetNice(savedNice) == 0;
  ThreadScheduling savedScheduling{SCHED_OTHER, 0};
  const bool haveScheduling = platform.GetThreadScheduling(savedScheduling) == 0;

  // 2. Raise: the lowest nice, then SCHED_FIFO at its top priority. Without the right
  // to (EPERM, EACCES) the measurement runs at the priority it has.
  platform.SetNice(measure::kLowestNice);
  platform.SetThreadScheduling(ThreadScheduling{SCHED_FIFO, platform.MaxFifoPriority()});

  // 3. to 6.
  platform.Sleep(measure::kPauseMs);
  const std::uint64_t t0 = platform.ReadCounter();
  platform.Sleep(measure::kWindowMs);
  const std::uint64_t t1 = platform.ReadCounter();

  // 7. Restore the thread first, then the nice value, exactly as they were. A value
  // that could not be read is not "restored" to a guess.
  if (haveScheduling) {
    platform.SetThreadScheduling(savedScheduling);
  }
  if (haveNice) {
    platform.SetNice(savedNice);
  }

  // 8.
  return measure::ClockRateFromTicks(t0, t1);
}

double MeasureClockRate() { return MeasureClockRate(measure::DefaultClockRatePlatform()); }
