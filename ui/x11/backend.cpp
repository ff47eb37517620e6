// The X11 side of the window interface: the gauge's window, the work area
// from RandR and the window manager, and the override-redirect menu.

#include <memory>

#include "ui/application.h"
#include "ui/window_backend.h"
#include "ui/x11/connection.h"
#include "ui/x11/desktop.h"
#include "ui/x11/menu_window.h"
#include "ui/x11/window.h"

namespace ui {
namespace x11 {
namespace {

class X11Backend final : public IWindowBackend {
 public:
  explicit X11Backend(TApplication& application)
      : application_(application), connection_(XConnection::Acquire(application)) {}

  TRect PrimaryWorkArea() override { return PrimaryMonitorWorkArea(*connection_); }

  std::unique_ptr<IBackendWindow> MakeWindow(const TWindowOptions& options,
                                             IWindowEvents& events) override {
    return std::make_unique<XWindow>(connection_, options, events);
  }

  TMenuOutcome RunPopupMenu(TPopupMenu& menu, int screenX, int screenY) override {
    return x11::RunPopupMenu(connection_, application_, menu, screenX, screenY);
  }

 private:
  TApplication& application_;
  std::shared_ptr<XConnection> connection_;
};

}  // namespace
}  // namespace x11

std::vector<TWindowSystem> WindowSystems() {
  return {{"x11", [](TApplication& application) -> std::unique_ptr<IWindowBackend> {
             return std::make_unique<x11::X11Backend>(application);
           }}};
}

}  // namespace ui
