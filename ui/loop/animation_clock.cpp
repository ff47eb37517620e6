#include "ui/loop/animation_clock.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ui {

TAnimationClock::TAnimationClock(TimerQueue& queue, int frameRate)
    : queue_(queue), frameRate_(frameRate), period_(FramePeriod(frameRate)) {}

TAnimationClock::~TAnimationClock() {
  queue_.Stop(timer_);
  // Animations that outlive the clock must not reach back into it.
  for (IClockedAnimation* animation : animations_) {
    if (animation != nullptr) animation->ClockGone();
  }
  for (IClockedAnimation* animation : released_) animation->ClockGone();
}

std::chrono::milliseconds TAnimationClock::FramePeriod(int frameRate) {
  const int rate = std::clamp(frameRate, kMinFrameRate, kMaxFrameRate);
  return std::chrono::milliseconds(static_cast<int>(std::trunc(1000.0 / rate / 10)) * 10);
}

std::chrono::nanoseconds TAnimationClock::FramePeriod(
    int frameRate, std::optional<std::chrono::nanoseconds> refresh) {
  const std::chrono::nanoseconds period = FramePeriod(frameRate);
  return refresh && *refresh > period ? *refresh : period;
}

void TAnimationClock::SetFrameRate(int frameRate) {
  frameRate_ = frameRate;
  ApplyPeriod();
}

void TAnimationClock::SetDisplayRefresh(std::optional<std::chrono::nanoseconds> refresh) {
  refresh_ = refresh;
  ApplyPeriod();
}

void TAnimationClock::SetPacedByDisplay(bool paced) {
  if (paced == pacedByDisplay_) return;
  pacedByDisplay_ = paced;
  ApplyPeriod();
}

void TAnimationClock::DisplayReady() {
  if (!pacedByDisplay_ || paused_ || !wanted_ || !CanRun()) return;
  queue_.Stop(timer_);
  timer_ = kNoTimer;
  Frame();
  // The stand-in counts from this frame, so it never comes between two requests.
  if (wanted_) ArmTimer();
}

void TAnimationClock::ApplyPeriod() {
  const std::chrono::nanoseconds period =
      pacedByDisplay_ ? kDisplayPacedFallback : FramePeriod(frameRate_, refresh_);
  if (period == period_) return;
  period_ = period;
  if (Ticking()) {
    // Keep the reference time: the next frame still carries all time since the last one.
    queue_.Stop(timer_);
    ArmTimer();
  }
}

void TAnimationClock::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused_) {
    queue_.Stop(timer_);
    timer_ = kNoTimer;
  } else if (wanted_) {
    ArmTimer();  // from the old reference time: the first frame carries the pause
  }
}

void TAnimationClock::ArmTimer() {
  if (paused_ || !CanRun()) return;
  timer_ = queue_.Start(period_, [this] { Frame(); });
  SleepThroughUnseenFrames();
}

int TAnimationClock::FramesUnseen() {
  if (!released_.empty()) return 0;
  const double seconds = std::chrono::duration<double>(period_).count();
  int fewest = IClockedAnimation::kNeverSeen;
  for (IClockedAnimation* animation : animations_) {
    if (animation == nullptr) continue;
    fewest = std::min(fewest, animation->FramesUnseen(seconds, kMostUnseen));
    if (fewest == 0) break;
  }
  return fewest;
}

void TAnimationClock::SleepThroughUnseenFrames() {
  if (timer_ == kNoTimer) return;
  const int unseen = FramesUnseen();
  if (unseen == 0) {
    queue_.SetQuiet(timer_, nullptr);
    return;
  }
  // Asked again before each frame is made up: a handler that ran meanwhile
  // may have changed an animation, and from then on frames are due at once,
  // the first of them carrying all the time since the last.
  const std::optional<int> wakeAfter =
      unseen == IClockedAnimation::kNeverSeen ? std::nullopt : std::optional<int>(unseen);
  queue_.SetQuiet(
      timer_, [this] { return FramesUnseen() > 0; }, wakeAfter);
}

void TAnimationClock::Add(IClockedAnimation& animation) {
  if (Contains(animation)) return;
  animations_.push_back(&animation);
  StartTimerIfIdle();
}

void TAnimationClock::Remove(IClockedAnimation& animation) {
  auto it = std::find(animations_.begin(), animations_.end(), &animation);
  if (it == animations_.end()) return;
  if (inFrame_) {
    *it = nullptr;
  } else {
    animations_.erase(it);
    StopTimerIfIdle();
  }
}

void TAnimationClock::Release(IClockedAnimation& animation) {
  if (std::find(released_.begin(), released_.end(), &animation) != released_.end()) return;
  released_.push_back(&animation);
  StartTimerIfIdle();
}

void TAnimationClock::Forget(IClockedAnimation& animation) {
  std::erase(released_, &animation);
  Remove(animation);
}

bool TAnimationClock::Contains(const IClockedAnimation& animation) const {
  return std::find(animations_.begin(), animations_.end(), &animation) != animations_.end();
}

bool TAnimationClock::Idle() const {
  return released_.empty() &&
         std::all_of(animations_.begin(), animations_.end(), [](auto* a) { return a == nullptr; });
}

void TAnimationClock::StartTimerIfIdle() {
  if (wanted_) return;
  wanted_ = true;
  // A fresh reference time, so the first frame after an idle spell does not carry it.
  lastFrame_ = queue_.Now();
  ArmTimer();
}

void TAnimationClock::StopTimerIfIdle() {
  if (!Idle()) return;
  wanted_ = false;
  queue_.Stop(timer_);
  timer_ = kNoTimer;
}

void TAnimationClock::Frame() {
  const auto now = queue_.Now();
  const double seconds = std::chrono::duration<double>(now - lastFrame_).count();
  if (seconds > 0) {
    lastFrame_ = now;
    AdvanceAnimations(seconds);
  }
  FreeReleased();
  StopTimerIfIdle();
  SleepThroughUnseenFrames();
}

void TAnimationClock::AdvanceAnimations(double seconds) {
  inFrame_ = true;
  // Only the animations present when the frame began take part; one started
  // by another's frame has already shown its first value.
  const std::size_t count = animations_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (IClockedAnimation* animation = animations_[i]) animation->ProcessTick(seconds);
  }
  inFrame_ = false;
  std::erase(animations_, nullptr);
}

void TAnimationClock::FreeReleased() {
  std::vector<IClockedAnimation*> released;
  released.swap(released_);
  for (IClockedAnimation* animation : released) {
    // One started again since it asked to go has changed its mind.
    if (!animation->Running()) animation->FreeFromTree();
  }
}

}  // namespace ui
