#pragma once
/// The clock-rate probe on Windows: the real-time priority class and the
/// time-critical thread priority around two sleeps.

#include <windows.h>

#include <cstdint>

#include "measure/clock_rate.h"

namespace measure {

/// Everything the probe asks of Windows, so tests can stand in for it.
class PriorityPlatform {
 public:
  virtual ~PriorityPlatform() = default;
  /// GetPriorityClass(GetCurrentProcess()).
  virtual DWORD GetPriorityClass() = 0;
  /// SetPriorityClass(GetCurrentProcess(), ...).
  virtual BOOL SetPriorityClass(DWORD priorityClass) = 0;
  /// GetThreadPriority(GetCurrentThread()).
  virtual int GetThreadPriority() = 0;
  /// SetThreadPriority(GetCurrentThread(), ...).
  virtual BOOL SetThreadPriority(int priority) = 0;
  virtual void Sleep(DWORD milliseconds) = 0;
  /// The time-stamp counter (__rdtsc).
  virtual std::uint64_t ReadCounter() = 0;
};

/// The real platform: this process and thread, this processor's counter.
PriorityPlatform& DefaultPriorityPlatform();

}  // namespace measure

/// The probe on `platform`: MHz, the low 32 bits of the counter's ticks over
/// the 500 ms sleep divided by 500000.
double MeasureClockRate(measure::PriorityPlatform& platform);
