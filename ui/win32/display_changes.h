#pragma once
/// Which messages say that the desktop's monitors changed under the gauge
/// window, and when the window may act on them: the form then keeps the
/// window on a monitor.

#include <windows.h>

namespace ui::win32 {

class DisplayChanges {
 public:
  /// Looks at a message sent to the window; true when the form should keep
  /// the window on a monitor now. `iconic` says whether the window is
  /// minimised as the message arrives: a minimised window is parked off
  /// every monitor and comes back to its own place when restored, so a
  /// change seen meanwhile is acted on once it is restored.
  bool Observe(UINT message, WPARAM wParam, bool iconic);

 private:
  bool pending_ = false;
};

/// A monitor's mode, scale or work area changed, or monitors came or went.
bool ChangesDisplays(UINT message, WPARAM wParam);

}  // namespace ui::win32
