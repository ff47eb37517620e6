#pragma once
/// Owners for the Windows handles the back end makes. Each is checked when it
/// is made, so that a refusal surfaces at once with the system's reason.

#include <windows.h>

#include <stdexcept>
#include <string>
#include <type_traits>

#include "ui/core/handle.h"

namespace ui::win32 {

using WindowHandle = THandle<std::remove_pointer_t<HWND>, ::DestroyWindow>;
using DcHandle = THandle<std::remove_pointer_t<HDC>, ::DeleteDC>;
using BitmapHandle = THandle<std::remove_pointer_t<HBITMAP>, ::DeleteObject>;
using FontHandle = THandle<std::remove_pointer_t<HFONT>, ::DeleteObject>;
using KernelHandle = THandle<void, ::CloseHandle>;
using MenuHandle = THandle<std::remove_pointer_t<HMENU>, ::DestroyMenu>;

/// The system's message for an error code, without its closing full stop;
/// "error N" where it has none.
std::string SystemMessage(DWORD code);
/// "what: the system's message for the last error".
std::runtime_error LastError(const char* what);

/// UTF-8 to UTF-16 and back; invalid sequences become U+FFFD.
std::wstring Widened(const std::string& text);
std::string Narrowed(const std::wstring& text);

/// Selects an object into a DC for the owner's lifetime, then puts back what was there.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
  ~SelectedObject() { ::SelectObject(dc_, previous_); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace ui::win32
