/*
 * Placement, selection and closing rules of an open context menu, free of any window. TMenuTracker
 * collects the menu's direct TMenuItem children once; each press or key goes through PressAt or
 * KeyPressed, which record what ended the menu, and Outcome reports it afterwards.
 */
#include "ui/forms/popup_menu.h"

#include <algorithm>

#include "ui/core/rect_ops.h"

namespace ui {
// Uses the first work area holding the pointer; in a 1920x1080 area, a 200-wide menu at x 1900
// moves to x 1720.
TPointF PlaceMenu(TPointF pointer, float width, float height, std::span<const TRect> workAreas) {
  const auto area = std::find_if(workAreas.begin(), workAreas.end(),
                                 [&](const TRect& r) { return Contains(r, pointer); });
  if (area == workAreas.end()) return pointer;
  const float right = static_cast<float>(area->X + area->Width);
  const float bottom = static_cast<float>(area->Y + area->Height);
  TPointF placed = pointer;
  // Clamping to the area's top keeps a menu taller than the area starting at its top edge,
  // overflowing below.
  if (placed.Y + height > bottom) placed.Y = std::max(bottom - height, static_cast<float>(area->Y));
  if (placed.X + width > right) placed.X = std::max(right - width, static_cast<float>(area->X));
  return placed;
}

TMenuTracker::TMenuTracker(TPopupMenu& menu) {
  for (const auto& child : menu.Children()) {
    if (auto* item = dynamic_cast<TMenuItem*>(child.get())) items_.push_back(item);
  }
}

TMenuTracker::TResult TMenuTracker::Press(TMouseButton button, TShiftState shift, bool outside,
                                          int item) {
  // Only a plain left or right press acts; the others leave the menu as it is.
  if (button == TMouseButton::mbMiddle || shift.ssDouble) return TResult::StayOpen;
  if (outside) return TResult::Dismissed;
  // An index of -1 (on the menu, between entries) keeps it open.
  if (item < 0 || item >= ItemCount()) return TResult::StayOpen;
  chosen_ = Item(item);
  return TResult::Chosen;
}

TMenuTracker::TResult TMenuTracker::Key(TMenuKey key) {
  switch (key) {
    case TMenuKey::Escape:
      return TResult::Dismissed;
    case TMenuKey::Enter:
      if (ItemCount() == 0) return TResult::StayOpen;
      // With nothing highlighted (-1), Enter chooses the first entry.
      chosen_ = Item(std::max(highlighted_, 0));
      return TResult::Chosen;
    case TMenuKey::Down:
      // Down from -1 lands on entry 0 and wraps from the last entry to 0.
      if (ItemCount() > 0) highlighted_ = (highlighted_ + 1) % ItemCount();
      return TResult::StayOpen;
    case TMenuKey::Up:
      // Up from -1 or 0 wraps to the last entry: with 3 entries, 0 becomes 2.
      if (ItemCount() > 0) highlighted_ = (highlighted_ <= 0 ? ItemCount() : highlighted_) - 1;
      return TResult::StayOpen;
    case TMenuKey::Other:
      return TResult::StayOpen;
  }
  return TResult::StayOpen;
}

void TMenuTracker::PressAt(TMouseButton button, TShiftState shift, bool outside, int item,
                           int screenX, int screenY) {
  if (Closed()) return;  // input queued behind the press that closed it
  ended_ = Press(button, shift, outside, item);
  if (ended_ == TResult::Dismissed) outsidePress_ = TOutsidePress{button, shift, screenX, screenY};
}

bool TMenuTracker::KeyPressed(TMenuKey key) {
  if (Closed()) return false;
  const int before = highlighted_;
  ended_ = Key(key);
  // A key that closes the menu reports no highlight move, so no repaint follows.
  return !Closed() && highlighted_ != before;
}

TMenuOutcome TMenuTracker::Outcome() const {
  TMenuOutcome outcome;
  // An entry is reported only when the menu ended by a choice.
  if (ended_ == TResult::Chosen) outcome.Chosen = chosen_;
  outcome.OutsidePress = outsidePress_;
  return outcome;
}

void DeliverMenuClick(TimerQueue& timers, TMenuItem& item) {
  timers.Start(
      kMenuClickDelay,
      [&item] {
        if (item.OnClick) item.OnClick(&item);
      },
      /*oneShot=*/true);
}

}  // namespace ui
