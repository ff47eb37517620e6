#pragma once
/// The compositor's outputs as they come, change and go: each one's name,
/// its place in the compositor's space, its usable area, its scale and its
/// refresh. The usable area is what a layer surface anchored to every edge
/// is given: each output keeps such a surface, never shown, whose
/// configure events follow the panels as they come and go.

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ui/core/types.h"
#include "ui/wayland/output_layout.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

namespace ui::wayland {

/// Told of every change, after it is whole (the output's done).
class IOutputsListener {
 public:
  virtual ~IOutputsListener() = default;
  /// An output became known, or one changed its place, size, usable area,
  /// mode or scale.
  virtual void OutputsChanged() = 0;
  /// `output` is going; its handle is still valid during the call and
  /// never after.
  virtual void OutputRemoved(wl_output* output) = 0;
};

class WaylandOutputs;

/// One output. What the compositor sends is gathered and takes effect at
/// its done event.
struct Output {
  WaylandOutputs* Owner = nullptr;
  wl_output* Handle = nullptr;
  std::uint32_t Name = 0;  // the registry's name for the global
  /// The compositor's name for it ("HEADLESS-1", "DP-2"); empty until told.
  std::string Connector;
  /// The current mode's refresh in millihertz; 0 when not told.
  std::int32_t RefreshMilliHz = 0;
  /// Device pixels a surface pixel takes on it, across and down.
  std::int32_t Scale = 1;
  /// Its mode's pixels per unit of its logical size, which a compositor
  /// that scales by fractions shows at; its Scale where not known.
  double ModeScale = 1;
  /// Its place and size in the compositor's space, and its usable size.
  TRect Logical;
  int UsableWidth = 0;
  int UsableHeight = 0;
  /// Whether everything above has been told once: only then is it shown to anyone.
  bool Ready() const { return done_ && probed_; }
  using TState = std::tuple<std::string, std::int32_t, std::int32_t, TRect, int, int>;
  TState State() const {
    return {Connector, RefreshMilliHz, Scale, Logical, UsableWidth, UsableHeight};
  }

  // What arrives, kept until done.
  TRect geometry_;  // position, and the mode's size
  std::int32_t transform_ = WL_OUTPUT_TRANSFORM_NORMAL;
  std::int32_t pendingScale_ = 1;
  std::int32_t pendingRefresh_ = 0;
  std::string pendingConnector_;
  std::string xdgName_;
  bool hasXdgPosition_ = false;
  TRect xdgLogical_;
  bool done_ = false;
  bool probed_ = false;
  std::uint32_t version_ = 0;
  // What listeners were last told of it.
  std::optional<TState> told_;
  zxdg_output_v1* xdg_ = nullptr;
  wl_surface* probeSurface_ = nullptr;
  zwlr_layer_surface_v1* probe_ = nullptr;
};

class WaylandOutputs {
 public:
  WaylandOutputs() = default;
  ~WaylandOutputs();
  WaylandOutputs(const WaylandOutputs&) = delete;
  WaylandOutputs& operator=(const WaylandOutputs&) = delete;

  /// Lets every output go; the connection does so before it closes.
  void Clear();

  void AddListener(IOutputsListener* listener);
  void RemoveListener(IOutputsListener* listener);

  /// The registry offers an output, or the logical layout's manager.
  void Add(wl_registry* registry, std::uint32_t name, std::uint32_t version);
  void AddLayoutManager(wl_registry* registry, std::uint32_t name, std::uint32_t version);
  /// With these the outputs learn their usable areas; given once both are
  /// bound, outputs bound before learn theirs then.
  void StartProbing(wl_compositor* compositor, zwlr_layer_shell_v1* layerShell);
  /// The registry's global `name` went; false when it was no output.
  bool Remove(std::uint32_t name);

  const Output* Find(wl_output* handle) const;
  /// The outputs that are ready, in the order the compositor announced them.
  std::vector<const Output*> Ready() const;
  /// Each ready output as the layout needs it, in the same order.
  std::vector<TOutputPlace> Places() const;
  /// The largest scale of any output: its whole Scale, or its ModeScale
  /// when `fractional`.
  double LargestScale(bool fractional) const;

  // The protocol's callbacks.
  void Geometry(Output& output, std::int32_t x, std::int32_t y, std::int32_t transform);
  void Mode(Output& output, std::uint32_t flags, std::int32_t width, std::int32_t height,
            std::int32_t refresh);
  void Done(Output& output);
  void ProbeConfigured(Output& output, std::uint32_t serial, std::uint32_t width,
                       std::uint32_t height);
  void ProbeClosed(Output& output);

 private:
  void Follow(Output& output);
  static void DestroyProbe(Output& output);
  static void Destroy(Output& output);

  void TellChanged();

  std::vector<IOutputsListener*> listeners_;
  // An output went since listeners were last told.
  bool removed_ = false;
  wl_compositor* compositor_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  zxdg_output_manager_v1* layoutManager_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace ui::wayland
