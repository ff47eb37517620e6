// Start-up on Windows: the user's decimal separator, read once, and the
// task-modal error box of a failed start.

#include <objbase.h>
#include <windows.h>

#include <string>

#include "ui/loop/platform.h"
#include "ui/settings/format_settings.h"
#include "ui/win32/dpi_awareness.h"
#include "ui/win32/user_locale.h"
#include "ui/win32/win_handles.h"

namespace ui {
namespace {

std::wstring ProgramFileName() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  const auto slash = name.find_last_of(L"\\/");
  return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

/// COM for the UI thread as a single-threaded apartment, as the system's own
/// dialogs and shell calls expect; undone at the end only if it was done.
class ComApartment {
 public:
  ComApartment() : initialized_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (initialized_) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialized_;
};

}  // namespace

void InitializePlatform() {
  win32::BecomePerMonitorDpiAware();
  static ComApartment apartment;
  FormatSettings = win32::UserFormatSettings();
}

void ShowStartupError(const ErrorDescription& error) {
  const std::wstring text = L"Exception " + win32::Widened(error.Kind) + L" in module " +
                            ProgramFileName() + L".\n\n" + win32::Widened(error.Message) + L".";
  ::MessageBoxW(nullptr, text.c_str(), L"Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

std::unique_ptr<IEventSource> WatchTerminationRequests(IEventLoop&) {
  // A window program's end request is the WM_CLOSE its window gets.
  return nullptr;
}

void ReleaseFreedMemory() {
  // Coalesces the heap's free blocks and gives whole free pages back.
  ::HeapCompact(::GetProcessHeap(), 0);
}

}  // namespace ui
