#pragma once
/// A window on Wayland: the gauge is a layer surface on the top layer of
/// one output, placed by its margins from that output's usable area; the
/// menu is an xdg_popup of it. Frames go out when the compositor asks for
/// the next (see frame_pacer.h): none while it asks for none. The gauge
/// outlives its surface: when the output goes, or the compositor closes the
/// surface, it makes a new one on an output that is there, now or once one
/// comes.
///
/// The picture is drawn at the desktop's density, never stretched: at the
/// scale the compositor prefers for the surface (wp_fractional_scale_v1,
/// fractions included), else at the largest whole scale of the outputs it
/// is on. A viewport shows the buffer of device pixels over the surface's
/// size in the compositor's units; without a viewporter a whole buffer
/// scale does. The surface's size, margins and input region stay in the
/// compositor's units; the window's coordinates are those times the scale.

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "ui/backend/double_click.h"
#include "ui/backend/window_system.h"
#include "ui/loop/timer_queue.h"
#include "ui/wayland/connection.h"
#include "ui/wayland/frame_pacer.h"
#include "ui/wayland/output_layout.h"
#include "ui/wayland/outputs.h"
#include "ui/wayland/shm_buffers.h"

namespace ui::wayland {

class WaylandWindow final : public IBackendWindow,
                            private ISurfaceListener,
                            private IOutputsListener {
 public:
  /// A popup needs `parent`, the layer surface it opens from.
  WaylandWindow(std::shared_ptr<WaylandConnection> connection, const TWindowOptions& options,
                IWindowEvents& events, WaylandWindow* parent);
  ~WaylandWindow() override;
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;

  /// Device pixels a unit of the compositor takes in this window's
  /// coordinates (see output_layout.h).
  double Scale() const { return scale_; }
  /// The scale the compositor asks the picture to be drawn at; Scale() is
  /// that wherever the surface can show it.
  double WantedScale() const { return wantedScale_; }

  // IBackendWindow
  TRect Bounds() const override { return bounds_; }
  std::uint8_t OutlineAlpha() const override { return 0; }
  void SetReach(const std::vector<TRunList>& pressable,
                const std::vector<TRunList>& shown) override;
  void Present(const std::uint8_t* pixels, int stride, const std::vector<TRect>& changed,
               const std::vector<TRect>& outlineChanged) override;
  std::uint8_t* PictureMemory() override { return nullptr; }
  bool ReadyToDraw() const override;
  void Show() override;
  void Move(int left, int top) override;
  void SetBounds(const TRect& bounds) override;
  std::optional<TPointF> PointerInWindow() const override { return pointer_; }
  bool CapturePointer() override;
  void ReleasePointer() override;
  bool CaptureKeyboard() override;
  void ReleaseKeyboard() override;

  // The protocol's callbacks.
  void LayerConfigured(std::uint32_t serial);
  void XdgConfigured(std::uint32_t serial);
  void PopupPlaced(int x, int y);
  void PopupDone();
  void LayerClosed();
  void EnteredOutput(wl_output* output);
  void LeftOutput(wl_output* output);
  /// The compositor's preferred scale for the surface, in 120ths.
  void PreferredScale(std::uint32_t scale120);

 private:
  // ISurfaceListener
  void PointerEntered(TPointF position) override;
  void PointerMoved(TPointF position) override;
  void ButtonChanged(TMouseButton button, bool pressed, TShiftState shift, std::uint32_t timeMs,
                     TPointF position) override;
  TPointF ToScreen(TPointF surface) const override { return ScreenPoint(ToClient(surface)); }
  TPointF FromScreen(TPointF screen) const override;
  void KeyPressed(TMenuKey key) override;
  void ConnectionLost() override;

  // IOutputsListener
  void OutputsChanged() override;
  void OutputRemoved(wl_output* output) override;

  /// A wl_surface of the window's size and scale, with buffers of its own.
  void MakeSurface();
  /// The surface's size in the compositor's units.
  TOffset LogicalSize() const;
  /// How the buffer shows at scale_: its viewport's destination, or its
  /// buffer scale.
  void SetSurfaceScale();
  /// The layer surface on the output that holds the window's place; false
  /// when there is no output.
  bool PlaceSurface();
  void MakeLayerSurface(TOffset margins);
  void MakePopup(const TWindowOptions& options);
  void WaitForConfigure();
  /// Lets the surface go with its frame callback, its buffers and any
  /// menu open from it.
  void DropSurface();
  void Teardown();
  /// The popup's parent surface went: the menu ends.
  void ParentGone();
  /// The output the surface is on, as the layout knows it, if it is still there.
  std::optional<TOutputPlace> PlaceOfOutput() const;
  /// Soon, outside the compositor's events: tells the form that the
  /// displays changed (when `displays`), then puts the surface on the
  /// output that holds the window's place.
  void ScheduleSettle(bool displays, std::chrono::nanoseconds after = std::chrono::nanoseconds(0));
  void Settle();
  void Unseen();
  /// Sends the picture's pending changes, when the compositor is ready for
  /// a frame; whether it sent them.
  bool SendFrame();
  void SetKeyboardInteractivity(bool on);
  TPointF ScreenPoint(TPointF client) const;
  void ReportRefresh();
  void SendInputRegion();
  /// A point of the surface, which the compositor gives in its own units,
  /// in the picture's pixels.
  TPointF ToClient(TPointF surface) const;
  /// The scale this window shows at when `scale` is asked for: any, with a
  /// viewport; else a whole one that its picture's size divides by, or it
  /// shows unscaled.
  double UsableScale(double scale) const;
  /// The compositor asks for `scale`: once the window shows, it is drawn at it.
  void FollowScale(double scale);
  /// Takes wantedScale_: the window keeps its centre in the compositor's
  /// space, takes the size its owner has at that scale, and tells the owner,
  /// which draws it anew. All of it shows with the next picture.
  void ChangeScale();

  std::shared_ptr<WaylandConnection> connection_;
  IWindowEvents& events_;
  WaylandWindow* parent_;
  // The menu open from this window, if any.
  WaylandWindow* child_ = nullptr;
  // The gauge, which keeps to the outputs, not a menu.
  bool main_;
  bool stayOnTop_ = false;
  // The output the layer surface is on, and its margins there in the
  // compositor's units: where the compositor shows it.
  wl_output* output_ = nullptr;
  TOffset margins_;
  TimerId settleTimer_ = 0;
  bool displaysChanged_ = false;
  // The surface has had a buffer since it was made.
  bool mapped_ = false;
  // Surfaces in a row that the compositor closed before they showed.
  int closedUnshown_ = 0;
  // In the picture's pixels, which are the output's device pixels: the
  // compositor's units times scale_.
  TRect bounds_;
  double scale_ = 1;
  double wantedScale_ = 1;
  // The desktop's scale the owner last heard of, which it draws at.
  double toldScale_ = 1;
  wl_surface* surface_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  wp_fractional_scale_v1* fractionalScale_ = nullptr;
  // The compositor has told the present surface its preferred scale.
  bool scaleTold_ = false;
  zwlr_layer_surface_v1* layer_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_popup* popup_ = nullptr;
  std::unique_ptr<ShmBuffers> buffers_;
  bool configured_ = false;
  bool shown_ = false;
  bool lost_ = false;
  // The picture as last handed over, and what of it the compositor has not had.
  const std::uint8_t* pixels_ = nullptr;
  int stride_ = 0;
  std::vector<TRect> pending_;
  std::optional<TPointF> pointer_;
  int buttonsHeld_ = 0;
  // Where the window was at the press that started a drag: the compositor
  // gives positions from there until the release.
  int originXAtPress_ = 0;
  int originYAtPress_ = 0;
  DoubleClickDetector doubleClick_;
  std::set<wl_output*> outputs_;
  // Where the window takes presses, as last set.
  std::vector<TRect> inputRegion_;
  bool hasInputRegion_ = false;
  std::optional<std::chrono::nanoseconds> refresh_;
  bool refreshReported_ = false;
  // Last: its callbacks reach the members above.
  FramePacer frames_;
};

}  // namespace ui::wayland
