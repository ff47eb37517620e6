/*
 * Runs the clock-rate probe on Windows. A private platform class routes priority, sleep and
 * counter calls to the current process and thread, and the default platform is one static instance
 * of it. MeasureClockRate saves the priority class and thread priority, raises them to real-time
 * and time-critical, pauses, reads the counter across the window's sleep, puts both back and
 * converts the ticks to MHz. The results of the Set calls are never checked.
 */
#include "measure/windows/clock_rate_windows.h"

namespace measure {
namespace {

class WindowsPriorityPlatform final : public PriorityPlatform {
 public:
  DWORD GetPriorityClass() override { return ::GetPriorityClass(::GetCurrentProcess()); }
  BOOL SetPriorityClass(DWORD priorityClass) override {
    return ::SetPriorityClass(::GetCurrentProcess(), priorityClass);
  }
  int GetThreadPriority() override { return ::GetThreadPriority(::GetCurrentThread()); }
  BOOL SetThreadPriority(int priority) override {
    return ::SetThreadPriority(::GetCurrentThread(), priority);
  }
  void Sleep(DWORD milliseconds) override { ::Sleep(milliseconds); }
  std::uint64_t ReadCounter() override { return ReadCycleCounter(); }
};

}  // namespace

PriorityPlatform& DefaultPriorityPlatform() {
  static WindowsPriorityPlatform platform;
  return platform;
}

}  // namespace measure

double MeasureClockRate(measure::PriorityPlatform& platform) {
  // 1. Save what is in force.
  const DWORD savedClass = platform.GetPriorityClass();
  const int savedPriority = platform.GetThreadPriority();
  // 2. Raise; without the right to, the measurement runs at what it has.
  platform.SetPriorityClass(REALTIME_PRIORITY_CLASS);
  platform.SetThreadPriority(THREAD_PRIORITY_TIME_CRITICAL);
  // 3. to 6.
  platform.Sleep(measure::kPauseMs);
  const std::uint64_t t0 = platform.ReadCounter();
  // Only the nominal 500 ms enters the result; this sleep's actual length is never measured.
  platform.Sleep(measure::kWindowMs);
  const std::uint64_t t1 = platform.ReadCounter();
  // 7. The thread first, then the process, whatever the raise did.
  platform.SetThreadPriority(savedPriority);
  // The process's class comes back after the thread's priority, the reverse of the order in which
  // they were raised.
  platform.SetPriorityClass(savedClass);
  // 8.
  return measure::ClockRateFromTicks(t0, t1);
}

double MeasureClockRate() { return MeasureClockRate(measure::DefaultPriorityPlatform()); }
