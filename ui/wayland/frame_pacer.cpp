#include "ui/wayland/frame_pacer.h"

#include <algorithm>
#include <utility>

namespace ui::wayland {
namespace {

/// A frame the compositor has not asked for within this long is not being
/// shown: the surface is covered by a full-screen window, its output is off,
/// or the session is locked. The animations rest until it asks again.
constexpr std::chrono::milliseconds kUnseenAfter{250};

}  // namespace

const wl_callback_listener FramePacer::kListener{
    [](void* data, wl_callback*, std::uint32_t) { static_cast<FramePacer*>(data)->Done(); },
};

FramePacer::FramePacer(TimerQueue& timers, IFramePacing* pacing, SeenHandler onSeen,
                       FrameHandler onFrame)
    : timers_(timers), pacing_(pacing), onSeen_(std::move(onSeen)), onFrame_(std::move(onFrame)) {}

FramePacer::~FramePacer() { Forget(); }

void FramePacer::Ask(wl_surface* surface) {
  callback_ = wl_surface_frame(surface);
  wl_callback_add_listener(callback_, &kListener, this);
  asked_ = std::chrono::steady_clock::now();
  WatchForUnseen();
}

void FramePacer::Stop() {
  Forget();
  if (pacing_ != nullptr) pacing_->FrameRequestsStopped();
}

void FramePacer::Forget() {
  if (unseenTimer_ != kNoTimer) timers_.Stop(unseenTimer_);
  unseenTimer_ = kNoTimer;
  // A callback of a surface that is gone would never come, and frames
  // would wait for it for good.
  if (callback_ != nullptr) wl_callback_destroy(callback_);
  callback_ = nullptr;
}

void FramePacer::SetSeen(bool seen) {
  if (seen == seen_) return;
  seen_ = seen;
  onSeen_(seen);
}

void FramePacer::Done() {
  wl_callback_destroy(callback_);
  callback_ = nullptr;
  SetSeen(true);
  onFrame_();
  // The animations move on now, and their frame goes out in this turn of the loop.
  if (pacing_ != nullptr) pacing_->FrameRequested();
}

void FramePacer::WatchForUnseen() {
  if (unseenTimer_ != kNoTimer || callback_ == nullptr) return;
  const auto waited = std::chrono::steady_clock::now() - asked_;
  const auto left =
      std::max<std::chrono::nanoseconds>(kUnseenAfter - waited, std::chrono::milliseconds(1));
  unseenTimer_ = timers_.Start(
      left,
      [this] {
        unseenTimer_ = kNoTimer;
        if (callback_ == nullptr) return;
        if (std::chrono::steady_clock::now() - asked_ < kUnseenAfter) {
          WatchForUnseen();
        } else {
          SetSeen(false);
        }
      },
      true);
}

}  // namespace ui::wayland
