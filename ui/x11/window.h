#pragma once
/// A window that shows an ARGB32 image: shaped so that presses on clear
/// pixels reach the window beneath, repainted from the image when exposed,
/// and reporting pointer input to its owner.

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/backend/double_click.h"
#include "ui/backend/window_system.h"
#include "ui/core/program.h"
#include "ui/core/types.h"
#include "ui/render/pixel_kernels.h"
#include "ui/x11/connection.h"
#include "ui/x11/desktop.h"
#include "ui/x11/desktop_scale_watch.h"
#include "ui/x11/display_watch.h"
#include "ui/x11/presenter.h"
#include "ui/x11/visual.h"
#include "ui/x11/window_shape.h"
#include "ui/x11/window_sight.h"
#include "ui/x11/window_underlay.h"

namespace ui::x11 {

/// The WM_CLASS every window of the program carries, so that a desktop can
/// tell its windows apart from others'.
inline constexpr const char* kClassName = "Cpu-gauge";

/// Without a compositor the server shows a pixel's premultiplied colour as it
/// is, over black. Pixels under a quarter covered would be near-black specks
/// around every soft edge, so they are left out of the shape then.
inline constexpr std::uint8_t kUncompositedMinimumAlpha = 64;

class XWindow final : public IBackendWindow, public IEventListener {
 public:
  /// Creates the window, unmapped. Throws std::runtime_error when the server
  /// refuses it.
  /// Tells `events` of every change of the desktop's scale that `scale`
  /// sees, when given; it must outlive the window.
  XWindow(std::shared_ptr<XConnection> connection, const TWindowOptions& options,
          IWindowEvents& events, DesktopScaleWatch* scale = nullptr);
  ~XWindow() override;
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;

  xcb_window_t Id() const { return window_; }
  XConnection& Connection() const { return *connection_; }
  /// Where the window is on the screen, as last placed or reported.
  TRect Bounds() const override { return bounds_; }
  bool HasAlphaVisual() const { return visual_.HasAlpha; }
  bool Composited() const { return composited_; }

  /// Where the window may show pixels and take presses until the next call,
  /// as runs per row of the window. Where a compositor shows the alpha
  /// channel, the input shape is `pressable` and the bounding shape grows to
  /// hold every `shown` given, instead of both following the drawn pixels:
  /// each change of a shape makes the server, the manager and the compositor
  /// fetch it and repaint the window, which costs far more than a frame.
  /// Without one the bounding shape is what shows, so it keeps following the
  /// drawn pixels.
  void SetReach(const std::vector<TRunList>& pressable,
                const std::vector<TRunList>& shown) override;

  /// Shows the changed rectangles of the image (native-endian 0xAARRGGBB,
  /// premultiplied, the window's size) and follows its outline with the
  /// shape, looking again only where a pixel crossed OutlineAlpha(). The
  /// image must stay valid: exposures are repainted from it.
  void Present(const std::uint8_t* pixels, int stride, const std::vector<TRect>& changed,
               const std::vector<TRect>& outlineChanged) override;
  /// Shared memory the window's image can be drawn in, so that showing it
  /// copies nothing (see Presenter::Picture), or null.
  std::uint8_t* PictureMemory() override { return presenter_->Picture(); }
  /// False while the server may still read PictureMemory(): leave it alone then.
  bool ReadyToDraw() const override { return presenter_->PictureFree(); }
  /// The alpha from which a pixel belongs to the window's shape, or
  /// kNoOutline while the shape follows the controls' reach instead.
  std::uint8_t OutlineAlpha() const override { return shape_->OutlineAlpha(); }
  /// Maps the window and, for a top-level one, asks for it to be activated.
  void Show() override;
  void Hide();
  void Move(int left, int top) override;
  void SetBounds(const TRect& bounds) override;
  void Raise();
  /// Makes this the active window (through the manager when there is one).
  void Activate();
  /// The pointer's position in the window's client coordinates now.
  std::optional<TPointF> PointerInWindow() const override;
  /// A popup takes every pointer event until ReleasePointer; any other
  /// window keeps the press's own grab, until the button is let go.
  bool CapturePointer() override;
  void ReleasePointer() override;
  bool CaptureKeyboard() override;
  void ReleaseKeyboard() override;

  void HandleEvent(const xcb_generic_event_t& event) override;
  void ConnectionLost() override;

 private:
  void Create(const TWindowOptions& options);
  void WatchCompositor();
  void SetCompositorPresent(bool present);
  /// Whether something shows the image's alpha: a compositor, over an ARGB visual.
  bool AlphaShown() const { return composited_ && visual_.HasAlpha; }
  std::uint8_t OutlineThreshold() const;
  /// Reads the desktop's picture under the window again where nothing
  /// composites it, and lays every presented pixel over it.
  void ReadDesktop();
  /// Follows a new threshold with the shapes and shows every pixel again.
  void Restyle();
  void PresentAll();
  void FollowDesktopAfterMove();
  void WatchSight();
  /// Reads where the window really is (a manager may have moved it when the
  /// screen changed) and tells the owner the displays changed.
  void DisplaysChanged();
  void HandlePointer(const xcb_generic_event_t& event);
  void HandleExpose(const xcb_expose_event_t& event);
  void HandleStructure(const xcb_generic_event_t& event);
  void HandleClientMessage(const xcb_client_message_event_t& event);

  std::shared_ptr<XConnection> connection_;
  xcb_connection_t* c_;
  IWindowEvents& events_;
  VisualChoice visual_;
  xcb_colormap_t colormap_ = 0;
  xcb_window_t window_ = 0;
  TRect bounds_;
  bool popup_ = false;
  bool composited_ = false;
  bool viewable_ = false;
  bool onRoot_ = true;
  bool focusWhenViewable_ = false;
  bool grabbed_ = false;
  bool keyboardGrabbed_ = false;
  std::unique_ptr<Presenter> presenter_;
  // Without a compositor, the desktop's picture under the window.
  DesktopUnderlay desktop_;
  std::unique_ptr<WindowShape> shape_;
  const std::uint8_t* pixels_ = nullptr;
  int stride_ = 0;
  std::vector<TRect> exposed_;
  DoubleClickDetector doubleClick_;
  // A top-level window's watch on whether anybody sees it; a popup lives
  // only while its owner is seen.
  std::unique_ptr<WindowSight> sight_;
  // A top-level window's watch on the monitors and work areas, which may
  // leave it where nobody can reach it.
  std::unique_ptr<DisplayWatch> displays_;
  DesktopScaleWatch* scale_ = nullptr;
};

}  // namespace ui::x11
