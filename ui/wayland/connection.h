#pragma once
/// The one connection to the Wayland compositor: the globals the windows
/// use, the outputs (see outputs.h), the seat's pointer and keyboard, and
/// the event source the loop waits on. Input goes to the window
/// whose surface it names; keys go to the window that holds the keyboard.

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ui/event_loop.h"
#include "ui/menu_key.h"
#include "ui/types.h"
#include "ui/wayland/outputs.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-shell-client.h"

struct wl_cursor_theme;

namespace ui::wayland {

/// What a window hears from the connection about its surface.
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

template <typename T, void (*Destroy)(T*)>
struct Deleter {
  void operator()(T* p) const {
    if (p != nullptr) Destroy(p);
  }
};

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
  wl_seat* Seat() const { return seat_; }
  xdg_wm_base* WmBase() const { return wmBase_; }
  zwlr_layer_shell_v1* LayerShell() const { return layerShell_; }
  std::uint32_t LayerShellVersion() const { return layerShellVersion_; }
  /// The serial of the last button press, which a popup's grab must name.
  std::uint32_t LastPressSerial() const { return lastPressSerial_; }
  WaylandOutputs& Outputs() { return outputs_; }
  const WaylandOutputs& Outputs() const { return outputs_; }
  bool Failed() const { return failed_; }

  /// Sends what is queued and waits until the compositor has answered it all.
  void Roundtrip();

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

  // IEventSource
  int FileDescriptor() const override;
  void DispatchPending(bool readable) override;
  bool FlushAndCheckPending() override;

  // The protocol's callbacks, as plain functions of this object.
  void Global(wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version);
  void GlobalRemoved(std::uint32_t name);
  void SeatCapabilities(std::uint32_t capabilities);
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
  void CheckFailure();

  IEventLoop& loop_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  xdg_wm_base* wmBase_ = nullptr;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  std::uint32_t layerShellVersion_ = 0;
  WaylandOutputs outputs_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_surface* pointerSurface_ = nullptr;
  TPointF pointerPosition_;
  std::uint32_t lastPressSerial_ = 0;
  std::unique_ptr<xkb_context, Deleter<xkb_context, xkb_context_unref>> xkbContext_;
  std::unique_ptr<xkb_keymap, Deleter<xkb_keymap, xkb_keymap_unref>> keymap_;
  std::unique_ptr<xkb_state, Deleter<xkb_state, xkb_state_unref>> keyState_;
  wl_cursor_theme* cursorTheme_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;
  std::map<wl_surface*, ISurfaceListener*> surfaces_;
  ISurfaceListener* keyboardTaker_ = nullptr;
  ISurfaceListener* pointerTaker_ = nullptr;
  bool failed_ = false;
};

}  // namespace ui::wayland
