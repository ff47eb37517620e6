#pragma once
/// The signals Windows gives of whether anybody can see the gauge, and how
/// they are read.

#include <chrono>
#include <cstdint>
#include <optional>

#include "ui/backend/seen_signals.h"

namespace ui::win32 {

enum class THiding { SessionLocked, DisplayOff, Minimised, Cloaked, FullScreenProgram };

using SeenSignals = TSeenSignals<THiding>;

/// A display status as the session's power notifications give it: 0 off, 1
/// on, 2 dimmed. A dimmed display still shows the gauge, and a value this
/// program does not know is taken as on rather than stopping the gauge.
bool DisplayStatusShows(std::uint32_t status);

/// Whether the user's notification state (SHQueryUserNotificationState's
/// QUERY_USER_NOTIFICATION_STATE) hides the gauge: only an exclusive
/// full-screen Direct3D program does, over which Windows draws no window. A
/// busy or presenting session may well run a borderless full-screen window,
/// and a topmost window stays visible over that.
bool NotificationStateHides(int state);

/// Lets something through at most once per interval of the clock readings
/// it is given: for a state that sends no message and has to be asked for.
class OncePer {
 public:
  explicit OncePer(std::chrono::nanoseconds interval) : interval_(interval) {}
  bool Due(std::chrono::nanoseconds now);

 private:
  std::chrono::nanoseconds interval_;
  std::optional<std::chrono::nanoseconds> last_;
};

}  // namespace ui::win32
