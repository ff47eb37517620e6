/*
 * Opens and owns the client connection to the Wayland compositor, binds the globals the windows
 * need, and serves its socket to the event loop. The constructor adds a registry listener whose
 * Global callback binds each interface it knows and hands seats and outputs to WaylandSeat and
 * WaylandOutputs. Two roundtrips then bring in the globals and what binding them sent back. The
 * loop works the socket through FileDescriptor, DispatchPending and FlushAndCheckPending, whose
 * errors go to CheckFailure. CheckFailure marks the connection failed once the display reports a
 * fatal error. The destructor lets go of the seat and the outputs, then each bound global, before
 * it disconnects.
 */
#include "ui/wayland/connection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "ui/core/program.h"

namespace ui::wayland {
namespace {

// The versions asked for: the oldest that has what is used, at most what
// the compositor offers. wl_compositor 4 has damage_buffer; layer-shell 4
// on-demand keys. The seat and the outputs choose their own.
constexpr std::uint32_t kCompositorVersion = 4;
constexpr std::uint32_t kShmVersion = 1;
constexpr std::uint32_t kWmBaseVersion = 2;
constexpr std::uint32_t kLayerShellVersion = 4;
constexpr std::uint32_t kViewporterVersion = 1;
constexpr std::uint32_t kFractionalScaleVersion = 1;

// Binds at the lower of the offered version and the wanted one, since binding above what the
// compositor advertises is a protocol error.
template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

WaylandConnection& Self(void* data) { return *static_cast<WaylandConnection*>(data); }

// In the order of wl_registry_listener: a global announced, then a global removed.
const wl_registry_listener kRegistryListener{
    [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
       std::uint32_t version) { Self(data).Global(registry, name, interface, version); },
    [](void* data, wl_registry*, std::uint32_t name) { Self(data).GlobalRemoved(name); },
};

// Answers every ping with a pong, as xdg_wm_base requires of a responsive client.
const xdg_wm_base_listener kWmBaseListener{
    [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

}  // namespace

WaylandConnection::WaylandConnection(IEventLoop& loop)
    : loop_(loop), seat_(std::make_unique<WaylandSeat>()) {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  const char* socket = std::getenv("WAYLAND_SOCKET");
  // Without either, libwayland would try "wayland-0": a session that names
  // no compositor is not a Wayland session.
  if ((name == nullptr || *name == '\0') && (socket == nullptr || *socket == '\0')) {
    throw std::runtime_error("WAYLAND_DISPLAY is not set");
  }
  // Passing nullptr lets libwayland read the same variables itself; `name` serves only the
  // message.
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) {
    throw std::runtime_error(std::string("cannot connect to the Wayland compositor \"") +
                             (name != nullptr ? name : "") + "\"");
  }
  registry_ = wl_display_get_registry(display_);
  // The listener is added before any roundtrip, so no announced global is missed.
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // The globals, then what binding them sent back: the seat's capabilities,
  // the outputs' modes, names and places, and the usable area of each.
  wl_display_roundtrip(display_);
  // The compositor and shm exist only after the first roundtrip, so this has to follow it.
  seat_->UseForCursor(compositor_, shm_);
  // What probing sends is answered by the second roundtrip.
  outputs_.StartProbing(compositor_, layerShell_);
  wl_display_roundtrip(display_);
  // Names the first of them missing; a wl_compositor older than version 4 counts as missing,
  // because Global skips it.
  const char* missing = compositor_ == nullptr   ? "wl_compositor"
                        : shm_ == nullptr        ? "wl_shm"
                        : layerShell_ == nullptr ? "layer surfaces (zwlr_layer_shell_v1)"
                                                 : nullptr;
  if (missing != nullptr) {
    // A throwing constructor runs no destructor, so this lets go by hand of what must go before
    // the display: the seat and the outputs.
    seat_.reset();
    outputs_.Clear();
    wl_display_disconnect(display_);
    throw std::runtime_error(std::string("the Wayland compositor offers no ") + missing);
  }
  // The connection joins the loop only once the constructor can no longer throw.
  loop_.AddEventSource(this);
}

WaylandConnection::~WaylandConnection() {
  // It leaves the loop first, so no dispatch reaches a half-torn-down connection.
  loop_.RemoveEventSource(this);
  seat_.reset();
  outputs_.Clear();
  if (layerShell_ != nullptr) zwlr_layer_shell_v1_destroy(layerShell_);
  if (fractionalScales_ != nullptr) wp_fractional_scale_manager_v1_destroy(fractionalScales_);
  if (viewporter_ != nullptr) wp_viewporter_destroy(viewporter_);
  if (wmBase_ != nullptr) xdg_wm_base_destroy(wmBase_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  wl_registry_destroy(registry_);
  // Flushing sends the destroy requests queued above before the socket closes.
  wl_display_flush(display_);
  wl_display_disconnect(display_);
}

void WaylandConnection::Global(wl_registry* registry, std::uint32_t name, const char* interface,
                               std::uint32_t version) {
  const std::string kind(interface);
  if (kind == wl_compositor_interface.name) {
    // Without damage_buffer the global is ignored, and the constructor reports it missing.
    if (version < kCompositorVersion) return;  // no damage in buffer pixels
    compositor_ =
        Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, kCompositorVersion);
  } else if (kind == wl_shm_interface.name) {
    shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, kShmVersion);
  } else if (kind == wl_seat_interface.name) {
    seat_->Bind(registry, name, version);
  } else if (kind == wl_output_interface.name) {
    outputs_.Add(registry, name, version);
  } else if (kind == zxdg_output_manager_v1_interface.name) {
    outputs_.AddLayoutManager(registry, name, version);
  } else if (kind == xdg_wm_base_interface.name) {
    wmBase_ = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kWmBaseVersion);
    xdg_wm_base_add_listener(wmBase_, &kWmBaseListener, this);
  } else if (kind == zwlr_layer_shell_v1_interface.name) {
    // Kept so that callers can tell whether requests of newer layer-shell versions may be sent.
    layerShellVersion_ = std::min(version, kLayerShellVersion);
    layerShell_ = Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version,
                                            kLayerShellVersion);
  } else if (kind == wp_viewporter_interface.name) {
    viewporter_ =
        Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, kViewporterVersion);
  } else if (kind == wp_fractional_scale_manager_v1_interface.name) {
    fractionalScales_ = Bind<wp_fractional_scale_manager_v1>(
        registry, name, &wp_fractional_scale_manager_v1_interface, version,
        kFractionalScaleVersion);
  }
}

// Only outputs are dropped when removed; other globals stay bound.
void WaylandConnection::GlobalRemoved(std::uint32_t name) { outputs_.Remove(name); }

void WaylandConnection::Roundtrip() {
  // A negative result means the exchange broke; CheckFailure decides from the display's error.
  if (wl_display_roundtrip(display_) < 0) CheckFailure();
}

int WaylandConnection::FileDescriptor() const { return wl_display_get_fd(display_); }

void WaylandConnection::DispatchPending(bool readable) {
  // After a failure nothing more is read or dispatched.
  if (failed_) return;
  // The loop's wait found data: read it. The socket is read without
  // blocking, so a spurious wake costs nothing.
  if (readable && wl_display_prepare_read(display_) == 0 && wl_display_read_events(display_) < 0 &&
      errno != EAGAIN) {
    CheckFailure();
    return;
  }
  // Runs the listeners of every queued event, the windows' included.
  if (wl_display_dispatch_pending(display_) < 0) CheckFailure();
}

bool WaylandConnection::FlushAndCheckPending() {
  if (failed_) return false;
  // EAGAIN means the socket's buffer is full; what is left goes out at a later flush.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    CheckFailure();
    return false;
  }
  // Events already read but not dispatched would wait for the next wake.
  if (wl_display_prepare_read(display_) != 0) return true;
  // A successful prepare_read has to be cancelled or read; the socket is read after the loop's
  // wait.
  wl_display_cancel_read(display_);
  return false;
}

void WaylandConnection::CheckFailure() {
  // Only a fatal display error counts, and it is reported once; a failed call without one leaves
  // the connection in use.
  if (failed_ || wl_display_get_error(display_) == 0) return;
  failed_ = true;
  std::fprintf(stderr, "%s: the connection to the Wayland compositor was lost\n", kProgramName);
  seat_->ConnectionLost();
}

}  // namespace ui::wayland
