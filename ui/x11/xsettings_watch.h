#pragma once
/// The X settings manager's wish for still animations (Gtk/EnableAnimations
/// 0) and its DPI (Xft/DPI), as GNOME, Cinnamon, Xfce and xsettingsd publish
/// them: read from the manager's window, and again whenever the manager or
/// its settings change.

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "ui/settings/desktop_motion.h"
#include "ui/x11/connection.h"

namespace ui::x11 {

class XSettingsWatch final : public IEventListener, public IMotionWatch {
 public:
  /// Reports the DPI setting (nothing when unset or no manager runs) to
  /// `dpiChanged`, first while being made; the motion wish to `motion`
  /// unless it is null.
  XSettingsWatch(XConnection& connection, TDesktopMotion* motion,
                 std::function<void(std::optional<std::int32_t>)> dpiChanged);
  ~XSettingsWatch() override;
  XSettingsWatch(const XSettingsWatch&) = delete;
  XSettingsWatch& operator=(const XSettingsWatch&) = delete;

  void HandleEvent(const xcb_generic_event_t& event) override;

 private:
  /// Finds the manager now, watches its window, and reads its settings.
  void FollowOwner();
  void ReadSettings();

  XConnection& connection_;
  TDesktopMotion* motion_;
  std::function<void(std::optional<std::int32_t>)> dpiChanged_;
  xcb_atom_t selection_ = XCB_ATOM_NONE;  // _XSETTINGS_S<screen>
  xcb_atom_t settings_ = XCB_ATOM_NONE;   // _XSETTINGS_SETTINGS
  xcb_atom_t manager_ = XCB_ATOM_NONE;    // MANAGER
  xcb_window_t owner_ = XCB_WINDOW_NONE;
};

}  // namespace ui::x11
