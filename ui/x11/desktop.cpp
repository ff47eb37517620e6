/*
 * Works out monitors and work areas from the server on each call, with nothing cached: monitors
 * come from the RandR 1.5 monitor list, the desktop's work area from the EWMH work areas of the
 * current desktop, and the screen's size is the fallback. The public functions pass these to the
 * placement functions, which combine them into the rectangles the window backend asks for.
 */
#include "ui/x11/desktop.h"

#include <xcb/randr.h>

#include "ui/backend/placement.h"
#include "ui/x11/connection.h"

namespace ui::x11 {

namespace {

/// The primary monitor; when none is marked, the one at the screen's origin,
/// else the first: that is where a desktop puts its main panel.
std::optional<TRect> PrimaryMonitor(const std::vector<TMonitor>& monitors) {
  for (const TMonitor& m : monitors) {
    if (m.Primary) return m.Bounds;
  }
  for (const TMonitor& m : monitors) {
    if (m.Bounds.X == 0 && m.Bounds.Y == 0) return m.Bounds;
  }
  // No monitors at all gives no primary, leaving the choice to the caller.
  if (!monitors.empty()) return monitors.front().Bounds;
  return std::nullopt;
}

TRect ScreenRect(XConnection& connection) {
  return {0, 0, connection.Screen()->width_in_pixels, connection.Screen()->height_in_pixels};
}

}  // namespace

// Empty without RandR 1.5 or when the request fails. The last argument 1 asks only for active
// monitors.
std::vector<TMonitor> Monitors(XConnection& connection) {
  std::vector<TMonitor> monitors;
  if (!connection.HasRandrMonitors()) return monitors;
  auto reply = GetReply<xcb_randr_get_monitors_reply_t>(
      connection.Get(), xcb_randr_get_monitors_reply,
      xcb_randr_get_monitors(connection.Get(), connection.Root(), 1));
  if (!reply) return monitors;
  std::vector<xcb_get_atom_name_cookie_t> names;
  xcb_randr_monitor_info_iterator_t it = xcb_randr_get_monitors_monitors_iterator(reply.get());
  for (; it.rem; xcb_randr_monitor_info_next(&it)) {
    const xcb_randr_monitor_info_t& info = *it.data;
    // Zero-sized monitors are skipped before their name is asked for, so names[i] always belongs
    // to monitors[i].
    if (info.width == 0 || info.height == 0) continue;
    monitors.push_back({{info.x, info.y, info.width, info.height}, info.primary != 0, {}});
    names.push_back(xcb_get_atom_name(connection.Get(), info.name));
  }
  // Asked for all at once, answered in one round trip.
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto name =
        GetReply<xcb_get_atom_name_reply_t>(connection.Get(), xcb_get_atom_name_reply, names[i]);
    // A monitor whose name lookup fails keeps an empty name.
    if (name) {
      monitors[i].Name.assign(xcb_get_atom_name_name(name.get()),
                              static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
    }
  }
  return monitors;
}

// The current desktop's work area. An unreadable current desktop counts as 0; an index past the
// list falls back to the first entry, e.g. desktop 3 with two entries uses entry 0. A zero-sized
// entry gives nullopt.
std::optional<TRect> DesktopWorkArea(XConnection& connection) {
  xcb_ewmh_connection_t& ewmh = connection.Ewmh();
  const int screen = connection.ScreenNumber();
  std::uint32_t desktop = 0;
  if (!xcb_ewmh_get_current_desktop_reply(&ewmh, xcb_ewmh_get_current_desktop(&ewmh, screen),
                                          &desktop, nullptr)) {
    desktop = 0;
  }
  xcb_ewmh_get_workarea_reply_t workareas{};
  if (!xcb_ewmh_get_workarea_reply(&ewmh, xcb_ewmh_get_workarea(&ewmh, screen), &workareas,
                                   nullptr)) {
    return std::nullopt;
  }
  std::optional<TRect> area;
  if (workareas.workarea_len > 0) {
    const xcb_ewmh_geometry_t& g =
        workareas.workarea[desktop < workareas.workarea_len ? desktop : 0];
    if (g.width > 0 && g.height > 0) {
      area = TRect{static_cast<int>(g.x), static_cast<int>(g.y), static_cast<int>(g.width),
                   static_cast<int>(g.height)};
    }
  }
  xcb_ewmh_get_workarea_reply_wipe(&workareas);
  return area;
}

TRect PrimaryMonitorWorkArea(XConnection& connection) {
  // The primary monitor may be absent, and so may the desktop's work area; the whole screen's
  // rectangle is passed along with them.
  return PrimaryWorkArea(PrimaryMonitor(Monitors(connection)), DesktopWorkArea(connection),
                         ScreenRect(connection));
}

std::vector<TRect> AllMonitorWorkAreas(XConnection& connection) {
  std::vector<TRect> bounds;
  for (const TMonitor& m : Monitors(connection)) bounds.push_back(m.Bounds);
  // Without RandR monitors the whole screen stands in as the only monitor.
  if (bounds.empty()) bounds.push_back(ScreenRect(connection));
  return MonitorWorkAreas(bounds, DesktopWorkArea(connection));
}

std::vector<TMonitorArea> NamedMonitors(XConnection& connection) {
  const std::optional<TRect> desktop = DesktopWorkArea(connection);
  std::vector<TMonitorArea> named;
  for (const TMonitor& m : Monitors(connection)) {
    // Each monitor is both the area asked about and its own fallback, so it is paired with the one
    // desktop work area.
    named.push_back({m.Name, m.Bounds, PrimaryWorkArea(m.Bounds, desktop, m.Bounds)});
  }
  if (named.empty()) {
    const TRect screen = ScreenRect(connection);
    // The whole screen, named "screen", when no monitor was listed.
    named.push_back({"screen", screen, PrimaryWorkArea(screen, desktop, screen)});
  }
  return named;
}

std::optional<TScreenPoint> PointerPosition(XConnection& connection) {
  auto reply =
      GetReply<xcb_query_pointer_reply_t>(connection.Get(), xcb_query_pointer_reply,
                                          xcb_query_pointer(connection.Get(), connection.Root()));
  // same_screen is false while the pointer is on another screen of the display; coordinates are
  // relative to this screen's root.
  if (!reply || !reply->same_screen) return std::nullopt;
  return TScreenPoint{reply->root_x, reply->root_y};
}

}  // namespace ui::x11
