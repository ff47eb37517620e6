/*
 * Maps raw Windows status values to whether the gauge shows, and throttles polling. Due always
 * passes its first call, then passes only once the interval has elapsed since the last call it
 * passed.
 */
#include "ui/win32/seen_signals.h"

namespace ui::win32 {

bool DisplayStatusShows(std::uint32_t status) { return status != 0; }

bool NotificationStateHides(int state) {
  constexpr int kRunningD3DFullScreen = 3;  // QUNS_RUNNING_D3D_FULL_SCREEN
  return state == kRunningD3DFullScreen;
}

bool OncePer::Due(std::chrono::nanoseconds now) {
  if (last_ && now - *last_ < interval_) return false;
  last_ = now;
  return true;
}

}  // namespace ui::win32
