#pragma once
/// Whether anybody can see the gauge, put together from the separate signals
/// Windows gives: each can hide the window on its own, and only a change of
/// the whole is worth telling the form.

#include <chrono>
#include <cstdint>
#include <optional>

namespace ui::win32 {

enum class THiding { SessionLocked, DisplayOff, Minimised, Cloaked };

class SeenSignals {
 public:
  /// Notes whether `hiding` holds now. Returns the new answer to "seen?"
  /// when it changed, and nothing when it did not.
  std::optional<bool> Set(THiding hiding, bool holds);
  bool Seen() const { return holding_ == 0; }

 private:
  unsigned holding_ = 0;
};

/// A display status as the session's power notifications give it: 0 off, 1
/// on, 2 dimmed. A dimmed display still shows the gauge, and a value this
/// program does not know is taken as on rather than stopping the gauge.
bool DisplayStatusShows(std::uint32_t status);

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
