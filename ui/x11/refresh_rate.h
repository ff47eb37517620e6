#pragma once
/// How often the displays refresh, from RandR's CRTCs and their modes'
/// timings, and the slowest of those under a window.

#include <xcb/randr.h>

#include <chrono>
#include <optional>
#include <vector>

#include "ui/core/types.h"

namespace ui::x11 {

class XConnection;

/// One lit CRTC: where it shows on the screen, and its refresh in Hz (0
/// where its mode gives no timing, as a virtual server's does).
struct CrtcRefresh {
  TRect Bounds;
  double Hertz = 0;
};

/// The refresh of a mode: its dot clock over the pixels of a whole frame,
/// halved for a doubled scan, doubled for interlace; 0 when it cannot tell.
double ModeRefreshHertz(const xcb_randr_mode_info_t& mode);

/// Every lit CRTC of the screen; empty without RandR 1.2.
std::vector<CrtcRefresh> LitCrtcs(XConnection& connection);

/// The refresh period of the slowest CRTC that `window` overlaps; none when
/// it overlaps none, or one of them does not tell its refresh.
std::optional<std::chrono::nanoseconds> SlowestRefreshUnder(const std::vector<CrtcRefresh>& crtcs,
                                                            const TRect& window);

}  // namespace ui::x11
