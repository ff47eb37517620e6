/*
 * Keeps one flag per motion source and answers Reduced() as their OR. Report notifies subscribers
 * only when that combined answer flips, not on every source change.
 */
#include "ui/settings/desktop_motion.h"

#include <algorithm>

namespace ui {

void TDesktopMotion::Report(TMotionSource source, bool reduced) {
  const auto index = static_cast<std::size_t>(source);
  // A source outside the array, such as kCount, or a repeat of its stored value, is ignored.
  if (index >= reduced_.size() || reduced_[index] == reduced) return;
  const bool before = Reduced();
  reduced_[index] = reduced;
  // With BatterySaver already true, XSettings turning true leaves Reduced() true, so no handler
  // runs.
  if (Reduced() == before) return;
  // A handler may unsubscribe itself or another one while it runs.
  const std::vector<TSubscription> handlers = handlers_;
  // The copy also means handlers subscribed during this loop wait for the next change.
  for (const TSubscription& subscription : handlers) {
    const bool stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                                        [&](const auto& s) { return s.Id == subscription.Id; });
    if (stillThere && subscription.Call) subscription.Call();
  }
}

bool TDesktopMotion::Reduced() const {
  return std::any_of(reduced_.begin(), reduced_.end(), [](bool r) { return r; });
}

int TDesktopMotion::Subscribe(Handler handler) {
  handlers_.push_back({nextId_, std::move(handler)});
  // Ids start at 1 and only grow, so a stale id never names a later subscription.
  return nextId_++;
}

void TDesktopMotion::Unsubscribe(int subscription) {
  std::erase_if(handlers_, [&](const TSubscription& s) { return s.Id == subscription; });
}

}  // namespace ui
