#pragma once
/// The context menu while it is open, alike on every window system: a popup
/// window of the back end showing the shared painter's card, holding the
/// pointer and the keyboard, and the tracker's rules for what ends it.

#include "ui/forms/application.h"
#include "ui/forms/popup_menu.h"

namespace ui {

/// Opens `menu` with its corner at a screen point (kept inside the work area
/// under it) and runs the application's loop until a choice, a dismissal or
/// the quit request ends it. Timers keep firing meanwhile. The card is drawn
/// at `scale` device pixels per logical one, as the window it opens from.
TMenuOutcome RunContextMenu(TApplication& application, TPopupMenu& menu, int screenX, int screenY,
                            double scale = 1);

}  // namespace ui
