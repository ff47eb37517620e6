#pragma once
/// The event loop's timers. A timer's period is counted from one expiry to
/// the next, whatever its handler costs; expiries missed while the thread was
/// busy collapse into one waiting tick, so ticks never pile up.

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "ui/core/clock.h"

namespace ui {

using TimerId = std::uint64_t;
constexpr TimerId kNoTimer = 0;

class TimerQueue {
 public:
  using Handler = std::function<void()>;
  using ErrorHandler = std::function<void(std::exception_ptr)>;

  explicit TimerQueue(const IClock& clock) : clock_(clock) {}

  /// First expiry one period from now. Returns kNoTimer once the queue has shut down.
  TimerId Start(std::chrono::nanoseconds period, Handler handler, bool oneShot = false);
  void Stop(TimerId id);
  bool IsRunning(TimerId id) const;

  /// Time left until the earliest expiry, never negative; nullopt when no timer runs.
  std::optional<std::chrono::nanoseconds> TimeUntilNext() const;
  /// Runs each timer whose expiry has come, once, earliest expiry first.
  void RunExpired();
  /// Stops every timer, the newest first, and refuses new ones from then on.
  void Shutdown();
  bool IsShutDown() const { return shutDown_; }

  /// Where an exception that escapes a handler goes; without one it propagates.
  void SetErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }
  const IClock& Clock() const { return clock_; }

 private:
  struct Timer {
    TimerId id;
    std::chrono::nanoseconds period;
    std::chrono::nanoseconds nextExpiry;
    bool oneShot;
    Handler handler;
  };
  Timer* Find(TimerId id);

  const IClock& clock_;
  std::vector<Timer> timers_;
  TimerId lastId_ = kNoTimer;
  bool shutDown_ = false;
  ErrorHandler onError_;
};

}  // namespace ui
