/*
 * Works out how often each lit display refreshes, and the slowest of those under a window.
 * LitCrtcs reads RandR's current screen resources, maps each mode id to its rate through
 * ModeRefreshHertz, then asks for every CRTC's info and keeps those showing a mode over a
 * non-empty area. SlowestRefreshUnder turns the rate of each CRTC the window overlaps into a
 * period and hands it to TSlowestRefresh, which gives the answer; a CRTC without a usable rate is
 * handed no period.
 */
#include "ui/x11/refresh_rate.h"

#include <unordered_map>

#include "ui/backend/slowest_refresh.h"
#include "ui/core/rect_ops.h"
#include "ui/x11/connection.h"

namespace ui::x11 {

// Example: htotal 2200, vtotal 1125 and a dot clock of 148500000 give 2475000 pixels a frame and
// 148500000 / 2475000 = 60 Hz.
double ModeRefreshHertz(const xcb_randr_mode_info_t& mode) {
  double lines = mode.vtotal;
  // A doubled scan draws every line twice; an interlaced frame is two fields.
  if (mode.mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN) lines *= 2;
  if (mode.mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE) lines /= 2;
  const double pixels = static_cast<double>(mode.htotal) * lines;
  // A zero htotal or vtotal gives zero pixels, and a zero dot clock gives no timing; returning 0
  // keeps the division away from zero and marks the rate as unknown.
  if (mode.dot_clock == 0 || pixels <= 0) return 0;
  return static_cast<double>(mode.dot_clock) / pixels;
}

std::vector<CrtcRefresh> LitCrtcs(XConnection& connection) {
  std::vector<CrtcRefresh> crtcs;
  if (!connection.HasRandrCrtcs()) return crtcs;
  xcb_connection_t* c = connection.Get();
  auto resources = GetReply<xcb_randr_get_screen_resources_current_reply_t>(
      c, xcb_randr_get_screen_resources_current_reply,
      xcb_randr_get_screen_resources_current(c, connection.Root()));
  if (!resources) return crtcs;
  // Rates are keyed by mode id so that each CRTC's mode is one lookup, not a search of the mode
  // list.
  std::unordered_map<xcb_randr_mode_t, double> hertzOfMode;
  const xcb_randr_mode_info_t* modes =
      xcb_randr_get_screen_resources_current_modes(resources.get());
  const int modeCount = xcb_randr_get_screen_resources_current_modes_length(resources.get());
  for (int i = 0; i < modeCount; ++i) hertzOfMode[modes[i].id] = ModeRefreshHertz(modes[i]);

  const xcb_randr_crtc_t* ids = xcb_randr_get_screen_resources_current_crtcs(resources.get());
  const int count = xcb_randr_get_screen_resources_current_crtcs_length(resources.get());
  // Asked all at once, so the answers take one wait for the server, not one each.
  std::vector<xcb_randr_get_crtc_info_cookie_t> cookies;
  cookies.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Each query carries the resources' config timestamp, so it asks about the configuration just
    // read.
    cookies.push_back(xcb_randr_get_crtc_info(c, ids[i], resources->config_timestamp));
  }
  for (const auto& cookie : cookies) {
    auto info = GetReply<xcb_randr_get_crtc_info_reply_t>(c, xcb_randr_get_crtc_info_reply, cookie);
    // A failed reply, a CRTC showing no mode, or one with an empty area lights nothing and is left
    // out.
    if (!info || info->mode == XCB_NONE || info->width == 0 || info->height == 0) continue;
    const auto mode = hertzOfMode.find(info->mode);
    // A mode missing from the list gets 0 Hz, the same as a mode that gives no timing.
    crtcs.push_back({{info->x, info->y, info->width, info->height},
                     mode == hertzOfMode.end() ? 0.0 : mode->second});
  }
  return crtcs;
}

std::optional<std::chrono::nanoseconds> SlowestRefreshUnder(const std::vector<CrtcRefresh>& crtcs,
                                                            const TRect& window) {
  TSlowestRefresh slowest;
  for (const CrtcRefresh& crtc : crtcs) {
    if (Intersection(crtc.Bounds, window).IsEmpty()) continue;
    if (crtc.Hertz <= 0) {
      // A CRTC with an unknown rate is still passed on, as a period it cannot give.
      slowest.Add(std::nullopt);
    } else {
      // Rounded to the nearest nanosecond: 60 Hz gives 1e9 / 60 + 0.5 = 16666667.17, truncated to
      // 16666667 ns.
      slowest.Add(std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / crtc.Hertz + 0.5)));
    }
  }
  return slowest.Period();
}

}  // namespace ui::x11
