// The command line's answers and the config file's notices on Windows. A
// window program gets no console of its own: text goes to the standard
// stream the starting program redirected, else to the console of the
// program that started it (a command prompt), else into a message box, so
// that --help typed anywhere shows its text, a file dropped on the program
// says why it does not start, and a mistake in the config file is told to
// the user who started the gauge from the desktop.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/windows/wide_text.h"

namespace app {
namespace {

/// The arguments as the user typed them, in UTF-8: main's own are in the
/// system's code page, which cannot spell every file name.
std::vector<std::string> WideArguments() {
  int count = 0;
  std::unique_ptr<LPWSTR, decltype(&::LocalFree)> list(
      ::CommandLineToArgvW(::GetCommandLineW(), &count), &::LocalFree);
  std::vector<std::string> args;
  if (!list) return args;
  for (int i = 0; i < count; ++i) args.push_back(Utf8(list.get()[i]));
  return args;
}

/// The text for a box, which wraps lines itself: a line that carries on
/// the sentence before it (it starts in lower case or with a digit) joins it.
std::string Unwrapped(std::string text) {
  for (std::size_t i = text.find('\n'); i != std::string::npos && i + 1 < text.size();
       i = text.find('\n', i + 1)) {
    const char next = text[i + 1];
    if ((next >= 'a' && next <= 'z') || (next >= '0' && next <= '9')) text[i] = ' ';
  }
  return text;
}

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
    const std::wstring wide = Utf16(text);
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

/// What the user is to see, where they can see it: false when it could
/// not be written. A box holds the program until it is answered.
bool Tell(const std::string& text, bool error) {
  const HANDLE redirected = ::GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (Redirected(redirected)) return WriteAll(redirected, text);
  if (const std::optional<bool> written = WriteOnParentConsole(text)) return *written;
  const std::wstring wide = Utf16(Unwrapped(text));
  ::MessageBoxW(nullptr, wide.c_str(), L"cpu-gauge",
                MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
  return true;
}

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

/// The config file's notices, where the user can see them. The gauge
/// starts meanwhile: a box of them stands beside it, on a thread of its
/// own, rather than hold its start until answered.
void TellNotices(const std::vector<std::string>& notices) {
  std::string text;
  for (const std::string& notice : notices) text += notice + "\n";
  const HANDLE redirected = ::GetStdHandle(STD_ERROR_HANDLE);
  if (Redirected(redirected)) {
    WriteAll(redirected, text);
    return;
  }
  if (WriteOnParentConsole(text).has_value()) return;
  auto wide = std::make_unique<std::wstring>(Utf16(text));
  if (const HANDLE thread = ::CreateThread(nullptr, 0, &ShowNoticeBox, wide.get(), 0, nullptr)) {
    wide.release();
    ::CloseHandle(thread);
  }
}

}  // namespace

std::optional<int> ReadUserChoices(int, char**, ui::TUserChoices& choices) {
  const std::vector<std::string> args = WideArguments();
  std::vector<const char*> pointers;
  for (const std::string& arg : args) pointers.push_back(arg.c_str());
  const TStart start = ReadStart(pointers);
  if (start.Answer) {
    return Tell(start.Answer->Text, start.Answer->Error) ? start.Answer->ExitCode : 1;
  }
  if (!start.Notices.empty()) TellNotices(start.Notices);
  choices = start.Choices;
  return std::nullopt;
}

}  // namespace app
