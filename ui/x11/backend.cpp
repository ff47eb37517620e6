// The X11 side of the window interface: the gauge's window, the work area
// from RandR and the window manager; a popup menu is an override-redirect
// window of its own.

#include <memory>

#include "ui/backend/window_system.h"
#include "ui/linux/window_systems.h"
#include "ui/loop/event_loop.h"
#include "ui/x11/connection.h"
#include "ui/x11/desktop.h"
#include "ui/x11/desktop_scale_watch.h"
#include "ui/x11/window.h"
#include "ui/x11/xsettings_watch.h"

namespace ui {
namespace x11 {
namespace {

class X11Backend final : public IWindowBackend {
 public:
  explicit X11Backend(IEventLoop& loop)
      : connection_(XConnection::Acquire(loop)),
        scaleWatch_(std::make_unique<DesktopScaleWatch>(*connection_)) {
    // The command line's choice leaves nothing of the desktop's motion to follow.
    settingsWatch_ = std::make_unique<XSettingsWatch>(
        *connection_, loop.DesktopMotionToFollow(),
        [this](std::optional<std::int32_t> dpi) { scaleWatch_->SetXSettingsDpi(dpi); });
  }

  TRect PrimaryWorkArea() override { return PrimaryMonitorWorkArea(*connection_); }
  double DesktopScale() override { return scaleWatch_->Scale(); }

  std::unique_ptr<IBackendWindow> MakeWindow(const TWindowOptions& options,
                                             IWindowEvents& events) override {
    return std::make_unique<XWindow>(connection_, options, events,
                                     options.Popup ? nullptr : scaleWatch_.get());
  }

  std::vector<TRect> MonitorWorkAreas() override { return AllMonitorWorkAreas(*connection_); }
  std::vector<TMonitorArea> Monitors() override { return NamedMonitors(*connection_); }

 private:
  std::shared_ptr<XConnection> connection_;
  std::unique_ptr<DesktopScaleWatch> scaleWatch_;
  std::unique_ptr<XSettingsWatch> settingsWatch_;
};

}  // namespace
}  // namespace x11

std::unique_ptr<IWindowBackend> ConnectX11(IEventLoop& loop) {
  return std::make_unique<x11::X11Backend>(loop);
}

}  // namespace ui
