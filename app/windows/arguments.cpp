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
#include "ui/win32/notices.h"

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

/// What the user is to see, where they can see it: false when it could
/// not be written. A box holds the program until it is answered.
bool Tell(const std::string& text, bool error) {
  const HANDLE redirected = ::GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (ui::win32::Redirected(redirected)) return ui::win32::WriteAll(redirected, text);
  if (const std::optional<bool> written = ui::win32::WriteOnParentConsole(text)) return *written;
  const std::wstring wide = Utf16(Unwrapped(text));
  ::MessageBoxW(nullptr, wide.c_str(), L"cpu-gauge",
                MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
  return true;
}

/// The config file's notices, where the user can see them. The gauge
/// starts meanwhile: a box of them stands beside it, on a thread of its
/// own, rather than hold its start until answered.
void TellNotices(const std::vector<std::string>& notices) {
  std::string text;
  for (const std::string& notice : notices) text += notice + "\n";
  ui::win32::TellNotice(text);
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
