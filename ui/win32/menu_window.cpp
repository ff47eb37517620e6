/*
 * Shows a popup menu as a layered window of its own and runs a nested loop until the menu ends.
 * RunMenuWindow builds a MenuSession, which places the menu inside the monitors' work areas, draws
 * it, shows it and captures the pointer. Presses, motion and capture loss reach the session as
 * window events, and key presses reach it through the message source's key filter. The session
 * hands each one to its tracker and repaints when the tracker's state changes. The loop stops once
 * the tracker is closed, and the filter is cleared before the outcome is returned.
 */
#include "ui/win32/menu_window.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "ui/menu_metrics.h"
#include "ui/popup_menu.h"
#include "ui/render/canvas.h"
#include "ui/render/image.h"
#include "ui/render/text_layout.h"
#include "ui/win32/layered_window.h"

namespace ui::win32 {
namespace {

constexpr TAlphaColor kCard = 0xFFF9F9F9;
constexpr TAlphaColor kBorder = 0xFFCCCCCC;
constexpr TAlphaColor kHighlight = 0xFFDDEEFF;

// Enumeration callback: adds the monitor's work area as x, y, width, height to the vector passed
// in `list`. A monitor whose info cannot be read is skipped, and returning TRUE keeps the
// enumeration going.
BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (::GetMonitorInfoW(monitor, &info)) {
    const RECT& r = info.rcWork;
    reinterpret_cast<std::vector<TRect>*>(list)->push_back(
        {r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
  return TRUE;
}

// Gives one work area per monitor, for PlaceMenu to keep the menu inside. The result is empty when
// no monitor answers.
std::vector<TRect> WorkAreas() {
  std::vector<TRect> areas;
  ::EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

// Only these four keys mean something to the tracker; every other key becomes Other.
TMenuKey MenuKeyOf(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_ESCAPE:
      return TMenuKey::Escape;
    case VK_RETURN:
      return TMenuKey::Enter;
    case VK_UP:
      return TMenuKey::Up;
    case VK_DOWN:
      return TMenuKey::Down;
    default:
      return TMenuKey::Other;
  }
}

TTextStyle ItemStyle() {
  TTextStyle style;
  style.Family = "Segoe UI";
  style.Size = 12;
  style.Color = 0xFF1A1A1A;
  style.HorzAlign = TTextAlign::Leading;
  style.Trimming = TTextTrimming::Character;
  return style;
}

/// One open menu: its window, its look and its state.
class MenuSession final : public IWindowEvents {
 public:
  // height_ is built from tracker_, and image_ from height_. These initialisers rely on the
  // members being declared in that order.
  MenuSession(TApplication& application, TPopupMenu& menu, int x, int y)
      : tracker_(menu),
        height_(MenuHeight(tracker_.ItemCount())),
        image_(kMenuMinimumWidth, height_) {
    const TPointF corner =
        PlaceMenu({static_cast<float>(x), static_cast<float>(y)},
                  static_cast<float>(kMenuMinimumWidth), static_cast<float>(height_), WorkAreas());
    TWindowOptions options;
    options.Bounds = {static_cast<int>(corner.X), static_cast<int>(corner.Y), kMenuMinimumWidth,
                      height_};
    options.Title = "cpu-gauge menu";
    options.StayOnTop = true;
    options.Popup = true;
    window_ = std::make_unique<LayeredWindow>(application, options, *this);
    // Makes one layout per item, so Repaint can index labels_ by item number.
    for (int i = 0; i < tracker_.ItemCount(); ++i) labels_.emplace_back(engine_);
    Repaint();
    window_->Show();
    // Every press, also one on the gauge, comes here while the menu is open.
    window_->CapturePointer();
  }

  ~MenuSession() override { window_->ReleasePointer(); }

  bool Closed() const { return tracker_.Closed(); }
  TMenuOutcome Outcome() const { return tracker_.Outcome(); }

  // A client point outside [0, width) by [0, height) counts as a press outside the menu. The
  // tracker also gets the point in screen coordinates, as the window's corner plus the client
  // offset: corner (100, 50) and client (-20, 5) give (80, 55).
  void WindowPress(TMouseButton button, TShiftState shift, TPointF client) override {
    const bool outside =
        client.X < 0 || client.Y < 0 || client.X >= kMenuMinimumWidth || client.Y >= height_;
    const TRect bounds = window_->Bounds();
    tracker_.PressAt(button, shift, outside, ItemAt(client), bounds.X + static_cast<int>(client.X),
                     bounds.Y + static_cast<int>(client.Y));
  }
  void WindowRelease(TMouseButton, TShiftState, TPointF) override {}
  /// A key pressed while the menu is open; true when the menu took it.
  bool Key(WPARAM virtualKey) {
    // Once the menu is closed the key goes on to the windows. While it is open every key is taken,
    // and a repaint happens only when the tracker reports a change.
    if (Closed()) return false;
    if (tracker_.KeyPressed(MenuKeyOf(virtualKey))) Repaint();
    return true;
  }
  void WindowMotion(TShiftState, TPointF client, int, int) override {
    if (Closed()) return;
    const int item = ItemAt(client);
    // Motion within the highlighted row, or within the padding while nothing is highlighted, does
    // not redraw.
    if (item == tracker_.Highlighted()) return;
    tracker_.Hover(item);
    Repaint();
  }
  void WindowCloseRequest() override { tracker_.Dismiss(); }
  // Our own release of the capture, as the menu closes, comes here too.
  void WindowCaptureLost() override {
    // The check keeps this release, after a choice or a dismissal, from dismissing the tracker a
    // second time.
    if (!Closed()) tracker_.Dismiss();
  }
  void WindowSystemLost() override { tracker_.Dismiss(); }

 private:
  // Returns -1 in the side or top padding and below the last row. For example, y = kMenuPadding +
  // 2.5 * kMenuRowHeight gives row 2.
  int ItemAt(TPointF p) const {
    if (p.X < kMenuPadding || p.X >= kMenuMinimumWidth - kMenuPadding || p.Y < kMenuPadding)
      return -1;
    const int row = static_cast<int>((p.Y - kMenuPadding) / kMenuRowHeight);
    return row < tracker_.ItemCount() ? row : -1;
  }

  // Redraws the whole image on every call. The border-coloured fill, with the card inset by one
  // pixel, leaves a one-pixel border. The full image is then presented as changed.
  void Repaint() {
    TCanvas canvas(image_.View());
    canvas.Clear({{0, 0, kMenuMinimumWidth, height_}});
    canvas.FillRect({0, 0, kMenuMinimumWidth, height_}, kBorder);
    canvas.FillRect({1, 1, kMenuMinimumWidth - 2, height_ - 2}, kCard);
    for (int i = 0; i < tracker_.ItemCount(); ++i) {
      const TRect row{kMenuPadding, kMenuPadding + i * kMenuRowHeight,
                      kMenuMinimumWidth - 2 * kMenuPadding, kMenuRowHeight};
      if (i == tracker_.Highlighted()) canvas.FillRect(row, kHighlight);
      // Each label starts kMenuTextInset into its row and ends at the row's right edge.
      const float left = static_cast<float>(row.X + kMenuTextInset);
      const TRectF box{left, static_cast<float>(row.Y), static_cast<float>(row.X + row.Width),
                       static_cast<float>(row.Y + row.Height)};
      TextLayout& label = labels_[static_cast<std::size_t>(i)];
      label.Update(tracker_.Item(i)->Text, ItemStyle(), box.Width(), box.Height());
      canvas.DrawTextIn(label, box);
    }
    window_->Present(image_.Bytes(), image_.Stride(), {{0, 0, kMenuMinimumWidth, height_}}, {});
  }

  TMenuTracker tracker_;
  int height_;
  TImage image_;
  TextEngine engine_;
  std::vector<TextLayout> labels_;
  std::unique_ptr<LayeredWindow> window_;
};

}  // namespace

TMenuOutcome RunMenuWindow(TApplication& application, MessageSource& messages, TPopupMenu& menu,
                           int screenX, int screenY) {
  MenuSession session(application, menu, screenX, screenY);
  // The filter captures `session` by reference. It must therefore be cleared before the session is
  // destroyed on return.
  messages.SetKeyFilter([&](const MSG& message) { return session.Key(message.wParam); });
  application.RunNestedLoop([&] { return session.Closed(); });
  messages.SetKeyFilter({});
  return session.Outcome();
}

}  // namespace ui::win32
