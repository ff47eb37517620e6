// The remembered places' file on Windows: its name under the local
// application data folder, and its replacement by a whole new file, which
// must also work when an older file is in the way.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ui/forms/remembered_place.h"

namespace {

namespace fs = std::filesystem;
using ui::TRememberedPlace;

class RememberedPlacesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           (L"cpu-gauge-places-" + std::to_wstring(::GetCurrentProcessId()));
    fs::remove_all(dir_);
    file_ = dir_ / L"cpu-gauge" / L"position";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  /// The file's name as the program takes it: UTF-8.
  std::string File() const {
    const std::u8string name = file_.u8string();
    return std::string(name.begin(), name.end());
  }
  fs::path dir_;
  fs::path file_;
};

TEST_F(RememberedPlacesFile, IsMadeThenReplacedWholeAndReadBack) {
  const std::vector<TRememberedPlace> first{{"\\\\.\\DISPLAY1", 1920, 1080, 1350, 540}};
  const std::vector<TRememberedPlace> second{{"\\\\.\\DISPLAY2", 1280, 1024, -100, 20},
                                             first.front()};
  for (const auto& places : {first, second}) {
    EXPECT_EQ(ui::StoreRememberedPlaces(File(), places), std::nullopt);
    const ui::TRememberedPlaces read = ui::LoadRememberedPlaces(File());
    EXPECT_EQ(read.Error, "");
    EXPECT_EQ(read.Places, places);
    EXPECT_FALSE(fs::exists(fs::path(file_) += L".new"));
  }
}

TEST_F(RememberedPlacesFile, AFolderInTheWayIsAnErrorAndLeavesNoTemporaryFile) {
  fs::create_directories(file_);
  EXPECT_EQ(ui::LoadRememberedPlaces(File()).Error, "is not a file");
  EXPECT_TRUE(ui::StoreRememberedPlaces(File(), {{"\\\\.\\DISPLAY1", 1, 1, 0, 0}}).has_value());
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_FALSE(fs::exists(fs::path(file_) += L".new"));
}

TEST(RememberedPlacesFileName, LivesUnderLocalAppDataAndNowhereWithoutIt) {
  const wchar_t* old = ::_wgetenv(L"LOCALAPPDATA");
  const std::optional<std::wstring> saved = old ? std::optional<std::wstring>(old) : std::nullopt;
  ::_wputenv_s(L"LOCALAPPDATA", L"C:\\Users\\J\u00f6rg\\AppData\\Local");
  // UTF-8, as every path the program keeps.
  EXPECT_EQ(ui::RememberedPlacesFile(),
            "C:\\Users\\J\xc3\xb6rg\\AppData\\Local\\cpu-gauge\\position");
  // An empty value removes the variable.
  ::_wputenv_s(L"LOCALAPPDATA", L"");
  EXPECT_EQ(ui::RememberedPlacesFile(), std::nullopt);
  ::_wputenv_s(L"LOCALAPPDATA", saved ? saved->c_str() : L"");
}

}  // namespace
