#pragma once
/// Where a window program's text reaches the user on Windows: a redirected
/// stream, the starting program's console, or a box beside the gauge.

#include <windows.h>

#include <optional>
#include <string>

namespace ui::win32 {

/// Whether the starting program sent this stream into a file or a pipe. A
/// console handle is no use before the program attaches to that console.
bool Redirected(HANDLE handle);
/// Writes all of `text` (UTF-8); false when it could not.
bool WriteAll(HANDLE handle, const std::string& text);
/// Writes `text` on the console of the program that started this one, and
/// lets go of it again: the gauge that runs on must not end with that
/// console's window. Nothing when that program has no console.
std::optional<bool> WriteOnParentConsole(const std::string& text);
/// Tells a notice without holding the program: on the redirected error
/// stream, else the starting program's console, else in a box of its own
/// thread, above the gauge and clear of it.
void TellNotice(const std::string& text);

}  // namespace ui::win32
