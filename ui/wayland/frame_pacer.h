#pragma once
/// The frame callbacks of one surface: at most one is asked for at a time,
/// and the animation clock hears straight from here when the compositor
/// wants the next frame and when it will want none for now. A callback
/// that is long in coming means nobody sees the surface (covered by a
/// full-screen window, its output off, the session locked): the animations
/// rest until it comes.

#include <wayland-client.h>

#include <chrono>
#include <functional>

#include "ui/loop/frame_pacing.h"
#include "ui/loop/timer_queue.h"

namespace ui::wayland {

class FramePacer {
 public:
  using SeenHandler = std::function<void(bool seen)>;
  using FrameHandler = std::function<void()>;

  /// `pacing` may be null (a menu's popup follows no clock). `onFrame`
  /// sends what is pending when the compositor asks for it.
  FramePacer(TimerQueue& timers, IFramePacing* pacing, SeenHandler onSeen, FrameHandler onFrame);
  ~FramePacer();
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  /// Whether a callback is on its way: the compositor has not asked for
  /// another frame yet.
  bool Waiting() const { return callback_ != nullptr; }
  /// Asks for a callback at `surface`'s next commit, which the caller makes.
  void Ask(wl_surface* surface);
  /// Gives up the callback on its way, whose surface goes or shows on no
  /// output, where the compositor may keep it for good: the clock paces
  /// itself until the next is asked for.
  void Stop();
  /// Gives up the callback and the wait for it, telling nobody: the window goes.
  void Forget();

  bool Seen() const { return seen_; }
  /// Tells the form whether anybody sees the window, when that changed.
  void SetSeen(bool seen);

 private:
  static const wl_callback_listener kListener;
  void Done();
  void WatchForUnseen();

  TimerQueue& timers_;
  IFramePacing* pacing_;
  SeenHandler onSeen_;
  FrameHandler onFrame_;
  wl_callback* callback_ = nullptr;
  std::chrono::steady_clock::time_point asked_;
  TimerId unseenTimer_ = kNoTimer;
  bool seen_ = true;
};

}  // namespace ui::wayland
