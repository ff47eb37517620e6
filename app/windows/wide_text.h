#pragma once
/// UTF-8, the program's text, to and from UTF-16, the text of Windows' own calls.

#include <string>
#include <string_view>

namespace app {

std::string Utf8(std::wstring_view text);
std::wstring Utf16(std::string_view text);

}  // namespace app
