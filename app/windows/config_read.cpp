// The config file on Windows: in the user's roaming application data, read
// with Win32 calls.

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include "app/config_file.h"
#include "app/windows/wide_text.h"
#include "ui/win32/win_handles.h"

namespace app {
namespace {

TConfigText Failed(DWORD error) {
  TConfigText text;
  text.Missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  text.Error = ui::win32::SystemMessage(error);
  return text;
}

}  // namespace

std::optional<std::string> DefaultConfigFile() {
  // The known folder rather than %APPDATA%, which a program started with a
  // bare environment (by a scheduler, say) lacks.
  wchar_t* folder = nullptr;
  std::optional<std::string> file;
  if (SUCCEEDED(
          ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, nullptr, &folder)) &&
      folder != nullptr && *folder != L'\0') {
    file = Utf8(folder) + "\\cpu-gauge\\config";
  }
  ::CoTaskMemFree(folder);
  return file;
}

TConfigText ReadConfigFile(const std::string& file) {
  const std::wstring path = Utf16(file);
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Failed(::GetLastError());
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {{}, false, "is a folder, not a file"};
  // Shared every way, so that an editor that holds the file open, or
  // replaces it meanwhile, is not refused.
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed(::GetLastError());
  TConfigText text;
  // A device or a pipe might never end or never answer: only files are read.
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return {{}, false, "is not a file"};
  }
  text.Bytes.resize(kConfigMostBytes + 1);
  std::size_t length = 0;
  while (length < text.Bytes.size()) {
    DWORD got = 0;
    if (!::ReadFile(handle, text.Bytes.data() + length,
                    static_cast<DWORD>(text.Bytes.size() - length), &got, nullptr)) {
      text = Failed(::GetLastError());
      ::CloseHandle(handle);
      return text;
    }
    if (got == 0) break;
    length += got;
  }
  ::CloseHandle(handle);
  text.Bytes.resize(length);
  return text;
}

}  // namespace app
