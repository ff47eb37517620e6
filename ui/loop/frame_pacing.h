#pragma once
/// What a window's frames follow, as a window system's back end feeds it:
/// how fast the displays under the window refresh, and, where the window
/// system asks for each frame, when it does. The animation clock is the one
/// that listens; the form only names it for its window.

#include <chrono>
#include <optional>

namespace ui {

class IFramePacing {
 public:
  /// The refresh period of the slowest display under the window, or none
  /// when no display says: no frame comes faster than a display shows them.
  virtual void DisplayRefreshChanged(std::optional<std::chrono::nanoseconds> period) = 0;
  /// The window system asks for the next frame now (Wayland's frame
  /// callbacks): from here on, frames follow these requests.
  virtual void FrameRequested() = 0;
  /// The window system will ask for no frame for now (the window is on no
  /// display, or it makes the window again): until FrameRequested comes
  /// again, frames follow the clock's own timer.
  virtual void FrameRequestsStopped() = 0;

 protected:
  ~IFramePacing() = default;
};

}  // namespace ui
