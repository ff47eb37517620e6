/*
 * Shows a popup menu and runs it to its end. RunPopupMenu builds a MenuSession, which places and
 * opens a popup window, takes the pointer and keyboard, and forwards presses, motion and key
 * presses to the tracker. It repaints through MenuPainter when the tracker's highlight changes. A
 * nested loop runs until the tracker reports the menu closed. Leaving the block then destroys the
 * window and releases the grabs before the heap is trimmed.
 */
#include "ui/x11/menu_window.h"

#include <malloc.h>

#include <string>
#include <vector>

#include "ui/x11/menu_painter.h"
#include "ui/x11/connection.h"
#include "ui/x11/desktop.h"
#include "ui/x11/keyboard.h"
#include "ui/x11/window.h"

namespace ui::x11 {
namespace {

std::vector<std::string> Labels(const TMenuTracker& tracker) {
  std::vector<std::string> labels;
  for (int i = 0; i < tracker.ItemCount(); ++i) labels.push_back(tracker.Item(i)->Text);
  return labels;
}

/// One open menu: its window, its look and its state.
class MenuSession final : public IWindowEvents, public IEventListener {
 public:
  // painter_ is built from tracker_'s labels, which works only because tracker_ is declared, and
  // so initialised, before painter_.
  MenuSession(std::shared_ptr<XConnection> connection, TPopupMenu& menu, int x, int y)
      : connection_(std::move(connection)), tracker_(menu), painter_(Labels(tracker_)) {
    // Every monitor's work area goes in, so the menu is kept on one monitor rather than straddling
    // two.
    const TPointF corner = PlaceMenu(
        {static_cast<float>(x), static_cast<float>(y)}, static_cast<float>(painter_.Width()),
        static_cast<float>(painter_.Height()), AllMonitorWorkAreas(*connection_));
    TWindowOptions options;
    options.Bounds = {static_cast<int>(corner.X), static_cast<int>(corner.Y), painter_.Width(),
                      painter_.Height()};
    options.Popup = true;
    options.Title = std::string(kProgramName) + " menu";
    window_ = std::make_unique<XWindow>(connection_, options, *this);
    Repaint();
    window_->Show();
    window_->CapturePointer();
    // The result is not checked: when another client holds the keyboard, the menu still runs by
    // the pointer alone.
    GrabKeyboard(*connection_, window_->Id());
    // Key presses come through the connection's listeners, not IWindowEvents; listening starts
    // once the window exists.
    connection_->AddListener(this);
  }

  ~MenuSession() override {
    connection_->RemoveListener(this);
    // Once the window system is lost, there is no connection left to release the grabs on or to
    // flush.
    if (!lost_) {
      UngrabKeyboard(*connection_);
      window_->ReleasePointer();
    }
    window_.reset();
    // Flushed after the window is destroyed, so the release and the destruction reach the server
    // now, not with the next request.
    if (!lost_) xcb_flush(connection_->Get());
  }

  bool Closed() const { return tracker_.Closed(); }
  TMenuOutcome Outcome() const { return tracker_.Outcome(); }

  void WindowPress(TMouseButton button, TShiftState shift, TPointF client) override {
    // Under the grab a press anywhere comes here, in this window's coordinates.
    const TRect bounds = window_->Bounds();
    // Window origin plus client point, narrowed to 16 bits like X coordinates: a window at (100,
    // 200) and a press at (-30, 5) give (70, 205).
    const TScreenPoint screen{static_cast<std::int16_t>(bounds.X + static_cast<int>(client.X)),
                              static_cast<std::int16_t>(bounds.Y + static_cast<int>(client.Y))};
    // Under the grab, a press beyond the menu arrives with negative coordinates or ones past its
    // size.
    const bool outside = client.X < 0 || client.Y < 0 || client.X >= painter_.Width() ||
                         client.Y >= painter_.Height();
    tracker_.PressAt(button, shift, outside, painter_.ItemAt(client), screen.X, screen.Y);
  }
  void WindowRelease(TMouseButton, TShiftState, TPointF) override {}
  void WindowMotion(TShiftState, TPointF client, int, int) override {
    if (Closed()) return;
    const int item = painter_.ItemAt(client);
    // Moving within one row, or within the gaps, draws nothing.
    if (item == tracker_.Highlighted()) return;
    tracker_.Hover(item);
    Repaint();
  }
  void WindowCloseRequest() override { tracker_.Dismiss(); }
  void WindowSystemLost() override {
    lost_ = true;
    // Dismissing makes Closed true, which ends the nested loop.
    tracker_.Dismiss();
  }

  void HandleEvent(const xcb_generic_event_t& event) override {
    if ((event.response_type & 0x7F) != XCB_KEY_PRESS || Closed()) return;
    const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
    if (key.event != window_->Id()) return;
    // Repaints only when the tracker reports that the key changed something.
    if (tracker_.KeyPressed(MenuKeyOf(*connection_, key.detail))) Repaint();
  }

 private:
  void Repaint() {
    painter_.Paint(tracker_.Highlighted());
    const std::vector<TRect> whole{TRect{0, 0, painter_.Width(), painter_.Height()}};
    window_->Present(painter_.Pixels(), painter_.Stride(), whole, whole);
  }

  std::shared_ptr<XConnection> connection_;
  TMenuTracker tracker_;
  MenuPainter painter_;
  std::unique_ptr<XWindow> window_;
  bool lost_ = false;
};

}  // namespace

TMenuOutcome RunPopupMenu(std::shared_ptr<XConnection> connection, TApplication& application,
                          TPopupMenu& menu, int screenX, int screenY) {
  TMenuOutcome outcome;
  {
    MenuSession session(std::move(connection), menu, screenX, screenY);
    application.RunNestedLoop([&] { return session.Closed(); });
    // Read inside the block, before the session and its tracker are destroyed.
    outcome = session.Outcome();
  }
  // The menu's image, layouts and replies were freed between blocks that
  // live on; the allocator keeps such holes in the heap resident unless told.
  malloc_trim(0);
  return outcome;
}

}  // namespace ui::x11
