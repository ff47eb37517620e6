// The Wayland side of the window interface. Wayland gives a client no
// primary monitor and places a layer surface by margins on one output: this
// back end's "screen" is the compositor's layout of its outputs, in the
// gauge's device pixels (see output_layout.h), and its first output stands
// in for the primary one.

#include <memory>
#include <vector>

#include "ui/backend/window_system.h"
#include "ui/linux/window_systems.h"
#include "ui/loop/event_loop.h"
#include "ui/wayland/connection.h"
#include "ui/wayland/output_layout.h"
#include "ui/wayland/window.h"

namespace ui {
namespace wayland {
namespace {

class WaylandBackend final : public IWindowBackend {
 public:
  explicit WaylandBackend(IEventLoop& loop)
      : connection_(std::make_shared<WaylandConnection>(loop)) {}

  TRect PrimaryWorkArea() override {
    const std::vector<TMonitorArea> monitors = Monitors();
    // With no output yet the gauge waits off every screen, and comes onto
    // the first output as it comes.
    return monitors.empty() ? TRect{} : monitors.front().WorkArea;
  }

  std::unique_ptr<IBackendWindow> MakeWindow(const TWindowOptions& options,
                                             IWindowEvents& events) override {
    auto window = std::make_unique<WaylandWindow>(connection_, options, events,
                                                  options.Popup ? main_ : nullptr);
    if (!options.Popup) main_ = window.get();
    return window;
  }

  // The scale the compositor asks the gauge's surface to be drawn at; before
  // there is one, what the outputs say of theirs (see WaylandWindow).
  double DesktopScale() override {
    return main_ != nullptr ? main_->WantedScale() : OutputsScale();
  }

  std::vector<TRect> MonitorWorkAreas() override {
    std::vector<TRect> areas;
    for (const TMonitorArea& monitor : Monitors()) areas.push_back(monitor.WorkArea);
    return areas;
  }
  std::vector<TMonitorArea> Monitors() override {
    // In the coordinates of the gauge's window, which follow its scale.
    const double scale = main_ != nullptr ? main_->Scale() : OutputsScale();
    return MonitorsOf(connection_->Outputs().Places(), scale);
  }

 private:
  // Where the compositor tells each surface a fractional scale, an output's
  // own whole scale is only the ceiling of it: its mode over its logical
  // size is what the surface will be told.
  double OutputsScale() const {
    return connection_->Outputs().LargestScale(connection_->FractionalScales() != nullptr);
  }

  std::shared_ptr<WaylandConnection> connection_;
  // The layer surface that popups open from; it outlives them.
  WaylandWindow* main_ = nullptr;
};

}  // namespace
}  // namespace wayland

std::unique_ptr<IWindowBackend> ConnectWayland(IEventLoop& loop) {
  return std::make_unique<wayland::WaylandBackend>(loop);
}

}  // namespace ui
