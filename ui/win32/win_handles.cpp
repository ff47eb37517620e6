/*
 * Turns Windows error codes into readable reasons and converts text between UTF-8 and UTF-16.
 * LastError builds its exception from SystemMessage of the thread's last error.
 */
#include "ui/win32/win_handles.h"

namespace ui::win32 {

std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // FormatMessageW allocates the text itself, and LocalFree releases it.
  std::wstring message = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
  ::LocalFree(text);
  // Trailing line breaks, spaces and full stops are trimmed. A message left empty becomes "error "
  // followed by the code.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(code) : Narrowed(message);
}

std::runtime_error LastError(const char* what) {
  return std::runtime_error(std::string(what) + ": " + SystemMessage(::GetLastError()));
}

std::wstring Widened(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call measures and the second fills. The explicit size means no terminator is
  // counted, and empty text returns early because these calls reject a size of zero.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Narrowed(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

}  // namespace ui::win32
