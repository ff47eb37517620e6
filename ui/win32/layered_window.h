#pragma once
/// The gauge's window on Windows: a layered, borderless popup that shows a
/// premultiplied 32-bit DIB section through UpdateLayeredWindow. Windows
/// itself sends presses on pixels of alpha 0 to the window beneath, so no
/// input region is kept. The gauge's window follows its monitor's DPI: it
/// tells its form of every change, and takes the size and place Windows
/// suggests for the new DPI, which it has asked the form for beforehand.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/backend/window_system.h"
#include "ui/win32/display_changes.h"
#include "ui/win32/win_handles.h"
#include "ui/win32/window_watch.h"

namespace ui {
class IEventLoop;
}

namespace ui::win32 {

class MessageSource;

class LayeredWindow final : public IBackendWindow {
 public:
  /// Creates the window, hidden. `drawnAtDpi` is the DPI whose scale the
  /// form was told: the window tells it another when it opens on a monitor
  /// of another DPI. Throws std::runtime_error when Windows refuses.
  LayeredWindow(IEventLoop& loop, MessageSource& messages, const TWindowOptions& options,
                IWindowEvents& events, UINT drawnAtDpi);
  ~LayeredWindow() override;
  LayeredWindow(const LayeredWindow&) = delete;
  LayeredWindow& operator=(const LayeredWindow&) = delete;

  HWND Handle() const { return window_.get(); }

  TRect Bounds() const override { return bounds_; }
  std::uint8_t OutlineAlpha() const override { return 0; }
  void SetReach(const std::vector<TRunList>&, const std::vector<TRunList>&) override {}
  void Present(const std::uint8_t* pixels, int stride, const std::vector<TRect>& changed,
               const std::vector<TRect>& outlineChanged) override;
  // Windows copies the picture before UpdateLayeredWindow returns, so it
  // can always be drawn in.
  std::uint8_t* PictureMemory() override { return bits_; }
  bool ReadyToDraw() const override { return true; }
  void Show() override;
  void Move(int left, int top) override;
  void SetBounds(const TRect& bounds) override;
  std::optional<TPointF> PointerInWindow() const override;
  bool CapturePointer() override;
  void ReleasePointer() override;
  // The gauge keeps the focus under a popup, so a popup reads the thread's
  // key presses before any window sees them.
  bool CaptureKeyboard() override;
  void ReleaseKeyboard() override;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool HandlePointer(UINT message, WPARAM wParam, LPARAM lParam);
  void CopyIntoSurface(const std::uint8_t* pixels, int stride, const std::vector<TRect>& changed);
  /// The window's image at its present size, clear, in place of any before.
  void MakeSurface();
  /// The window's monitor has a new DPI: the window takes `suggested` where
  /// it has the size the form wants at that DPI, and the form is told.
  void DpiChanged(UINT dpi, const RECT& suggested);
  /// Tells the form of the DPI the window now has, when it is another.
  void TellDpi(UINT dpi);
  void NotePosition(const WINDOWPOS& position);
  void NoteAskedPlace(int left, int top);
  /// True when a reported place was one asked for before the last Move, and
  /// the window's place was asked for again in its stead.
  bool AnswerLateReport(int left, int top);

  IEventLoop& loop_;
  MessageSource& messages_;
  IWindowEvents& events_;
  TRect bounds_;
  WindowHandle window_;
  DcHandle surfaceDc_;
  BitmapHandle surface_;
  HGDIOBJ previousBitmap_ = nullptr;
  std::uint8_t* bits_ = nullptr;
  // After the window, which it needs until it is gone. The gauge's only: a
  // menu is seen whenever the gauge under it is.
  std::unique_ptr<WindowWatch> watch_;
  DisplayChanges displayChanges_;
  bool presented_ = false;
  bool popup_ = false;
  UINT dpi_;
  static constexpr std::size_t kAskedPlacesKept = 16;
  std::vector<POINT> askedPlaces_;
  static constexpr int kLateReportsAnswered = 4;
  int lateReportsAnswered_ = 0;
};

/// The name of the window class every window of the program uses, registered once.
const wchar_t* GaugeWindowClass();

}  // namespace ui::win32
