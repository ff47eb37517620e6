#pragma once
/// Owners for the Windows handles the back end makes. Each is checked when it
/// is made, so that a refusal surfaces at once with the system's reason.

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace ui::win32 {

struct WindowDeleter {
  void operator()(HWND h) const { ::DestroyWindow(h); }
};
struct DcDeleter {
  void operator()(HDC h) const { ::DeleteDC(h); }
};
struct GdiObjectDeleter {
  void operator()(void* h) const { ::DeleteObject(static_cast<HGDIOBJ>(h)); }
};
struct KernelHandleDeleter {
  void operator()(HANDLE h) const { ::CloseHandle(h); }
};
struct MenuDeleter {
  void operator()(HMENU h) const { ::DestroyMenu(h); }
};

using WindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;
using DcHandle = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
using BitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using KernelHandle = std::unique_ptr<void, KernelHandleDeleter>;
using MenuHandle = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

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
