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

/// An XWindow seen through the interface, its reports passed on.
class X11BackendWindow final : public IBackendWindow, private IWindowClient {
 public:
  X11BackendWindow(std::shared_ptr<XConnection> connection, const TWindowOptions& options,
                   IWindowEvents& events)
      : events_(events), window_(std::move(connection), WindowOptionsFor(options), *this) {}

  TRect Bounds() const override { return window_.Bounds(); }
  std::uint8_t OutlineAlpha() const override { return window_.OutlineAlpha(); }
  void SetReach(const std::vector<TRunList>& pressable,
                const std::vector<TRunList>& shown) override {
    window_.SetReach(pressable, shown);
  }
  void Present(const std::uint8_t* pixels, int stride, const std::vector<TRect>& changed,
               const std::vector<TRect>& outlineChanged) override {
    window_.Update(pixels, stride, changed, outlineChanged);
  }
  std::uint8_t* PictureMemory() override { return window_.Picture(); }
  bool ReadyToDraw() const override { return window_.PictureFree(); }
  void Show() override { window_.Show(); }
  void Move(int left, int top) override { window_.Move(left, top); }
  std::optional<TPointF> PointerInWindow() const override { return window_.PointerInWindow(); }
  bool CapturePointer() override { return window_.GrabPointer(); }
  void ReleasePointer() override { window_.UngrabPointer(); }

 private:
  static WindowOptions WindowOptionsFor(const TWindowOptions& options) {
    WindowOptions x;
    x.Bounds = options.Bounds;
    x.Title = options.Title;
    x.StayOnTop = options.StayOnTop;
    x.Popup = options.Popup;
    return x;
  }

  void WindowPress(TMouseButton button, TShiftState shift, TPointF client, TScreenPoint) override {
    events_.WindowPress(button, shift, client);
  }
  void WindowRelease(TMouseButton button, TShiftState shift, TPointF client,
                     TScreenPoint) override {
    events_.WindowRelease(button, shift, client);
  }
  void WindowMotion(TShiftState shift, TPointF client, TScreenPoint screen) override {
    events_.WindowMotion(shift, client, screen.X, screen.Y);
  }
  void WindowCloseRequest() override { events_.WindowCloseRequest(); }
  void WindowConnectionLost() override { events_.WindowSystemLost(); }
  void WindowSeenChanged(bool seen) override { events_.WindowSeenChanged(seen); }
  void WindowRefreshChanged(std::optional<std::chrono::nanoseconds> period) override {
    events_.WindowRefreshChanged(period);
  }

  IWindowEvents& events_;
  XWindow window_;
};

class X11Backend final : public IWindowBackend {
 public:
  explicit X11Backend(TApplication& application)
      : application_(application), connection_(XConnection::Acquire(application)) {}

  TRect PrimaryWorkArea() override { return PrimaryMonitorWorkArea(*connection_); }

  std::unique_ptr<IBackendWindow> MakeWindow(const TWindowOptions& options,
                                             IWindowEvents& events) override {
    return std::make_unique<X11BackendWindow>(connection_, options, events);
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

std::unique_ptr<IWindowBackend> MakeWindowBackend(TApplication& application) {
  return std::make_unique<x11::X11Backend>(application);
}

}  // namespace ui
