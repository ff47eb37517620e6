#include "ui/x11/window_sight.h"

#include <xcb/dpms.h>
#include <xcb/randr.h>
#include <xcb/screensaver.h>

namespace ui::x11 {

namespace {

// Xorg sends no notice when the monitor's power level changes, so it is read
// on the loop's own turns, which come at least once a tick.
constexpr std::chrono::seconds kPowerReadInterval{1};

}  // namespace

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
  connection_.AddListener(this);
  ReadScreenSaver();
  ReadDisplayPower();
  ReadCrtcs();
  ReportSeen();
}

WindowSight::~WindowSight() { connection_.RemoveListener(this); }

void WindowSight::Moved(const TRect& bounds) {
  if (bounds.X == bounds_.X && bounds.Y == bounds_.Y && bounds.Width == bounds_.Width &&
      bounds.Height == bounds_.Height) {
    return;
  }
  bounds_ = bounds;
  ReportRefresh();
}

void WindowSight::SetComposited(bool composited) {
  signals_.Composited = composited;
  ReportSeen();
}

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
  signals_.Hidden = false;
  if (!xcb_ewmh_get_wm_state_reply(&ewmh, xcb_ewmh_get_wm_state(&ewmh, window_), &state, nullptr)) {
    return;
  }
  for (std::uint32_t i = 0; i < state.atoms_len; ++i) {
    if (state.atoms[i] == ewmh._NET_WM_STATE_HIDDEN) signals_.Hidden = true;
  }
  xcb_ewmh_get_atoms_reply_wipe(&state);
}

void WindowSight::ReadCrtcs() {
  crtcs_ = LitCrtcs(connection_);
  ReportRefresh();
}

void WindowSight::ReportSeen() {
  const auto reasons = signals_.Reasons();
  if (const std::optional<bool> seen = seen_.Set(reasons)) onSeen_(*seen);
}

void WindowSight::ReportRefresh() {
  const auto refresh = SlowestRefreshUnder(crtcs_, bounds_);
  if (refresh == refresh_) return;
  refresh_ = refresh;
  onRefresh_(refresh);
}

void WindowSight::EventsHandled() {
  const auto now = connection_.Loop().Clock().Now();
  if (now - lastPowerRead_ < kPowerReadInterval) return;
  ReadDisplayPower();
  ReportSeen();
}

void WindowSight::HandleEvent(const xcb_generic_event_t& event) {
  const std::uint8_t type = event.response_type & 0x7F;
  switch (type) {
    case XCB_MAP_NOTIFY:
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
      if (e.window != window_ || e.atom != connection_.Ewmh()._NET_WM_STATE) return;
      ReadHiddenState();
      break;
    }
    default:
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
  if (connection_.HasRandrCrtcs() &&
      (type == connection_.RandrEventBase() + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
       type == connection_.RandrEventBase() + XCB_RANDR_NOTIFY)) {
    ReadCrtcs();
    return true;
  }
  return false;
}

}  // namespace ui::x11
