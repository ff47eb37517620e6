#include "ui/loop/timer_queue.h"

#include <algorithm>
#include <cstdint>

namespace ui {
namespace {

/// The most expiries of one quiet timer made up in one go. The loop's own
/// tick keeps the count far below this; a clock that jumped (a machine that
/// slept and counts it) would otherwise cost a burst of work for frames
/// nobody saw: the older ones collapse into the first made up.
constexpr std::int64_t kMostMadeUp = 4096;

}  // namespace

TimerId TimerQueue::Start(std::chrono::nanoseconds period, Handler handler, bool oneShot) {
  if (shutDown_) return kNoTimer;
  period = std::max(period, std::chrono::nanoseconds(1));
  timers_.push_back(
      {++lastId_, period, Now() + period, oneShot, std::move(handler), nullptr, std::nullopt});
  return lastId_;
}

void TimerQueue::SetQuiet(TimerId id, std::function<bool()> stillQuiet,
                          std::optional<int> wakeAfter) {
  Timer* timer = Find(id);
  if (timer == nullptr || timer->oneShot) return;
  timer->stillQuiet = std::move(stillQuiet);
  timer->wakeAt.reset();
  if (timer->stillQuiet && wakeAfter) {
    timer->wakeAt = timer->nextExpiry + std::max(*wakeAfter, 0) * timer->period;
  }
}

bool TimerQueue::IsQuiet(TimerId id) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [id](const Timer& t) { return t.id == id && t.stillQuiet; });
}

std::chrono::nanoseconds TimerQueue::Now() const {
  return madeUpExpiry_ ? *madeUpExpiry_ : clock_.Now();
}

void TimerQueue::Stop(TimerId id) {
  std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

bool TimerQueue::IsRunning(TimerId id) const {
  return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

TimerQueue::Timer* TimerQueue::Find(TimerId id) {
  auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
  return it == timers_.end() ? nullptr : &*it;
}

std::optional<std::chrono::nanoseconds> TimerQueue::TimeUntilNext() const {
  std::optional<std::chrono::nanoseconds> earliest;
  for (const Timer& t : timers_) {
    const std::optional<std::chrono::nanoseconds> wake =
        t.stillQuiet ? t.wakeAt : std::optional(t.nextExpiry);
    if (wake && (!earliest || *wake < *earliest)) earliest = wake;
  }
  if (!earliest) return std::nullopt;
  return std::max(*earliest - clock_.Now(), std::chrono::nanoseconds(0));
}

std::optional<std::pair<std::chrono::nanoseconds, TimerId>> TimerQueue::EarliestLoudDue(
    std::chrono::nanoseconds now) const {
  std::optional<std::pair<std::chrono::nanoseconds, TimerId>> earliest;
  for (const Timer& t : timers_) {
    if (t.stillQuiet || t.nextExpiry > now) continue;
    const std::pair<std::chrono::nanoseconds, TimerId> due{t.nextExpiry, t.id};
    if (!earliest || due < *earliest) earliest = due;
  }
  return earliest;
}

void TimerQueue::CatchUp() {
  const auto now = clock_.Now();
  // Expiries come in the order the loop would have met them awake: by time,
  // and by age where two fall together.
  const auto loud = EarliestLoudDue(now);
  for (;;) {
    Timer* next = nullptr;
    for (Timer& t : timers_) {
      if (!t.stillQuiet || t.nextExpiry > now) continue;
      if (loud && std::pair(t.nextExpiry, t.id) >= *loud) continue;
      if (next == nullptr ||
          std::pair(t.nextExpiry, t.id) < std::pair(next->nextExpiry, next->id)) {
        next = &t;
      }
    }
    if (next == nullptr) return;
    if (!next->stillQuiet()) {
      // Its expiries left are an ordinary timer's, missed while the loop slept.
      next->stillQuiet = nullptr;
      next->wakeAt.reset();
      continue;
    }
    const std::int64_t pending = (now - next->nextExpiry) / next->period + 1;
    if (pending > kMostMadeUp) next->nextExpiry += (pending - kMostMadeUp) * next->period;
    const auto expiry = next->nextExpiry;
    next->nextExpiry += next->period;
    const Handler handler = next->handler;  // the handler may stop its timer
    madeUpExpiry_ = expiry;
    try {
      RunHandler(handler);
    } catch (...) {
      madeUpExpiry_.reset();
      throw;
    }
    madeUpExpiry_.reset();
  }
}

void TimerQueue::RunHandler(const Handler& handler) {
  try {
    handler();
  } catch (...) {
    if (!onError_) throw;
    onError_(std::current_exception());
  }
}

void TimerQueue::RunExpired() {
  CatchUp();
  const auto now = clock_.Now();
  // Decide who is due before running anyone: a handler that takes long must
  // not make other timers fire twice in this turn.
  std::vector<std::pair<std::chrono::nanoseconds, TimerId>> due;
  for (const Timer& t : timers_) {
    if (t.nextExpiry <= now) due.emplace_back(t.nextExpiry, t.id);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [expiry, id] : due) {
    Timer* timer = Find(id);  // an earlier handler may have stopped it
    if (timer == nullptr) continue;
    Handler handler = timer->handler;
    if (timer->oneShot) {
      Stop(id);
    } else {
      const auto missed = (now - timer->nextExpiry) / timer->period;
      timer->nextExpiry += (missed + 1) * timer->period;
    }
    RunHandler(handler);
  }
}

void TimerQueue::Shutdown() {
  shutDown_ = true;
  while (!timers_.empty()) timers_.pop_back();
}

}  // namespace ui
