#include "ui/x11/window.h"

#include <xcb/xfixes.h>

#include <algorithm>
#include <stdexcept>

#include "ui/backend/input_codes.h"
#include "ui/core/rect_ops.h"
#include "ui/x11/keyboard.h"
#include "ui/x11/window_properties.h"

namespace ui::x11 {

namespace {

constexpr std::uint32_t kIdleEventMask =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_BUTTON_PRESS |
    XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION;
// Only a top-level window can be hidden apart from the gauge, so only it
// listens for what says whether it is seen.
constexpr std::uint32_t kTopLevelEventMask =
    kIdleEventMask | XCB_EVENT_MASK_VISIBILITY_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;
constexpr std::uint16_t kGrabEventMask =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

// The core protocol's numbers; 4 and up are the wheel and extra buttons.
constexpr TButtonCodes kButtons{.Left = 1, .Middle = 2, .Right = 3};

TShiftState ShiftOf(std::uint16_t state) {
  TShiftState shift;
  shift.ssShift = (state & XCB_MOD_MASK_SHIFT) != 0;
  shift.ssCtrl = (state & XCB_MOD_MASK_CONTROL) != 0;
  shift.ssAlt = (state & XCB_MOD_MASK_1) != 0;
  return shift;
}

void ThrowIfRefused(xcb_connection_t* c, xcb_void_cookie_t cookie, const char* what) {
  if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
    const int code = error->error_code;
    std::free(error);
    throw std::runtime_error(std::string("the X server refused to ") + what + " (error " +
                             std::to_string(code) + ")");
  }
}

}  // namespace

XWindow::XWindow(std::shared_ptr<XConnection> connection, const TWindowOptions& options,
                 IWindowEvents& events, DesktopScaleWatch* scale)
    : connection_(std::move(connection)),
      c_(connection_->Get()),
      events_(events),
      bounds_(options.Bounds),
      popup_(options.Popup),
      desktop_(*connection_) {
  visual_ = ChooseVisual(c_, *connection_->Screen());
  Create(options);
  shape_ = std::make_unique<WindowShape>(*connection_, window_, bounds_.Width, bounds_.Height);
  connection_->AddListener(this);
  const TopLevelDescription description{options.Bounds, options.Title,     kProgramName,
                                        kClassName,     options.StayOnTop, options.Icon};
  if (popup_) {
    DescribePopupMenu(*connection_, window_, description);
  } else {
    DescribeTopLevel(*connection_, window_, description);
  }
  presenter_ = std::make_unique<Presenter>(*connection_, window_, visual_.Depth, bounds_.Width,
                                           bounds_.Height);
  WatchCompositor();
  if (!popup_) {
    WatchSight();
    displays_ = std::make_unique<DisplayWatch>(*connection_, [this] { DisplaysChanged(); });
  }
  // Nothing is drawn yet, so nothing may show or take presses until it is.
  shape_->Apply();
  scale_ = scale;
  if (scale_ != nullptr) scale_->Follow(&events_);
}

void XWindow::WatchSight() {
  sight_ = std::make_unique<WindowSight>(
      *connection_, window_, bounds_, [this](bool seen) { events_.WindowSeenChanged(seen); },
      [this](std::optional<std::chrono::nanoseconds> period) {
        events_.WindowRefreshChanged(period);
      });
  sight_->SetComposited(composited_);
}

void XWindow::WatchCompositor() {
  if (connection_->HasXFixes() && connection_->Atoms().CompositorSelection != XCB_ATOM_NONE) {
    xcb_xfixes_select_selection_input(c_, window_, connection_->Atoms().CompositorSelection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  }
  // A new wallpaper, or a screen of a new size, changes the desktop's picture.
  connection_->WatchRoot();
  composited_ = connection_->HasCompositor();
  shape_->SetAlphaShown(AlphaShown());
  ReadDesktop();
  shape_->SetMinimumAlpha(OutlineThreshold());
}

std::uint8_t XWindow::OutlineThreshold() const {
  // Laid over the desktop's picture, a faint pixel shows as it should.
  return AlphaShown() || desktop_.Laid() ? 1 : kUncompositedMinimumAlpha;
}

void XWindow::ReadDesktop() { presenter_->SetBackground(desktop_.Read(bounds_, AlphaShown())); }

void XWindow::SetCompositorPresent(bool present) {
  if (present == composited_) return;
  composited_ = present;
  shape_->SetAlphaShown(AlphaShown());
  if (sight_) sight_->SetComposited(composited_);
  ReadDesktop();
  Restyle();
}

void XWindow::Restyle() {
  shape_->SetMinimumAlpha(OutlineThreshold());
  shape_->Rescan(pixels_, stride_);
  // Uncovered pixels were shown differently by whoever composited them.
  PresentAll();
}

void XWindow::PresentAll() {
  if (pixels_ != nullptr && viewable_) {
    presenter_->Present(pixels_, stride_, {{0, 0, bounds_.Width, bounds_.Height}});
  }
}

void XWindow::FollowDesktopAfterMove() {
  if (sight_) sight_->Moved(bounds_);
  // Only a window laid over the picture needs the part under its new place.
  if (!desktop_.MovedOff(bounds_)) return;
  ReadDesktop();
  Restyle();
}

void XWindow::DisplaysChanged() {
  auto at = GetReply<xcb_translate_coordinates_reply_t>(
      c_, xcb_translate_coordinates_reply,
      xcb_translate_coordinates(c_, window_, connection_->Root(), 0, 0));
  if (at) {
    bounds_.X = at->dst_x;
    bounds_.Y = at->dst_y;
    if (sight_) sight_->Moved(bounds_);
  }
  events_.WindowDisplaysChanged();
}

XWindow::~XWindow() {
  if (scale_ != nullptr) scale_->Forget(&events_);
  displays_.reset();
  sight_.reset();
  connection_->RemoveListener(this);
  if (grabbed_) xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
  if (keyboardGrabbed_) UngrabKeyboard(*connection_);
  presenter_.reset();
  if (window_ != 0) xcb_destroy_window(c_, window_);
  if (colormap_ != 0) xcb_free_colormap(c_, colormap_);
  xcb_flush(c_);
}

void XWindow::Create(const TWindowOptions& options) {
  const xcb_screen_t& screen = *connection_->Screen();
  colormap_ = xcb_generate_id(c_);
  ThrowIfRefused(c_,
                 xcb_create_colormap_checked(c_, XCB_COLORMAP_ALLOC_NONE, colormap_, screen.root,
                                             visual_.Visual),
                 "make a colormap for the window");
  // No background: an exposed area keeps its pixels until we repaint it,
  // instead of flashing black where nothing composites it.
  const std::uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT |
                             XCB_CW_EVENT_MASK | XCB_CW_COLORMAP;
  const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, options.Popup ? 1u : 0u,
                                  options.Popup ? kIdleEventMask : kTopLevelEventMask, colormap_};
  window_ = xcb_generate_id(c_);
  const TRect& b = options.Bounds;
  const xcb_void_cookie_t cookie = xcb_create_window_checked(
      c_, visual_.Depth, window_, screen.root, static_cast<std::int16_t>(b.X),
      static_cast<std::int16_t>(b.Y), static_cast<std::uint16_t>(b.Width),
      static_cast<std::uint16_t>(b.Height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_.Visual, mask,
      values);
  try {
    ThrowIfRefused(c_, cookie, "create the window");
  } catch (...) {
    window_ = 0;
    xcb_free_colormap(c_, colormap_);
    colormap_ = 0;
    throw;
  }
}

void XWindow::Present(const std::uint8_t* pixels, int stride, const std::vector<TRect>& changed,
                      const std::vector<TRect>& outlineChanged) {
  pixels_ = pixels;
  stride_ = stride;
  shape_->FollowPicture(pixels, stride, changed, outlineChanged, viewable_);
  // An unmapped window keeps no pixels; its first exposure paints it whole.
  if (!viewable_) return;
  presenter_->Present(pixels, stride, changed);
}

void XWindow::Show() {
  xcb_map_window(c_, window_);
  if (!popup_) Activate();
}

void XWindow::Hide() {
  xcb_unmap_window(c_, window_);
  // ICCCM: a managed window is withdrawn by a synthetic UnmapNotify as well.
  if (!popup_) {
    xcb_unmap_notify_event_t event{};
    event.response_type = XCB_UNMAP_NOTIFY;
    event.event = connection_->Root();
    event.window = window_;
    xcb_send_event(c_, 0, connection_->Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
  }
}

void XWindow::Move(int left, int top) {
  if (left == bounds_.X && top == bounds_.Y) return;
  bounds_.X = left;
  bounds_.Y = top;
  const std::uint32_t values[] = {static_cast<std::uint32_t>(left),
                                  static_cast<std::uint32_t>(top)};
  xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  FollowDesktopAfterMove();
}

void XWindow::SetBounds(const TRect& bounds) {
  if (bounds.Width == bounds_.Width && bounds.Height == bounds_.Height) {
    Move(bounds.X, bounds.Y);
    return;
  }
  bounds_ = bounds;
  if (!popup_) SetSizeHints(*connection_, window_, bounds_);
  const std::uint32_t values[] = {
      static_cast<std::uint32_t>(bounds.X), static_cast<std::uint32_t>(bounds.Y),
      static_cast<std::uint32_t>(bounds.Width), static_cast<std::uint32_t>(bounds.Height)};
  xcb_configure_window(c_, window_,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  // The picture, its shapes and the desktop under it all have the window's size.
  pixels_ = nullptr;
  stride_ = 0;
  presenter_ = std::make_unique<Presenter>(*connection_, window_, visual_.Depth, bounds_.Width,
                                           bounds_.Height);
  shape_ = std::make_unique<WindowShape>(*connection_, window_, bounds_.Width, bounds_.Height);
  shape_->SetAlphaShown(AlphaShown());
  ReadDesktop();
  shape_->SetMinimumAlpha(OutlineThreshold());
  shape_->Apply();
  if (sight_) sight_->Moved(bounds_);
}

void XWindow::Raise() {
  const std::uint32_t values[] = {XCB_STACK_MODE_ABOVE};
  xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_STACK_MODE, values);
}

void XWindow::Activate() {
  if (popup_) return;
  if (connection_->HasWindowManager()) {
    // Source 1: a request from an ordinary application, so the manager may
    // weigh it against what the user is doing.
    xcb_ewmh_request_change_active_window(&connection_->Ewmh(), connection_->ScreenNumber(),
                                          window_, XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL,
                                          connection_->LastTime(), XCB_WINDOW_NONE);
  } else if (viewable_) {
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, connection_->LastTime());
  } else {
    focusWhenViewable_ = true;  // focus may only go to a viewable window
  }
}

std::optional<TPointF> XWindow::PointerInWindow() const {
  auto reply = GetReply<xcb_query_pointer_reply_t>(c_, xcb_query_pointer_reply,
                                                   xcb_query_pointer(c_, window_));
  if (!reply || !reply->same_screen) return std::nullopt;
  return TPointF{static_cast<float>(reply->win_x), static_cast<float>(reply->win_y)};
}

bool XWindow::CapturePointer() {
  // A drag needs nothing more than the press's own grab, and the server ends
  // that one at the release even while this program is busy elsewhere. An
  // active grab would outlast the release until the program reads it, and
  // take the user's next click meant for another window.
  if (!popup_) return true;
  auto reply = GetReply<xcb_grab_pointer_reply_t>(
      c_, xcb_grab_pointer_reply,
      xcb_grab_pointer(c_, 0, window_, kGrabEventMask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                       XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME));
  grabbed_ = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  return grabbed_;
}

bool XWindow::CaptureKeyboard() {
  keyboardGrabbed_ = GrabKeyboard(*connection_, window_);
  return keyboardGrabbed_;
}

void XWindow::ReleaseKeyboard() {
  if (keyboardGrabbed_) UngrabKeyboard(*connection_);
  keyboardGrabbed_ = false;
}

void XWindow::ReleasePointer() {
  if (grabbed_) xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
  grabbed_ = false;
}

void XWindow::HandleEvent(const xcb_generic_event_t& event) {
  if (presenter_->HandleEvent(event)) return;
  const std::uint8_t type = event.response_type & 0x7F;
  switch (type) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
      HandlePointer(event);
      return;
    case XCB_EXPOSE:
      HandleExpose(reinterpret_cast<const xcb_expose_event_t&>(event));
      return;
    case XCB_KEY_PRESS: {
      // Only a window that holds the keyboard is sent its keys.
      const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
      if (key.event == window_) events_.WindowKey(MenuKeyOf(*connection_, key.detail));
      return;
    }
    case XCB_CLIENT_MESSAGE:
      HandleClientMessage(reinterpret_cast<const xcb_client_message_event_t&>(event));
      return;
    default:
      break;
  }
  if (connection_->HasXFixes() &&
      type == connection_->XFixesEventBase() + XCB_XFIXES_SELECTION_NOTIFY) {
    const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
    if (notify.window == window_ && notify.selection == connection_->Atoms().CompositorSelection) {
      SetCompositorPresent(notify.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                           notify.owner != XCB_WINDOW_NONE);
    }
    return;
  }
  HandleStructure(event);
}

void XWindow::HandlePointer(const xcb_generic_event_t& event) {
  // Press, release and motion events share this layout.
  const auto& e = reinterpret_cast<const xcb_button_press_event_t&>(event);
  if (e.event != window_) return;
  const TPointF client{static_cast<float>(e.event_x), static_cast<float>(e.event_y)};
  TShiftState shift = ShiftOf(e.state);
  switch (event.response_type & 0x7F) {
    case XCB_BUTTON_PRESS:
      if (auto button = ButtonOf(e.detail, kButtons)) {
        shift.ssDouble = doubleClick_.Press(e.detail, e.time, e.root_x, e.root_y);
        if (!popup_ && !connection_->HasWindowManager()) {
          xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, e.time);
        }
        events_.WindowPress(*button, shift, client);
      }
      break;
    case XCB_BUTTON_RELEASE:
      if (auto button = ButtonOf(e.detail, kButtons)) events_.WindowRelease(*button, shift, client);
      break;
    default:
      events_.WindowMotion(shift, client, e.root_x, e.root_y);
      break;
  }
}

void XWindow::HandleExpose(const xcb_expose_event_t& event) {
  if (event.window != window_) return;
  if (!shape_->ExposedByOwnShape(event))
    exposed_.push_back({event.x, event.y, event.width, event.height});
  // The last of a series says count 0; one presentation serves them all.
  if (event.count != 0 || exposed_.empty()) return;
  if (pixels_ != nullptr) presenter_->Present(pixels_, stride_, exposed_);
  exposed_.clear();
}

void XWindow::HandleStructure(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7F) {
    case XCB_MAP_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_map_notify_event_t&>(event);
      if (e.window != window_) return;
      viewable_ = true;
      // Managers copy a client's shape onto their frame when it changes
      // after they took the window on; send it again now that they have.
      shape_->ApplyAgain();
      if (focusWhenViewable_) {
        focusWhenViewable_ = false;
        Activate();
      }
      return;
    }
    case XCB_UNMAP_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
      if (e.window == window_) viewable_ = false;
      return;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
      if (e.window != window_) return;
      onRoot_ = e.parent == connection_->Root();
      shape_->ApplyAgain();
      return;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (e.window == connection_->Root() && desktop_.Publishes(e.atom) && !AlphaShown()) {
        ReadDesktop();
        Restyle();
      }
      return;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      if (e.window == connection_->Root() && !AlphaShown()) {
        ReadDesktop();  // the screen's size changed, and the picture with it
        Restyle();
        return;
      }
      if (e.window != window_) return;
      // Only a manager's synthetic notice, or one from a window still on
      // the root, carries screen coordinates.
      const bool synthetic = (event.response_type & 0x80) != 0;
      if (synthetic || onRoot_) {
        bounds_.X = e.x;
        bounds_.Y = e.y;
        FollowDesktopAfterMove();
      }
      return;
    }
    default:
      return;
  }
}

void XWindow::SetReach(const std::vector<TRunList>& pressable, const std::vector<TRunList>& shown) {
  shape_->SetReach(pressable, shown);
}

void XWindow::HandleClientMessage(const xcb_client_message_event_t& event) {
  if (event.window != window_ || event.format != 32) return;
  if (event.type == connection_->Ewmh().WM_PROTOCOLS &&
      event.data.data32[0] == connection_->Atoms().WmDeleteWindow) {
    events_.WindowCloseRequest();
  }
}

void XWindow::ConnectionLost() {
  viewable_ = false;
  grabbed_ = false;
  keyboardGrabbed_ = false;
  events_.WindowSystemLost();
}

}  // namespace ui::x11
