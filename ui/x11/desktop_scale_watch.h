#pragma once
/// The desktop's scale on X11, as the toolkits read it: the X settings
/// manager's Xft/DPI where one runs, else the Xft.dpi resource that xrdb
/// loads, else 1. Never the monitors' millimetres, which many report wrongly.
/// Followed while running: every window that asks is told of a change.

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/backend/window_system.h"
#include "ui/x11/connection.h"

namespace ui::x11 {

class DesktopScaleWatch final : public IEventListener {
 public:
  explicit DesktopScaleWatch(XConnection& connection);
  ~DesktopScaleWatch() override;
  DesktopScaleWatch(const DesktopScaleWatch&) = delete;
  DesktopScaleWatch& operator=(const DesktopScaleWatch&) = delete;

  double Scale() const { return scale_; }
  /// What the X settings manager publishes now; nothing when it says nothing.
  void SetXSettingsDpi(std::optional<std::int32_t> value);
  /// Tells `events` of every change until Forget.
  void Follow(IWindowEvents* events) { followers_.push_back(events); }
  void Forget(IWindowEvents* events) { std::erase(followers_, events); }

  void HandleEvent(const xcb_generic_event_t& event) override;

 private:
  void ReadResources();
  void Update();

  XConnection& connection_;
  std::optional<double> fromSettings_;
  std::optional<double> fromResources_;
  double scale_ = 1;
  std::vector<IWindowEvents*> followers_;
};

}  // namespace ui::x11
