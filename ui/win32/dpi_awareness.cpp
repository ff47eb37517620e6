#include "ui/win32/dpi_awareness.h"

#include <windows.h>

namespace ui::win32 {

void BecomePerMonitorDpiAware() {
  // Windows 10 1703 and later; looked up, so that an older system still starts.
  using SetAwareness = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const FARPROC found =
      user32 != nullptr ? ::GetProcAddress(user32, "SetProcessDpiAwarenessContext") : nullptr;
  if (found == nullptr) return;
  // Through the generic function type, which converts to any other.
  const auto set = reinterpret_cast<SetAwareness>(reinterpret_cast<void (*)()>(found));
  set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

}  // namespace ui::win32
