// A Windows build holds one window system.

#include "ui/forms/application.h"
#include "ui/win32/backend.h"

namespace ui {

// A back end sees only the application's loop.
std::vector<TWindowSystem> WindowSystems() {
  return {{"win32", [](TApplication& application) { return ConnectWin32(application); }}};
}

}  // namespace ui
