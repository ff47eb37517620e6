#pragma once
/// The event loop's timers. A timer's period is counted from one expiry to
/// the next, whatever its handler costs; expiries missed while the thread was
/// busy collapse into one waiting tick, so ticks never pile up. A quiet timer
/// wakes nobody: the expiries that passed while the loop slept are made up,
/// one by one, when it next wakes.

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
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

  /// Makes a periodic timer quiet for as long as `stillQuiet` says so, or
  /// (null) an ordinary one again. The loop sleeps through a quiet timer's
  /// next `wakeAfter` expiries (through all of them without it), and wakes
  /// for the one after; when the queue next runs, those that passed are made
  /// up one by one, each at its own time (see Now), before anything that
  /// comes after them. `stillQuiet` is asked before each: once it says no,
  /// the timer is an ordinary one again, and the expiries left collapse into
  /// one, as a late timer's do.
  void SetQuiet(TimerId id, std::function<bool()> stillQuiet,
                std::optional<int> wakeAfter = std::nullopt);
  bool IsQuiet(TimerId id) const;
  /// The time the running handler stands for: the expiry being made up for a
  /// quiet timer, else the clock's present time.
  std::chrono::nanoseconds Now() const;

  /// Time left until the earliest expiry the loop wakes for, never
  /// negative; nullopt when there is none.
  std::optional<std::chrono::nanoseconds> TimeUntilNext() const;
  /// Makes up the quiet timers' expiries that have passed and come before
  /// any other timer's that is due; the loop calls it before it hands out
  /// the events that woke it, which came after them.
  void CatchUp();
  /// Makes up what the quiet timers missed, then runs each timer whose
  /// expiry has come, once, earliest expiry first.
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
    std::function<bool()> stillQuiet;
    // The expiry a quiet timer wakes the loop for; none: it wakes nobody.
    std::optional<std::chrono::nanoseconds> wakeAt;
  };
  Timer* Find(TimerId id);
  /// The earliest expiry due now of a timer that is not quiet, with its id;
  /// none when none is due.
  std::optional<std::pair<std::chrono::nanoseconds, TimerId>> EarliestLoudDue(
      std::chrono::nanoseconds now) const;
  void RunHandler(const Handler& handler);

  const IClock& clock_;
  std::vector<Timer> timers_;
  TimerId lastId_ = kNoTimer;
  bool shutDown_ = false;
  ErrorHandler onError_;
  std::optional<std::chrono::nanoseconds> madeUpExpiry_;
};

}  // namespace ui
