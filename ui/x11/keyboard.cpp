#include "ui/x11/keyboard.h"

#include "ui/x11/connection.h"

namespace ui::x11 {
namespace {

// Keysyms from the X protocol's keysym table.
constexpr xcb_keysym_t kEscape = 0xff1b;
constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr xcb_keysym_t kKeypadEnter = 0xff8d;
constexpr xcb_keysym_t kUp = 0xff52;
constexpr xcb_keysym_t kDown = 0xff54;
constexpr xcb_keysym_t kKeypadUp = 0xff97;
constexpr xcb_keysym_t kKeypadDown = 0xff99;

xcb_keysym_t FirstKeysym(XConnection& connection, xcb_keycode_t keycode) {
  xcb_connection_t* c = connection.Get();
  auto reply = GetReply<xcb_get_keyboard_mapping_reply_t>(c, xcb_get_keyboard_mapping_reply,
                        xcb_get_keyboard_mapping(c, keycode, 1));
  if (!reply || xcb_get_keyboard_mapping_keysyms_length(reply.get()) < 1) return 0;
  return xcb_get_keyboard_mapping_keysyms(reply.get())[0];
}

}  // namespace

TMenuKey MenuKeyOf(XConnection& connection, xcb_keycode_t keycode) {
  switch (FirstKeysym(connection, keycode)) {
    case kEscape:
      return TMenuKey::Escape;
    case kReturn:
    case kKeypadEnter:
      return TMenuKey::Enter;
    case kUp:
    case kKeypadUp:
      return TMenuKey::Up;
    case kDown:
    case kKeypadDown:
      return TMenuKey::Down;
    default:
      return TMenuKey::Other;
  }
}

bool GrabKeyboard(XConnection& connection, xcb_window_t window) {
  xcb_connection_t* c = connection.Get();
  auto reply = GetReply<xcb_grab_keyboard_reply_t>(c, xcb_grab_keyboard_reply,
                        xcb_grab_keyboard(c, 1, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                          XCB_GRAB_MODE_ASYNC));
  return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

void UngrabKeyboard(XConnection& connection) {
  xcb_ungrab_keyboard(connection.Get(), XCB_CURRENT_TIME);
}

}  // namespace ui::x11
