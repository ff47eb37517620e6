#pragma once
/// The clock-rate probe on Linux: SCHED_FIFO at its top priority and the
/// lowest nice stand in for the real-time priority class and the
/// time-critical thread priority.

#include <cstdint>
#include <ctime>

#include "measure/clock_rate.h"

namespace measure {

/// A thread's scheduling policy and its static priority (0 outside the real-time policies).
struct ThreadScheduling {
  int Policy;
  int Priority;

  friend bool operator==(const ThreadScheduling&, const ThreadScheduling&) = default;
};

/// Everything the probe asks of the system, so tests can stand in for it. Calls that
/// can fail return 0 or an errno value; the probe does not look at them.
class ClockRatePlatform {
 public:
  virtual ~ClockRatePlatform() = default;
  /// The calling thread's policy and priority (pthread_getschedparam).
  virtual int GetThreadScheduling(ThreadScheduling& out) = 0;
  /// pthread_setschedparam on the calling thread.
  virtual int SetThreadScheduling(const ThreadScheduling& scheduling) = 0;
  /// The highest priority of SCHED_FIFO (sched_get_priority_max).
  virtual int MaxFifoPriority() = 0;
  /// The calling thread's nice value (getpriority).
  virtual int GetNice(int& out) = 0;
  /// setpriority on the calling thread.
  virtual int SetNice(int nice) = 0;
  /// The fixed-rate counter: the TSC on x86, CNTVCT_EL0 on aarch64, else raw nanoseconds.
  virtual std::uint64_t ReadCounter() = 0;
  /// Sleeps for at least `milliseconds`, whatever signals arrive.
  virtual void Sleep(unsigned milliseconds) = 0;
};

/// The lowest (most favoured) nice value on Linux: what the probe asks for.
inline constexpr int kLowestNice = -20;

/// The real platform: this process and thread, this processor's counter.
ClockRatePlatform& DefaultClockRatePlatform();

/// clock_nanosleep's shape, so the restart after a signal can be tested.
using NanosleepFunction = int (*)(clockid_t clock, int flags, const timespec* request,
                                  timespec* remain);

/// Sleeps `request` on CLOCK_MONOTONIC through `nanosleep`, going on with the time that
/// remains whenever a signal interrupts it, so no signal shortens the sleep.
void SleepWhole(timespec request, NanosleepFunction nanosleep = ::clock_nanosleep) noexcept;

}  // namespace measure

/// The probe on `platform`: MHz, the low 32 bits of the counter's ticks over
/// the 500 ms sleep divided by 500000. Takes at least 510 ms on the real platform.
double MeasureClockRate(measure::ClockRatePlatform& platform);
