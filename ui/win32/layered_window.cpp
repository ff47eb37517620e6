#include "ui/win32/layered_window.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/core/rect_ops.h"
#include "ui/loop/event_loop.h"
#include "ui/win32/dpi_awareness.h"
#include "ui/win32/message_source.h"
#include "ui/win32/probe.h"

namespace ui::win32 {
namespace {

TShiftState ShiftOf(WPARAM wParam, bool doubleClick) {
  TShiftState shift;
  shift.ssDouble = doubleClick;
  shift.ssShift = (wParam & MK_SHIFT) != 0;
  shift.ssCtrl = (wParam & MK_CONTROL) != 0;
  shift.ssAlt = ::GetKeyState(VK_MENU) < 0;
  return shift;
}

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

TPointF ClientPointOf(LPARAM lParam) {
  return {static_cast<float>(GET_X_LPARAM(lParam)), static_cast<float>(GET_Y_LPARAM(lParam))};
}

TRect RectOf(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

}  // namespace

const wchar_t* GaugeWindowClass() {
  static const wchar_t* name = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // Double clicks arrive as such, so the second press carries ssDouble.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hIcon = ::LoadIconW(windowClass.hInstance, L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(
        ::LoadImageW(windowClass.hInstance, L"MAINICON", IMAGE_ICON,
                     ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"CpuGaugeForm";
    if (probe::WindowClassRefused() || ::RegisterClassExW(&windowClass) == 0) {
      throw LastError("cannot register the window class");
    }
    return windowClass.lpszClassName;
  }();
  return name;
}

LayeredWindow::LayeredWindow(IEventLoop& loop, MessageSource& messages,
                             const TWindowOptions& options, IWindowEvents& events, UINT drawnAtDpi)
    : loop_(loop), messages_(messages), events_(events), bounds_(options.Bounds), dpi_(drawnAtDpi) {
  // The window carries the program's one taskbar entry itself (WS_EX_APPWINDOW):
  // under Wine an owned window would be left off the taskbar and an
  // invisible owner could show as a second entry.
  DWORD exStyle = WS_EX_LAYERED | WS_EX_APPWINDOW;
  // A popup is never activated, so the gauge keeps the focus under its menu.
  if (options.Popup) exStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  if (options.StayOnTop) exStyle |= WS_EX_TOPMOST;
  popup_ = options.Popup;
  HWND handle = ::CreateWindowExW(exStyle, GaugeWindowClass(), Widened(options.Title).c_str(),
                                  options.Popup ? WS_POPUP : WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                                  bounds_.X, bounds_.Y, bounds_.Width, bounds_.Height, nullptr,
                                  nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (handle == nullptr) throw LastError("cannot create the window");
  window_.reset(handle);
  ::SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LayeredWindow::Procedure));
  surfaceDc_.reset(::CreateCompatibleDC(nullptr));
  if (!surfaceDc_) throw LastError("cannot make a drawing context");
  MakeSurface();
  if (!popup_) watch_ = std::make_unique<WindowWatch>(loop_, handle, events_);
}

void LayeredWindow::MakeSurface() {
  if (previousBitmap_ != nullptr) ::SelectObject(surfaceDc_.get(), previousBitmap_);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = bounds_.Width;
  info.bmiHeader.biHeight = -bounds_.Height;  // rows from the top, as the renderer writes them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  surface_.reset(::CreateDIBSection(surfaceDc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!surface_ || bits == nullptr) throw LastError("cannot make the window's image");
  bits_ = static_cast<std::uint8_t*>(bits);
  std::fill_n(bits_, static_cast<std::size_t>(bounds_.Width) * bounds_.Height * 4, 0);
  previousBitmap_ = ::SelectObject(surfaceDc_.get(), surface_.get());
  presented_ = false;
}

LayeredWindow::~LayeredWindow() {
  if (window_) ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
  if (surfaceDc_) ::SelectObject(surfaceDc_.get(), previousBitmap_);
}

void LayeredWindow::CopyIntoSurface(const std::uint8_t* pixels, int stride,
                                    const std::vector<TRect>& changed) {
  const TRect whole{0, 0, bounds_.Width, bounds_.Height};
  const int surfaceStride = bounds_.Width * 4;
  for (const TRect& area : changed) {
    const TRect r = Intersection(area, whole);
    for (int y = r.Y; y < r.Y + r.Height; ++y) {
      std::copy_n(pixels + static_cast<std::ptrdiff_t>(y) * stride + r.X * 4, r.Width * 4,
                  bits_ + static_cast<std::ptrdiff_t>(y) * surfaceStride + r.X * 4);
    }
  }
}

void LayeredWindow::Present(const std::uint8_t* pixels, int stride,
                            const std::vector<TRect>& changed, const std::vector<TRect>&) {
  if (changed.empty() && presented_) return;
  if (pixels != bits_) CopyIntoSurface(pixels, stride, changed);
  ::GdiFlush();
  TRect dirty;
  for (const TRect& r : changed) dirty = Bound(dirty, r);
  POINT source{0, 0};
  SIZE size{bounds_.Width, bounds_.Height};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  RECT dirtyRect{dirty.X, dirty.Y, dirty.X + dirty.Width, dirty.Y + dirty.Height};
  UPDATELAYEREDWINDOWINFO update{};
  update.cbSize = sizeof(update);
  update.psize = &size;
  update.hdcSrc = surfaceDc_.get();
  update.pptSrc = &source;
  update.pblend = &blend;
  update.dwFlags = ULW_ALPHA;
  // Only the changed part is sent, once the window holds a whole picture.
  update.prcDirty = presented_ && !dirty.IsEmpty() ? &dirtyRect : nullptr;
  if ((!popup_ && probe::PresentRefused()) ||
      !::UpdateLayeredWindowIndirect(window_.get(), &update)) {
    // Windows refuses layered updates now and then: in some remote sessions,
    // while the desktop switches, for a window minimised through its taskbar
    // entry. The frame is skipped without a word, since a report would come
    // again with every frame. The image keeps every area marked meanwhile,
    // so the next present sends it whole.
    presented_ = false;
    return;
  }
  presented_ = true;
  if (!popup_) probe::Presented();
}

void LayeredWindow::Show() {
  if (popup_) {
    ::ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
    return;
  }
  // Opened at a place on a monitor of another DPI than the one the form was
  // told of (a remembered place): at that monitor's scale before it shows.
  TellDpi(WindowDpi(window_.get()));
  ::ShowWindow(window_.get(), SW_SHOWNORMAL);
  ::SetForegroundWindow(window_.get());
  if (watch_) watch_->Shown();
}

void LayeredWindow::Move(int left, int top) {
  bounds_.X = left;
  bounds_.Y = top;
  NoteAskedPlace(left, top);
  ::SetWindowPos(window_.get(), nullptr, left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LayeredWindow::SetBounds(const TRect& bounds) {
  if (bounds.Width == bounds_.Width && bounds.Height == bounds_.Height) {
    Move(bounds.X, bounds.Y);
    return;
  }
  bounds_ = bounds;
  NoteAskedPlace(bounds.X, bounds.Y);
  // The image has the window's size: a new one, clear, shown whole next.
  MakeSurface();
  ::SetWindowPos(window_.get(), nullptr, bounds.X, bounds.Y, bounds.Width, bounds.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

std::optional<TPointF> LayeredWindow::PointerInWindow() const {
  POINT p;
  if (!::GetCursorPos(&p)) return std::nullopt;
  return TPointF{static_cast<float>(p.x - bounds_.X), static_cast<float>(p.y - bounds_.Y)};
}

bool LayeredWindow::CapturePointer() {
  ::SetCapture(window_.get());
  return ::GetCapture() == window_.get();
}

void LayeredWindow::ReleasePointer() {
  if (::GetCapture() == window_.get()) ::ReleaseCapture();
}

bool LayeredWindow::CaptureKeyboard() {
  messages_.SetKeyFilter([this](const MSG& message) {
    events_.WindowKey(MenuKeyOf(message.wParam));
    return true;
  });
  return true;
}

void LayeredWindow::ReleaseKeyboard() { messages_.SetKeyFilter({}); }

LRESULT CALLBACK LayeredWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<LayeredWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  // An error must not unwind through Windows' own frames: it is reported
  // and the loop goes on.
  try {
    return self->Handle(message, wParam, lParam);
  } catch (...) {
    self->loop_.HandleException(std::current_exception());
    return 0;
  }
}

LRESULT LayeredWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (HandlePointer(message, wParam, lParam)) return 0;
  if (watch_) watch_->Observe(message, wParam, lParam);
  if (message == WM_WINDOWPOSCHANGED) NotePosition(*reinterpret_cast<const WINDOWPOS*>(lParam));
  // Before the displays' change below, so the form keeps the window on a
  // monitor at its new size and place.
  if (message == WM_DPICHANGED && !popup_ && lParam != 0) {
    DpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
  }
  // After the position is noted, so the form judges the window where it is
  // now: Windows moves windows itself when a monitor goes. Only the gauge
  // is kept on a monitor; a menu lives for one choice.
  if (!popup_ && displayChanges_.Observe(message, wParam, ::IsIconic(window_.get()) != 0)) {
    events_.WindowDisplaysChanged();
  }
  switch (message) {
    case WM_CLOSE:
      // Closing is the form's decision; the window stays until it is destroyed.
      events_.WindowCloseRequest();
      return 0;
    case WM_CAPTURECHANGED:
      // Taken by another window, or by the system for a prompt or the start menu.
      if (reinterpret_cast<HWND>(lParam) != window_.get()) events_.WindowCaptureLost();
      break;
    case WM_ACTIVATEAPP:
      // Another program has the focus: the pointer's presses are its now,
      // and one outside every window of ours never reaches us.
      if (wParam == FALSE) events_.WindowCaptureLost();
      break;
    case WM_CANCELMODE:
      // The system ends the program's modes (a dialog or a prompt comes up).
      // The capture is the thread's, so this also ends a menu's, which the
      // message never reaches: the menu is not the active window.
      if (::GetCapture() != nullptr) ::ReleaseCapture();
      break;
    case WM_GETDPISCALEDSIZE:
      // The size Windows then suggests is the form's own, not the present
      // one scaled: scaled and rounded again at each change, it would drift.
      if (!popup_ && lParam != 0) {
        if (const auto size = events_.WindowSizeAt(ScaleOfDpi(LOWORD(wParam)))) {
          auto* answer = reinterpret_cast<SIZE*>(lParam);
          answer->cx = size->Width;
          answer->cy = size->Height;
          return TRUE;
        }
      }
      break;
    case WM_DPICHANGED:
      // Handled above for the gauge. A menu keeps its size and place: it is
      // drawn at its form's scale and lives for one choice.
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window_.get(), message, wParam, lParam);
}

void LayeredWindow::DpiChanged(UINT dpi, const RECT& suggested) {
  const TRect place = RectOf(suggested);
  const std::optional<TRect> wanted = events_.WindowSizeAt(ScaleOfDpi(dpi));
  // Windows suggests the size the form gave it for the new DPI, at a place
  // that leaves the window on the monitor of that DPI: a window that took
  // another could be sent back to the first monitor, and round again. A
  // suggestion of any other size is not the form's (a message from another
  // program): the form resizes the window itself, about its disc.
  if (wanted && wanted->Width == place.Width && wanted->Height == place.Height) {
    // The form draws into the image made here once it is told.
    SetBounds(place);
  }
  TellDpi(dpi);
}

void LayeredWindow::TellDpi(UINT dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  events_.WindowScaleChanged(ScaleOfDpi(dpi));
}

void LayeredWindow::NotePosition(const WINDOWPOS& position) {
  // A minimised window is parked far off every monitor; its place is still
  // the one it comes back to.
  if ((position.flags & SWP_NOMOVE) != 0 || ::IsIconic(window_.get())) return;
  if (AnswerLateReport(position.x, position.y)) return;
  bounds_.X = position.x;
  bounds_.Y = position.y;
}

void LayeredWindow::NoteAskedPlace(int left, int top) {
  if (askedPlaces_.size() == kAskedPlacesKept) askedPlaces_.erase(askedPlaces_.begin());
  askedPlaces_.push_back(POINT{left, top});
  lateReportsAnswered_ = 0;
}

bool LayeredWindow::AnswerLateReport(int left, int top) {
  // Wine under a window manager can report a place this window was asked for
  // a few moves back after the last one, even after a drag's release. Taken
  // as true, it would leave the window short of where the pointer put it,
  // and the place remembered there. Asked
  // again for where it is meant to be, the window goes there. A manager's
  // move can be reported more than once; a few answers a move, so that a
  // manager that holds the window at such a place is not fought for long.
  if (lateReportsAnswered_ == kLateReportsAnswered || (left == bounds_.X && top == bounds_.Y)) {
    return false;
  }
  const bool askedBefore = std::any_of(askedPlaces_.begin(), askedPlaces_.end(),
                                       [&](POINT p) { return p.x == left && p.y == top; });
  if (!askedBefore) return false;
  ++lateReportsAnswered_;
  ::SetWindowPos(window_.get(), nullptr, bounds_.X, bounds_.Y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

bool LayeredWindow::HandlePointer(UINT message, WPARAM wParam, LPARAM lParam) {
  const TPointF client = ClientPointOf(lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      events_.WindowPress(TMouseButton::mbLeft, ShiftOf(wParam, message == WM_LBUTTONDBLCLK),
                          client);
      return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      events_.WindowPress(TMouseButton::mbRight, ShiftOf(wParam, message == WM_RBUTTONDBLCLK),
                          client);
      return true;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      events_.WindowPress(TMouseButton::mbMiddle, ShiftOf(wParam, message == WM_MBUTTONDBLCLK),
                          client);
      return true;
    case WM_LBUTTONUP:
      events_.WindowRelease(TMouseButton::mbLeft, ShiftOf(wParam, false), client);
      return true;
    case WM_RBUTTONUP:
      events_.WindowRelease(TMouseButton::mbRight, ShiftOf(wParam, false), client);
      return true;
    case WM_MBUTTONUP:
      events_.WindowRelease(TMouseButton::mbMiddle, ShiftOf(wParam, false), client);
      return true;
    case WM_MOUSEMOVE: {
      POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ::ClientToScreen(window_.get(), &screen);
      events_.WindowMotion(ShiftOf(wParam, false), client, screen.x, screen.y);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace ui::win32
