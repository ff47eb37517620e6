#pragma once
/// The context menu on Windows: a popup window of our own, like the X11 one,
/// because the system's menu (TrackPopupMenu) hands no outside press on, flips
/// instead of moving at the work area's edges, and under Wine with a window
/// manager closes again as soon as it opens.

#include "ui/application.h"
#include "ui/menus.h"
#include "ui/window_backend.h"
#include "ui/win32/message_source.h"

namespace ui::win32 {

/// Opens `menu` with its corner at a screen point (kept inside the work area
/// under it) and runs the application's loop until a choice, a dismissal or
/// the quit request ends it. Timers keep firing meanwhile.
TMenuOutcome RunMenuWindow(TApplication& application, MessageSource& messages, TPopupMenu& menu,
                           int screenX, int screenY);

}  // namespace ui::win32
