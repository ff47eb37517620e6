/*
 * Keeps one repeating entry in the timer queue of the form that owns the component. The entry
 * exists only while the timer is loaded and enabled and has a nonzero interval. Each change goes
 * through Rearm, which stops the old entry first.
 */
#include "ui/model/timer.h"

#include "ui/model/form_base.h"

namespace ui {

TTimer::~TTimer() {
  // Stops the entry, because its callback captures this.
  if (queue_ != nullptr) queue_->Stop(id_);
}

void TTimer::SetInterval(unsigned milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Rearm();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Rearm();
}

void TTimer::Loaded() {
  loaded_ = true;
  Rearm();
}

bool TTimer::Armed() const { return queue_ != nullptr && queue_->IsRunning(id_); }

TimerQueue* TTimer::Queue() {
  if (TCustomForm* form = Root()) return &form->Host().Timers();
  return nullptr;
}

void TTimer::Rearm() {
  if (queue_ != nullptr) queue_->Stop(id_);
  // Cleared before the checks, so a timer that is not armed holds no stale id.
  id_ = kNoTimer;
  if (!loaded_ || !enabled_ || interval_ == 0) return;
  queue_ = Queue();
  if (queue_ == nullptr) return;
  id_ = queue_->Start(std::chrono::milliseconds(interval_), [this] {
    if (OnTimer) OnTimer(this);
  });
}

}  // namespace ui
