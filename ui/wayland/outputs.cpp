/*
 * Keeps one Output for each wl_output global the registry offers, gathers the compositor's events
 * for it into pending fields, and applies them at done, when the connector, scale, refresh and
 * logical rectangle are settled. Each output also gets an xdg-output object once the layout
 * manager is bound, and a hidden layer surface once both the compositor and the layer shell are
 * known; that surface's configure size becomes the usable area. An output is ready only after its
 * first done and its first configure or close. TellChanged compares each ready output with what
 * listeners were last told, and calls them only on a real change or a removal.
 */
#include "ui/wayland/outputs.h"

#include <algorithm>

namespace ui::wayland {
namespace {

// wl_output 4 names the output itself; before, xdg-output's 2 does. A
// wl_output of 3 and up is released, not just forgotten.
constexpr std::uint32_t kOutputVersion = 4;
// Binding never asks for more than this; a compositor that offers less is bound at its own
// version.
constexpr std::uint32_t kLayoutManagerVersion = 3;

// Every listener here is registered with the Output as its data, so each callback recovers the
// Output this way. The Output is heap-held and its proxies are destroyed before it goes, so this
// pointer stays valid for every event.
Output& Of(void* data) { return *static_cast<Output*>(data); }

// Slots follow the protocol's event order: geometry, mode, done, scale, name, description.
// Geometry keeps only position and transform, dropping make, model and physical size, and
// description is ignored.
const wl_output_listener kOutputListener{
    [](void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
       std::int32_t, const char*, const char*,
       std::int32_t transform) { Of(data).Owner->Geometry(Of(data), x, y, transform); },
    [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
       std::int32_t refresh) { Of(data).Owner->Mode(Of(data), flags, width, height, refresh); },
    [](void* data, wl_output*) { Of(data).Owner->Done(Of(data)); },
    [](void* data, wl_output*, std::int32_t factor) {
      // A factor of zero or below is ignored, so the pending scale keeps its last value, 1 at
      // first.
      if (factor > 0) Of(data).pendingScale_ = factor;
    },
    [](void* data, wl_output*, const char* name) { Of(data).pendingConnector_ = name; },
    [](void*, wl_output*, const char*) {},
};

// Only the position event sets hasXdgPosition_. Done therefore uses the xdg rectangle only after
// both a position and a positive width have arrived.
const zxdg_output_v1_listener kLayoutListener{
    [](void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
      Output& output = Of(data);
      output.xdgLogical_.X = x;
      output.xdgLogical_.Y = y;
      output.hasXdgPosition_ = true;
    },
    [](void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
      Of(data).xdgLogical_.Width = width;
      Of(data).xdgLogical_.Height = height;
    },
    // Up to version 2 the logical layout has a done of its own; from 3 on
    // the output's done covers it.
    [](void* data, zxdg_output_v1*) { Of(data).Owner->Done(Of(data)); },
    [](void* data, zxdg_output_v1*, const char* name) { Of(data).xdgName_ = name; },
    [](void*, zxdg_output_v1*, const char*) {},
};

// The probe's configure and closed events are forwarded to the owner, which acks the configure or
// tears the probe down.
const zwlr_layer_surface_v1_listener kProbeListener{
    [](void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
       std::uint32_t height) { Of(data).Owner->ProbeConfigured(Of(data), serial, width, height); },
    [](void* data, zwlr_layer_surface_v1*) { Of(data).Owner->ProbeClosed(Of(data)); },
};

// Does nothing without a manager or when the output already has its xdg object. Add and
// AddLayoutManager can therefore both call it, in either order, and each output gets at most one.
void StartLayout(zxdg_output_manager_v1* manager, Output& output) {
  if (manager == nullptr || output.xdg_ != nullptr) return;
  output.xdg_ = zxdg_output_manager_v1_get_xdg_output(manager, output.Handle);
  zxdg_output_v1_add_listener(output.xdg_, &kLayoutListener, &output);
}

}  // namespace

WaylandOutputs::~WaylandOutputs() { Clear(); }

// Listeners are not told that these outputs go. compositor_ and layerShell_ stay set.
void WaylandOutputs::Clear() {
  for (const auto& output : outputs_) Destroy(*output);
  outputs_.clear();
  if (layoutManager_ != nullptr) zxdg_output_manager_v1_destroy(layoutManager_);
  layoutManager_ = nullptr;
}

// Duplicates are kept and each copy is called; RemoveListener erases every copy.
void WaylandOutputs::AddListener(IOutputsListener* listener) { listeners_.push_back(listener); }

void WaylandOutputs::RemoveListener(IOutputsListener* listener) {
  std::erase(listeners_, listener);
}

// The Output is heap-allocated so its address, given as listener data, stays fixed while outputs_
// grows.
void WaylandOutputs::Add(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
  auto output = std::make_unique<Output>();
  output->Owner = this;
  output->Name = name;
  output->version_ = std::min(version, kOutputVersion);
  output->Handle = static_cast<wl_output*>(
      wl_registry_bind(registry, name, &wl_output_interface, output->version_));
  wl_output_add_listener(output->Handle, &kOutputListener, output.get());
  StartLayout(layoutManager_, *output);
  // Until StartProbing has given both globals, the output waits; StartProbing's loop follows it
  // then.
  if (compositor_ != nullptr && layerShell_ != nullptr) Follow(*output);
  outputs_.push_back(std::move(output));
}

void WaylandOutputs::AddLayoutManager(wl_registry* registry, std::uint32_t name,
                                      std::uint32_t version) {
  // A second manager global is ignored.
  if (layoutManager_ != nullptr) return;
  layoutManager_ = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
      registry, name, &zxdg_output_manager_v1_interface, std::min(version, kLayoutManagerVersion)));
  // Outputs bound before the manager get their xdg objects now.
  for (const auto& output : outputs_) StartLayout(layoutManager_, *output);
}

void WaylandOutputs::StartProbing(wl_compositor* compositor, zwlr_layer_shell_v1* layerShell) {
  compositor_ = compositor;
  layerShell_ = layerShell;
  // With either global missing, no probe is made, so probed_ stays false and no output becomes
  // ready.
  if (compositor_ == nullptr || layerShell_ == nullptr) return;
  for (const auto& output : outputs_) Follow(*output);
}

void WaylandOutputs::Follow(Output& output) {
  // Skips an output that has a live probe or has already been probed, so a probe the compositor
  // closed is not made again.
  if (output.probe_ != nullptr || output.probed_) return;
  // Anchored to every edge with no size of its own, it is configured to
  // fill what the panels leave; with no buffer it never shows.
  output.probeSurface_ = wl_compositor_create_surface(compositor_);
  output.probe_ =
      zwlr_layer_shell_v1_get_layer_surface(layerShell_, output.probeSurface_, output.Handle,
                                            ZWLR_LAYER_SHELL_V1_LAYER_TOP, "cpu-gauge-probe");
  zwlr_layer_surface_v1_add_listener(output.probe_, &kProbeListener, &output);
  zwlr_layer_surface_v1_set_anchor(
      output.probe_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  zwlr_layer_surface_v1_set_size(output.probe_, 0, 0);
  // This first commit carries no buffer and is what asks for the first configure, which
  // ProbeConfigured acks.
  wl_surface_commit(output.probeSurface_);
}

// The Output is moved out first, so Find no longer returns it while listeners run. OutputRemoved
// comes before Destroy, so the handle is still live during those calls. The listeners_ copy lets
// one of them remove itself. removed_ makes TellChanged call listeners even when no remaining
// output changed.
bool WaylandOutputs::Remove(std::uint32_t name) {
  const auto gone = std::find_if(outputs_.begin(), outputs_.end(),
                                 [name](const auto& output) { return output->Name == name; });
  if (gone == outputs_.end()) return false;
  std::unique_ptr<Output> output = std::move(*gone);
  outputs_.erase(gone);
  const std::vector<IOutputsListener*> listeners = listeners_;
  for (IOutputsListener* listener : listeners) listener->OutputRemoved(output->Handle);
  Destroy(*output);
  removed_ = true;
  TellChanged();
  return true;
}

// Both pointers are nulled, so a second call, from Destroy after ProbeClosed, does nothing. The
// layer surface goes before the wl_surface it was made from.
void WaylandOutputs::DestroyProbe(Output& output) {
  if (output.probe_ != nullptr) zwlr_layer_surface_v1_destroy(output.probe_);
  if (output.probeSurface_ != nullptr) wl_surface_destroy(output.probeSurface_);
  output.probe_ = nullptr;
  output.probeSurface_ = nullptr;
}

// Children go before the wl_output they were made from: first the probe, then the xdg object.
void WaylandOutputs::Destroy(Output& output) {
  DestroyProbe(output);
  if (output.xdg_ != nullptr) zxdg_output_v1_destroy(output.xdg_);
  output.xdg_ = nullptr;
  if (output.version_ >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(output.Handle);
  } else {
    wl_output_destroy(output.Handle);
  }
}

// Linear search by proxy; null for an unknown or already removed handle.
const Output* WaylandOutputs::Find(wl_output* handle) const {
  const auto found = std::find_if(outputs_.begin(), outputs_.end(), [handle](const auto& output) {
    return output->Handle == handle;
  });
  return found == outputs_.end() ? nullptr : found->get();
}

std::vector<const Output*> WaylandOutputs::Ready() const {
  std::vector<const Output*> ready;
  for (const auto& output : outputs_) {
    if (output->Ready()) ready.push_back(output.get());
  }
  return ready;
}

std::vector<TOutputPlace> WaylandOutputs::Places() const {
  std::vector<TOutputPlace> places;
  for (const Output* output : Ready()) {
    places.push_back(
        {output->Connector, output->Logical, output->UsableWidth, output->UsableHeight});
  }
  return places;
}

// Scans every output, ready or not. With no outputs, or all of them at 0, the result is 1. For
// example, Scales 1 and 2 give 2, and ModeScales 1.25 and 1.5 give 1.5 when fractional.
double WaylandOutputs::LargestScale(bool fractional) const {
  double largest = 0;
  for (const auto& output : outputs_) {
    largest = std::max(largest, fractional ? output->ModeScale : output->Scale);
  }
  return largest > 0 ? largest : 1;
}

// Only stored; the values take effect at the next Done.
void WaylandOutputs::Geometry(Output& output, std::int32_t x, std::int32_t y,
                              std::int32_t transform) {
  output.geometry_.X = x;
  output.geometry_.Y = y;
  output.transform_ = transform;
}

void WaylandOutputs::Mode(Output& output, std::uint32_t flags, std::int32_t width,
                          std::int32_t height, std::int32_t refresh) {
  // A mode without the current flag is ignored entirely.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  output.geometry_.Width = width;
  output.geometry_.Height = height;
  output.pendingRefresh_ = refresh;
  // Without a done event of its own, each mode is whole.
  if (output.version_ < WL_OUTPUT_DONE_SINCE_VERSION) Done(output);
}

// Connector prefers wl_output's own name and otherwise takes xdg's; either may still be empty.
// When the xdg rectangle is not usable, the logical rectangle is derived from the current mode and
// the newly applied Scale.
void WaylandOutputs::Done(Output& output) {
  output.Connector = !output.pendingConnector_.empty() ? output.pendingConnector_ : output.xdgName_;
  output.Scale = output.pendingScale_;
  output.RefreshMilliHz = output.pendingRefresh_;
  const bool turned = output.transform_ % 2 == 1;  // 90 and 270, flipped or not
  output.Logical =
      output.hasXdgPosition_ && output.xdgLogical_.Width > 0
          ? output.xdgLogical_
          : LogicalFromMode(output.geometry_.X, output.geometry_.Y, output.geometry_.Width,
                            output.geometry_.Height, output.Scale, turned);
  // When ScaleFromMode gives no value, the whole Scale is used.
  output.ModeScale =
      ScaleFromMode(output.geometry_.Width, output.geometry_.Height, output.Logical.Width, turned)
          .value_or(output.Scale);
  // done_ never goes back to false, so each later done re-applies what is pending and notifies at
  // once.
  output.done_ = true;
  TellChanged();
}

// Each configure is acked before its size is used. A later configure, for example when a panel
// appears, updates the usable size, and TellChanged notifies only if the state differs.
void WaylandOutputs::ProbeConfigured(Output& output, std::uint32_t serial, std::uint32_t width,
                                     std::uint32_t height) {
  zwlr_layer_surface_v1_ack_configure(output.probe_, serial);
  output.UsableWidth = static_cast<int>(width);
  output.UsableHeight = static_cast<int>(height);
  output.probed_ = true;
  TellChanged();
}

void WaylandOutputs::ProbeClosed(Output& output) {
  // The output is going, or the compositor will not say: the whole output
  // stands in for its usable area.
  DestroyProbe(output);
  // Still counts as probed, so the output can become ready. The usable size keeps its last
  // configured values, 0 if none came.
  output.probed_ = true;
  TellChanged();
}

// Only ready outputs are compared. told_ starts empty, so an output's first ready state always
// counts as a change. A later configure that repeats the same size calls no one.
void WaylandOutputs::TellChanged() {
  bool changed = false;
  for (const auto& output : outputs_) {
    if (!output->Ready()) continue;
    const Output::TState now = output->State();
    if (output->told_ == now) continue;
    output->told_ = now;
    changed = true;
  }
  // A removal is a change whatever the others did.
  if (!changed && !removed_) return;
  removed_ = false;
  // The copy lets a listener add or remove listeners while being called.
  const std::vector<IOutputsListener*> listeners = listeners_;
  for (IOutputsListener* listener : listeners) listener->OutputsChanged();
}

}  // namespace ui::wayland
