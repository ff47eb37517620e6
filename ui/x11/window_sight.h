#pragma once
/// Whether anybody can see a top-level window, and how often the displays
/// under it refresh: what decides how many frames are worth making.

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ui/backend/seen_signals.h"
#include "ui/core/types.h"
#include "ui/x11/connection.h"
#include "ui/x11/refresh_rate.h"

namespace ui::x11 {

enum class TSightHiding { ScreenSaver, DisplayOff, Withdrawn, Hidden, Covered };

/// The reasons nobody may see the window, each from its own source.
struct SightSignals {
  bool ScreenSaverOn = false;  // MIT-SCREEN-SAVER's notices (lockers start on them)
  bool DisplayOff = false;     // DPMS power level, read at most once a second
  bool Withdrawn = false;      // unmapped after it was mapped: minimised, on another desktop
  bool Hidden = false;         // _NET_WM_STATE_HIDDEN
  bool FullyObscured = false;  // VisibilityNotify, as the server last said
  bool Composited = false;     // a redirected window always reads unobscured

  /// Each reason nobody may see the window, as it holds now. A redirected
  /// window always reads unobscured, so a cover counts only where nothing
  /// composites.
  std::array<std::pair<TSightHiding, bool>, 5> Reasons() const {
    return {{{TSightHiding::ScreenSaver, ScreenSaverOn},
             {TSightHiding::DisplayOff, DisplayOff},
             {TSightHiding::Withdrawn, Withdrawn},
             {TSightHiding::Hidden, Hidden},
             {TSightHiding::Covered, FullyObscured && !Composited}}};
  }
  bool Seen() const {
    const auto reasons = Reasons();
    return TSeenSignals<TSightHiding>().Set(reasons).value_or(true);
  }
};

class WindowSight final : public IEventListener {
 public:
  using SeenHandler = std::function<void(bool seen)>;
  using RefreshHandler = std::function<void(std::optional<std::chrono::nanoseconds> period)>;

  /// Starts watching; the window must already ask for its own structure,
  /// property and visibility events. Reports only changes from "seen, at an
  /// unknown refresh", the first right here.
  WindowSight(XConnection& connection, xcb_window_t window, const TRect& bounds, SeenHandler onSeen,
              RefreshHandler onRefresh);
  ~WindowSight() override;
  WindowSight(const WindowSight&) = delete;
  WindowSight& operator=(const WindowSight&) = delete;

  void Moved(const TRect& bounds);
  void SetComposited(bool composited);
  const SightSignals& Signals() const { return signals_; }

  void HandleEvent(const xcb_generic_event_t& event) override;
  void EventsHandled() override;

 private:
  void ReadScreenSaver();
  void ReadDisplayPower();
  void ReadHiddenState();
  void ReadCrtcs();
  void ReportSeen();
  void ReportRefresh();
  bool HandleExtensionEvent(const xcb_generic_event_t& event, std::uint8_t type);

  XConnection& connection_;
  xcb_window_t window_;
  TRect bounds_;
  SeenHandler onSeen_;
  RefreshHandler onRefresh_;
  SightSignals signals_;
  TSeenSignals<TSightHiding> seen_;
  std::vector<CrtcRefresh> crtcs_;
  std::optional<std::chrono::nanoseconds> refresh_;
  std::chrono::nanoseconds lastPowerRead_{};
};

}  // namespace ui::x11
