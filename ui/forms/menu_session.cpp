#include "ui/forms/menu_session.h"

#include <memory>
#include <string>
#include <vector>

#include "ui/backend/window_system.h"
#include "ui/core/program.h"
#include "ui/loop/platform.h"
#include "ui/render/menu_painter.h"

namespace ui {
namespace {

std::vector<std::string> Labels(const TMenuTracker& tracker) {
  std::vector<std::string> labels;
  for (int i = 0; i < tracker.ItemCount(); ++i) labels.push_back(tracker.Item(i)->Text);
  return labels;
}

/// One open menu: its window, its look and its state.
class MenuSession final : public IWindowEvents {
 public:
  MenuSession(IWindowBackend& windowSystem, TPopupMenu& menu, int x, int y, double scale)
      : tracker_(menu), painter_(Labels(tracker_), scale) {
    const std::vector<TRect> workAreas = windowSystem.MonitorWorkAreas();
    const TPointF corner = PlaceMenu({static_cast<float>(x), static_cast<float>(y)},
                                     static_cast<float>(painter_.Width()),
                                     static_cast<float>(painter_.Height()), workAreas);
    TWindowOptions options;
    options.Bounds = {static_cast<int>(corner.X), static_cast<int>(corner.Y), painter_.Width(),
                      painter_.Height()};
    options.Title = std::string(kProgramName) + " menu";
    options.StayOnTop = true;
    options.Popup = true;
    window_ = windowSystem.MakeWindow(options, *this);
    Repaint();
    window_->Show();
    // Every press, also one on the gauge or another program, and every key
    // come here while the menu is open.
    window_->CapturePointer();
    window_->CaptureKeyboard();
  }

  ~MenuSession() override {
    if (!lost_) {
      window_->ReleaseKeyboard();
      window_->ReleasePointer();
    }
  }

  bool Closed() const { return tracker_.Closed(); }
  TMenuOutcome Outcome() const { return tracker_.Outcome(); }

  void WindowPress(TMouseButton button, TShiftState shift, TPointF client) override {
    const bool outside = client.X < 0 || client.Y < 0 || client.X >= painter_.Width() ||
                         client.Y >= painter_.Height();
    const TRect bounds = window_->Bounds();
    tracker_.PressAt(button, shift, outside, painter_.ItemAt(client),
                     bounds.X + static_cast<int>(client.X), bounds.Y + static_cast<int>(client.Y));
  }
  void WindowRelease(TMouseButton, TShiftState, TPointF) override {}
  void WindowMotion(TShiftState, TPointF client, int, int) override {
    if (Closed()) return;
    const int item = painter_.ItemAt(client);
    if (item == tracker_.Highlighted()) return;
    tracker_.Hover(item);
    Repaint();
  }
  void WindowKey(TMenuKey key) override {
    if (!Closed() && tracker_.KeyPressed(key)) Repaint();
  }
  void WindowCloseRequest() override { tracker_.Dismiss(); }
  // The focus or the pointer went to another program (a key that opens the
  // system's own menu, a switch of windows): the menu ends without a choice,
  // as at a press outside it. Our own release, as it closes, comes here too.
  void WindowCaptureLost() override {
    if (!Closed()) tracker_.Dismiss();
  }
  void WindowSystemLost() override {
    lost_ = true;
    tracker_.Dismiss();
  }

 private:
  void Repaint() {
    painter_.Paint(tracker_.Highlighted());
    const std::vector<TRect> whole{TRect{0, 0, painter_.Width(), painter_.Height()}};
    window_->Present(painter_.Pixels(), painter_.Stride(), whole, whole);
  }

  TMenuTracker tracker_;
  MenuPainter painter_;
  // After the painter: the window may still show its pixels as it goes.
  std::unique_ptr<IBackendWindow> window_;
  bool lost_ = false;
};

}  // namespace

TMenuOutcome RunContextMenu(TApplication& application, TPopupMenu& menu, int screenX, int screenY,
                            double scale) {
  TMenuOutcome outcome;
  {
    MenuSession session(application.WindowSystem(), menu, screenX, screenY, scale);
    application.RunNestedLoop([&] { return session.Closed(); });
    outcome = session.Outcome();
  }
  ReleaseFreedMemory();
  return outcome;
}

}  // namespace ui
