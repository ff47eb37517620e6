#include "ui/wayland/window.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "ui/backend/slowest_refresh.h"
#include "ui/core/program.h"
#include "ui/core/rect_ops.h"
#include "ui/render/pixel_runs.h"
#include "ui/settings/display_scale.h"

namespace ui::wayland {
namespace {

/// Roundtrips to wait for the compositor's first configure; it sends one
/// for the first commit, so a compositor that sends none is broken.
constexpr int kConfigureRoundtrips = 5;

/// How long a surface that the compositor closed before it ever showed
/// waits to be made again, from the second such close on.
constexpr std::chrono::milliseconds kRetryAfterClosed{1000};

/// Changed areas kept for a surface that cannot take them yet; past this
/// many, the whole picture stands for them.
constexpr std::size_t kMostPending = 64;

/// What a damaged rectangle costs the compositor, in pixels damaged within a
/// larger one: it repaints the output rectangle by rectangle.
constexpr std::size_t kPixelsARectCosts = 1000;

WaylandWindow& Self(void* data) { return *static_cast<WaylandWindow*>(data); }

const wl_surface_listener kSurfaceListener{
    [](void* data, wl_surface*, wl_output* output) { Self(data).EnteredOutput(output); },
    [](void* data, wl_surface*, wl_output* output) { Self(data).LeftOutput(output); },
};

const zwlr_layer_surface_v1_listener kLayerListener{
    [](void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t, std::uint32_t) {
      Self(data).LayerConfigured(serial);
    },
    [](void* data, zwlr_layer_surface_v1*) { Self(data).LayerClosed(); },
};

const wp_fractional_scale_v1_listener kFractionalScaleListener{
    [](void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
      Self(data).PreferredScale(scale);
    },
};

const xdg_surface_listener kXdgSurfaceListener{
    [](void* data, xdg_surface*, std::uint32_t serial) { Self(data).XdgConfigured(serial); },
};

const xdg_popup_listener kPopupListener{
    [](void* data, xdg_popup*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) {
      Self(data).PopupPlaced(x, y);
    },
    [](void* data, xdg_popup*) { Self(data).PopupDone(); },
    [](void*, xdg_popup*, std::uint32_t) {},
};

std::uint32_t ButtonCode(TMouseButton button) {
  switch (button) {
    case TMouseButton::mbLeft:
      return BTN_LEFT;
    case TMouseButton::mbRight:
      return BTN_RIGHT;
    case TMouseButton::mbMiddle:
      break;
  }
  return BTN_MIDDLE;
}

}  // namespace

WaylandWindow::WaylandWindow(std::shared_ptr<WaylandConnection> connection,
                             const TWindowOptions& options, IWindowEvents& events,
                             WaylandWindow* parent)
    : connection_(std::move(connection)),
      events_(events),
      parent_(parent),
      main_(!(options.Popup && parent != nullptr && parent->layer_ != nullptr)),
      stayOnTop_(options.StayOnTop),
      bounds_(options.Bounds),
      frames_(
          connection_->Loop().Timers(), events.FramePacing(),
          [this](bool seen) { events_.WindowSeenChanged(seen); }, [this] { SendFrame(); }) {
  // The picture is drawn in device pixels, never stretched: on an output
  // of scale 2 the surface is half as large in the compositor's units. The
  // owner drew it at what the backend's DesktopScale() said, which is this.
  wantedScale_ =
      main_ ? connection_->Outputs().LargestScale(connection_->FractionalScales() != nullptr)
            : parent_->scale_;
  toldScale_ = wantedScale_;
  scale_ = UsableScale(wantedScale_);
  try {
    if (main_) {
      // With no output yet there is nothing to wait for: the surface comes
      // with the first output.
      if (PlaceSurface()) {
        WaitForConfigure();
        // A compositor that tells the scale with the first configure has
        // its say before the first picture is drawn (see Show); one that
        // tells it only once the surface shows is not waited for.
        if (fractionalScale_ != nullptr && !scaleTold_) connection_->Roundtrip();
      }
    } else {
      MakeSurface();
      MakePopup(options);
      parent_->child_ = this;
      WaitForConfigure();
    }
  } catch (...) {
    Teardown();
    throw;
  }
  connection_->Outputs().AddListener(this);
}

WaylandWindow::~WaylandWindow() {
  connection_->Outputs().RemoveListener(this);
  Teardown();
  wl_display_flush(connection_->Display());
}

void WaylandWindow::Teardown() {
  frames_.Forget();
  if (settleTimer_ != kNoTimer) connection_->Loop().Timers().Stop(settleTimer_);
  settleTimer_ = kNoTimer;
  ReleaseKeyboard();
  ReleasePointer();
  if (parent_ != nullptr && parent_->child_ == this) parent_->child_ = nullptr;
  if (child_ != nullptr) child_->parent_ = nullptr;
  child_ = nullptr;
  if (surface_ != nullptr) connection_->Seat().RemoveSurface(surface_);
  if (fractionalScale_ != nullptr) wp_fractional_scale_v1_destroy(fractionalScale_);
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  fractionalScale_ = nullptr;
  viewport_ = nullptr;
  if (popup_ != nullptr) xdg_popup_destroy(popup_);
  if (xdgSurface_ != nullptr) xdg_surface_destroy(xdgSurface_);
  if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
  buffers_.reset();
  if (surface_ != nullptr) wl_surface_destroy(surface_);
  popup_ = nullptr;
  xdgSurface_ = nullptr;
  layer_ = nullptr;
  surface_ = nullptr;
}

void WaylandWindow::MakeSurface() {
  // Buffers of their own: those of a surface that went may be held by the
  // compositor for good. First, so that a surface never lacks them.
  buffers_ = std::make_unique<ShmBuffers>(connection_->Shm(), bounds_.Width, bounds_.Height);
  surface_ = wl_compositor_create_surface(connection_->Compositor());
  wl_surface_add_listener(surface_, &kSurfaceListener, this);
  connection_->Seat().AddSurface(surface_, this);
  if (wp_viewporter* viewporter = connection_->Viewporter()) {
    viewport_ = wp_viewporter_get_viewport(viewporter, surface_);
  }
  // A menu draws at its gauge's scale, whichever output it opens over.
  if (wp_fractional_scale_manager_v1* scales = connection_->FractionalScales(); scales && main_) {
    fractionalScale_ = wp_fractional_scale_manager_v1_get_fractional_scale(scales, surface_);
    wp_fractional_scale_v1_add_listener(fractionalScale_, &kFractionalScaleListener, this);
  }
  scaleTold_ = false;
  SetSurfaceScale();
  configured_ = false;
  mapped_ = false;
  // A new surface shows nothing until it has the whole picture.
  pending_.assign(1, TRect{0, 0, bounds_.Width, bounds_.Height});
}

TOffset WaylandWindow::LogicalSize() const {
  if (viewport_ != nullptr) {
    return {LogicalLength(bounds_.Width, scale_), LogicalLength(bounds_.Height, scale_)};
  }
  const int scale = std::max(1, static_cast<int>(scale_));
  return {bounds_.Width / scale, bounds_.Height / scale};
}

void WaylandWindow::SetSurfaceScale() {
  if (viewport_ != nullptr) {
    const TOffset size = LogicalSize();
    wp_viewport_set_destination(viewport_, size.X, size.Y);
  } else {
    wl_surface_set_buffer_scale(surface_, std::max(1, static_cast<int>(scale_)));
  }
}

bool WaylandWindow::PlaceSurface() {
  const std::vector<TOutputPlace> places = connection_->Outputs().Places();
  const std::optional<std::size_t> index = OutputFor(places, bounds_, scale_);
  if (!index) return false;
  MakeSurface();
  output_ = connection_->Outputs().Ready()[*index]->Handle;
  margins_ = MarginsOn(places[*index], bounds_, scale_);
  MakeLayerSurface(margins_);
  return true;
}

void WaylandWindow::MakeLayerSurface(TOffset margins) {
  const std::uint32_t layer =
      stayOnTop_ ? ZWLR_LAYER_SHELL_V1_LAYER_TOP : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM;
  layer_ = zwlr_layer_shell_v1_get_layer_surface(connection_->LayerShell(), surface_, output_,
                                                 layer, kProgramName);
  zwlr_layer_surface_v1_add_listener(layer_, &kLayerListener, this);
  const TOffset size = LogicalSize();
  zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(size.X),
                                 static_cast<std::uint32_t>(size.Y));
  // Placed by margins from the usable area's top-left corner; a zone of 0
  // keeps out of the panels' reserved edges and reserves nothing of its own.
  zwlr_layer_surface_v1_set_anchor(
      layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  zwlr_layer_surface_v1_set_margin(layer_, margins.Y, 0, 0, margins.X);
  zwlr_layer_surface_v1_set_exclusive_zone(layer_, 0);
  zwlr_layer_surface_v1_set_keyboard_interactivity(
      layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
  SendInputRegion();
  wl_surface_commit(surface_);
}

void WaylandWindow::DropSurface() {
  if (surface_ == nullptr) return;
  if (WaylandWindow* child = std::exchange(child_, nullptr)) child->ParentGone();
  frames_.Forget();
  connection_->Seat().RemoveSurface(surface_);
  if (fractionalScale_ != nullptr) wp_fractional_scale_v1_destroy(fractionalScale_);
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  fractionalScale_ = nullptr;
  viewport_ = nullptr;
  if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
  layer_ = nullptr;
  wl_surface_destroy(surface_);
  surface_ = nullptr;
  buffers_.reset();
  configured_ = false;
  mapped_ = false;
  output_ = nullptr;
  outputs_.clear();
  pointer_.reset();
  frames_.Stop();
  // Whatever followed the pointer ends: no release will come for it.
  if (std::exchange(buttonsHeld_, 0) > 0) events_.WindowCaptureLost();
}

void WaylandWindow::ParentGone() {
  if (popup_ != nullptr) xdg_popup_destroy(popup_);
  if (xdgSurface_ != nullptr) xdg_surface_destroy(xdgSurface_);
  popup_ = nullptr;
  xdgSurface_ = nullptr;
  parent_ = nullptr;
  // Without its role the surface takes no more frames, as after a lost connection.
  lost_ = true;
  events_.WindowCaptureLost();
}

void WaylandWindow::MakePopup(const TWindowOptions& options) {
  xdg_wm_base* base = connection_->WmBase();
  if (base == nullptr)
    throw std::runtime_error("the Wayland compositor offers no popups (xdg_wm_base)");
  xdgSurface_ = xdg_wm_base_get_xdg_surface(base, surface_);
  xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
  xdg_positioner* positioner = xdg_wm_base_create_positioner(base);
  const TOffset size = LogicalSize();
  xdg_positioner_set_size(positioner, size.X, size.Y);
  // The corner asked for, in the parent's coordinates; where the output's
  // edge is in the way the compositor slides the card along it, or flips it
  // to the pointer's other side.
  const TRect parent = parent_->Bounds();
  xdg_positioner_set_anchor_rect(
      positioner, LogicalFromDevice(options.Bounds.X - parent.X, parent_->scale_),
      LogicalFromDevice(options.Bounds.Y - parent.Y, parent_->scale_), 1, 1);
  xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
  xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
  xdg_positioner_set_constraint_adjustment(positioner,
                                           XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                               XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y |
                                               XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X |
                                               XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y);
  popup_ = xdg_surface_get_popup(xdgSurface_, nullptr, positioner);
  xdg_positioner_destroy(positioner);
  xdg_popup_add_listener(popup_, &kPopupListener, this);
  zwlr_layer_surface_v1_get_popup(parent_->layer_, popup_);
  // The keyboard comes to the gauge before the grab starts: a grab keeps
  // the focus where it is, and keys follow the focus.
  parent_->SetKeyboardInteractivity(true);
  // Every press goes to the menu while it is open; one outside it ends it.
  if (connection_->Seat().Get() != nullptr) {
    xdg_popup_grab(popup_, connection_->Seat().Get(), connection_->Seat().LastPressSerial());
  }
  wl_surface_commit(surface_);
}

void WaylandWindow::WaitForConfigure() {
  for (int i = 0; i < kConfigureRoundtrips && !configured_ && !connection_->Failed(); ++i) {
    connection_->Roundtrip();
  }
  if (!configured_) throw std::runtime_error("the Wayland compositor did not place the window");
}

void WaylandWindow::LayerConfigured(std::uint32_t serial) {
  zwlr_layer_surface_v1_ack_configure(layer_, serial);
  configured_ = true;
  // A configure of a shown surface (its output changed mode, say) waits for
  // a commit; until then the compositor sends no frame callback, and the
  // gauge would stand still. A new surface takes its first picture now.
  if (shown_ && !SendFrame()) wl_surface_commit(surface_);
}

void WaylandWindow::XdgConfigured(std::uint32_t serial) {
  xdg_surface_ack_configure(xdgSurface_, serial);
  configured_ = true;
}

void WaylandWindow::PopupPlaced(int x, int y) {
  const TRect parent = parent_->Bounds();
  bounds_.X = parent.X + DeviceFromLogical(x, parent_->scale_);
  bounds_.Y = parent.Y + DeviceFromLogical(y, parent_->scale_);
}

void WaylandWindow::PopupDone() {
  // A press outside the menu, or the compositor took the grab away.
  events_.WindowCaptureLost();
}

void WaylandWindow::LayerClosed() {
  // Its output went, or the compositor ended the surface for a reason of
  // its own. The gauge goes on: a new surface on an output that is there,
  // now or once one comes. A compositor that closes each new surface before
  // it shows is asked again only once a tick, not in a busy loop.
  closedUnshown_ = mapped_ ? 0 : closedUnshown_ + 1;
  DropSurface();
  Unseen();
  ScheduleSettle(true, closedUnshown_ > 1 ? kRetryAfterClosed : std::chrono::milliseconds(0));
}

void WaylandWindow::Unseen() { frames_.SetSeen(false); }

void WaylandWindow::ScheduleSettle(bool displays, std::chrono::nanoseconds after) {
  displaysChanged_ = displaysChanged_ || displays;
  if (!main_ || settleTimer_ != kNoTimer) return;
  // Out of the compositor's events: the form reads the outputs and moves
  // the window, and a surface made in the middle of an event's dispatch
  // could meet events of the one it replaces.
  settleTimer_ = connection_->Loop().Timers().Start(
      after,
      [this] {
        settleTimer_ = kNoTimer;
        Settle();
      },
      true);
}

void WaylandWindow::Settle() {
  if (lost_) return;
  if (std::exchange(displaysChanged_, false)) events_.WindowDisplaysChanged();
  // A drag places the window itself; its end settles it.
  if (buttonsHeld_ > 0) return;
  const std::vector<TOutputPlace> places = connection_->Outputs().Places();
  const std::optional<std::size_t> index = OutputFor(places, bounds_, scale_);
  if (!index) return;  // no output: the next one brings the surface
  if (surface_ != nullptr && connection_->Outputs().Ready()[*index]->Handle == output_) return;
  // On another output than its place: a layer surface stays on the output
  // it was made for, so it is made again there.
  DropSurface();
  PlaceSurface();
}

std::optional<TOutputPlace> WaylandWindow::PlaceOfOutput() const {
  const std::vector<const Output*> ready = connection_->Outputs().Ready();
  const std::vector<TOutputPlace> places = connection_->Outputs().Places();
  for (std::size_t i = 0; i < ready.size(); ++i) {
    if (ready[i]->Handle == output_) return places[i];
  }
  return std::nullopt;
}

void WaylandWindow::OutputsChanged() {
  // The surface stays where its margins put it on its output, wherever
  // the compositor now lays that output out.
  if (main_ && surface_ != nullptr) {
    if (const std::optional<TOutputPlace> place = PlaceOfOutput()) {
      const TOffset origin = OriginOf(*place, margins_, scale_);
      bounds_.X = origin.X;
      bounds_.Y = origin.Y;
    }
  }
  ReportRefresh();
  ScheduleSettle(true);
}

void WaylandWindow::OutputRemoved(wl_output* output) {
  outputs_.erase(output);
  // Gone with or without the surface's closed (which some compositors
  // never send): a surface on no output is of no use.
  if (main_ && output == output_) {
    DropSurface();
    Unseen();
  }
}

void WaylandWindow::SetReach(const std::vector<TRunList>& pressable, const std::vector<TRunList>&) {
  inputRegion_ = BandedRectangles(pressable);
  hasInputRegion_ = true;
  // Takes effect with the next commit, which the frame that follows makes.
  SendInputRegion();
}

void WaylandWindow::SendInputRegion() {
  if (!hasInputRegion_) return;
  wl_region* region = wl_compositor_create_region(connection_->Compositor());
  for (const TRect& r : inputRegion_) {
    // In the compositor's units, each edge outward: a pixel that takes
    // presses is never left out.
    const TRect cover = LogicalCover(r, scale_);
    wl_region_add(region, cover.X, cover.Y, cover.Width, cover.Height);
  }
  wl_surface_set_input_region(surface_, region);
  wl_region_destroy(region);
}

void WaylandWindow::Present(const std::uint8_t* pixels, int stride,
                            const std::vector<TRect>& changed, const std::vector<TRect>&) {
  pixels_ = pixels;
  stride_ = stride;
  pending_.insert(pending_.end(), changed.begin(), changed.end());
  if (pending_.size() > kMostPending) {
    pending_.assign(1, TRect{0, 0, bounds_.Width, bounds_.Height});
  }
  SendFrame();
}

bool WaylandWindow::ReadyToDraw() const {
  return !shown_ || buffers_ == nullptr || (!frames_.Waiting() && buffers_->HasFree());
}

bool WaylandWindow::SendFrame() {
  if (!shown_ || !configured_ || lost_ || surface_ == nullptr || pixels_ == nullptr ||
      pending_.empty()) {
    return false;
  }
  if (frames_.Waiting()) return false;  // the compositor has not asked for another yet
  // Shown once and now on no output: nobody sees it, and no callback would
  // come. Its first picture goes out, for the compositor maps a surface
  // only once it has one.
  if (mapped_ && outputs_.empty()) return false;
  OneBoxWhereCheaper(pending_, kPixelsARectCosts);
  wl_buffer* buffer = buffers_->Fill(pixels_, stride_, pending_);
  if (buffer == nullptr) return false;
  wl_surface_attach(surface_, buffer, 0, 0);
  for (const TRect& r : pending_) wl_surface_damage_buffer(surface_, r.X, r.Y, r.Width, r.Height);
  pending_.clear();
  frames_.Ask(surface_);
  wl_surface_commit(surface_);
  mapped_ = true;
  return true;
}

void WaylandWindow::Show() {
  shown_ = true;
  // The compositor told the surface another scale than the owner drew
  // its first picture at: nothing goes out until it is drawn at that one.
  if (main_ && wantedScale_ != toldScale_) ChangeScale();
  // Nothing to show it on yet: nobody sees it until an output comes.
  if (main_ && surface_ == nullptr) Unseen();
  SendFrame();
  wl_display_flush(connection_->Display());
}

void WaylandWindow::Move(int left, int top) {
  if (!main_ || (left == bounds_.X && top == bounds_.Y)) return;
  bounds_.X = left;
  bounds_.Y = top;
  if (surface_ == nullptr) return;  // placed there when an output comes
  const std::optional<TOutputPlace> place = PlaceOfOutput();
  if (!place) {
    ScheduleSettle(false);
    return;
  }
  // A place on another output needs a surface there, made soon; a drag
  // keeps the surface it holds until its end.
  const std::vector<TOutputPlace> places = connection_->Outputs().Places();
  const std::optional<std::size_t> index = OutputFor(places, bounds_, scale_);
  if (buttonsHeld_ == 0 && index && connection_->Outputs().Ready()[*index]->Handle != output_) {
    ScheduleSettle(false);
  }
  margins_ = MarginsOn(*place, bounds_, scale_);
  zwlr_layer_surface_v1_set_margin(layer_, margins_.Y, 0, 0, margins_.X);
  wl_surface_commit(surface_);
}

void WaylandWindow::SetBounds(const TRect& bounds) {
  if (bounds.Width == bounds_.Width && bounds.Height == bounds_.Height) {
    Move(bounds.X, bounds.Y);
    return;
  }
  bounds_.Width = bounds.Width;
  bounds_.Height = bounds.Height;
  pixels_ = nullptr;
  if (surface_ != nullptr) {
    // Buffers of the new size; the compositor lets the old ones go with
    // the next commit.
    buffers_ = std::make_unique<ShmBuffers>(connection_->Shm(), bounds_.Width, bounds_.Height);
    pending_.assign(1, TRect{0, 0, bounds_.Width, bounds_.Height});
  }
  const double scale = UsableScale(wantedScale_);
  if (scale != scale_) {
    // The same place in the compositor's units, in the new device pixels.
    scale_ = scale;
    if (const std::optional<TOutputPlace> place = PlaceOfOutput()) {
      const TOffset origin = OriginOf(*place, margins_, scale_);
      bounds_.X = origin.X;
      bounds_.Y = origin.Y;
    }
  }
  if (surface_ != nullptr) SetSurfaceScale();
  if (layer_ != nullptr) {
    const TOffset size = LogicalSize();
    zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(size.X),
                                   static_cast<std::uint32_t>(size.Y));
    SendInputRegion();
  }
  bounds_.X = bounds.X - 1;  // so that Move places it anew
  Move(bounds.X, bounds.Y);
}

bool WaylandWindow::CapturePointer() {
  // A held button keeps the pointer with this surface until its release.
  // A popup has the compositor's grab from the start, which still sends
  // presses on the gauge to the gauge: those come here too.
  if (popup_ != nullptr) connection_->Seat().TakePointer(this);
  return true;
}

void WaylandWindow::ReleasePointer() { connection_->Seat().ReleasePointer(this); }

TPointF WaylandWindow::FromScreen(TPointF screen) const {
  const auto scale = static_cast<float>(scale_);
  return {(screen.X - static_cast<float>(bounds_.X)) / scale,
          (screen.Y - static_cast<float>(bounds_.Y)) / scale};
}

TPointF WaylandWindow::ToClient(TPointF surface) const {
  const auto scale = static_cast<float>(scale_);
  return {surface.X * scale, surface.Y * scale};
}

double WaylandWindow::UsableScale(double scale) const {
  if (connection_->Viewporter() != nullptr) return scale;
  const int whole = static_cast<int>(std::lround(scale));
  return whole > 1 && whole == scale && bounds_.Width % whole == 0 && bounds_.Height % whole == 0
             ? whole
             : 1;
}

void WaylandWindow::PreferredScale(std::uint32_t scale120) {
  scaleTold_ = true;
  // A scale that no display has is a slip of the compositor's: the window
  // stays at the one it has.
  if (const std::optional<double> scale = ScaleFromFractional120(scale120)) FollowScale(*scale);
}

void WaylandWindow::FollowScale(double scale) {
  if (scale == wantedScale_) return;
  wantedScale_ = scale;
  // Until the window shows, its owner has drawn nothing anyone saw: Show()
  // takes the new scale before the first picture goes out.
  if (shown_) ChangeScale();
}

void WaylandWindow::ChangeScale() {
  toldScale_ = wantedScale_;
  // A menu drawn at the old scale ends, as when its gauge's surface goes;
  // the surface stays, and must not keep the keys the menu took.
  if (WaylandWindow* child = std::exchange(child_, nullptr)) {
    child->ParentGone();
    SetKeyboardInteractivity(false);
  }
  const double from = scale_;
  const TOffset before = LogicalSize();
  const TRect old = bounds_;
  if (const std::optional<TRect> size = events_.WindowSizeAt(wantedScale_)) {
    bounds_.Width = size->Width;
    bounds_.Height = size->Height;
  }
  scale_ = UsableScale(wantedScale_);
  // The window keeps its centre in the compositor's space, so the disc
  // stays where the user left it, even where the size there changes.
  const TOffset after = LogicalSize();
  margins_.X += (before.X - after.X) / 2;
  margins_.Y += (before.Y - after.Y) / 2;
  if (const std::optional<TOutputPlace> place = PlaceOfOutput()) {
    const TOffset origin = OriginOf(*place, margins_, scale_);
    bounds_.X = origin.X;
    bounds_.Y = origin.Y;
  } else {
    bounds_.X = DeviceFromLogical(LogicalFromDevice(old.X, from), scale_);
    bounds_.Y = DeviceFromLogical(LogicalFromDevice(old.Y, from), scale_);
  }
  // The pointer has not moved: the next press is where it was, and a drag
  // goes on from where it began.
  if (pointer_) {
    const auto ratio = static_cast<float>(scale_ / from);
    pointer_ = TPointF{pointer_->X * ratio, pointer_->Y * ratio};
  }
  originXAtPress_ = DeviceFromLogical(LogicalFromDevice(originXAtPress_, from), scale_);
  originYAtPress_ = DeviceFromLogical(LogicalFromDevice(originYAtPress_, from), scale_);
  // Where presses go stays where it was on the screen until the owner's
  // next picture says anew.
  for (TRect& r : inputRegion_) {
    const TRect cover = LogicalCover(r, from);
    const int left = DeviceFromLogical(cover.X, scale_);
    const int top = DeviceFromLogical(cover.Y, scale_);
    r = {left, top, DeviceFromLogical(cover.X + cover.Width, scale_) - left,
         DeviceFromLogical(cover.Y + cover.Height, scale_) - top};
  }
  if (bounds_.Width != old.Width || bounds_.Height != old.Height) {
    pixels_ = nullptr;
    if (surface_ != nullptr) {
      buffers_ = std::make_unique<ShmBuffers>(connection_->Shm(), bounds_.Width, bounds_.Height);
    }
  }
  pending_.assign(1, TRect{0, 0, bounds_.Width, bounds_.Height});
  if (surface_ != nullptr) {
    // No commit here: the new size and scale go out with the picture drawn
    // at them. A commit now would show the old picture stretched, or could
    // pair a buffer scale with a buffer it does not divide.
    SetSurfaceScale();
    if (layer_ != nullptr) {
      zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(after.X),
                                     static_cast<std::uint32_t>(after.Y));
      zwlr_layer_surface_v1_set_margin(layer_, margins_.Y, 0, 0, margins_.X);
    }
    SendInputRegion();
  }
  if (main_) events_.WindowScaleChanged(wantedScale_);
}

void WaylandWindow::SetKeyboardInteractivity(bool on) {
  if (layer_ == nullptr || surface_ == nullptr) return;
  // Exclusive: the keys come at once, as the menu opens, and only as long
  // as it is open. On demand would wait for a click on the surface first.
  const std::uint32_t mode = on ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                                : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
  zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, mode);
  wl_surface_commit(surface_);
}

bool WaylandWindow::CaptureKeyboard() {
  // The gauge takes no keys of its own; only while its menu is open has it
  // asked the compositor for the keyboard (see MakePopup).
  connection_->Seat().TakeKeyboard(this);
  return true;
}

void WaylandWindow::ReleaseKeyboard() {
  connection_->Seat().ReleaseKeyboard(this);
  if (parent_ != nullptr && !lost_) parent_->SetKeyboardInteractivity(false);
}

TPointF WaylandWindow::ScreenPoint(TPointF client) const {
  const float x = static_cast<float>(buttonsHeld_ > 0 ? originXAtPress_ : bounds_.X);
  const float y = static_cast<float>(buttonsHeld_ > 0 ? originYAtPress_ : bounds_.Y);
  return {x + client.X, y + client.Y};
}

void WaylandWindow::PointerEntered(TPointF position) { pointer_ = ToClient(position); }

void WaylandWindow::PointerMoved(TPointF position) {
  const TPointF client = ToClient(position);
  pointer_ = client;
  const TPointF screen = ScreenPoint(client);
  events_.WindowMotion(TShiftState{}, client, static_cast<int>(std::lround(screen.X)),
                       static_cast<int>(std::lround(screen.Y)));
}

void WaylandWindow::ButtonChanged(TMouseButton button, bool pressed, TShiftState shift,
                                  std::uint32_t timeMs, TPointF position) {
  const TPointF client = ToClient(position);
  if (pressed) {
    if (buttonsHeld_++ == 0) {
      originXAtPress_ = bounds_.X;
      originYAtPress_ = bounds_.Y;
    }
    const TPointF screen = ScreenPoint(client);
    shift.ssDouble = doubleClick_.Press(static_cast<int>(ButtonCode(button)), timeMs,
                                        static_cast<int>(screen.X), static_cast<int>(screen.Y));
    events_.WindowPress(button, shift, client);
  } else {
    buttonsHeld_ = std::max(0, buttonsHeld_ - 1);
    events_.WindowRelease(button, shift, client);
    // A drag that ended on another output moves the surface there.
    if (buttonsHeld_ == 0 && main_) ScheduleSettle(false);
  }
}

void WaylandWindow::KeyPressed(TMenuKey key) { events_.WindowKey(key); }

void WaylandWindow::EnteredOutput(wl_output* output) {
  outputs_.insert(output);
  ReportRefresh();
  // Back on an output after none: the compositor says by its callbacks
  // whether anybody sees it.
  if (!frames_.Waiting() && !lost_) frames_.SetSeen(true);
  // A compositor may forget a surface's input region as it moves it to
  // another output; it is cheap to say again.
  if (shown_ && !lost_ && surface_ != nullptr) {
    SendInputRegion();
    if (!SendFrame()) wl_surface_commit(surface_);
  }
}

void WaylandWindow::LeftOutput(wl_output* output) {
  outputs_.erase(output);
  ReportRefresh();
  if (!outputs_.empty() || surface_ == nullptr) return;
  // On no output the compositor may keep a frame callback for good.
  frames_.Stop();
  Unseen();
}

void WaylandWindow::ReportRefresh() {
  // Where the compositor tells no scale of its own, the largest scale of
  // the outputs under the window: sharp on the sharpest, which a
  // compositor scales down for the others.
  if (main_ && connection_->FractionalScales() == nullptr) {
    int scale = 0;
    for (wl_output* handle : outputs_) {
      if (const Output* output = connection_->Outputs().Find(handle)) {
        scale = std::max(scale, static_cast<int>(output->Scale));
      }
    }
    if (scale > 0) FollowScale(scale);
  }
  TSlowestRefresh slowest;
  for (wl_output* handle : outputs_) {
    const Output* output = connection_->Outputs().Find(handle);
    if (output == nullptr || output->RefreshMilliHz <= 0) {
      slowest.Add(std::nullopt);
    } else {
      slowest.Add(std::chrono::nanoseconds{1'000'000'000'000LL / output->RefreshMilliHz});
    }
  }
  const std::optional<std::chrono::nanoseconds> period = slowest.Period();
  if (refreshReported_ && period == refresh_) return;
  refreshReported_ = true;
  refresh_ = period;
  if (IFramePacing* pacing = events_.FramePacing()) pacing->DisplayRefreshChanged(period);
}

void WaylandWindow::ConnectionLost() {
  lost_ = true;
  events_.WindowSystemLost();
}

}  // namespace ui::wayland
