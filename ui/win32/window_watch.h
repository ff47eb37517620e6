#pragma once
/// Tells the gauge window's form whether anybody can see the window, and how
/// often the display it is on refreshes, from what Windows sends the window
/// and what has to be asked for.

#include <windows.h>

#include <chrono>
#include <optional>

#include "ui/backend/window_system.h"
#include "ui/loop/event_loop.h"
#include "ui/win32/seen_signals.h"

namespace ui::win32 {

class WindowWatch final : public IEventSource {
 public:
  /// Asks Windows for the session's lock and the display's power changes for
  /// `window`, which must outlive the watch.
  WindowWatch(IEventLoop& loop, HWND window, IWindowEvents& events);
  ~WindowWatch() override;
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  /// The window is on screen: the display's refresh is told for the first time.
  void Shown();
  /// Looks at a message sent to the window, which handles it as ever after.
  void Observe(UINT message, WPARAM wParam, LPARAM lParam);

  // Windows sends nothing when the window is cloaked on another virtual
  // desktop, nor when an exclusive full-screen program starts, so every
  // turn of the loop, which runs at least once a tick, gets the chance to
  // ask, and asks at most once a second.
  int FileDescriptor() const override { return -1; }
  void DispatchPending(bool readable) override;
  bool FlushAndCheckPending() override { return false; }

 private:
  void Set(THiding hiding, bool holds);
  void ObservePowerSetting(LPARAM lParam);
  /// Reads the refresh of the display the window is on when that display
  /// may have changed, and tells it when it differs from the last told.
  void CheckRefresh(bool displayChanged);
  bool Cloaked() const;
  void CheckFullScreenProgram();

  IEventLoop& loop_;
  HWND window_;
  IWindowEvents& events_;
  SeenSignals seen_;
  OncePer cloakCheck_{std::chrono::seconds(1)};
  bool sessionNotified_ = false;
  HPOWERNOTIFY displayNotification_ = nullptr;
  bool shown_ = false;
  HMONITOR monitor_ = nullptr;
  std::optional<std::optional<std::chrono::nanoseconds>> toldRefresh_;
};

}  // namespace ui::win32
