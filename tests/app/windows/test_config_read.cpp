// The config file on Windows: in the roaming application data, and what
// reading gives for files and folders.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/config_file.h"

namespace {

// GetTempPathW returns the path's length and ends it with a backslash, so the name is appended
// directly. An existing folder makes CreateDirectoryW fail harmlessly, so reruns work. Narrowing
// keeps the low byte of each wide character, so the path is right only when it is ASCII.
std::string TemporaryFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH, path);
  std::wstring folder(path, length);
  folder += L"cpu-gauge-config-test";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  std::string narrow;
  for (const wchar_t c : folder) narrow += static_cast<char>(c);
  return narrow;
}

TEST(WindowsConfigFile, LiesInTheRoamingApplicationData) {
  const std::optional<std::string> file = app::DefaultConfigFile();
  ASSERT_TRUE(file.has_value());
  // Only the shape is checked: the ending, and a drive such as "C:\" somewhere in the path.
  EXPECT_TRUE(file->ends_with("\\cpu-gauge\\config")) << *file;
  EXPECT_NE(file->find(":\\"), std::string::npos) << *file;
}

TEST(WindowsConfigFile, IsReadWholeOrSaysWhyNot) {
  const std::string folder = TemporaryFolder();
  const std::string file = folder + "\\config";
  const std::string text = "motion=reduced\r\n";
  // CREATE_ALWAYS truncates any file left by an earlier run.
  const HANDLE handle = ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::CloseHandle(handle);

  const app::TConfigText read = app::ReadConfigFile(file);
  EXPECT_EQ(read.Bytes, text);
  EXPECT_EQ(read.Error, "");

  // A path under a folder that does not exist also counts as missing, with some message.
  const app::TConfigText missing = app::ReadConfigFile(folder + "\\none\\config");
  EXPECT_TRUE(missing.Missing);
  EXPECT_NE(missing.Error, "");

  const app::TConfigText isFolder = app::ReadConfigFile(folder);
  EXPECT_FALSE(isFolder.Missing);
  // Windows gives this program's own wording for a folder, where POSIX reading gives "Is a
  // directory".
  EXPECT_EQ(isFolder.Error, "is a folder, not a file");

  ::DeleteFileA(file.c_str());
  ::RemoveDirectoryA(folder.c_str());
}

}  // namespace
