// The remembered places' file on Windows, with Windows' own file calls: the
// C++ library's streams and file system would pull its whole locale
// machinery into the program for a file of a few lines.

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/forms/remembered_place.h"
#include "ui/win32/win_handles.h"

namespace ui {
namespace {

// A result whose first member is empty, with the short reason reading failed as its second; the
// caller adds no file name to it.
TRememberedPlaces Failed(std::string why) { return {{}, std::move(why)}; }

std::string Why(DWORD error) { return win32::SystemMessage(error); }

/// Makes `folder` and every folder above it that is missing; the reason
/// when that failed.
std::optional<std::string> MakeFolders(const std::wstring& folder) {
  // The search starts at index 3, past a drive root such as C:\, and each step makes one more
  // level, with an existing folder being no error. For "C:\A\B" the steps are "C:\A" (separator at
  // 4) and then, with end at npos, substr takes the whole "C:\A\B" and the loop breaks.
  for (std::size_t end = folder.find_first_of(L"\\/", 3);;
       end = folder.find_first_of(L"\\/", end + 1)) {
    const std::wstring step = folder.substr(0, end);
    if (!::CreateDirectoryW(step.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
      return "cannot make " + win32::Narrowed(folder) + ": " + Why(::GetLastError());
    }
    if (end == std::wstring::npos) break;
  }
  // A file with the folder's name also gives ERROR_ALREADY_EXISTS above, so only this check tells
  // a real folder from it.
  const DWORD attributes = ::GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return "cannot make " + win32::Narrowed(folder) + ": " + Why(ERROR_DIRECTORY);
  }
  return std::nullopt;
}

// Loops because WriteFile may put fewer bytes than asked. A call that puts none counts as a
// failure, so the loop cannot spin forever. On false the caller takes the reason from
// GetLastError.
bool WriteWhole(HANDLE file, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    DWORD put = 0;
    if (!::WriteFile(file, text.data() + written, static_cast<DWORD>(text.size() - written), &put,
                     nullptr) ||
        put == 0) {
      return false;
    }
    written += put;
  }
  return true;
}

}  // namespace

// The file sits under the user's local application data folder. There is none when LOCALAPPDATA is
// unset or empty.
std::optional<std::string> RememberedPlacesFile() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == L'\0') return std::nullopt;
  return win32::Narrowed(std::wstring(local) + L"\\cpu-gauge\\position");
}

TRememberedPlaces LoadRememberedPlaces(const std::string& name) {
  const std::wstring file = win32::Widened(name);
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // A missing file or folder, as at a first start, is an empty result rather than a failure.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return Failed("cannot be read");
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Failed("is not a file");
  const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed("cannot be read");
  // A device or a pipe might never end: only files are read.
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return Failed("is not a file");
  }
  // One byte more than the most we accept tells a file too large from one
  // that just fits, without reading a huge file whole.
  std::string text(kRememberedPlacesMostBytes + 1, '\0');
  // Reads until end of file or until the buffer of kRememberedPlacesMostBytes + 1 bytes is full. A
  // longer file therefore reaches the parser one byte over the most accepted.
  std::size_t length = 0;
  bool failed = false;
  while (length < text.size()) {
    DWORD got = 0;
    if (!::ReadFile(handle, text.data() + length, static_cast<DWORD>(text.size() - length), &got,
                    nullptr)) {
      failed = true;
      break;
    }
    if (got == 0) break;
    length += got;
  }
  ::CloseHandle(handle);
  if (failed) return Failed("cannot be read");
  // Drops the zero bytes that were never read into.
  text.resize(length);
  return ParseRememberedPlaces(text);
}

// Writes the whole text to name.new and only then moves it over the file. A failed write deletes
// the temporary and leaves the old file as it was. Missing folders on the way are made first.
std::optional<std::string> StoreRememberedPlaces(const std::string& name,
                                                 const std::vector<TRememberedPlace>& places) {
  const std::wstring file = win32::Widened(name);
  const std::size_t slash = file.find_last_of(L"\\/");
  // A path whose only separator is its first character gets no folders made.
  if (slash != std::wstring::npos && slash > 0) {
    if (auto failure = MakeFolders(file.substr(0, slash))) return failure;
  }
  const std::wstring temporary = file + L".new";
  const HANDLE handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return "cannot write " + win32::Narrowed(temporary) + ": " + Why(::GetLastError());
  }
  bool written = WriteWhole(handle, FormatRememberedPlaces(places));
  // The error is read at once, before CloseHandle can overwrite it. A close that fails after a
  // good write still makes the write count as failed, with the close's error.
  DWORD error = written ? 0 : ::GetLastError();
  if (!::CloseHandle(handle) && written) {
    written = false;
    error = ::GetLastError();
  }
  if (!written) {
    ::DeleteFileW(temporary.c_str());
    return "cannot write " + win32::Narrowed(temporary) + ": " + Why(error);
  }
  // MOVEFILE_WRITE_THROUGH makes the call return only once the move has been flushed to disk.
  if (!::MoveFileExW(temporary.c_str(), file.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    // The reason is formatted before DeleteFileW, which could change the last error.
    const std::string why = "cannot replace " + name + ": " + Why(::GetLastError());
    ::DeleteFileW(temporary.c_str());
    return why;
  }
  return std::nullopt;
}

}  // namespace ui
