#pragma once
/// Keys as the context menu understands them, from the server's keymap.

#include <xcb/xcb.h>

#include "ui/backend/menu_key.h"

namespace ui::x11 {

class XConnection;

/// The menu key a key code stands for under the server's present keymap.
TMenuKey MenuKeyOf(XConnection& connection, xcb_keycode_t keycode);

/// Takes every key press until released; false when another client holds the keyboard.
bool GrabKeyboard(XConnection& connection, xcb_window_t window);
void UngrabKeyboard(XConnection& connection);

}  // namespace ui::x11
