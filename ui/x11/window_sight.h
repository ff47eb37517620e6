#pragma once
/// Whether anybody can see a top-level window, and how often the displays
/// under it refresh: what decides how many frames are worth making.

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ui/backend/seen_signals.h"
#include "ui/core/types.h"
#include "ui/x11/connection.h"
#include "ui/x11/refresh_rate.h"

namespace ui::x11 {

enum class TSightHiding { ScreenSaver, DisplayOff, Withdrawn, Hidden, Covered, BehindFullScreen };

/// The reasons nobody may see the window, each from its own source.
struct SightSignals {
  bool ScreenSaverOn = false;     // MIT-SCREEN-SAVER's notices (lockers start on them)
  bool DisplayOff = false;        // DPMS power level, read at most once a second
  bool Withdrawn = false;         // unmapped after it was mapped: minimised, on another desktop
  bool Hidden = false;            // _NET_WM_STATE_HIDDEN
  bool FullyObscured = false;     // VisibilityNotify, as the server last said
  bool Composited = false;        // a redirected window always reads unobscured
  bool BehindFullScreen = false;  // the active window is full-screen over it (see HidesGauge)

  /// Each reason nobody may see the window, as it holds now. A redirected
  /// window always reads unobscured, so a cover counts only where nothing
  /// composites.
  std::array<std::pair<TSightHiding, bool>, 6> Reasons() const {
    return {{{TSightHiding::ScreenSaver, ScreenSaverOn},
             {TSightHiding::DisplayOff, DisplayOff},
             {TSightHiding::Withdrawn, Withdrawn},
             {TSightHiding::Hidden, Hidden},
             {TSightHiding::Covered, FullyObscured && !Composited},
             {TSightHiding::BehindFullScreen, BehindFullScreen}}};
  }
  bool Seen() const {
    const auto reasons = Reasons();
    return TSeenSignals<TSightHiding>().Set(reasons).value_or(true);
  }
};

/// What tells whether the focused window hides the gauge's window: window
/// managers stack a focused full-screen window above every other, the
/// gauge's "above" layer too, and a compositor never says it is covered.
struct FullScreenCover {
  bool ActiveFullScreen = false;  // _NET_WM_STATE_FULLSCREEN
  bool ActiveAbove = false;       // later in _NET_CLIENT_LIST_STACKING than the gauge
  TRect Active;                   // the focused window, on the root
  TRect Gauge;
  TRect Screen;
};
/// Whether the focused window hides the gauge's: full-screen, stacked above
/// it, and over every part of it that is on the screen. A full-screen window
/// on another monitor leaves it be.
bool HidesGauge(const FullScreenCover& cover);
/// Whether `upper` comes after `lower` in a stacking list, bottom to top,
/// that holds both.
bool StackedAbove(std::span<const xcb_window_t> stacking, xcb_window_t upper, xcb_window_t lower);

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
  /// Follows the focused window: its state and place are asked for from now on.
  void ReadActiveWindow();
  /// Whether the focused window is full-screen.
  void ReadActiveState();
  /// Whether the focused full-screen window hides the gauge where it is now.
  void ReadFullScreenCover();
  bool Ours(xcb_window_t window) const;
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
  xcb_window_t active_ = XCB_WINDOW_NONE;
  bool activeFullScreen_ = false;
  std::optional<std::chrono::nanoseconds> refresh_;
  std::chrono::nanoseconds lastPowerRead_{};
};

}  // namespace ui::x11
