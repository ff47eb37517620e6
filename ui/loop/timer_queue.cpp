#include "ui/loop/timer_queue.h"

#include <algorithm>

namespace ui {

TimerId TimerQueue::Start(std::chrono::nanoseconds period, Handler handler, bool oneShot) {
  if (shutDown_) return kNoTimer;
  period = std::max(period, std::chrono::nanoseconds(1));
  timers_.push_back({++lastId_, period, clock_.Now() + period, oneShot, std::move(handler)});
  return lastId_;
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
  if (timers_.empty()) return std::nullopt;
  const auto earliest = std::min_element(timers_.begin(), timers_.end(),
                                         [](const Timer& a, const Timer& b) {
                                           return a.nextExpiry < b.nextExpiry;
                                         })->nextExpiry;
  return std::max(earliest - clock_.Now(), std::chrono::nanoseconds(0));
}

void TimerQueue::RunExpired() {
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
    try {
      handler();
    } catch (...) {
      if (!onError_) throw;
      onError_(std::current_exception());
    }
  }
}

void TimerQueue::Shutdown() {
  shutDown_ = true;
  while (!timers_.empty()) timers_.pop_back();
}

}  // namespace ui
