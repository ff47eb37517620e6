#include "ui/animation_clock.h"

#include <algorithm>
#include <cmath>

#include "ui/animation.h"

namespace ui {

TAnimationClock::TAnimationClock(TimerQueue& queue, int frameRate)
    : queue_(queue), period_(FramePeriod(frameRate)) {}

TAnimationClock::~TAnimationClock() {
  queue_.Stop(timer_);
  // Animations that outlive the clock must not reach back into it.
  for (TAnimation* animation : animations_) {
    if (animation != nullptr) animation->clock_ = nullptr;
  }
  for (TAnimation* animation : released_) animation->clock_ = nullptr;
}

std::chrono::milliseconds TAnimationClock::FramePeriod(int frameRate) {
  const int rate = std::clamp(frameRate, kMinFrameRate, kMaxFrameRate);
  return std::chrono::milliseconds(static_cast<int>(std::trunc(1000.0 / rate / 10)) * 10);
}

void TAnimationClock::SetFrameRate(int frameRate) {
  const auto period = FramePeriod(frameRate);
  if (period == period_) return;
  period_ = period;
  if (Ticking()) {
    // Keep the reference time: the next frame still carries all time since the last one.
    queue_.Stop(timer_);
    timer_ = queue_.Start(period_, [this] { Frame(); });
  }
}

void TAnimationClock::Add(TAnimation& animation) {
  if (Contains(animation)) return;
  animations_.push_back(&animation);
  StartTimerIfIdle();
}

void TAnimationClock::Remove(TAnimation& animation) {
  auto it = std::find(animations_.begin(), animations_.end(), &animation);
  if (it == animations_.end()) return;
  if (inFrame_) {
    *it = nullptr;
  } else {
    animations_.erase(it);
    StopTimerIfIdle();
  }
}

void TAnimationClock::Release(TAnimation& animation) {
  if (std::find(released_.begin(), released_.end(), &animation) != released_.end()) return;
  released_.push_back(&animation);
  StartTimerIfIdle();
}

void TAnimationClock::Forget(TAnimation& animation) {
  std::erase(released_, &animation);
  Remove(animation);
}

bool TAnimationClock::Contains(const TAnimation& animation) const {
  return std::find(animations_.begin(), animations_.end(), &animation) != animations_.end();
}

bool TAnimationClock::Idle() const {
  return released_.empty() &&
         std::all_of(animations_.begin(), animations_.end(), [](auto* a) { return a == nullptr; });
}

void TAnimationClock::StartTimerIfIdle() {
  if (Ticking()) return;
  // A fresh reference time, so the first frame after a pause does not carry the pause.
  lastFrame_ = queue_.Clock().Now();
  timer_ = queue_.Start(period_, [this] { Frame(); });
}

void TAnimationClock::StopTimerIfIdle() {
  if (!Idle()) return;
  queue_.Stop(timer_);
  timer_ = kNoTimer;
}

void TAnimationClock::Frame() {
  const auto now = queue_.Clock().Now();
  const double seconds = std::chrono::duration<double>(now - lastFrame_).count();
  if (seconds > 0) {
    lastFrame_ = now;
    AdvanceAnimations(seconds);
  }
  FreeReleased();
  StopTimerIfIdle();
}

void TAnimationClock::AdvanceAnimations(double seconds) {
  inFrame_ = true;
  // Only the animations present when the frame began take part; one started
  // by another's frame has already shown its first value.
  const std::size_t count = animations_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (TAnimation* animation = animations_[i]) animation->ProcessTick(seconds);
  }
  inFrame_ = false;
  std::erase(animations_, nullptr);
}

void TAnimationClock::FreeReleased() {
  std::vector<TAnimation*> released;
  released.swap(released_);
  for (TAnimation* animation : released) {
    // One started again since it asked to go has changed its mind.
    if (animation->Running()) continue;
    TFmxObject* parent = animation->Parent();
    if (parent == nullptr) continue;  // no longer in a tree: not ours to free
    animation->clock_ = nullptr;      // it is off every list here already
    parent->RemoveObject(animation).reset();
  }
}

}  // namespace ui
