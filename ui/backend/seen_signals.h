#pragma once
/// Whether anybody can see a window, put together from the separate reasons
/// a window system gives for not: each hides the window on its own, and
/// only a change of the whole is worth telling the form.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace ui {

/// `TReason` is an enum whose values run from 0 to at most 31.
template <typename TReason>
class TSeenSignals {
 public:
  /// Notes whether `reason` holds now. Returns the new answer to "seen?"
  /// when it changed, and nothing when it did not.
  std::optional<bool> Set(TReason reason, bool holds) {
    const std::pair<TReason, bool> one{reason, holds};
    return Set(std::span(&one, 1));
  }
  /// Notes several reasons at once: the whole is told once, from before to after.
  std::optional<bool> Set(std::span<const std::pair<TReason, bool>> reasons) {
    const bool wasSeen = Seen();
    for (const auto& [reason, holds] : reasons) {
      const std::uint32_t bit = 1u << static_cast<unsigned>(reason);
      holding_ = holds ? holding_ | bit : holding_ & ~bit;
    }
    if (Seen() == wasSeen) return std::nullopt;
    return Seen();
  }
  bool Seen() const { return holding_ == 0; }

 private:
  std::uint32_t holding_ = 0;
};

}  // namespace ui
