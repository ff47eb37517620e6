#pragma once
/// What the components of a form run on, handed to the form by whoever makes
/// it: the loop's timers and the clock that steps every animation.

#include "ui/loop/animation_clock.h"
#include "ui/loop/timer_queue.h"

namespace ui {

class IFormHost {
 public:
  virtual TimerQueue& Timers() = 0;
  virtual TAnimationClock& Animations() = 0;

 protected:
  ~IFormHost() = default;
};

}  // namespace ui
