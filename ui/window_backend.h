#pragma once
/// The narrow interface between a form and the window system it runs on: a
/// window that shows the form's picture and reports input, the work area it
/// is placed on, and the context menu. Each window system implements it once
/// (ui/x11, ui/win32); nothing else of ours sees the window system.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/menus.h"
#include "ui/popup_menu.h"
#include "ui/render/pixel_runs.h"
#include "ui/types.h"

namespace ui {

class TApplication;

/// What a window reports, in its client coordinates and the screen's.
class IWindowEvents {
 public:
  virtual ~IWindowEvents() = default;
  virtual void WindowPress(TMouseButton button, TShiftState shift, TPointF client) = 0;
  virtual void WindowRelease(TMouseButton button, TShiftState shift, TPointF client) = 0;
  virtual void WindowMotion(TShiftState shift, TPointF client, int screenX, int screenY) = 0;
  /// The window system or the taskbar asks the window to close.
  virtual void WindowCloseRequest() = 0;
  /// The window system went away; the window is gone with it.
  virtual void WindowSystemLost() = 0;
  /// Whether anybody can see the window now: not while a screen saver runs,
  /// the display is off, the session is locked, or the window is minimised,
  /// withdrawn or fully covered. A frame made meanwhile would be waste.
  virtual void WindowSeenChanged(bool seen) { (void)seen; }
  /// The refresh period of the slowest display under the window, or none
  /// when no display says: no frame comes faster than a display shows them.
  virtual void WindowRefreshChanged(std::optional<std::chrono::nanoseconds> period) {
    (void)period;
  }
  /// The window lost the pointer's capture, or the program the focus, to
  /// another window or program (a prompt, the start menu, a switch of
  /// tasks): whatever was following the pointer ends, as at a release.
  virtual void WindowCaptureLost() {}
};

struct TWindowOptions {
  TRect Bounds;
  std::string Title;
  bool StayOnTop = false;
  /// A popup (a menu): no taskbar entry, never activated, not managed.
  bool Popup = false;
};

/// A top-level window showing a premultiplied ARGB32 picture with per-pixel alpha.
class IBackendWindow {
 public:
  virtual ~IBackendWindow() = default;

  /// Where the window is on the screen, as last placed or reported.
  virtual TRect Bounds() const = 0;
  /// The alpha from which a pixel belongs to the window's shape. Where the
  /// window system decides by alpha itself, or the shape follows the
  /// controls' reach, no outline is kept and this is 0: the renderer then
  /// looks for no crossings.
  virtual std::uint8_t OutlineAlpha() const = 0;
  /// Where the controls can take presses and where they can show anything,
  /// as runs per row, for a window system that keeps an input region (X11
  /// with a compositor); one that decides by alpha itself ignores it.
  virtual void SetReach(const std::vector<TRunList>& pressable,
                        const std::vector<TRunList>& shown) = 0;
  /// Shows the changed rectangles of the picture (the window's size,
  /// `stride` bytes a row), which must stay valid until the next call.
  /// `outlineChanged` holds every pixel that crossed OutlineAlpha(): only
  /// there can the input region have changed.
  virtual void Present(const std::uint8_t* pixels, int stride, const std::vector<TRect>& changed,
                       const std::vector<TRect>& outlineChanged) = 0;
  /// Memory the window system shows the picture from (the window's size, 4
  /// bytes a pixel, rows back to back, all clear at first), for the picture
  /// to be drawn in place: presenting it then copies nothing. Null when the
  /// window keeps none.
  virtual std::uint8_t* PictureMemory() = 0;
  /// False while the window system may still be reading PictureMemory():
  /// a frame drawn into it now could show half old and half new, so it
  /// waits for a later turn of the loop.
  virtual bool ReadyToDraw() const = 0;
  /// Shows the window in its band and activates it.
  virtual void Show() = 0;
  virtual void Move(int left, int top) = 0;
  /// The pointer's present position in client coordinates, when known.
  virtual std::optional<TPointF> PointerInWindow() const = 0;
  /// Sends every pointer event to this window until ReleasePointer; false when refused.
  virtual bool CapturePointer() = 0;
  virtual void ReleasePointer() = 0;
};

/// One window system, for one application.
class IWindowBackend {
 public:
  virtual ~IWindowBackend() = default;
  /// The primary monitor's area less the desktop's docked bars.
  virtual TRect PrimaryWorkArea() = 0;
  /// Creates a window, not yet shown. Throws std::runtime_error when the
  /// window system refuses it.
  virtual std::unique_ptr<IBackendWindow> MakeWindow(const TWindowOptions& options,
                                                     IWindowEvents& events) = 0;
  /// Opens `menu` with its corner at a screen point (kept inside the work
  /// area under it) and runs the application's loop until a choice, a
  /// dismissal or the quit request ends it. Timers keep firing meanwhile.
  virtual TMenuOutcome RunPopupMenu(TPopupMenu& menu, int screenX, int screenY) = 0;
};

/// The window system this program was built for. Throws std::runtime_error
/// when it cannot be reached (no display).
std::unique_ptr<IWindowBackend> MakeWindowBackend(TApplication& application);

}  // namespace ui
