#pragma once
/// The one connection to the Wayland compositor: the globals the windows
/// use, the outputs (see outputs.h), the seat (see seat.h), and the event
/// source the loop waits on.

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "fractional-scale-v1-client.h"
#include "ui/loop/event_loop.h"
#include "ui/wayland/outputs.h"
#include "ui/wayland/seat.h"
#include "viewporter-client.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace ui::wayland {

class WaylandConnection final : public IEventSource {
 public:
  /// Connects to the compositor named by WAYLAND_DISPLAY and registers with
  /// `loop`. Throws std::runtime_error when there is none, or
  /// when it offers no layer surfaces.
  explicit WaylandConnection(IEventLoop& loop);
  ~WaylandConnection() override;
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  IEventLoop& Loop() const { return loop_; }
  wl_display* Display() const { return display_; }
  wl_compositor* Compositor() const { return compositor_; }
  wl_shm* Shm() const { return shm_; }
  WaylandSeat& Seat() { return *seat_; }
  xdg_wm_base* WmBase() const { return wmBase_; }
  zwlr_layer_shell_v1* LayerShell() const { return layerShell_; }
  std::uint32_t LayerShellVersion() const { return layerShellVersion_; }
  /// Null when the compositor offers none: then a buffer shows at a whole
  /// buffer scale.
  wp_viewporter* Viewporter() const { return viewporter_; }
  /// The compositor tells each surface its scale, fractional or not; null
  /// unless it does and a viewport can show a buffer at that scale.
  wp_fractional_scale_manager_v1* FractionalScales() const {
    return viewporter_ != nullptr ? fractionalScales_ : nullptr;
  }
  WaylandOutputs& Outputs() { return outputs_; }
  const WaylandOutputs& Outputs() const { return outputs_; }
  bool Failed() const { return failed_; }

  /// Sends what is queued and waits until the compositor has answered it all.
  void Roundtrip();

  // IEventSource
  int FileDescriptor() const override;
  void DispatchPending(bool readable) override;
  bool FlushAndCheckPending() override;

  // The protocol's callbacks, as plain functions of this object.
  void Global(wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version);
  void GlobalRemoved(std::uint32_t name);

 private:
  void CheckFailure();

  IEventLoop& loop_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  xdg_wm_base* wmBase_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  std::uint32_t layerShellVersion_ = 0;
  wp_viewporter* viewporter_ = nullptr;
  wp_fractional_scale_manager_v1* fractionalScales_ = nullptr;
  WaylandOutputs outputs_;
  // Made before the globals are bound, and let go before the display.
  std::unique_ptr<WaylandSeat> seat_;
  bool failed_ = false;
};

}  // namespace ui::wayland
