// The window systems a Linux build holds. A Wayland session is served
// natively where its compositor offers layer surfaces; everywhere else, and
// under compositors without them (GNOME's, weston), the gauge goes through
// X11, as XWayland serves it there.

#include "ui/linux/window_systems.h"

#include "ui/forms/application.h"

namespace ui {

// A back end sees only the application's loop.
std::vector<TWindowSystem> WindowSystems() {
  return {{"wayland", [](TApplication& application) { return ConnectWayland(application); }},
          {"x11", [](TApplication& application) { return ConnectX11(application); }}};
}

}  // namespace ui
