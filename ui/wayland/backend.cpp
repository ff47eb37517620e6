// The Wayland side of the window interface. Wayland gives a client no
// global coordinates and no primary monitor: this back end's "screen" is
// the usable area of the output the compositor puts the gauge on, its
// origin at that area's top-left corner, learned from the compositor itself.

#include <memory>
#include <stdexcept>

#include "ui/application.h"
#include "ui/wayland/connection.h"
#include "ui/wayland/window.h"
#include "ui/window_backend.h"

namespace ui {
namespace wayland {
namespace {

/// Asks the compositor how large its usable area is: a layer surface
/// anchored to all four edges, with no size of its own, is configured to
/// fill it. It never gets a buffer, so it is never shown.
TRect ProbeUsableArea(WaylandConnection& connection) {
  struct Probe {
    bool Configured = false;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
  } probe;
  static const zwlr_layer_surface_v1_listener kListener{
      [](void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width,
         std::uint32_t height) {
        auto& p = *static_cast<Probe*>(data);
        p = {true, width, height};
        zwlr_layer_surface_v1_ack_configure(layer, serial);
      },
      [](void*, zwlr_layer_surface_v1*) {},
  };
  wl_surface* surface = wl_compositor_create_surface(connection.Compositor());
  zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(
      connection.LayerShell(), surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_TOP, "cpu-gauge-probe");
  zwlr_layer_surface_v1_add_listener(layer, &kListener, &probe);
  zwlr_layer_surface_v1_set_anchor(
      layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                 ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  zwlr_layer_surface_v1_set_size(layer, 0, 0);
  wl_surface_commit(surface);
  for (int i = 0; i < 5 && !probe.Configured && !connection.Failed(); ++i) connection.Roundtrip();
  zwlr_layer_surface_v1_destroy(layer);
  wl_surface_destroy(surface);
  if (!probe.Configured || probe.Width == 0 || probe.Height == 0) {
    throw std::runtime_error("the Wayland compositor gave no area for the window");
  }
  // In device pixels, as the gauge measures everything: the compositor's
  // units times the scale the gauge will show at.
  const int scale = connection.LargestScale();
  return {0, 0, static_cast<int>(probe.Width) * scale, static_cast<int>(probe.Height) * scale};
}

class WaylandBackend final : public IWindowBackend {
 public:
  explicit WaylandBackend(TApplication& application)
      : connection_(std::make_shared<WaylandConnection>(application)) {}

  TRect PrimaryWorkArea() override {
    if (!usableArea_) usableArea_ = ProbeUsableArea(*connection_);
    return *usableArea_;
  }

  std::unique_ptr<IBackendWindow> MakeWindow(const TWindowOptions& options,
                                             IWindowEvents& events) override {
    auto window = std::make_unique<WaylandWindow>(connection_, options, events,
                                                  options.Popup ? main_ : nullptr);
    if (!options.Popup) main_ = window.get();
    return window;
  }

  std::vector<TRect> MonitorWorkAreas() override { return {PrimaryWorkArea()}; }
  std::vector<TMonitorArea> Monitors() override {
    return {TMonitorArea{"", PrimaryWorkArea(), PrimaryWorkArea()}};
  }

 private:
  std::shared_ptr<WaylandConnection> connection_;
  std::optional<TRect> usableArea_;
  // The layer surface that popups open from; it outlives them.
  WaylandWindow* main_ = nullptr;
};

}  // namespace
}  // namespace wayland

std::unique_ptr<IWindowBackend> ConnectWayland(TApplication& application) {
  return std::make_unique<wayland::WaylandBackend>(application);
}

}  // namespace ui
