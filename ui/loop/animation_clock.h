#pragma once
/// The one clock that drives every running animation: a timer of the event
/// loop that runs only while something animates and hands each animation the
/// wall time that passed since the previous frame. Through the frames that
/// would show nothing a person could tell from the last one shown (all of
/// them while no animation changes anything but its own phase) the loop
/// sleeps, and they are made up, each at its own time, when it next wakes.

#include <chrono>
#include <limits>
#include <optional>
#include <vector>

#include "ui/loop/frame_pacing.h"
#include "ui/loop/timer_queue.h"

namespace ui {

/// An animation as the clock sees it: moved on at each frame, let go when it
/// is done, and freed from its tree once it asked to be.
class IClockedAnimation {
 public:
  virtual void ProcessTick(double seconds) = 0;
  virtual bool Running() const = 0;
  /// How many of the coming frames, each `seconds` long, would show nothing
  /// a person could tell from the frame last shown, up to `most`: the loop
  /// may sleep through them, and they are made up when it wakes.
  /// kNeverSeen where its frames change nothing outside itself, whatever
  /// time they carry; 0 where the next frame must be made on time.
  virtual int FramesUnseen(double seconds, int most) = 0;
  static constexpr int kNeverSeen = std::numeric_limits<int>::max();
  /// The clock is going, or has let the animation go: it must not be told again.
  virtual void ClockGone() = 0;
  /// Frees the animation through the tree that owns it; nothing happens
  /// while no tree does.
  virtual void FreeFromTree() = 0;

 protected:
  ~IClockedAnimation() = default;
};

class TAnimationClock final : public IFramePacing {
 public:
  static constexpr int kDefaultFrameRate = 60;
  static constexpr int kMinFrameRate = 5;
  static constexpr int kMaxFrameRate = 100;

  explicit TAnimationClock(TimerQueue& queue, int frameRate = kDefaultFrameRate);
  ~TAnimationClock();
  TAnimationClock(const TAnimationClock&) = delete;
  TAnimationClock& operator=(const TAnimationClock&) = delete;

  /// The timer period for a frame rate, held within 5..100 frames a second and
  /// rounded down to whole 10 ms, which is what the loop's timers can keep.
  static std::chrono::milliseconds FramePeriod(int frameRate);
  /// The period for a frame rate on a display refreshed every `refresh`: no
  /// frame comes sooner than the display can show it, so a slower display
  /// stretches the period to its own. Unknown, or faster, leaves it be.
  static std::chrono::nanoseconds FramePeriod(int frameRate,
                                              std::optional<std::chrono::nanoseconds> refresh);
  std::chrono::nanoseconds Period() const { return period_; }
  void SetFrameRate(int frameRate);
  /// The refresh period of the display the animations are seen on, or none
  /// when it is not known.
  void SetDisplayRefresh(std::optional<std::chrono::nanoseconds> refresh);

  /// Where the window system says when the display can take the next frame
  /// (Wayland's frame callbacks), frames follow it: DisplayReady() makes one
  /// at once. The clock's own timer then only stands in, every
  /// kDisplayPacedFallback, while no frame is on its way to bring the next
  /// request: after a frame that changed nothing on screen.
  void SetPacedByDisplay(bool paced);
  bool PacedByDisplay() const { return pacedByDisplay_; }
  void DisplayReady();
  static constexpr std::chrono::milliseconds kDisplayPacedFallback{50};

  // What the window's back end says of the displays' pace.
  void DisplayRefreshChanged(std::optional<std::chrono::nanoseconds> period) override {
    SetDisplayRefresh(period);
  }
  void FrameRequested() override {
    SetPacedByDisplay(true);
    DisplayReady();
  }
  void FrameRequestsStopped() override { SetPacedByDisplay(false); }
  /// The frame just made was not shown: its change was too small to see.
  /// Where the display paces the frames it will ask for no other until one
  /// is shown, so the clock's own timer brings the next at its refresh.
  void FrameHeldBack() {
    if (pacedByDisplay_) FrameRequestsStopped();
  }
  /// Stops making frames while nobody can see them, and starts again. A
  /// pause keeps the reference time, so the first frame after it carries
  /// the whole pause, as a long frame does. Animations started meanwhile
  /// are kept and wait for it.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  /// Starts driving `animation`; the timer starts with it if it was idle.
  void Add(IClockedAnimation& animation);
  /// Stops driving `animation`; the timer stops when nothing is left to do.
  void Remove(IClockedAnimation& animation);
  /// Frees `animation` (through its parent) at the end of the next frame,
  /// where none of its own code is running.
  void Release(IClockedAnimation& animation);
  /// Drops every reference to `animation`: it is being destroyed.
  void Forget(IClockedAnimation& animation);

  bool Contains(const IClockedAnimation& animation) const;
  /// False once the loop has shut down: nothing started now would ever move.
  bool CanRun() const { return !queue_.IsShutDown(); }
  /// Whether the frame timer is armed.
  bool Ticking() const { return queue_.IsRunning(timer_); }
  /// Lets the loop sleep through the coming frames that would show nothing
  /// (see IClockedAnimation::FramesUnseen), and wakes it for the first that
  /// would; the loop asks before it waits, since a handler may have set an
  /// animation going.
  void SleepThroughUnseenFrames();
  /// Whether the loop sleeps through the frames for now: they are made up
  /// when it next wakes.
  bool Sleeping() const { return queue_.IsQuiet(timer_); }
  /// The most frames the loop sleeps through before it looks again, unless
  /// no frame changes anything at all.
  static constexpr int kMostUnseen = 60;

 private:
  void Frame();
  void AdvanceAnimations(double seconds);
  void FreeReleased();
  void StartTimerIfIdle();
  void StopTimerIfIdle();
  void ArmTimer();
  void ApplyPeriod();
  bool Idle() const;
  /// The fewest frames any animation lets go by unseen.
  int FramesUnseen();

  TimerQueue& queue_;
  int frameRate_;
  std::optional<std::chrono::nanoseconds> refresh_;
  std::chrono::nanoseconds period_;
  TimerId timer_ = kNoTimer;
  std::chrono::nanoseconds lastFrame_{};
  // Entries removed while a frame walks the list become null and are swept
  // afterwards, so the walk never sees the vector move under it.
  std::vector<IClockedAnimation*> animations_;
  std::vector<IClockedAnimation*> released_;
  bool inFrame_ = false;
  bool paused_ = false;
  bool pacedByDisplay_ = false;
  // Something wants frames: the timer runs whenever this holds and no pause does.
  bool wanted_ = false;
};

}  // namespace ui
