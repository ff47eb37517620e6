// Windows' wish for still animations: the "Show animations in Windows"
// switch (SPI_GETCLIENTAREAANIMATION), read again at every WM_SETTINGCHANGE,
// and battery saver, which Windows reports as a power setting. A hidden
// top-level window of its own hears both: settings changes are broadcast
// to top-level windows, and the gauge's window keeps its own messages.

#include <windows.h>

#include <cstring>
#include <exception>
#include <memory>

#include "ui/loop/event_loop.h"
#include "ui/loop/platform.h"
#include "ui/settings/desktop_motion.h"
#include "ui/win32/win_handles.h"

namespace ui {
namespace {

// GUID_POWER_SAVING_STATUS: battery saver off (0) or on (1).
constexpr GUID kPowerSavingStatus = {
    0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};

/// Whether Windows shows animations; as it does by default when it cannot say.
bool ClientAreaAnimation() {
  BOOL animate = TRUE;
  if (!::SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0)) return true;
  return animate != FALSE;
}

class WindowsMotionWatch final : public IMotionWatch {
 public:
  WindowsMotionWatch(IEventLoop& loop, TDesktopMotion& motion) : loop_(loop), motion_(motion) {
    HWND handle = ::CreateWindowExW(WS_EX_TOOLWINDOW, WindowClass(), L"", WS_POPUP, 0, 0, 0, 0,
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (handle != nullptr) {
      window_.reset(handle);
      ::SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      // Windows answers at once with the present state; refused where
      // there is no power service, and then battery saver is never on.
      powerNotification_ = ::RegisterPowerSettingNotification(handle, &kPowerSavingStatus,
                                                              DEVICE_NOTIFY_WINDOW_HANDLE);
    }
    ReadAnimationSwitch();
  }
  ~WindowsMotionWatch() override {
    if (powerNotification_ != nullptr) ::UnregisterPowerSettingNotification(powerNotification_);
    if (window_) ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
  }
  WindowsMotionWatch(const WindowsMotionWatch&) = delete;
  WindowsMotionWatch& operator=(const WindowsMotionWatch&) = delete;

 private:
  static const wchar_t* WindowClass() {
    static const wchar_t* name = [] {
      WNDCLASSEXW windowClass{};
      windowClass.cbSize = sizeof(windowClass);
      windowClass.lpfnWndProc = &WindowsMotionWatch::Procedure;
      windowClass.hInstance = ::GetModuleHandleW(nullptr);
      windowClass.lpszClassName = L"CpuGaugeMotionWatch";
      // Refused, the window is not made and the switch is read once.
      ::RegisterClassExW(&windowClass);
      return windowClass.lpszClassName;
    }();
    return name;
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<WindowsMotionWatch*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
      try {
        if (message == WM_SETTINGCHANGE) self->ReadAnimationSwitch();
        if (message == WM_POWERBROADCAST && wParam == PBT_POWERSETTINGCHANGE) {
          self->ObservePowerSetting(lParam);
          return TRUE;
        }
      } catch (...) {
        self->loop_.HandleException(std::current_exception());
      }
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }

  void ReadAnimationSwitch() {
    motion_.Report(TMotionSource::ClientAreaAnimation, !ClientAreaAnimation());
  }

  void ObservePowerSetting(LPARAM lParam) {
    const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
    if (setting == nullptr || setting->PowerSetting != kPowerSavingStatus ||
        setting->DataLength < sizeof(DWORD)) {
      return;
    }
    DWORD status = 0;
    std::memcpy(&status, setting->Data, sizeof status);
    motion_.Report(TMotionSource::BatterySaver, status != 0);
  }

  IEventLoop& loop_;
  TDesktopMotion& motion_;
  win32::WindowHandle window_;
  HPOWERNOTIFY powerNotification_ = nullptr;
};

}  // namespace

std::unique_ptr<IMotionWatch> WatchDesktopMotion(IEventLoop& loop) {
  TDesktopMotion* motion = loop.DesktopMotionToFollow();
  if (motion == nullptr) return nullptr;
  return std::make_unique<WindowsMotionWatch>(loop, *motion);
}

}  // namespace ui
