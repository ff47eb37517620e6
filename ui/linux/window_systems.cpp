// The window systems a Linux build holds. A Wayland session is served
// natively where its compositor offers layer surfaces; everywhere else, and
// under compositors without them (GNOME's, weston), the gauge goes through
// X11, as XWayland serves it there.

#include "ui/linux/window_systems.h"

namespace ui {

std::vector<TWindowSystem> WindowSystems() { return {{"wayland", &ConnectWayland}, {"x11", &ConnectX11}}; }

}  // namespace ui
