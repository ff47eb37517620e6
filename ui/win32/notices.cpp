// Notices on Windows. A window program gets no console of its own: a notice
// goes to the error stream the starting program redirected, else to the
// console of the program that started it (a command prompt), else into a
// box that stands beside the gauge, on a thread of its own, so that the
// gauge goes on meanwhile.

#include "ui/win32/notices.h"

#include <memory>

#include "ui/win32/win_handles.h"

namespace ui::win32 {
namespace {

// The hook that places the notice box; one box is ever shown.
HHOOK noticeBoxHook = nullptr;

/// Moves the box, as it is first activated, from the middle of its monitor,
/// where the gauge starts on top of it, to the top of the work area.
LRESULT CALLBACK PlaceNoticeBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && noticeBoxHook != nullptr) {
    const auto box = reinterpret_cast<HWND>(wParam);
    RECT rect{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (::GetWindowRect(box, &rect) &&
        ::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor)) {
      const RECT& area = monitor.rcWork;
      const int x = area.left + (area.right - area.left - (rect.right - rect.left)) / 2;
      const int y = area.top + (area.bottom - area.top) / 32;
      ::SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::UnhookWindowsHookEx(noticeBoxHook);
    noticeBoxHook = nullptr;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

DWORD WINAPI ShowNoticeBox(void* text) {
  const std::unique_ptr<std::wstring> owned(static_cast<std::wstring*>(text));
  noticeBoxHook = ::SetWindowsHookExW(WH_CBT, &PlaceNoticeBox, nullptr, ::GetCurrentThreadId());
  // Above other windows as the gauge is, or a gauge started at login
  // would leave it behind whatever the user opened meanwhile.
  ::MessageBoxW(nullptr, owned->c_str(), L"cpu-gauge",
                MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
  if (noticeBoxHook != nullptr) ::UnhookWindowsHookEx(noticeBoxHook);
  return 0;
}

}  // namespace

/// Whether the starting program sent this stream into a file or a pipe. A
/// console handle is no use before the program attaches to that console.
bool Redirected(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = ::GetFileType(handle);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

bool WriteAll(HANDLE handle, const std::string& text) {
  if (::GetFileType(handle) == FILE_TYPE_CHAR) {
    // A console shows UTF-16 as it is, whatever its code page.
    const std::wstring wide = Widened(text);
    DWORD written = 0;
    if (::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
      return written == wide.size();
    }
  }
  DWORD written = 0;
  return ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

/// Writes `text` on the console of the program that started this one,
/// and lets go of it again: the gauge that runs on must not end with that
/// console's window. Nothing when that program has no console.
std::optional<bool> WriteOnParentConsole(const std::string& text) {
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return std::nullopt;
  const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
  std::optional<bool> written;
  if (console != INVALID_HANDLE_VALUE) {
    // The prompt came back when the program started: the text goes on a
    // line of its own.
    written = WriteAll(console, "\n" + text);
    ::CloseHandle(console);
  }
  ::FreeConsole();
  return written;
}

void TellNotice(const std::string& text) {
  const HANDLE redirected = ::GetStdHandle(STD_ERROR_HANDLE);
  if (Redirected(redirected)) {
    WriteAll(redirected, text);
    return;
  }
  if (WriteOnParentConsole(text).has_value()) return;
  auto wide = std::make_unique<std::wstring>(Widened(text));
  if (const HANDLE thread = ::CreateThread(nullptr, 0, &ShowNoticeBox, wide.get(), 0, nullptr)) {
    wide.release();
    ::CloseHandle(thread);
  }
}

}  // namespace ui::win32
