// The command line's answers on Windows. A window program gets no console of
// its own: an answer goes to the standard stream the starting program
// redirected, else to the console of the program that started it (a command
// prompt), else into a message box, so that --help typed anywhere shows its
// text, and a file dropped on the program says why it does not start.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace app {
namespace {

std::string Utf8(const wchar_t* text) {
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  narrow.pop_back();
  return narrow;
}

std::wstring Utf16(const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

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

/// The console of the program that started this one, opened for writing;
/// none when it has no console.
HANDLE ParentConsole() {
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return nullptr;
  const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
  return console == INVALID_HANDLE_VALUE ? nullptr : console;
}

}  // namespace

std::optional<int> AnswerArguments(int argc, char**, ui::TUserChoices& choices) {
  if (argc <= 1) return std::nullopt;
  const std::vector<std::string> args = WideArguments();
  std::vector<const char*> pointers;
  for (const std::string& arg : args) pointers.push_back(arg.c_str());
  const std::optional<TCommandLineAnswer> answer = AnswerCommandLine(pointers, choices);
  if (!answer) return std::nullopt;

  const HANDLE redirected = ::GetStdHandle(answer->Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (Redirected(redirected)) return WriteAll(redirected, answer->Text) ? answer->ExitCode : 1;
  if (const HANDLE console = ParentConsole()) {
    // The prompt came back when the program started: the answer goes on a
    // line of its own.
    const bool written = WriteAll(console, "\n" + answer->Text);
    ::CloseHandle(console);
    return written ? answer->ExitCode : 1;
  }
  const std::wstring text = Utf16(Unwrapped(answer->Text));
  ::MessageBoxW(nullptr, text.c_str(), L"cpu-gauge",
                MB_OK | (answer->Error ? MB_ICONERROR : MB_ICONINFORMATION));
  return answer->ExitCode;
}

}  // namespace app
