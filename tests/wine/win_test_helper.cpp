// Small Windows programs that the Wine tests need, run under Wine beside the
// program under test:
//   win_test_helper resources PROGRAM.exe
//       prints "icon NAME IMAGES" for each icon group of PROGRAM, then its
//       manifest, as Windows finds them
//   win_test_helper close TITLE
//       posts WM_CLOSE to the top-level window called TITLE, as a taskbar
//       does; exit code 1 when there is none
//   win_test_helper post TITLE MESSAGE WPARAM
//       posts a message (numbers, 0x for hexadecimal) with no pointer in
//       it to the top-level window called TITLE, as the system would
//   win_test_helper send TITLE MESSAGE WPARAM
//       the same, sent and waited for (5 s at most), as the system
//       broadcasts the messages that may not be posted (WM_SETTINGCHANGE)
//   win_test_helper animations 0|1
//       turns "Show animations in Windows" (SPI_SETCLIENTAREAANIMATION) off
//       or on for the session, then tells every top-level window with a
//       broadcast WM_SETTINGCHANGE, as the Settings app does; prints what
//       SPI_GETCLIENTAREAANIMATION reads after
//   win_test_helper refresh
//       prints the primary display's refresh in hertz as Windows reports
//       it, 0 where it does not know
//   win_test_helper mode WIDTH HEIGHT
//       switches the primary display to a mode of that size, as the display
//       settings would, which tells every window; exit code 1 when refused
//   win_test_helper where TITLE
//       prints "X Y DEVICE" for the top-level window called TITLE: its
//       corner as Windows has it, and the monitor that holds part of it,
//       or "none" when it is on none
// Exit code 2 for a wrong call.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

#pragma pack(push, 2)
struct IconGroupHeader {
  WORD Reserved;
  WORD Type;
  WORD Count;
};
#pragma pack(pop)

BOOL CALLBACK PrintIconGroup(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR) {
  HRSRC found = ::FindResourceW(module, name, RT_GROUP_ICON);
  const auto* header =
      found ? static_cast<const IconGroupHeader*>(::LockResource(::LoadResource(module, found)))
            : nullptr;
  const int images = header != nullptr ? header->Count : 0;
  if (IS_INTRESOURCE(name)) {
    std::printf("icon #%u %d\n", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)), images);
  } else {
    std::printf("icon %ls %d\n", name, images);
  }
  return TRUE;
}

int Resources(const wchar_t* program) {
  HMODULE module = ::LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) {
    std::fprintf(stderr, "win_test_helper: cannot read %ls\n", program);
    return 1;
  }
  ::EnumResourceNamesW(module, RT_GROUP_ICON, &PrintIconGroup, 0);
  if (HRSRC manifest = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
    const auto* text = static_cast<const char*>(::LockResource(::LoadResource(module, manifest)));
    std::fwrite(text, 1, ::SizeofResource(module, manifest), stdout);
    std::printf("\n");
  }
  ::FreeLibrary(module);
  return 0;
}

int Post(const wchar_t* title, UINT message, WPARAM wParam) {
  HWND window = ::FindWindowW(nullptr, title);
  if (window == nullptr) {
    std::fprintf(stderr, "win_test_helper: no window called %ls\n", title);
    return 1;
  }
  return ::PostMessageW(window, message, wParam, 0) ? 0 : 1;
}

int Send(const wchar_t* title, UINT message, WPARAM wParam) {
  HWND window = ::FindWindowW(nullptr, title);
  if (window == nullptr) {
    std::fprintf(stderr, "win_test_helper: no window called %ls\n", title);
    return 1;
  }
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(window, message, wParam, 0, SMTO_ABORTIFHUNG, 5000, &result) ? 0 : 1;
}

int Refresh() {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  if (!::EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 1;
  std::printf("%lu\n", mode.dmDisplayFrequency);
  return 0;
}

int Mode(DWORD width, DWORD height) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  const LONG result = ::ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
  if (result == DISP_CHANGE_SUCCESSFUL) return 0;
  std::fprintf(stderr, "win_test_helper: the mode %lux%lu was refused (%ld)\n", width, height,
               result);
  return 1;
}

int Where(const wchar_t* title) {
  HWND window = ::FindWindowW(nullptr, title);
  RECT r;
  if (window == nullptr || !::GetWindowRect(window, &r)) {
    std::fprintf(stderr, "win_test_helper: no window called %ls\n", title);
    return 1;
  }
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  const HMONITOR monitor = ::MonitorFromRect(&r, MONITOR_DEFAULTTONULL);
  const bool known = monitor != nullptr && ::GetMonitorInfoW(monitor, &info);
  std::printf("%ld %ld %ls\n", r.left, r.top, known ? info.szDevice : L"none");
  return 0;
}

int Animations(bool on) {
  // For the session only: the prefix's stored settings stay as they were.
  const auto value = reinterpret_cast<PVOID>(static_cast<ULONG_PTR>(on ? TRUE : FALSE));
  if (!::SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, value, 0)) return 1;
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETCLIENTAREAANIMATION, 0,
                        SMTO_ABORTIFHUNG, 5000, &answer);
  BOOL now = FALSE;
  if (!::SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &now, 0)) return 1;
  std::printf("%d\n", now ? 1 : 0);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"resources" && argc == 3) return Resources(argv[2]);
  if (command == L"close" && argc == 3) return Post(argv[2], WM_CLOSE, 0);
  if (command == L"post" && argc == 5) {
    return Post(argv[2], static_cast<UINT>(std::wcstoul(argv[3], nullptr, 0)),
                static_cast<WPARAM>(std::wcstoul(argv[4], nullptr, 0)));
  }
  if (command == L"send" && argc == 5) {
    return Send(argv[2], static_cast<UINT>(std::wcstoul(argv[3], nullptr, 0)),
                static_cast<WPARAM>(std::wcstoul(argv[4], nullptr, 0)));
  }
  if (command == L"refresh" && argc == 2) return Refresh();
  if (command == L"mode" && argc == 4) {
    return Mode(std::wcstoul(argv[2], nullptr, 10), std::wcstoul(argv[3], nullptr, 10));
  }
  if (command == L"where" && argc == 3) return Where(argv[2]);
  if (command == L"animations" && argc == 3) return Animations(std::wcscmp(argv[2], L"0") != 0);
  std::fprintf(stderr,
               "usage: win_test_helper resources PROGRAM.exe | close TITLE |\n"
               "       post TITLE MESSAGE WPARAM | send TITLE MESSAGE WPARAM | refresh |\n"
               "       mode WIDTH HEIGHT | where TITLE | animations 0|1\n");
  return 2;
}
