/*
 * Tracks whether anyone can see one top-level window and how fast the monitors beneath it refresh,
 * and tells two callbacks when either changes. The constructor subscribes to root, RandR and
 * screen-saver notices, registers itself as a listener and reads every source once. Afterwards
 * HandleEvent and HandleExtensionEvent update the affected fields of signals_ for each notice they
 * recognise and end in ReportSeen, while EventsHandled polls DPMS on the loop's turns. The focused
 * window is followed as a foreign window whose state and geometry feed ReadFullScreenCover, while
 * crtcs_ and bounds_ feed ReportRefresh. Event selections on a foreign focused window are dropped
 * when focus moves and in the destructor.
 */
#include "ui/x11/window_sight.h"

#include <xcb/dpms.h>
#include <xcb/randr.h>
#include <xcb/screensaver.h>

#include <algorithm>

#include "ui/core/rect_ops.h"

namespace ui::x11 {

namespace {

// Xorg sends no notice when the monitor's power level changes, so it is read
// on the loop's own turns, which come at least once a tick.
constexpr std::chrono::seconds kPowerReadInterval{1};

// What the sight asks of the focused window, another client's: whether its
// state or its place changes.
constexpr std::uint32_t kActiveWindowEvents =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

}  // namespace

// The gauge counts as hidden only when every on-screen part of it lies inside the active window.
// For example, gauge {100,100,50,50} on screen {0,0,1920,1080} under active {0,0,1920,1080} gives
// shown == gauge and true, while an active window at x 1920 on a 3840-wide root misses it and
// gives false. A gauge wholly off the screen counts as not hidden.
bool HidesGauge(const FullScreenCover& cover) {
  if (!cover.ActiveFullScreen || !cover.ActiveAbove) return false;
  const TRect shown = Intersection(cover.Gauge, cover.Screen);
  if (shown.IsEmpty()) return false;
  return Intersection(shown, cover.Active) == shown;
}

// Positions are compared, so with stacking {A, gauge, F} F is above the gauge (index 2 > 1). A
// window missing from the list, or upper == lower, gives false.
bool StackedAbove(std::span<const xcb_window_t> stacking, xcb_window_t upper, xcb_window_t lower) {
  const auto at = [&](xcb_window_t window) {
    return std::find(stacking.begin(), stacking.end(), window);
  };
  const auto upperAt = at(upper);
  const auto lowerAt = at(lower);
  return upperAt != stacking.end() && lowerAt != stacking.end() && upperAt > lowerAt;
}

// Every source is read before the first ReportSeen, so the first verdict already reflects the
// screen saver, DPMS, focus and crtcs. ReadCrtcs may call onRefresh_ from inside the constructor.
WindowSight::WindowSight(XConnection& connection, xcb_window_t window, const TRect& bounds,
                         SeenHandler onSeen, RefreshHandler onRefresh)
    : connection_(connection),
      window_(window),
      bounds_(bounds),
      onSeen_(std::move(onSeen)),
      onRefresh_(std::move(onRefresh)) {
  xcb_connection_t* c = connection_.Get();
  if (connection_.HasScreenSaver()) {
    xcb_screensaver_select_input(c, connection_.Root(), XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
  }
  connection_.WatchRandr();
  connection_.WatchRoot();
  connection_.AddListener(this);
  ReadScreenSaver();
  ReadDisplayPower();
  ReadCrtcs();
  ReadActiveWindow();
  ReportSeen();
}

// Mirrors ReadActiveWindow: only a foreign focused window had events selected by this object.
WindowSight::~WindowSight() {
  connection_.RemoveListener(this);
  if (active_ != XCB_WINDOW_NONE && !Ours(active_))
    connection_.DeselectForeignEvents(active_, kActiveWindowEvents);
}

// An unchanged rectangle returns early, so repeated configure notices cost nothing. Otherwise the
// refresh is recomputed because the monitors under the window may differ, and the cover is re-read
// only while a full-screen window is focused, since otherwise BehindFullScreen is already false.
void WindowSight::Moved(const TRect& bounds) {
  if (bounds.X == bounds_.X && bounds.Y == bounds_.Y && bounds.Width == bounds_.Width &&
      bounds.Height == bounds_.Height) {
    return;
  }
  bounds_ = bounds;
  ReportRefresh();
  if (activeFullScreen_) {
    ReadFullScreenCover();
    ReportSeen();
  }
}

// Compositing changes only how FullyObscured is weighed in Reasons, so the flag is stored and the
// verdict reported at once.
void WindowSight::SetComposited(bool composited) {
  signals_.Composited = composited;
  ReportSeen();
}

// Without the extension, or on a failed reply, the flag keeps its last value, which is false from
// construction. A cycling saver counts as on.
void WindowSight::ReadScreenSaver() {
  if (!connection_.HasScreenSaver()) return;
  xcb_connection_t* c = connection_.Get();
  auto info = GetReply<xcb_screensaver_query_info_reply_t>(
      c, xcb_screensaver_query_info_reply, xcb_screensaver_query_info(c, connection_.Root()));
  if (info) {
    signals_.ScreenSaverOn =
        info->state == XCB_SCREENSAVER_STATE_ON || info->state == XCB_SCREENSAVER_STATE_CYCLE;
  }
}

void WindowSight::ReadDisplayPower() {
  // Stamped before the extension check so EventsHandled throttles its polling even when DPMS is
  // absent.
  lastPowerRead_ = connection_.Loop().Clock().Now();
  if (!connection_.HasDpms()) return;
  xcb_connection_t* c = connection_.Get();
  auto info = GetReply<xcb_dpms_info_reply_t>(c, xcb_dpms_info_reply, xcb_dpms_info(c));
  // A server that cannot say leaves the display on: frames are never lost for it.
  signals_.DisplayOff = info && info->state != 0 && info->power_level != XCB_DPMS_DPMS_MODE_ON;
}

void WindowSight::ReadHiddenState() {
  xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  xcb_ewmh_get_atoms_reply_t state{};
  // Cleared before the request, so a failed read or a window without _NET_WM_STATE counts as not
  // hidden.
  signals_.Hidden = false;
  if (!xcb_ewmh_get_wm_state_reply(&ewmh, xcb_ewmh_get_wm_state(&ewmh, window_), &state, nullptr)) {
    return;
  }
  for (std::uint32_t i = 0; i < state.atoms_len; ++i) {
    if (state.atoms[i] == ewmh._NET_WM_STATE_HIDDEN) signals_.Hidden = true;
  }
  xcb_ewmh_get_atoms_reply_wipe(&state);
}

// X gives each client a block of IDs, so masking off resource_id_mask leaves the owning client's
// base. Windows created over this connection match resource_id_base and any other client's windows
// do not.
bool WindowSight::Ours(xcb_window_t window) const {
  const xcb_setup_t* setup = xcb_get_setup(connection_.Get());
  return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

void WindowSight::ReadActiveWindow() {
  xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  xcb_window_t active = XCB_WINDOW_NONE;
  if (!xcb_ewmh_get_active_window_reply(
          &ewmh, xcb_ewmh_get_active_window(&ewmh, connection_.ScreenNumber()), &active, nullptr)) {
    // A failed reply or a missing property means no focused window.
    active = XCB_WINDOW_NONE;
  }
  if (active != active_) {
    // Our own windows ask for their own events, which must stay as they are.
    if (active_ != XCB_WINDOW_NONE && !Ours(active_))
      connection_.DeselectForeignEvents(active_, kActiveWindowEvents);
    active_ = active;
    if (active_ != XCB_WINDOW_NONE && !Ours(active_))
      connection_.SelectForeignEvents(active_, kActiveWindowEvents);
  }
  // Runs on every call, so the constructor and each _NET_ACTIVE_WINDOW notice refresh
  // activeFullScreen_ and the cover even when focus stays on the same window.
  ReadActiveState();
}

void WindowSight::ReadActiveState() {
  // Our own windows, including the watched one, never count as a full-screen cover. A failed state
  // read leaves the flag false.
  activeFullScreen_ = false;
  if (active_ != XCB_WINDOW_NONE && active_ != window_ && !Ours(active_)) {
    xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
    xcb_ewmh_get_atoms_reply_t state{};
    if (xcb_ewmh_get_wm_state_reply(&ewmh, xcb_ewmh_get_wm_state(&ewmh, active_), &state,
                                    nullptr)) {
      for (std::uint32_t i = 0; i < state.atoms_len; ++i) {
        if (state.atoms[i] == ewmh._NET_WM_STATE_FULLSCREEN) activeFullScreen_ = true;
      }
      xcb_ewmh_get_atoms_reply_wipe(&state);
    }
  }
  ReadFullScreenCover();
}

void WindowSight::ReadFullScreenCover() {
  // Reset first so that each early return leaves the window counted as not behind a full-screen
  // window.
  signals_.BehindFullScreen = false;
  if (!activeFullScreen_) return;
  xcb_connection_t* c = connection_.Get();
  xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  // Asked for together: one wait for the server, not four.
  const auto stackingCookie = xcb_ewmh_get_client_list_stacking(&ewmh, connection_.ScreenNumber());
  const auto sizeCookie = xcb_get_geometry(c, active_);
  const auto placeCookie = xcb_translate_coordinates(c, active_, connection_.Root(), 0, 0);
  const auto screenCookie = xcb_get_geometry(c, connection_.Root());
  FullScreenCover cover;
  cover.ActiveFullScreen = true;
  cover.Gauge = bounds_;
  xcb_ewmh_get_windows_reply_t stacking{};
  // A failed stacking read leaves ActiveAbove false, which makes HidesGauge return false.
  if (xcb_ewmh_get_client_list_stacking_reply(&ewmh, stackingCookie, &stacking, nullptr)) {
    cover.ActiveAbove =
        StackedAbove(std::span(stacking.windows, stacking.windows_len), active_, window_);
    xcb_ewmh_get_windows_reply_wipe(&stacking);
  }
  auto size = GetReply<xcb_get_geometry_reply_t>(c, xcb_get_geometry_reply, sizeCookie);
  auto place =
      GetReply<xcb_translate_coordinates_reply_t>(c, xcb_translate_coordinates_reply, placeCookie);
  auto screen = GetReply<xcb_get_geometry_reply_t>(c, xcb_get_geometry_reply, screenCookie);
  // Any missing reply, for example when the focused window is destroyed meanwhile, leaves
  // BehindFullScreen false.
  if (!size || !place || !screen) return;
  // Translating the window's origin to the root gives its position there, and the geometry reply
  // gives its size. The rectangle is therefore in root coordinates, like bounds_.
  cover.Active = {place->dst_x, place->dst_y, size->width, size->height};
  cover.Screen = {0, 0, screen->width, screen->height};
  signals_.BehindFullScreen = HidesGauge(cover);
}

void WindowSight::ReadCrtcs() {
  // New crtcs can change the slowest refresh under the window, so it is reported at once.
  crtcs_ = LitCrtcs(connection_);
  ReportRefresh();
}

void WindowSight::ReportSeen() {
  const auto reasons = signals_.Reasons();
  // onSeen_ fires only when seen_ hands back a verdict, so unchanged reasons report nothing.
  if (const std::optional<bool> seen = seen_.Set(reasons)) onSeen_(*seen);
}

void WindowSight::ReportRefresh() {
  // refresh_ starts empty, so the first call reports only if a period is found. Later calls report
  // only a change, including a change back to none.
  const auto refresh = SlowestRefreshUnder(crtcs_, bounds_);
  if (refresh == refresh_) return;
  refresh_ = refresh;
  onRefresh_(refresh);
}

void WindowSight::EventsHandled() {
  // Runs after each batch of events, so power is polled at most once per kPowerReadInterval and
  // only while the loop turns.
  const auto now = connection_.Loop().Clock().Now();
  if (now - lastPowerRead_ < kPowerReadInterval) return;
  ReadDisplayPower();
  ReportSeen();
}

void WindowSight::HandleEvent(const xcb_generic_event_t& event) {
  // The top bit only marks events sent with SendEvent, so it is masked off to treat those the
  // same.
  const std::uint8_t type = event.response_type & 0x7F;
  switch (type) {
    case XCB_MAP_NOTIFY:
      // Map and unmap notices for other windows arrive through the same listener and are ignored
      // without a report.
      if (reinterpret_cast<const xcb_map_notify_event_t&>(event).window != window_) return;
      signals_.Withdrawn = false;
      break;
    case XCB_UNMAP_NOTIFY:
      if (reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window != window_) return;
      signals_.Withdrawn = true;
      break;
    case XCB_VISIBILITY_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_visibility_notify_event_t&>(event);
      if (e.window != window_) return;
      signals_.FullyObscured = e.state == XCB_VISIBILITY_FULLY_OBSCURED;
      break;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
      // Branches are tried in order, and a notice matching none returns without reporting.
      if (e.window == window_ && e.atom == ewmh._NET_WM_STATE) {
        ReadHiddenState();
      } else if (e.window == connection_.Root() && e.atom == ewmh._NET_ACTIVE_WINDOW) {
        ReadActiveWindow();
      } else if (e.window == connection_.Root() && e.atom == ewmh._NET_CLIENT_LIST_STACKING &&
                 activeFullScreen_) {
        // Restacking matters only while a full-screen window is focused, since only then can it
        // cover the window.
        ReadFullScreenCover();
      } else if (e.window == active_ && e.atom == ewmh._NET_WM_STATE) {
        ReadActiveState();
      } else {
        return;
      }
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      // Only a move or resize of the focused window, or a change of the root's size, can change
      // the cover.
      if (!activeFullScreen_ || (e.window != active_ && e.window != connection_.Root())) return;
      ReadFullScreenCover();
      break;
    }
    default:
      // Unrecognised events return here, so only handled notices lead to ReportSeen.
      if (!HandleExtensionEvent(event, type)) return;
      break;
  }
  ReportSeen();
}

bool WindowSight::HandleExtensionEvent(const xcb_generic_event_t& event, std::uint8_t type) {
  if (connection_.HasScreenSaver() &&
      type == connection_.ScreenSaverEventBase() + XCB_SCREENSAVER_NOTIFY) {
    const auto& e = reinterpret_cast<const xcb_screensaver_notify_event_t&>(event);
    // A cycling saver is still on: it only changes its picture.
    signals_.ScreenSaverOn =
        e.state == XCB_SCREENSAVER_STATE_ON || e.state == XCB_SCREENSAVER_STATE_CYCLE;
    return true;
  }
  // RandR changes can alter both the crtcs under the window and the root's size, so both the
  // refresh and the cover are read again.
  if (connection_.HasRandrCrtcs() &&
      (type == connection_.RandrEventBase() + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
       type == connection_.RandrEventBase() + XCB_RANDR_NOTIFY)) {
    ReadCrtcs();
    if (activeFullScreen_) ReadFullScreenCover();
    return true;
  }
  return false;
}

}  // namespace ui::x11
