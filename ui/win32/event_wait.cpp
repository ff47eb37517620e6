// The loop's wait on Windows: the thread's message queue and a waitable timer
// for the next deadline. The animation clock ticks every 10 ms, finer than
// the system's default 15.6 ms wait granularity, so the timer is a
// high-resolution one where Windows has them (10 1803 and later); elsewhere
// the process asks for a 1 ms timer resolution for as long as it runs.

#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>

#include <vector>

#include "ui/loop/platform.h"
#include "ui/win32/win_handles.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace ui {
namespace {

class DeadlineTimer {
 public:
  DeadlineTimer() {
    timer_.reset(::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS));
    if (!timer_) {
      // An older system: a plain timer, with the system's timer resolution raised.
      finePeriod_ = ::timeBeginPeriod(1) == TIMERR_NOERROR;
      timer_.reset(::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
    }
  }
  ~DeadlineTimer() {
    if (finePeriod_) ::timeEndPeriod(1);
  }
  DeadlineTimer(const DeadlineTimer&) = delete;
  DeadlineTimer& operator=(const DeadlineTimer&) = delete;

  /// Arms the timer `timeout` from now; false when there is no timer to arm.
  bool Arm(std::chrono::nanoseconds timeout) {
    if (!timer_) return false;
    // Relative due times are negative, in 100 ns units; round up so that the
    // wait never ends just short of the deadline.
    LARGE_INTEGER due;
    due.QuadPart = -std::max<LONGLONG>((timeout.count() + 99) / 100, 1);
    return ::SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, FALSE) != 0;
  }
  HANDLE Handle() const { return timer_.get(); }

 private:
  win32::KernelHandle timer_;
  bool finePeriod_ = false;
};

DeadlineTimer& Timer() {
  static DeadlineTimer timer;
  return timer;
}

}  // namespace

void WaitForEventSources(std::vector<TWatchedSource>& sources,
                         std::optional<std::chrono::nanoseconds> timeout, bool watchAll) {
  // Messages are the only source here: every window reports through the queue.
  for (TWatchedSource& watched : sources) watched.Readable = true;
  if (timeout && timeout->count() <= 0) return;
  // A timer due within a frame: input waits for that turn.
  if (!watchAll && timeout && Timer().Arm(*timeout)) {
    ::WaitForSingleObject(Timer().Handle(), INFINITE);
    return;
  }
  HANDLE handles[1] = {nullptr};
  DWORD count = 0;
  DWORD milliseconds = INFINITE;
  if (timeout) {
    if (Timer().Arm(*timeout)) {
      handles[0] = Timer().Handle();
      count = 1;
    } else {
      milliseconds = static_cast<DWORD>((timeout->count() + 999'999) / 1'000'000);
    }
  }
  // Input already in the queue, seen or not, ends the wait at once.
  ::MsgWaitForMultipleObjectsEx(count, count ? handles : nullptr, milliseconds, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
}

}  // namespace ui
