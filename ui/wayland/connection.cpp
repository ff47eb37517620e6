#include "ui/wayland/connection.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "ui/input_codes.h"
#include "ui/program.h"

namespace ui::wayland {
namespace {

// The versions asked for: the oldest that has what is used, at most what
// the compositor offers. wl_compositor 4 has damage_buffer; wl_seat 5 the
// pointer's frame; layer-shell 4 on-demand keys. Outputs choose their own.
constexpr std::uint32_t kCompositorVersion = 4;
constexpr std::uint32_t kShmVersion = 1;
constexpr std::uint32_t kSeatVersion = 5;
constexpr std::uint32_t kWmBaseVersion = 2;
constexpr std::uint32_t kLayerShellVersion = 4;
constexpr int kCursorSize = 24;

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

WaylandConnection& Self(void* data) { return *static_cast<WaylandConnection*>(data); }

const wl_registry_listener kRegistryListener{
    [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
       std::uint32_t version) { Self(data).Global(registry, name, interface, version); },
    [](void* data, wl_registry*, std::uint32_t name) { Self(data).GlobalRemoved(name); },
};

const xdg_wm_base_listener kWmBaseListener{
    [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

const wl_seat_listener kSeatListener{
    [](void* data, wl_seat*, std::uint32_t capabilities) {
      Self(data).SeatCapabilities(capabilities);
    },
    [](void*, wl_seat*, const char*) {},
};

const wl_pointer_listener kPointerListener{
    [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
       wl_fixed_t y) { Self(data).PointerEnter(serial, surface, x, y); },
    [](void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
      Self(data).PointerLeave(surface);
    },
    [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
      Self(data).PointerMotion(x, y);
    },
    [](void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time, std::uint32_t button,
       std::uint32_t state) { Self(data).PointerButton(serial, time, button, state); },
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    [](void*, wl_pointer*) {},
    [](void*, wl_pointer*, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

const wl_keyboard_listener kKeyboardListener{
    [](void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
      Self(data).KeyboardKeymap(format, fd, size);
    },
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
       std::uint32_t state) { Self(data).KeyboardKey(key, state); },
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
       std::uint32_t locked,
       std::uint32_t group) { Self(data).KeyboardModifiers(depressed, latched, locked, group); },
    [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

constexpr TButtonCodes kButtons{.Left = BTN_LEFT, .Middle = BTN_MIDDLE, .Right = BTN_RIGHT};

TPointF PointOf(wl_fixed_t x, wl_fixed_t y) {
  return {static_cast<float>(wl_fixed_to_double(x)), static_cast<float>(wl_fixed_to_double(y))};
}

}  // namespace

WaylandConnection::WaylandConnection(IEventLoop& loop) : loop_(loop) {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  const char* socket = std::getenv("WAYLAND_SOCKET");
  // Without either, libwayland would try "wayland-0": a session that names
  // no compositor is not a Wayland session.
  if ((name == nullptr || *name == '\0') && (socket == nullptr || *socket == '\0')) {
    throw std::runtime_error("WAYLAND_DISPLAY is not set");
  }
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) {
    throw std::runtime_error(std::string("cannot connect to the Wayland compositor \"") +
                             (name != nullptr ? name : "") + "\"");
  }
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, this);
  // The globals, then what binding them sent back: the seat's capabilities,
  // the outputs' modes, names and places, and the usable area of each.
  wl_display_roundtrip(display_);
  outputs_.StartProbing(compositor_, layerShell_);
  wl_display_roundtrip(display_);
  const char* missing = compositor_ == nullptr   ? "wl_compositor"
                        : shm_ == nullptr        ? "wl_shm"
                        : layerShell_ == nullptr ? "layer surfaces (zwlr_layer_shell_v1)"
                                                 : nullptr;
  if (missing != nullptr) {
    outputs_.Clear();
    wl_display_disconnect(display_);
    throw std::runtime_error(std::string("the Wayland compositor offers no ") + missing);
  }
  xkbContext_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  loop_.AddEventSource(this);
}

WaylandConnection::~WaylandConnection() {
  loop_.RemoveEventSource(this);
  if (cursorSurface_ != nullptr) wl_surface_destroy(cursorSurface_);
  if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
  if (pointer_ != nullptr) wl_pointer_release(pointer_);
  if (keyboard_ != nullptr) wl_keyboard_release(keyboard_);
  outputs_.Clear();
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  if (layerShell_ != nullptr) zwlr_layer_shell_v1_destroy(layerShell_);
  if (wmBase_ != nullptr) xdg_wm_base_destroy(wmBase_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  wl_registry_destroy(registry_);
  wl_display_flush(display_);
  wl_display_disconnect(display_);
}

void WaylandConnection::Global(wl_registry* registry, std::uint32_t name, const char* interface,
                               std::uint32_t version) {
  const std::string kind(interface);
  if (kind == wl_compositor_interface.name) {
    if (version < kCompositorVersion) return;  // no damage in buffer pixels
    compositor_ =
        Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, kCompositorVersion);
  } else if (kind == wl_shm_interface.name) {
    shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, kShmVersion);
  } else if (kind == wl_seat_interface.name && seat_ == nullptr) {
    seat_ = Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
    wl_seat_add_listener(seat_, &kSeatListener, this);
  } else if (kind == wl_output_interface.name) {
    outputs_.Add(registry, name, version);
  } else if (kind == zxdg_output_manager_v1_interface.name) {
    outputs_.AddLayoutManager(registry, name, version);
  } else if (kind == xdg_wm_base_interface.name) {
    wmBase_ = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kWmBaseVersion);
    xdg_wm_base_add_listener(wmBase_, &kWmBaseListener, this);
  } else if (kind == zwlr_layer_shell_v1_interface.name) {
    layerShellVersion_ = std::min(version, kLayerShellVersion);
    layerShell_ = Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version,
                                            kLayerShellVersion);
  }
}

void WaylandConnection::GlobalRemoved(std::uint32_t name) { outputs_.Remove(name); }

void WaylandConnection::SeatCapabilities(std::uint32_t capabilities) {
  const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (hasPointer && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!hasPointer && pointer_ != nullptr) {
    wl_pointer_release(pointer_);
    pointer_ = nullptr;
    pointerSurface_ = nullptr;
  }
  if (hasKeyboard && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  } else if (!hasKeyboard && keyboard_ != nullptr) {
    wl_keyboard_release(keyboard_);
    keyboard_ = nullptr;
  }
}

void WaylandConnection::AddSurface(wl_surface* surface, ISurfaceListener* listener) {
  surfaces_[surface] = listener;
}

void WaylandConnection::RemoveSurface(wl_surface* surface) {
  const auto found = surfaces_.find(surface);
  if (found == surfaces_.end()) return;
  if (keyboardTaker_ == found->second) keyboardTaker_ = nullptr;
  if (pointerTaker_ == found->second) pointerTaker_ = nullptr;
  surfaces_.erase(found);
  if (pointerSurface_ == surface) pointerSurface_ = nullptr;
}

void WaylandConnection::ReleasePointer(ISurfaceListener* listener) {
  if (pointerTaker_ == listener) pointerTaker_ = nullptr;
}

void WaylandConnection::ReleaseKeyboard(ISurfaceListener* listener) {
  if (keyboardTaker_ == listener) keyboardTaker_ = nullptr;
}

ISurfaceListener* WaylandConnection::ListenerOf(wl_surface* surface) const {
  const auto found = surfaces_.find(surface);
  return found == surfaces_.end() ? nullptr : found->second;
}

void WaylandConnection::ShowCursor(std::uint32_t serial) {
  if (cursorTheme_ == nullptr) {
    cursorTheme_ = wl_cursor_theme_load(nullptr, kCursorSize, shm_);
    if (cursorTheme_ == nullptr) return;
  }
  wl_cursor* cursor = wl_cursor_theme_get_cursor(cursorTheme_, "default");
  if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
  if (cursor == nullptr || cursor->image_count == 0) return;
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (buffer == nullptr) return;
  if (cursorSurface_ == nullptr) cursorSurface_ = wl_compositor_create_surface(compositor_);
  wl_pointer_set_cursor(pointer_, serial, cursorSurface_,
                        static_cast<std::int32_t>(image->hotspot_x),
                        static_cast<std::int32_t>(image->hotspot_y));
  wl_surface_attach(cursorSurface_, buffer, 0, 0);
  wl_surface_damage_buffer(cursorSurface_, 0, 0, static_cast<std::int32_t>(image->width),
                           static_cast<std::int32_t>(image->height));
  wl_surface_commit(cursorSurface_);
}

void WaylandConnection::PointerEnter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                                     wl_fixed_t y) {
  pointerSurface_ = surface;
  pointerPosition_ = PointOf(x, y);
  // A surface that shows no cursor of its own would show none at all.
  ShowCursor(serial);
  if (ISurfaceListener* listener = ListenerOf(surface)) listener->PointerEntered(pointerPosition_);
}

void WaylandConnection::PointerLeave(wl_surface* surface) {
  if (pointerSurface_ == surface) pointerSurface_ = nullptr;
}

void WaylandConnection::PointerMotion(wl_fixed_t x, wl_fixed_t y) {
  pointerPosition_ = PointOf(x, y);
  if (ISurfaceListener* listener = ListenerOf(pointerSurface_)) {
    listener->PointerMoved(pointerPosition_);
  }
}

void WaylandConnection::PointerButton(std::uint32_t serial, std::uint32_t timeMs,
                                      std::uint32_t button, std::uint32_t state) {
  const auto which = ButtonOf(button, kButtons);
  if (!which) return;
  const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
  if (pressed) lastPressSerial_ = serial;
  ISurfaceListener* on = ListenerOf(pointerSurface_);
  if (pointerTaker_ != nullptr && on != nullptr && on != pointerTaker_) {
    const TPointF position = pointerTaker_->FromScreen(on->ToScreen(pointerPosition_));
    pointerTaker_->ButtonChanged(*which, pressed, Shift(), timeMs, position);
  } else if (on != nullptr) {
    on->ButtonChanged(*which, pressed, Shift(), timeMs, pointerPosition_);
  }
}

void WaylandConnection::KeyboardKeymap(std::uint32_t format, int fd, std::uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !xkbContext_) {
    ::close(fd);
    return;
  }
  void* text = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (text == MAP_FAILED) return;
  keymap_.reset(xkb_keymap_new_from_string(xkbContext_.get(), static_cast<const char*>(text),
                                           XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
  ::munmap(text, size);
  keyState_.reset(keymap_ ? xkb_state_new(keymap_.get()) : nullptr);
}

void WaylandConnection::KeyboardKey(std::uint32_t key, std::uint32_t state) {
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED || keyboardTaker_ == nullptr || !keyState_) return;
  // Evdev codes are 8 below the keymap's.
  keyboardTaker_->KeyPressed(MenuKeyOfKeysym(xkb_state_key_get_one_sym(keyState_.get(), key + 8)));
}

void WaylandConnection::KeyboardModifiers(std::uint32_t depressed, std::uint32_t latched,
                                          std::uint32_t locked, std::uint32_t group) {
  if (keyState_) xkb_state_update_mask(keyState_.get(), depressed, latched, locked, 0, 0, group);
}

TShiftState WaylandConnection::Shift() const {
  TShiftState shift;
  if (!keyState_) return shift;
  const auto active = [this](const char* name) {
    return xkb_state_mod_name_is_active(keyState_.get(), name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  shift.ssShift = active(XKB_MOD_NAME_SHIFT);
  shift.ssCtrl = active(XKB_MOD_NAME_CTRL);
  shift.ssAlt = active(XKB_MOD_NAME_ALT);
  return shift;
}

void WaylandConnection::Roundtrip() {
  if (wl_display_roundtrip(display_) < 0) CheckFailure();
}

int WaylandConnection::FileDescriptor() const { return wl_display_get_fd(display_); }

void WaylandConnection::DispatchPending(bool readable) {
  if (failed_) return;
  // The loop's wait found data: read it. The socket is read without
  // blocking, so a spurious wake costs nothing.
  if (readable && wl_display_prepare_read(display_) == 0 && wl_display_read_events(display_) < 0 &&
      errno != EAGAIN) {
    CheckFailure();
    return;
  }
  if (wl_display_dispatch_pending(display_) < 0) CheckFailure();
}

bool WaylandConnection::FlushAndCheckPending() {
  if (failed_) return false;
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    CheckFailure();
    return false;
  }
  // Events already read but not dispatched would wait for the next wake.
  if (wl_display_prepare_read(display_) != 0) return true;
  wl_display_cancel_read(display_);
  return false;
}

void WaylandConnection::CheckFailure() {
  if (failed_ || wl_display_get_error(display_) == 0) return;
  failed_ = true;
  std::fprintf(stderr, "%s: the connection to the Wayland compositor was lost\n", kProgramName);
  // Each window learns it once; a listener may leave the map as it hears.
  std::vector<ISurfaceListener*> listeners;
  for (const auto& [surface, listener] : surfaces_) listeners.push_back(listener);
  for (ISurfaceListener* listener : listeners) listener->ConnectionLost();
}

}  // namespace ui::wayland
