#pragma once
/// A timer component: raises OnTimer on the loop's thread every Interval ms
/// once the description holding it has been read.

#include "ui/loop/timer_queue.h"
#include "ui/model/component.h"

namespace ui {

class TTimer : public TFmxObject {
 public:
  TTimer() = default;
  ~TTimer() override;

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  TNotifyEvent OnTimer;

  void Loaded() override;
  bool Armed() const;

 private:
  void Rearm();
  TimerQueue* Queue();

  unsigned interval_ = 1000;
  bool enabled_ = true;
  bool loaded_ = false;
  TimerQueue* queue_ = nullptr;
  TimerId id_ = kNoTimer;
};

}  // namespace ui
