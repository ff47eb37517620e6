/*
 * Binds one wl_seat and follows its capabilities, making or releasing the pointer and keyboard as
 * they come and go. Pointer events are matched to a window through the surface-to-listener map
 * that AddSurface fills. A press goes to that window or, while one holds the pointer, to the
 * taker, with its position converted through screen coordinates. Keys are translated with
 * xkbcommon from the keymap the compositor sends, and go only to the window holding the keyboard.
 * The cursor theme and surface are made on the first pointer entry and reused after that.
 */
#include "ui/wayland/seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <vector>

#include "ui/backend/input_codes.h"

namespace ui::wayland {
namespace {

// wl_seat 5 has the pointer's frame.
constexpr std::uint32_t kSeatVersion = 5;
// Pixel size passed to the cursor theme loader; the null theme name in ShowCursor asks for the
// default theme.
constexpr int kCursorSize = 24;

// The seat, pointer and keyboard listeners are all registered with this object as their data.
WaylandSeat& Self(void* data) { return *static_cast<WaylandSeat*>(data); }

const wl_seat_listener kSeatListener{
    [](void* data, wl_seat*, std::uint32_t capabilities) { Self(data).Capabilities(capabilities); },
    [](void*, wl_seat*, const char*) {},
};

// The slots after button take scroll and frame events and drop them, so no scrolling is delivered.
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

// Enter and leave are dropped, because keys go to whichever window took the keyboard, not to the
// focused surface. Repeat info is ignored too.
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

// A button that ButtonOf does not match against these codes gives no value, and PointerButton
// drops it.
constexpr TButtonCodes kButtons{.Left = BTN_LEFT, .Middle = BTN_MIDDLE, .Right = BTN_RIGHT};

// wl_fixed_t is 24.8 fixed point; for example, 256 becomes 1.0f.
TPointF PointOf(wl_fixed_t x, wl_fixed_t y) {
  return {static_cast<float>(wl_fixed_to_double(x)), static_cast<float>(wl_fixed_to_double(y))};
}

}  // namespace

WaylandSeat::WaylandSeat() = default;

// The seat goes last, after the pointer and keyboard obtained from it.
WaylandSeat::~WaylandSeat() {
  if (cursorSurface_ != nullptr) wl_surface_destroy(cursorSurface_);
  if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
  if (pointer_ != nullptr) wl_pointer_release(pointer_);
  if (keyboard_ != nullptr) wl_keyboard_release(keyboard_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
}

void WaylandSeat::Bind(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
  if (seat_ != nullptr) return;
  seat_ = static_cast<wl_seat*>(
      wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
  wl_seat_add_listener(seat_, &kSeatListener, this);
}

void WaylandSeat::UseForCursor(wl_compositor* compositor, wl_shm* shm) {
  compositor_ = compositor;
  shm_ = shm;
}

void WaylandSeat::ConnectionLost() {
  // Each window learns it once; a listener may leave the map as it hears.
  std::vector<ISurfaceListener*> listeners;
  for (const auto& [surface, listener] : surfaces_) listeners.push_back(listener);
  for (ISurfaceListener* listener : listeners) listener->ConnectionLost();
}

// Runs on every capabilities event, so it both creates and releases. A pointer offered twice is
// made once, and a keyboard that goes away is released and forgotten, keeping its keymap. Losing
// the pointer also forgets its surface, so later motion finds no listener.
void WaylandSeat::Capabilities(std::uint32_t capabilities) {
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

// A second call for the same surface replaces its listener.
void WaylandSeat::AddSurface(wl_surface* surface, ISurfaceListener* listener) {
  surfaces_[surface] = listener;
}

// A listener holding the pointer or keyboard loses it along with its surface, so no later event
// reaches a window that is gone.
void WaylandSeat::RemoveSurface(wl_surface* surface) {
  const auto found = surfaces_.find(surface);
  if (found == surfaces_.end()) return;
  if (keyboardTaker_ == found->second) keyboardTaker_ = nullptr;
  if (pointerTaker_ == found->second) pointerTaker_ = nullptr;
  surfaces_.erase(found);
  if (pointerSurface_ == surface) pointerSurface_ = nullptr;
}

void WaylandSeat::ReleasePointer(ISurfaceListener* listener) {
  if (pointerTaker_ == listener) pointerTaker_ = nullptr;
}

void WaylandSeat::ReleaseKeyboard(ISurfaceListener* listener) {
  if (keyboardTaker_ == listener) keyboardTaker_ = nullptr;
}

// Null for a surface not in the map; callers then deliver nothing.
ISurfaceListener* WaylandSeat::ListenerOf(wl_surface* surface) const {
  const auto found = surfaces_.find(surface);
  return found == surfaces_.end() ? nullptr : found->second;
}

// The theme is loaded on first use from the shm given to UseForCursor. A failed load leaves
// cursorTheme_ null and is tried again on the next entry. The "default" cursor is tried first,
// then "left_ptr", and only the first image is shown, so an animated cursor stays still. The
// surface is made the cursor at the image's hotspot, then given the buffer and committed.
void WaylandSeat::ShowCursor(std::uint32_t serial) {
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

void WaylandSeat::PointerEnter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                               wl_fixed_t y) {
  pointerSurface_ = surface;
  pointerPosition_ = PointOf(x, y);
  // A surface that shows no cursor of its own would show none at all.
  ShowCursor(serial);
  if (ISurfaceListener* listener = ListenerOf(surface)) listener->PointerEntered(pointerPosition_);
}

// Only the surface the pointer is on is forgotten; listeners hear no leave.
void WaylandSeat::PointerLeave(wl_surface* surface) {
  if (pointerSurface_ == surface) pointerSurface_ = nullptr;
}

// The position is kept even over an unknown surface.
void WaylandSeat::PointerMotion(wl_fixed_t x, wl_fixed_t y) {
  pointerPosition_ = PointOf(x, y);
  if (ISurfaceListener* listener = ListenerOf(pointerSurface_)) {
    listener->PointerMoved(pointerPosition_);
  }
}

// Unknown buttons return before the serial is kept, so LastPressSerial covers only the mapped
// buttons. A press over no known surface is dropped, even when a window holds the pointer.
void WaylandSeat::PointerButton(std::uint32_t serial, std::uint32_t timeMs, std::uint32_t button,
                                std::uint32_t state) {
  const auto which = ButtonOf(button, kButtons);
  if (!which) return;
  const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
  if (pressed) lastPressSerial_ = serial;
  ISurfaceListener* on = ListenerOf(pointerSurface_);
  // When a taker exists and the press lands on another known window, the position goes out through
  // that window's ToScreen and back through the taker's FromScreen. For example, if those were
  // plain offsets, (5,5) in a window at (100,40) would reach a taker at (90,30) as (15,15).
  if (pointerTaker_ != nullptr && on != nullptr && on != pointerTaker_) {
    const TPointF position = pointerTaker_->FromScreen(on->ToScreen(pointerPosition_));
    pointerTaker_->ButtonChanged(*which, pressed, Shift(), timeMs, position);
  } else if (on != nullptr) {
    on->ButtonChanged(*which, pressed, Shift(), timeMs, pointerPosition_);
  }
}

// The fd is closed on every path. The text is mapped read-only and private, and unmapped once
// compiled. If the compile fails, keymap_ and keyState_ become empty and keys are dropped until
// the next keymap. A context that failed to be made is tried again on each keymap.
void WaylandSeat::KeyboardKeymap(std::uint32_t format, int fd, std::uint32_t size) {
  // Made with the first keymap: a connection that ends at once, to a
  // compositor without layer surfaces, never loads xkbcommon's tables.
  if (!xkbContext_) xkbContext_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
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

// Releases are ignored and only presses reach the taker. For example, evdev code 1 is looked up as
// keycode 9.
void WaylandSeat::KeyboardKey(std::uint32_t key, std::uint32_t state) {
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED || keyboardTaker_ == nullptr || !keyState_) return;
  // Evdev codes are 8 below the keymap's.
  keyboardTaker_->KeyPressed(MenuKeyOfKeysym(xkb_state_key_get_one_sym(keyState_.get(), key + 8)));
}

// The depressed and latched layouts are passed as 0, and the group goes in as the locked layout.
void WaylandSeat::KeyboardModifiers(std::uint32_t depressed, std::uint32_t latched,
                                    std::uint32_t locked, std::uint32_t group) {
  if (keyState_) xkb_state_update_mask(keyState_.get(), depressed, latched, locked, 0, 0, group);
}

// Effective modifiers are used, so latched and locked ones count too. All three stay false until a
// keymap arrives.
TShiftState WaylandSeat::Shift() const {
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

}  // namespace ui::wayland
