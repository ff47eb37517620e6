#pragma once
/// Every point where a window system plugs into the UI layer, chosen while
/// the program runs: a back end is one folder (ui/x11, ui/wayland,
/// ui/win32) that implements what is declared here, and nothing else of
/// ours sees its window system:
///  - the window system: IWindowBackend, chosen from the WindowSystems()
///    this build holds (see MakeWindowBackend) by the program's start-up,
///    which hands it to the application;
///  - a window that shows a form's picture or a popup menu's card and
///    reports input (IBackendWindow, IWindowEvents), and the monitors and
///    their work areas.
/// What the platform under it gives, chosen when the program is built, is
/// in ui/platform.h; text, in ui/render/text_layout.h.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/backend/menu_key.h"
#include "ui/backend/placement.h"
#include "ui/backend/window_icon.h"
#include "ui/core/types.h"
#include "ui/loop/frame_pacing.h"
#include "ui/render/pixel_runs.h"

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
  /// What this window's frames follow (the animation clock), which the
  /// back end tells of the displays' pace directly; null where nothing
  /// follows them (a menu's popup).
  virtual IFramePacing* FramePacing() { return nullptr; }
  /// Shorthands for a back end that tells the pace where it finds it.
  void WindowRefreshChanged(std::optional<std::chrono::nanoseconds> period) {
    if (IFramePacing* pacing = FramePacing()) pacing->DisplayRefreshChanged(period);
  }
  void WindowReadyForFrame() {
    if (IFramePacing* pacing = FramePacing()) pacing->FrameRequested();
  }
  void WindowFrameRequestsStopped() {
    if (IFramePacing* pacing = FramePacing()) pacing->FrameRequestsStopped();
  }
  /// The window lost the pointer's capture, or the program the focus, to
  /// another window or program (a prompt, the start menu, a switch of
  /// tasks): whatever was following the pointer ends, as at a release.
  virtual void WindowCaptureLost() {}
  /// A key pressed while the window holds the keyboard (CaptureKeyboard).
  virtual void WindowKey(TMenuKey key) { (void)key; }
  /// The desktop's scale for the window changed (device pixels per logical
  /// pixel): a new setting, or a monitor of another scale.
  /// A window system that resizes the window itself for the new scale (a
  /// monitor of another DPI under Windows) may have done so already: the
  /// owner then keeps the window's place and only draws at the new size.
  virtual void WindowScaleChanged(double desktopScale) { (void)desktopScale; }
  /// The window's size in device pixels at a desktop scale, for a window
  /// system that asks before it resizes; nothing where the window keeps no
  /// size of its own.
  virtual std::optional<TRect> WindowSizeAt(double desktopScale) {
    (void)desktopScale;
    return std::nullopt;
  }
  /// The monitors changed: one came or went, or its mode, position or work
  /// area changed, or the displays came back on. The window may now be
  /// where nobody can see or reach it; Bounds() says where it is now.
  virtual void WindowDisplaysChanged() {}
};

struct TWindowOptions {
  TRect Bounds;
  std::string Title;
  bool StayOnTop = false;
  /// What the taskbar shows for the window, where the window system takes
  /// it from the window rather than from the program's file.
  TWindowIcon Icon;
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
  /// Moves and resizes the window; PictureMemory() then holds a clear
  /// picture of the new size, which the next Present shows whole.
  virtual void SetBounds(const TRect& bounds) = 0;
  /// The pointer's present position in client coordinates, when known.
  virtual std::optional<TPointF> PointerInWindow() const = 0;
  /// Sends every pointer event to this window until ReleasePointer; false
  /// when refused. Outside a popup it need only last while a button is held:
  /// it carries a drag, and must not take clicks meant for other programs.
  virtual bool CapturePointer() = 0;
  virtual void ReleasePointer() = 0;
  /// Sends every key press to this window until ReleaseKeyboard, as
  /// WindowKey; false when refused.
  virtual bool CaptureKeyboard() = 0;
  virtual void ReleaseKeyboard() = 0;
};

/// One window system, for one application.
class IWindowBackend {
 public:
  virtual ~IWindowBackend() = default;
  /// The primary monitor's area less the desktop's docked bars.
  virtual TRect PrimaryWorkArea() = 0;
  /// Device pixels per logical pixel that the desktop asks for where a new
  /// window opens; 1 where it says nothing. Bounds, work areas and client
  /// points are all in device pixels.
  virtual double DesktopScale() { return 1; }
  /// Creates a window, not yet shown. Throws std::runtime_error when the
  /// window system refuses it.
  virtual std::unique_ptr<IBackendWindow> MakeWindow(const TWindowOptions& options,
                                                     IWindowEvents& events) = 0;
  /// Every monitor's work area, where a popup may be placed.
  virtual std::vector<TRect> MonitorWorkAreas() = 0;
  /// Every monitor with its name and work area, in the coordinates of
  /// IBackendWindow::Bounds(); empty when the window system shows none.
  virtual std::vector<TMonitorArea> Monitors() = 0;
};

/// A window system this build can run on.
struct TWindowSystem {
  /// What the user names it by: "x11", "win32".
  const char* Name;
  /// Reaches it and makes its back end. Throws std::runtime_error when it
  /// cannot be reached (no display, no server of that kind).
  std::unique_ptr<IWindowBackend> (*Connect)(TApplication& application);
};

/// The window systems of this build, in the order they are tried; the
/// platform's folder defines it (ui/linux: Wayland, then X11).
std::vector<TWindowSystem> WindowSystems();

/// The environment variable that names the one window system to use,
/// instead of the first of WindowSystems() that can be reached.
inline constexpr const char* kWindowSystemVariable = "CPU_GAUGE_WINDOW_SYSTEM";

/// The back end of the window system named by `forced` when given (an
/// unknown name is an error that lists the known ones), else of the first
/// of `systems` that can be reached. Throws std::runtime_error, with the
/// last system's reason, when none can.
std::unique_ptr<IWindowBackend> ChooseWindowBackend(TApplication& application,
                                                    const std::vector<TWindowSystem>& systems,
                                                    const char* forced);
/// ChooseWindowBackend over this build's systems and the environment.
std::unique_ptr<IWindowBackend> MakeWindowBackend(TApplication& application);

}  // namespace ui
