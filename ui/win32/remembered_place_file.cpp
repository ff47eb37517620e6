// The remembered places' file on Windows, through the C++ library's file
// system and streams, which take the wide names Windows' own calls do.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ui/forms/remembered_place.h"
#include "ui/win32/win_handles.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

TRememberedPlaces Failed(std::string why) { return {{}, std::move(why)}; }

fs::path PathOf(const std::string& file) { return fs::path(win32::Widened(file)); }

}  // namespace

std::optional<std::string> RememberedPlacesFile() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == L'\0') return std::nullopt;
  return win32::Narrowed(std::wstring(local) + L"\\cpu-gauge\\position");
}

TRememberedPlaces LoadRememberedPlaces(const std::string& name) {
  const fs::path file = PathOf(name);
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return {};
  if (status.type() != fs::file_type::regular) return Failed("is not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return Failed("cannot be read");
  // One byte more than the most we accept tells a file too large from one
  // that just fits, without reading a huge file whole.
  std::string text(kRememberedPlacesMostBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return Failed("cannot be read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ParseRememberedPlaces(text);
}

std::optional<std::string> StoreRememberedPlaces(const std::string& name,
                                                 const std::vector<TRememberedPlace>& places) {
  const fs::path file = PathOf(name);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    return "cannot make " + win32::Narrowed(file.parent_path().wstring()) + ": " + ec.message();
  }
  fs::path temporary = file;
  temporary += L".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string text = FormatRememberedPlaces(places);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      return "cannot write " + win32::Narrowed(temporary.wstring());
    }
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    const std::string why = "cannot replace " + name + ": " + ec.message();
    fs::remove(temporary, ec);
    return why;
  }
  return std::nullopt;
}

}  // namespace ui
