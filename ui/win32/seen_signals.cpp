#include "ui/win32/seen_signals.h"

namespace ui::win32 {

std::optional<bool> SeenSignals::Set(THiding hiding, bool holds) {
  const bool wasSeen = Seen();
  const unsigned bit = 1u << static_cast<unsigned>(hiding);
  holding_ = holds ? holding_ | bit : holding_ & ~bit;
  if (Seen() == wasSeen) return std::nullopt;
  return Seen();
}

bool DisplayStatusShows(std::uint32_t status) { return status != 0; }

bool OncePer::Due(std::chrono::nanoseconds now) {
  if (last_ && now - *last_ < interval_) return false;
  last_ = now;
  return true;
}

}  // namespace ui::win32
