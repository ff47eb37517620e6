/*
 * Turns key codes into menu keys through the server's keymap, and grabs or releases the keyboard
 * for the menu.
 */
#include "ui/x11/keyboard.h"

#include "ui/backend/input_codes.h"
#include "ui/x11/connection.h"

namespace ui::x11 {
namespace {

xcb_keysym_t FirstKeysym(XConnection& connection, xcb_keycode_t keycode) {
  xcb_connection_t* c = connection.Get();
  // Each call asks the server for this one key code's row of keysyms; only its first entry is
  // used.
  auto reply = GetReply<xcb_get_keyboard_mapping_reply_t>(c, xcb_get_keyboard_mapping_reply,
                        xcb_get_keyboard_mapping(c, keycode, 1));
  // A failed reply or an empty row gives 0, which MenuKeyOfKeysym gets like any other keysym.
  if (!reply || xcb_get_keyboard_mapping_keysyms_length(reply.get()) < 1) return 0;
  return xcb_get_keyboard_mapping_keysyms(reply.get())[0];
}

}  // namespace

TMenuKey MenuKeyOf(XConnection& connection, xcb_keycode_t keycode) {
  return MenuKeyOfKeysym(FirstKeysym(connection, keycode));
}

bool GrabKeyboard(XConnection& connection, xcb_window_t window) {
  xcb_connection_t* c = connection.Get();
  // Both modes asynchronous: neither keyboard nor pointer events are held back while the grab
  // lasts.
  auto reply = GetReply<xcb_grab_keyboard_reply_t>(c, xcb_grab_keyboard_reply,
                        xcb_grab_keyboard(c, 1, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                          XCB_GRAB_MODE_ASYNC));
  return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

void UngrabKeyboard(XConnection& connection) {
  xcb_ungrab_keyboard(connection.Get(), XCB_CURRENT_TIME);
}

}  // namespace ui::x11
