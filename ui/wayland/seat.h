#pragma once
/// The seat: its pointer and keyboard, the cursor shown over our surfaces,
/// and where input goes. A press or a move goes to the window whose surface
/// it names, or to the one that took the pointer; keys go to the window
/// that holds the keyboard.

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <map>

#include "ui/backend/menu_key.h"
#include "ui/core/handle.h"
#include "ui/core/types.h"

struct wl_cursor_theme;

namespace ui::wayland {

/// What a window hears from the seat about its surface.
class ISurfaceListener {
 public:
  virtual ~ISurfaceListener() = default;
  virtual void PointerEntered(TPointF position) = 0;
  virtual void PointerMoved(TPointF position) = 0;
  /// A press or release at `position`, in this surface's coordinates,
  /// though it may lie outside it: the press of a grab.
  virtual void ButtonChanged(TMouseButton button, bool pressed, TShiftState shift,
                             std::uint32_t timeMs, TPointF position) = 0;
  virtual void KeyPressed(TMenuKey key) = 0;
  /// Between this surface's coordinates and those of the usable area.
  virtual TPointF ToScreen(TPointF client) const = 0;
  virtual TPointF FromScreen(TPointF screen) const = 0;
  /// The compositor went away; nothing sent from now on arrives.
  virtual void ConnectionLost() = 0;
};

class WaylandSeat {
 public:
  WaylandSeat();
  ~WaylandSeat();
  WaylandSeat(const WaylandSeat&) = delete;
  WaylandSeat& operator=(const WaylandSeat&) = delete;

  /// Binds the compositor's first seat; later ones are left alone.
  void Bind(wl_registry* registry, std::uint32_t name, std::uint32_t version);
  /// Where the cursor's surface and pictures come from, once the globals are known.
  void UseForCursor(wl_compositor* compositor, wl_shm* shm);

  /// Null when the compositor offers no seat.
  wl_seat* Get() const { return seat_; }
  /// The serial of the last button press, which a popup's grab must name.
  std::uint32_t LastPressSerial() const { return lastPressSerial_; }

  void AddSurface(wl_surface* surface, ISurfaceListener* listener);
  void RemoveSurface(wl_surface* surface);
  /// Presses go to `listener` until it lets go, wherever they are (a
  /// popup's grab: the compositor still sends those on our other surfaces
  /// to them).
  void TakePointer(ISurfaceListener* listener) { pointerTaker_ = listener; }
  void ReleasePointer(ISurfaceListener* listener);
  /// Keys go to `listener` until it lets go, whichever surface has the focus.
  void TakeKeyboard(ISurfaceListener* listener) { keyboardTaker_ = listener; }
  void ReleaseKeyboard(ISurfaceListener* listener);
  /// Tells every window that the compositor went away.
  void ConnectionLost();

  // The protocol's callbacks, as plain functions of this object.
  void Capabilities(std::uint32_t capabilities);
  void PointerEnter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  void PointerLeave(wl_surface* surface);
  void PointerMotion(wl_fixed_t x, wl_fixed_t y);
  void PointerButton(std::uint32_t serial, std::uint32_t timeMs, std::uint32_t button,
                     std::uint32_t state);
  void KeyboardKeymap(std::uint32_t format, int fd, std::uint32_t size);
  void KeyboardKey(std::uint32_t key, std::uint32_t state);
  void KeyboardModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                         std::uint32_t group);

 private:
  ISurfaceListener* ListenerOf(wl_surface* surface) const;
  TShiftState Shift() const;
  void ShowCursor(std::uint32_t serial);

  wl_seat* seat_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_surface* pointerSurface_ = nullptr;
  TPointF pointerPosition_;
  std::uint32_t lastPressSerial_ = 0;
  THandle<xkb_context, xkb_context_unref> xkbContext_;
  THandle<xkb_keymap, xkb_keymap_unref> keymap_;
  THandle<xkb_state, xkb_state_unref> keyState_;
  wl_cursor_theme* cursorTheme_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;
  std::map<wl_surface*, ISurfaceListener*> surfaces_;
  ISurfaceListener* keyboardTaker_ = nullptr;
  ISurfaceListener* pointerTaker_ = nullptr;
};

}  // namespace ui::wayland
