#pragma once
/// The context menu on screen: an override-redirect popup that holds the
/// pointer and the keyboard while its own loop runs.

#include <memory>
#include <optional>

#include "ui/application.h"
#include "ui/menus.h"
#include "ui/popup_menu.h"
#include "ui/types.h"
#include "ui/window_backend.h"

namespace ui::x11 {

class XConnection;

/// Opens `menu` with its corner at a screen point (kept inside the work area
/// under it) and runs the application's loop until a choice, a dismissal or
/// the quit request ends it. Timers keep firing meanwhile.
TMenuOutcome RunPopupMenu(std::shared_ptr<XConnection> connection, TApplication& application,
                          TPopupMenu& menu, int screenX, int screenY);

}  // namespace ui::x11
