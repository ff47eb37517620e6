#include "ui/win32/display_changes.h"

namespace ui::win32 {

bool ChangesDisplays(UINT message, WPARAM wParam) {
  switch (message) {
    // Monitors added, removed, rearranged, or a mode changed.
    case WM_DISPLAYCHANGE:
    // The window's monitor changed its scale, or the window reached one of
    // another scale: the work areas may differ.
    case WM_DPICHANGED:
      return true;
    // A taskbar or another docked bar moved, grew or went.
    case WM_SETTINGCHANGE:
      return wParam == SPI_SETWORKAREA;
    default:
      return false;
  }
}

bool DisplayChanges::Observe(UINT message, WPARAM wParam, bool iconic) {
  if (ChangesDisplays(message, wParam)) {
    pending_ = iconic;
    return !iconic;
  }
  if (message == WM_WINDOWPOSCHANGED && pending_ && !iconic) {
    pending_ = false;
    return true;
  }
  return false;
}

}  // namespace ui::win32
